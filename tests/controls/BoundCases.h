// The seven bound controls described alike, so one typed test states a behaviour that every control
// shares. Each case names the control's accepted property on TBound, two values A and B of it (as
// ValueOf spells them), what the control shows for a value, a person's way of entering a value, the
// display a form file stores for it, and what a new Component clears.
#pragma once

#include "BoundFixture.h"

#include <controls/VemlaControlClasses.h>

#include <algorithm>

namespace boundtest {

// The stored items of the list controls' form objects: the element names as an older form kept them,
// with one item that names no element, so a refill from the type information would show.
inline constexpr const char* StoredLevelItems = "    Items.Strings = (\n"
                                                "      'lvLow'\n"
                                                "      'lvMiddle'\n"
                                                "      'lvHigh'\n"
                                                "      'lvExtra'\n"
                                                "      'stale')\n";
inline std::vector<std::string> LevelNames() {
    return {"lvLow", "lvMiddle", "lvHigh", "lvExtra"};
}
inline std::vector<std::string> StoredLevelList() {
    return {"lvLow", "lvMiddle", "lvHigh", "lvExtra", "stale"};
}

struct TEditCase {
    using TControl = vemla::TVemlaEdit;
    static constexpr const char* Class = "TVemlaEdit";
    static constexpr std::int64_t Interval = 550;
    static constexpr const char* Property = "Caption";
    static constexpr const char* Extra = "ExtraText";
    static constexpr const char* Fragile = "FragileText";
    static constexpr const char* FragileValue = "gamma";
    static constexpr const char* A = "alpha";
    static constexpr const char* B = "beta";
    static constexpr const char* Stored = "    Text = 'stored'\n";
    static constexpr const char* StoredShown = "stored";
    static std::vector<std::string> StoredItems() { return {}; }
    // The items the fill gives for Property.
    static std::vector<std::string> Filled() { return {}; }
    static std::vector<std::string> OtherKinds() {
        return {"Count", "Level", "Active", "Parts", "Ratio", "Letter"};
    }
    static constexpr bool RenameReads = true; // SetPropertyName refreshes at once
    static constexpr bool SwallowsRefreshErrors = false;
    static constexpr bool ClickRestartsTimer = false;
    // A refresh that changes the display reports it (OnChange, OnClick) as the platform does for input.
    static constexpr bool RefreshReports = true;

    static std::string Shown(TControl& c) { return c.GetText(); }
    static std::string Expect(const std::string& value) { return value; }
    static std::vector<std::string> Items(TControl&) { return {}; }
    static void Enter(TControl& c, const std::string& value) { vcl::input::ReplaceText(c, value); }
    // Some person's input that would write back, when the control allows one without items.
    static bool EnterAny(TControl& c) {
        vcl::input::ReplaceText(c, "typed");
        return true;
    }
    static std::string Cleared(const std::string&) { return ""; }
};

// What the three controls that show the enumeration Level by its element names share: the fill, the
// values, the items a form file keeps, and selection by position for the list-like ones.
struct TLevelListCase {
    static constexpr std::int64_t Interval = 550;
    static constexpr const char* Property = "Level";
    static constexpr const char* Extra = "ExtraLevel";
    static constexpr const char* Fragile = "FragileLevel";
    static constexpr const char* FragileValue = "lvHigh";
    static constexpr const char* A = "lvMiddle";
    static constexpr const char* B = "lvExtra";
    static std::string StoredText() { return StoredLevelItems; }
    static constexpr const char* StoredShown = "";
    static std::vector<std::string> StoredItems() { return StoredLevelList(); }
    // The items the fill gives for Property.
    static std::vector<std::string> Filled() { return LevelNames(); }
    static std::vector<std::string> OtherKinds() { return {"Caption", "Count", "Parts", "Ratio", "Letter"}; }
    static constexpr bool RenameReads = false;
    static constexpr bool SwallowsRefreshErrors = false;
    static constexpr bool ClickRestartsTimer = false;
    static constexpr bool RefreshReports = false; // SetItemIndex reports nothing

    template <class C>
    static std::string Shown(C& c) {
        return SelectedItem(*c.GetItems(), c.GetItemIndex());
    }
    static std::string Expect(const std::string& value) { return value; }
    template <class C>
    static std::vector<std::string> Items(C& c) {
        return c.GetItems()->ToVector();
    }
    static std::string Cleared(const std::string&) { return ""; }
};

struct TComboBoxCase : TLevelListCase {
    using TControl = vemla::TVemlaComboBox;
    static constexpr const char* Class = "TVemlaComboBox";
    static constexpr bool RefreshReports = true;
    static std::string StoredText() { return std::string(StoredLevelItems) + "    Text = 'stored'\n"; }
    static constexpr const char* StoredShown = "stored";

    static std::string Shown(TControl& c) { return c.GetText(); }
    // A person types the name over the text (the combo box converts it by name).
    static void Enter(TControl& c, const std::string& value) { vcl::input::ReplaceText(c, value); }
    static bool EnterAny(TControl& c) {
        vcl::input::ReplaceText(c, "lvHigh");
        return true;
    }
};

struct TListBoxCase : TLevelListCase {
    using TControl = vemla::TVemlaListBox;
    static constexpr const char* Class = "TVemlaListBox";

    static void Enter(TControl& c, const std::string& value) {
        vcl::input::ClickItem(c, c.GetItems()->IndexOf(value));
    }
    static bool EnterAny(TControl& c) {
        if (c.GetItems()->Count() == 0) return false;
        vcl::input::ClickItem(c, 0);
        return true;
    }
};

struct TRadioGroupCase : TLevelListCase {
    using TControl = vemla::TVemlaRadioGroup;
    static constexpr const char* Class = "TVemlaRadioGroup";
    static constexpr bool SwallowsRefreshErrors = true;
    static constexpr bool RefreshReports = true;

    static void Enter(TControl& c, const std::string& value) {
        vcl::input::ClickButton(c, c.GetItems()->IndexOf(value));
    }
    static bool EnterAny(TControl& c) {
        if (c.GetItems()->Count() == 0) return false;
        vcl::input::ClickButton(c, c.GetItemIndex() == 0 ? 1 : 0);
        return true;
    }
};

struct TCheckBoxCase {
    using TControl = vemla::TVemlaCheckBox;
    static constexpr const char* Class = "TVemlaCheckBox";
    static constexpr std::int64_t Interval = 110;
    static constexpr const char* Property = "Active";
    static constexpr const char* Extra = "ExtraActive";
    static constexpr const char* Fragile = "FragileLevel";
    static constexpr const char* FragileValue = "lvHigh";
    static constexpr const char* A = "False";
    static constexpr const char* B = "True";
    // Checked is published but not stored; a form file that holds it anyway is read without a write.
    static std::string StoredText() { return "    Checked = True\n"; }
    static constexpr const char* StoredShown = "True";
    static std::vector<std::string> StoredItems() { return {}; }
    // The items the fill gives for Property.
    static std::vector<std::string> Filled() { return {}; }
    static std::vector<std::string> OtherKinds() { return {"Caption", "Count", "Parts", "Ratio", "Letter"}; }
    static constexpr bool RenameReads = false;
    static constexpr bool SwallowsRefreshErrors = false;
    static constexpr bool ClickRestartsTimer = false;
    static constexpr bool RefreshReports = true;

    static std::string Shown(TControl& c) { return c.GetChecked() ? "True" : "False"; }
    // Checked exactly when the ordinal is not 0.
    static std::string Expect(const std::string& value) {
        return value == "False" || value == "lvLow" ? "False" : "True";
    }
    static std::vector<std::string> Items(TControl&) { return {}; }
    static void Enter(TControl& c, const std::string& value) {
        if (Shown(c) != Expect(value)) vcl::input::Toggle(c);
    }
    static bool EnterAny(TControl& c) {
        vcl::input::Toggle(c);
        return true;
    }
    // A new Component leaves the check mark as it was.
    static std::string Cleared(const std::string& before) { return before; }
};

struct TSpinEditCase {
    using TControl = vemla::TVemlaSpinEdit;
    static constexpr const char* Class = "TVemlaSpinEdit";
    static constexpr std::int64_t Interval = 110;
    static constexpr const char* Property = "Count";
    static constexpr const char* Extra = "ExtraCount";
    static constexpr const char* Fragile = "FragileCount";
    static constexpr const char* FragileValue = "13";
    static constexpr const char* A = "7";
    static constexpr const char* B = "-42";
    static std::string StoredText() { return "    Value = 3\n"; }
    static constexpr const char* StoredShown = "3";
    static std::vector<std::string> StoredItems() { return {}; }
    // The items the fill gives for Property.
    static std::vector<std::string> Filled() { return {}; }
    static std::vector<std::string> OtherKinds() {
        return {"Caption", "Level", "Active", "Parts", "Ratio", "Letter"};
    }
    static constexpr bool RenameReads = true;
    static constexpr bool SwallowsRefreshErrors = false;
    static constexpr bool ClickRestartsTimer = false;
    static constexpr bool RefreshReports = true;

    static std::string Shown(TControl& c) { return c.GetText(); }
    static std::string Expect(const std::string& value) { return value; }
    static std::vector<std::string> Items(TControl&) { return {}; }
    static void Enter(TControl& c, const std::string& value) { vcl::input::ReplaceText(c, value); }
    static bool EnterAny(TControl& c) {
        vcl::input::ReplaceText(c, "99");
        return true;
    }
    // A new Component sets Value to 0.
    static std::string Cleared(const std::string&) { return "0"; }
};

struct TCheckListBoxCase {
    using TControl = vemla::TVemlaCheckListBox;
    static constexpr const char* Class = "TVemlaCheckListBox";
    static constexpr std::int64_t Interval = 550;
    static constexpr const char* Property = "Parts";
    static constexpr const char* Extra = "ExtraParts";
    static constexpr const char* Fragile = "FragileParts";
    static constexpr const char* FragileValue = "ptBeta";
    static constexpr const char* A = "ptAlpha,ptGamma";
    static constexpr const char* B = "ptBeta";
    static std::string StoredText() {
        return "    Items.Strings = (\n      'ptAlpha'\n      'ptBeta'\n      'ptGamma'\n      'stale')\n";
    }
    static constexpr const char* StoredShown = "";
    static std::vector<std::string> StoredItems() { return {"ptAlpha", "ptBeta", "ptGamma", "stale"}; }
    // The items the fill gives for Property.
    static std::vector<std::string> Filled() { return {"ptAlpha", "ptBeta", "ptGamma"}; }
    static std::vector<std::string> OtherKinds() { return {"Caption", "Count", "Level", "Active", "Ratio"}; }
    static constexpr bool RenameReads = true; // the fill ends with a refresh
    static constexpr bool SwallowsRefreshErrors = false;
    static constexpr bool ClickRestartsTimer = true;
    static constexpr bool RefreshReports = false; // SetChecked(i, b) reports nothing

    static std::string Shown(TControl& c) { return CheckedItems(c); }
    static std::string Expect(const std::string& value) { return value; }
    static std::vector<std::string> Items(TControl& c) { return c.GetItems()->ToVector(); }
    // A person clicks the boxes whose mark differs from the value, one after the other.
    static void Enter(TControl& c, const std::string& value) {
        const std::string wanted = "," + value + ",";
        for (int i = 0; i < c.GetItems()->Count(); ++i) {
            const bool in = wanted.find(',' + c.GetItems()->Get(i) + ',') != std::string::npos;
            if (c.GetChecked(i) != in) vcl::input::ClickCheck(c, i);
        }
    }
    static bool EnterAny(TControl& c) {
        if (c.GetItems()->Count() == 0) return false;
        vcl::input::ClickCheck(c, 0);
        return true;
    }
    static std::string Cleared(const std::string&) { return ""; }
};

// The edit keeps its stored text in a plain constant; give every case the same accessor.
template <class Case>
std::string StoredTextOf() {
    if constexpr (std::is_same_v<Case, TEditCase>)
        return Case::Stored;
    else
        return Case::StoredText();
}

// The form object of one control named Ctl1: class, any further lines, then the binding in the order a
// form writer stores it (Component before PropertyName) and the stored display, or the display first.
template <class Case>
std::string ControlObject(std::string_view component = "Bound1", std::string_view property = Case::Property,
                          std::string_view more = {}, bool storedFirst = false) {
    std::string text = "  object Ctl1: " + std::string(Case::Class) + "\n";
    text += more;
    if (storedFirst) text += StoredTextOf<Case>();
    if (!component.empty()) text += "    Component = " + std::string(component) + "\n";
    if (!property.empty()) text += "    PropertyName = '" + std::string(property) + "'\n";
    if (!storedFirst) text += StoredTextOf<Case>();
    text += "  end\n";
    return text;
}

template <class... Cases>
struct TCaseList {
    using TTypes = ::testing::Types<Cases...>;
    using TControls = vemla::TControlClassList<typename Cases::TControl...>;
};
using TCases = TCaseList<TEditCase, TComboBoxCase, TListBoxCase, TRadioGroupCase, TCheckBoxCase,
                         TSpinEditCase, TCheckListBoxCase>;
static_assert(vemla::TVemlaControls::SameClassesAs<TCases::TControls>, "one case for each bound control");
using TAllCases = TCases::TTypes;

struct TCaseNames {
    template <class Case>
    static std::string GetName(int) {
        return std::string(Case::Class).substr(6); // "TVemlaEdit" -> "Edit"
    }
};

} // namespace boundtest
