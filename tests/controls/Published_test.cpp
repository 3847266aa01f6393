// The published properties of the seven bound controls, in order, with kind, default, stored rule and
// (where it matters to form files) the type's name.
#include "BoundCases.h"
#include "PublishedLists.h"

#include <deque>

namespace boundtest {
namespace {

using namespace vcl;

using publishedlists::clWindowValue;
using publishedlists::Events;
using publishedlists::TRow;
constexpr Integer Any = NoDefault + 1; // the table does not fix this default

std::string Describe(const TRow& r) {
    std::string s = std::string(r.Name) + " " + TypeKindName(r.Kind);
    s += " default=" + (r.Default == NoDefault ? std::string("none") : std::to_string(r.Default));
    s += std::string(" stored=") + r.Stored;
    if (*r.Type) s += std::string(" type=") + r.Type;
    return s;
}

// The class's list as rows, leaving out what the expected row does not fix (Any default, no type).
std::vector<std::string> Actual(PTypeInfo cls, const std::vector<TRow>& expected) {
    const int n = GetPropList(cls, tkAny, nullptr);
    std::vector<PPropInfo> list(static_cast<std::size_t>(n));
    GetPropList(cls, tkAny, list.data());
    std::vector<std::string> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        PPropInfo p = list[i];
        const TRow* want = i < expected.size() && p->Name == expected[i].Name ? &expected[i] : nullptr;
        TRow r{p->Name.Data(), p->PropType->Kind, p->Default,
               p->Stored == TStoredRule::Always  ? 'A'
               : p->Stored == TStoredRule::Never ? 'N'
                                                 : 'M',
               ""};
        std::string name = p->Name.Str();
        r.Name = name.c_str();
        std::string type = p->PropType->Name.Str();
        if (want && *want->Type) r.Type = type.c_str();
        if (want && want->Default == Any) r.Default = Any;
        out.push_back(Describe(r));
    }
    return out;
}

std::vector<std::string> Expected(const std::vector<TRow>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(Describe(r));
    return out;
}

const TRow NameRow{"Name", tkLString, NoDefault, 'N'};
const TRow TagRow{"Tag", tkInteger, 0};
// What every platform control publishes between TComponent's pair and a class's own list: position,
// size, cursor and help, which every form file of a control holds.
const std::vector<TRow> ControlRows{
    {"Left", tkInteger},      {"Top", tkInteger},  {"Width", tkInteger},         {"Height", tkInteger},
    {"Cursor", tkInteger, 0}, {"Hint", tkLString}, {"HelpContext", tkInteger, 0}};
const TRow ComponentRow{"Component", tkClass, NoDefault, 'A', "TComponent"};
const TRow PropertyNameRow{"PropertyName", tkLString, NoDefault, 'A'};

// A control's list: TComponent's pair, the platform control's rows, the binding pair unless it is a
// platform class, then the class's own table and its events.
std::vector<TRow> Rows(const std::vector<TRow>& own, const std::vector<TRow>& events = {},
                       bool binding = true) {
    std::vector<TRow> rows{NameRow, TagRow};
    rows.insert(rows.end(), ControlRows.begin(), ControlRows.end());
    if (binding) {
        rows.push_back(ComponentRow);
        rows.push_back(PropertyNameRow);
    }
    rows.insert(rows.end(), own.begin(), own.end());
    rows.insert(rows.end(), events.begin(), events.end());
    return rows;
}

std::vector<TRow> RadioGroupRows() {
    return Rows(
        {{"Align", tkEnumeration, 0},
         {"Caption", tkLString, NoDefault, 'A', "TCaption"},
         {"Color", tkInteger, clWindowValue, 'M', "TColor"},
         {"Columns", tkInteger, 1},
         {"Ctl3D", tkEnumeration, NoDefault, 'M'},
         {"DragCursor", tkInteger, -12},
         {"DragMode", tkEnumeration, 0},
         {"Enabled", tkEnumeration, 1},
         {"Font", tkClass, NoDefault, 'M'},
         {"Items", tkClass, NoDefault, 'A', "TStrings"},
         {"ParentColor", tkEnumeration, 1},
         {"ParentCtl3D", tkEnumeration, 1},
         {"ParentFont", tkEnumeration, 1},
         {"ParentShowHint", tkEnumeration, 1},
         {"PopupMenu", tkClass, NoDefault},
         {"ShowHint", tkEnumeration, NoDefault, 'M'},
         {"TabOrder", tkInteger, -1},
         {"TabStop", tkEnumeration, 0},
         {"Visible", tkEnumeration, 1}},
        Events({"OnClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit", "OnStartDrag"}));
}

std::vector<TRow> CheckBoxRows() {
    return Rows({{"Alignment", tkEnumeration, 1, 'A', "TLeftRight"},
                 {"Caption", tkLString, NoDefault, 'A', "TCaption"},
                 {"Checked", tkEnumeration, Any, 'N', "Boolean"},
                 {"Color", tkInteger, clWindowValue, 'M', "TColor"},
                 {"Ctl3D", tkEnumeration, NoDefault, 'M', "Boolean"},
                 {"DragCursor", tkInteger, -12, 'A', "TCursor"},
                 {"DragMode", tkEnumeration, 0, 'A', "TDragMode"},
                 {"Enabled", tkEnumeration, 1, 'A', "Boolean"},
                 {"Font", tkClass, NoDefault, 'M', "TFont"},
                 {"ParentColor", tkEnumeration, 1, 'A', "Boolean"},
                 {"ParentCtl3D", tkEnumeration, 1, 'A', "Boolean"},
                 {"ParentFont", tkEnumeration, 1, 'A', "Boolean"},
                 {"ParentShowHint", tkEnumeration, 1, 'A', "Boolean"},
                 {"PopupMenu", tkClass, NoDefault, 'A', "TPopupMenu"},
                 {"ShowHint", tkEnumeration, NoDefault, 'M', "Boolean"},
                 {"TabOrder", tkInteger, -1, 'A', "TTabOrder"},
                 {"TabStop", tkEnumeration, 1, 'A', "Boolean"},
                 {"Visible", tkEnumeration, 1, 'A', "Boolean"}},
                Events({"OnClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit", "OnKeyDown",
                        "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnStartDrag"}));
}

// The spin edit and the check list box add only the pair, after everything their base publishes.
std::vector<TRow> BaseThenBinding(PTypeInfo base) {
    const int n = GetPropList(base, tkAny, nullptr);
    std::vector<PPropInfo> list(static_cast<std::size_t>(n));
    GetPropList(base, tkAny, list.data());
    static std::deque<std::string> names; // the rows point at them
    std::vector<TRow> rows;
    for (PPropInfo p : list) {
        names.push_back(p->Name.Str());
        rows.push_back({names.back().c_str(), p->PropType->Kind, p->Default,
                        p->Stored == TStoredRule::Always  ? 'A'
                        : p->Stored == TStoredRule::Never ? 'N'
                                                          : 'M'});
    }
    rows.push_back(ComponentRow);
    rows.push_back(PropertyNameRow);
    return rows;
}

TEST(Published, EachControlPublishesItsTableInOrder) {
    struct TCase {
        const char* Class;
        PTypeInfo Type;
        std::vector<TRow> Rows;
    } cases[] = {
        {"TVemlaEdit", vemla::TVemlaEdit::StaticClassInfo(), Rows(publishedlists::EditRows())},
        {"TVemlaComboBox", vemla::TVemlaComboBox::StaticClassInfo(), Rows(publishedlists::ComboBoxRows())},
        {"TVemlaListBox", vemla::TVemlaListBox::StaticClassInfo(), Rows(publishedlists::ListBoxRows())},
        // The platform classes whose lists those three publish again, from the same tables.
        {"TEdit", TEdit::StaticClassInfo(), Rows(publishedlists::EditRows(), {}, false)},
        {"TComboBox", TComboBox::StaticClassInfo(), Rows(publishedlists::ComboBoxRows(), {}, false)},
        {"TListBox", TListBox::StaticClassInfo(), Rows(publishedlists::ListBoxRows(), {}, false)},
        {"TVemlaRadioGroup", vemla::TVemlaRadioGroup::StaticClassInfo(), RadioGroupRows()},
        {"TVemlaCheckBox", vemla::TVemlaCheckBox::StaticClassInfo(), CheckBoxRows()},
        {"TVemlaSpinEdit", vemla::TVemlaSpinEdit::StaticClassInfo(),
         BaseThenBinding(TSpinEdit::StaticClassInfo())},
        {"TVemlaCheckListBox", vemla::TVemlaCheckListBox::StaticClassInfo(),
         BaseThenBinding(TCheckListBox::StaticClassInfo())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Class);
        EXPECT_EQ(c.Type->Name, c.Class);
        EXPECT_EQ(Actual(c.Type, c.Rows), Expected(c.Rows));
        EXPECT_NE(GetClass(c.Class), nullptr) << "registered, so form files can name it";
    }
}

// The spin edit and the check list box take their lists from their bases; those are the platform's
// usual sets, not just the component's Name and Tag.
TEST(Published, TheSpinEditAndCheckListBoxBasesPublishTheirUsualSets) {
    for (auto [base, names] :
         {std::pair{TSpinEdit::StaticClassInfo(),
                    std::vector<std::string>{"MaxValue", "MinValue", "Value", "OnChange"}},
          std::pair{TCheckListBox::StaticClassInfo(), std::vector<std::string>{"Items", "OnClick"}}}) {
        std::vector<std::string> published;
        for (const TRow& r : BaseThenBinding(base)) published.push_back(r.Name);
        for (const std::string& name : names)
            EXPECT_NE(std::find(published.begin(), published.end(), name), published.end()) << name;
    }
}

} // namespace
} // namespace boundtest
