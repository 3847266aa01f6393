// The Object Inspector as the designer drives it: binding a control through its two drop-downs, the
// live value that follows at design time, errors beside the row, the items viewer, the marks of a
// binding that finds nothing and the Bindings view.
#include "WorkbenchFixture.h"

#include <vcl/Classes.h>
#include <vcl/Input.h>
#include <vcl/PropertyView.h>

namespace workbench_test {

VCL_ENUM(TLamp, lpOff, lpOn)
using TLamps = vcl::TSet<TLamp>;

// A component with a set of an enumeration: the one thing a check list box can show.
class TLampBoard : public vcl::TComponent {
    VCL_CLASS(TLampBoard, vcl::TComponent)
public:
    using vcl::TComponent::TComponent;
    // Published as Lit with this member as both its reader and its writer, so no accessor runs
    // when the property changes.
    TLamps FLit;
};

// clang-format off
VCL_PUBLISHED(TLampBoard, Property("Lit", &TLampBoard::FLit, &TLampBoard::FLit))
// clang-format on
VCL_REGISTER_CLASSES(TLampBoard)

TEST_F(Workbench, BindingThroughTheTwoDropDownsShowsTheLiveValueAndFollowsIt) {
    designer.Drop(Class("TPanel"), {8, 8}, {200, 48});
    // The panel ends at 8 + 48 = 56, so a drop at 80 lands on the form and the edit does not
    // become the panel's child.
    vcl::TComponent* edit = designer.Drop(Class("TVemlaEdit"), {8, 80});
    designer.Select(edit);

    vcl::TInspectorRow* component = designer.Inspector().FindRow("Component");
    ASSERT_NE(component, nullptr);
    const std::vector<std::string> candidates = designer.RowValues(*component);
    EXPECT_NE(std::find(candidates.begin(), candidates.end(), "Panel1"), candidates.end());
    // The component is set before the name because the candidates for PropertyName are taken from
    // the component bound here.
    ASSERT_EQ(designer.SetRowValue("Component", "Panel1"), "");

    vcl::TInspectorRow* name = designer.Inspector().FindRow("PropertyName");
    ASSERT_NE(name, nullptr);
    const std::vector<std::string> names = designer.RowValues(*name);
    // Names are compared by CompareText, which ignores case; a plain string comparison would put
    // every capital before the small letters.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return vcl::CompareText(a, b) < 0;
    }));
    EXPECT_NE(std::find(names.begin(), names.end(), "Caption"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "Left"), names.end()); // an integer: not for an edit
    ASSERT_EQ(designer.SetRowValue("PropertyName", "Caption"), "");

    // The clock is manual, so the edit's text changes only when the test moves time on. Until then
    // the new binding need not show.
    vcl::Application->AdvanceTime(550);
    EXPECT_EQ(Str("VemlaEdit1", "Text"), "Panel1");

    // SetRowValue writes to whatever is selected, so the panel must replace the edit in the
    // selection before its caption can be changed.
    designer.Select(&Get("Panel1"));
    ASSERT_EQ(designer.SetRowValue("Caption", "Lights"), "");
    // Pins the interval from below and above: 549 ms after the last refresh the old text still
    // stands, and one more, 550 in all, brings the new one.
    vcl::Application->AdvanceTime(549);
    EXPECT_EQ(Str("VemlaEdit1", "Text"), "Panel1");
    vcl::Application->AdvanceTime(1);
    EXPECT_EQ(Str("VemlaEdit1", "Text"), "Lights");
    // Showing the value wrote nothing back.
    EXPECT_EQ(Str("Panel1", "Caption"), "Lights");
}

TEST_F(Workbench, AValueThatDoesNotConvertStaysBesideTheRowAndTheRowKeepsItsValue) {
    designer.Drop(Class("TPanel"), {8, 8}, {200, 48});
    // The return value is the error text, and an empty string means the value was accepted. The
    // same text is kept for the row until a later edit or selection clears it.
    const std::string error = designer.SetRowValue("Width", "wide");
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(designer.RowError("Width"), error);
    EXPECT_EQ(designer.Inspector().FindRow("Width")->Value(), "200");
    EXPECT_EQ(designer.SetRowValue("Align", "alSideways").empty(), false);
    EXPECT_EQ(designer.Inspector().FindRow("Align")->Value(), "alNone");
    // Holds when there is nothing to undo or when the latest step is still the drop: neither
    // refused value may have added a step.
    EXPECT_FALSE(designer.CanUndo() && designer.UndoLabel() != "Drop Panel1");

    // An accepted value clears the error left on the same row by "wide".
    ASSERT_EQ(designer.SetRowValue("Width", "160"), "");
    EXPECT_EQ(designer.RowError("Width"), "");
    // Only Width was corrected, so this checks that the message about alSideways does not follow
    // the selection to the form, which is another component.
    designer.Select(designer.Form());
    EXPECT_EQ(designer.RowError("Align"), "");
}

TEST_F(Workbench, AMisspeltNameIsMarkedOnItsRowAndInTheBindingsView) {
    designer.Drop(Class("TPanel"), {8, 8}, {200, 48});
    designer.Drop(Class("TVemlaEdit"), {8, 80});
    designer.Drop(Class("TVemlaSpinEdit"), {8, 120});
    designer.Drop(Class("TVemlaCheckBox"), {8, 160});

    struct TCase {
        const char* control;
        const char* component; // "" leaves it unbound
        const char* property;
        const char* reason; // "" for a binding that finds its property
    };
    // Caption is a string: the first edit could show it if spelled correctly, while the spin edit
    // refuses it by kind. The two causes share one wording, which names the control's kind at its
    // end.
    const TCase cases[] = {
        {"VemlaEdit1", "Panel1", "Captoin", "Panel1 has no property 'Captoin' of a kind this edit shows"},
        {"VemlaSpinEdit1", "Panel1", "Caption",
         "Panel1 has no property 'Caption' of a kind this spin edit shows"},
        {"VemlaCheckBox1", "", "", "VemlaCheckBox1 is bound to no component"},
    };
    for (const TCase& c : cases) {
        designer.Select(&Get(c.control));
        // Tests the first character, so the empty strings of the check box case skip both
        // assignments and leave the control as it was dropped.
        if (*c.component) designer.SetRowValue("Component", c.component);
        if (*c.property) designer.SetRowValue("PropertyName", c.property);
        EXPECT_EQ(Str(c.control, "PropertyName"), c.property) << "a name typed by hand is stored";
        // The warning is read from the PropertyName row in each case, even when it is the
        // component that is missing.
        EXPECT_EQ(designer.RowWarning(*designer.Inspector().FindRow("PropertyName")), c.reason) << c.control;
    }
    // The check box goes on from the loop's last state, unbound, through bound without a name, to
    // a complete binding. Each step must replace the warning of the one before.
    designer.Select(&Get("VemlaCheckBox1"));
    designer.SetRowValue("Component", "Panel1");
    EXPECT_EQ(designer.RowWarning(*designer.Inspector().FindRow("PropertyName")),
              "VemlaCheckBox1 names no property of Panel1");
    designer.SetRowValue("PropertyName", "Visible");
    EXPECT_EQ(designer.RowWarning(*designer.Inspector().FindRow("PropertyName")), "");
    // A complete binding leaves neither of the two rows marked.
    EXPECT_EQ(designer.RowWarning(*designer.Inspector().FindRow("Component")), "");

    const std::vector<workbench::TBindingInfo> bindings = designer.Bindings();
    // One entry for each bound kind of control, and none for the panel. The entries follow the
    // order of the drops: edit, spin edit, check box.
    ASSERT_EQ(bindings.size(), 3u);
    EXPECT_EQ(bindings[0].Control, &Get("VemlaEdit1"));
    EXPECT_FALSE(bindings[0].Ok);
    EXPECT_EQ(bindings[2].Component, &Get("Panel1"));
    EXPECT_EQ(bindings[2].PropertyName, "Visible");
    EXPECT_TRUE(bindings[2].Ok);
    // The value is given as text, so the panel's Boolean Visible reads "True".
    EXPECT_EQ(bindings[2].Value, "True");
}

TEST_F(Workbench, TheComponentDropDownListsFirstWhatTheControlCanShow) {
    vcl::TComponent* board = designer.Drop(TLampBoard::StaticClass(), {8, 8});
    designer.Drop(Class("TPanel"), {8, 40}, {64, 32});
    vcl::TComponent* timer = designer.Drop(Class("TTimer"), {100, 8});
    // Chosen to sort before LampBoard1 and Panel1, so that plain alphabetical order and the
    // designer's order give different first entries.
    timer->SetName("ATimer");
    ASSERT_EQ(board->GetName(), "LampBoard1");
    designer.Select(designer.Drop(Class("TVemlaCheckListBox"), {8, 100}));
    vcl::TInspectorRow* row = designer.Inspector().FindRow("Component");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Values().front(), "ATimer"); // the Inspector's own order: sorted
    const std::vector<std::string> ordered = designer.RowValues(*row);
    ASSERT_FALSE(ordered.empty());
    EXPECT_EQ(ordered.front(), "LampBoard1");
    // Equal sizes show that the designer reorders the candidates and leaves none out: components
    // that cannot be shown stay in the list, further down.
    EXPECT_EQ(ordered.size(), row->Values().size());
    // Asking changed nothing about the control.
    EXPECT_EQ(vcl::GetObjectProp(&Get("VemlaCheckListBox1"),
                                 vcl::GetPropInfo(&Get("VemlaCheckListBox1"), "Component")),
              nullptr);
}

TEST_F(Workbench, ADoubleClickStepsThroughTheValueListAndCanBeUndone) {
    designer.Drop(Class("TPanel"), {8, 8}, {200, 48});
    vcl::TInspectorRow* row = designer.Inspector().FindRow("BevelOuter");
    ASSERT_EQ(row->Value(), "bvRaised");
    // The next entry in the list's sorted order; after the last, the first.
    const std::vector<std::string> list = row->Values();
    // The position is looked up rather than written down, so the test holds wherever bvRaised
    // sorts. It must be in the list, which the value asserted above ensures.
    const auto at = std::find(list.begin(), list.end(), "bvRaised") - list.begin();
    // The remainder wraps past the end: in a list of four with bvRaised at 2, next is entry 3 and
    // after is 4 % 4 = 0, the first.
    const std::string next = list[static_cast<std::size_t>(at + 1) % list.size()];
    const std::string after = list[static_cast<std::size_t>(at + 2) % list.size()];
    EXPECT_EQ(designer.EditRow("BevelOuter"), "");
    // The row is found again after each edit, so nothing depends on the earlier pointer outliving
    // a change.
    EXPECT_EQ(designer.Inspector().FindRow("BevelOuter")->Value(), next);
    EXPECT_EQ(designer.EditRow("BevelOuter"), "");
    EXPECT_EQ(designer.Inspector().FindRow("BevelOuter")->Value(), after);
    // Each double click is a step of its own, so it takes two undos to return to bvRaised, with
    // the drop then on top.
    designer.Undo();
    designer.Undo();
    EXPECT_EQ(designer.Inspector().FindRow("BevelOuter")->Value(), "bvRaised");
    EXPECT_EQ(designer.UndoLabel(), "Drop Panel1");
}

TEST_F(Workbench, TheItemsRowOpensTheViewerModallyAndSeveralSelectedHideThePackageRows) {
    designer.Drop(Class("TPanel"), {8, 8}, {200, 48});
    vcl::TComponent* combo = designer.Drop(Class("TVemlaComboBox"), {8, 80});
    // No Select is needed: a dropped component becomes the selection, so these values go to the
    // combo box.
    designer.SetRowValue("Component", "Panel1");
    designer.SetRowValue("PropertyName", "Alignment");
    EXPECT_EQ(designer.Inspector().FindRow("Items")->Value(), "(TStrings)");

    std::vector<std::string> shown;
    // Runs while the viewer is open and stands in for the user. It captures a local by reference,
    // so it must not be called once the test has ended; TearDown clears it.
    vcl::Application->SetModalHook([&](vcl::TComponent* dialog) {
        auto* list = dynamic_cast<vcl::TCustomListBox*>(dialog->FindComponent("lbItems"));
        // Inside the lambda a failed assertion leaves only the hook, not the test.
        ASSERT_NE(list, nullptr);
        shown = list->GetItems()->ToVector();
        // Closes the viewer, so that the modal call can end and EditRow can return.
        vcl::input::PressKey(*static_cast<vcl::TCustomForm*>(dialog), vcl::VK_ESCAPE);
    });
    const std::string before = designer.FormText();
    EXPECT_EQ(designer.EditRow("Items"), "");
    EXPECT_EQ(shown, (std::vector<std::string>{"taCenter", "taLeftJustify", "taRightJustify"}));
    // Opening the viewer is not an edit: the text of the form is the same before and after.
    EXPECT_EQ(designer.FormText(), before);

    // With several selected, only rows they have in common remain: Left belongs to both, Items and
    // PropertyName to the combo box alone.
    designer.Select({combo, &Get("Panel1")});
    EXPECT_EQ(designer.Inspector().FindRow("Items"), nullptr);
    EXPECT_EQ(designer.Inspector().FindRow("PropertyName"), nullptr);
    EXPECT_NE(designer.Inspector().FindRow("Left"), nullptr);
    std::vector<std::string> rows;
    for (vcl::TInspectorRow* r : designer.Rows()) rows.push_back(r->Name());
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](const std::string& a, const std::string& b) {
        return vcl::CompareText(a, b) < 0;
    }));
    // Rows() is the Inspector's full set in sorted order, so the counts must agree.
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(designer.Inspector().RowCount()));
    const std::vector<std::string> entries = designer.ComponentSelectorEntries();
    EXPECT_EQ(entries.front(), "Form1: TForm");
    EXPECT_EQ(entries.back(), "VemlaComboBox1: TVemlaComboBox");
}

} // namespace workbench_test
