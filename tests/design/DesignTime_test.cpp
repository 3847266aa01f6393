// The package at design time: the PropertyName drop-down and the Items viewer, driven through the
// Object Inspector, and the registration with the palette.
#include <gtest/gtest.h>

#include <vcl/Buttons.h>
#include <vcl/DsgnIntf.h>
#include <vcl/Forms.h>
#include <vcl/Input.h>
#include <vcl/Palette.h>
#include <vcl/PropertyView.h>

#include "controls/VemlaControlClasses.h"
#include "design/PropertyNameProperty.h"
#include "design/VemlaControlItemsProperty.h"
#include "package/VemlaControls.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace design_test {

using namespace vcl;
using namespace vemla;

// Drives the package's design-time side through an Object Inspector: the names offered for
// PropertyName, the Items viewer and its dialog, and the registration of editors and palette page.
// SetUp registers the package and builds a form in design state that holds a TWeatherStation. Drop
// puts a control on that form and binds it to the station, and a test then selects the control and
// reads or edits its inspector rows. The station publishes properties of many kinds, so that the
// filter of each control has something to accept and something to refuse. Editors, palette and
// Application are shared between tests, so they are reset before and after each one.
VCL_ENUM(TWeather, wtSunny, wtRainy, wtStormy, wtFoggy)
VCL_ENUM(TFalsy, False, Maybe)
using TWeathers = TSet<TWeather>;

// An enumeration shaped like a Boolean but spelled in lower case; it shows that the check box
// compares the name of the lowest element exactly. The static keeps one type record for all calls.
PTypeInfo TypeInfoLowercaseFalse() {
    static const PTypeInfo t = MakeEnumType("TLowercaseFalse", std::vector<std::string>{"false", "true"});
    return t;
}
// Covers ordinals 1 to 2 of TWeather, so its lowest value is not 0.
PTypeInfo TypeInfoStormyRange() {
    static const PTypeInfo t = MakeSubrangeType("TStormy", TypeInfoOf<TWeather>(), wtRainy, wtStormy);
    return t;
}
// A set over the integers 0 to 15. Its elements have no names, so it is the set that the check
// list box must not be offered.
PTypeInfo TypeInfoSmallInts() {
    static const PTypeInfo t = MakeSetType("TSmallInts", MakeIntegerType("TSmallInt", 0, 15, otUByte));
    return t;
}

// Published properties of every kind; the ancestor's are inherited by TWeatherStation.
class TStationBase : public TComponent {
    VCL_CLASS(TStationBase, TComponent)
public:
    using TComponent::TComponent;
    AnsiString FSite = "roof";
    bool FOnline = true;
};

class TWeatherStation : public TStationBase {
    VCL_CLASS(TWeatherStation, TStationBase)
public:
    using TStationBase::TStationBase;
    ShortString FCode = "W1";
    WideString FLabel = u"Station";
    char FGrade = 'A';
    Integer FReadings = 3;
    Cardinal FChannels = 0;
    bool FHeated = false;
    // Held as an Integer but published with the lowercase enumeration as its type. The inspector
    // goes by the published type, so this counts as an enumeration and not as a number.
    Integer FLowerFalse = 0;
    TFalsy FFalsy = Maybe;
    TWeather FWeather = wtRainy;
    // Starts at wtRainy, the lowest value of the subrange it is published with; wtSunny would lie
    // outside it.
    TWeather FStormy = wtRainy;
    TWeathers FSeen;
    Cardinal FSmall = 0;
    double FPressure = 1013.25;
};

// clang-format off
VCL_PUBLISHED(TStationBase,
    Property("Site",   &TStationBase::FSite,   &TStationBase::FSite),
    Property("Online", &TStationBase::FOnline, &TStationBase::FOnline))
VCL_PUBLISHED(TWeatherStation,
    Property("Code",       &TWeatherStation::FCode,       &TWeatherStation::FCode),
    Property("Label",      &TWeatherStation::FLabel,      &TWeatherStation::FLabel),
    Property("Grade",      &TWeatherStation::FGrade,      &TWeatherStation::FGrade),
    Property("Readings",   &TWeatherStation::FReadings,   &TWeatherStation::FReadings),
    Property("Heated",     &TWeatherStation::FHeated,     &TWeatherStation::FHeated),
    Property("LowerFalse", &TWeatherStation::FLowerFalse, &TWeatherStation::FLowerFalse).Type(TypeInfoLowercaseFalse()),
    Property("Falsy",      &TWeatherStation::FFalsy,      &TWeatherStation::FFalsy),
    Property("Weather",    &TWeatherStation::FWeather,    &TWeatherStation::FWeather),
    Property("Stormy",     &TWeatherStation::FStormy,     &TWeatherStation::FStormy).Type(TypeInfoStormyRange()),
    Property("Seen",       &TWeatherStation::FSeen,       &TWeatherStation::FSeen),
    Property("Small",      &TWeatherStation::FSmall,      &TWeatherStation::FSmall).Type(TypeInfoSmallInts()),
    Property("Pressure",   &TWeatherStation::FPressure,   &TWeatherStation::FPressure))
// clang-format on

class DesignTime : public ::testing::Test {
protected:
    void SetUp() override {
        Application->ResetForTests();
        ResetPropertyEditorsForTests();
        ResetPaletteForTests();
        // Runs after the resets, so the editors and the palette page a test sees come from this
        // one call.
        Register();
        form = new TForm(nullptr);
        form->SetDesigning(true);
        station = new TWeatherStation(form);
        station->SetName("Station");
        designer = std::make_unique<TFormDesigner>(form);
        inspector.SetDesigner(designer.get());
    }
    void TearDown() override {
        // The selection refers to components on the form, so it is dropped before the form is
        // freed. The form owns the station and the dropped controls, which go with it.
        inspector.ClearSelection();
        Free(form);
        ResetPropertyEditorsForTests();
        ResetPaletteForTests();
        Application->ResetForTests();
    }

    // Creates a component owned by the form, which is why no test deletes it. Pass false to leave
    // a control unbound.
    template <class T>
    T* Drop(bool bind = true) {
        auto* c = new T(form);
        // The count already includes the new component, so the first control dropped beside the
        // station is named Control2 and the next one Control3.
        c->SetName(std::string("Control") + std::to_string(form->ComponentCount()));
        if (auto* w = dynamic_cast<TControl*>(static_cast<TComponent*>(c))) w->SetParent(form);
        // Lets the template accept classes without SetComponent, such as TListBox; for those the
        // argument has no effect.
        if constexpr (requires { c->SetComponent(station); })
            if (bind) c->SetComponent(station);
        return c;
    }

    std::vector<std::string> Offered(TComponent* control) {
        inspector.Select({control});
        TInspectorRow* row = inspector.FindRow("PropertyName");
        // ASSERT_NE cannot be used in a function that returns a value, so a missing row is
        // reported here and then answered with an empty list.
        EXPECT_NE(row, nullptr);
        return row ? row->Values() : std::vector<std::string>{};
    }

    TForm* form = nullptr;
    TWeatherStation* station = nullptr;
    std::unique_ptr<TFormDesigner> designer;
    // Declared after designer and therefore destroyed before it, so the inspector does not outlive
    // the designer it was given.
    TObjectInspector inspector;
};

TEST_F(DesignTime, EachControlIsOfferedTheNamesThatSuitIt) {
    using V = std::vector<std::string>;
    // Sorted, as the inspector shows them (paSortList).
    const V enumerations{"Falsy", "Heated", "LowerFalse", "Online", "Stormy", "Weather"};
    // Online is published by TStationBase, so its place in the list shows that inherited
    // properties are offered. Stormy shows that a subrange of an enumeration counts as one.
    EXPECT_EQ(Offered(Drop<TVemlaRadioGroup>()), enumerations);
    EXPECT_EQ(Offered(Drop<TVemlaComboBox>()), enumerations);
    EXPECT_EQ(Offered(Drop<TVemlaListBox>()), enumerations);
    // Only enumerations whose lowest element is spelled exactly "False": Booleans and TFalsy.
    EXPECT_EQ(Offered(Drop<TVemlaCheckBox>()), (V{"Falsy", "Heated", "Online"}));
    // Sets of an enumeration only, not of an integer range.
    EXPECT_EQ(Offered(Drop<TVemlaCheckListBox>()), (V{"Seen"}));
    // The three string kinds (the component's Name among them), not the character.
    EXPECT_EQ(Offered(Drop<TVemlaEdit>()), (V{"Code", "Label", "Name", "Site"}));
    // Integers only: no Boolean, character or float.
    EXPECT_EQ(Offered(Drop<TVemlaSpinEdit>()), (V{"Readings", "Tag"}));
}

TEST_F(DesignTime, AnUnboundControlIsOfferedNothingAndTheListFollowsTheComponent) {
    auto* combo = Drop<TVemlaComboBox>(false);
    EXPECT_TRUE(Offered(combo).empty());
    auto* timer = new TTimer(form);
    timer->SetName("Timer1");
    combo->SetComponent(timer);
    // Selecting the combo box again builds the list from the timer; nothing of the station's may
    // remain. The timer's Interval is an integer and so is not offered.
    EXPECT_EQ(Offered(combo), (std::vector<std::string>{"Enabled"}));
}

TEST_F(DesignTime, PropertyNameIsNotOfferedForTwoSelectedControls) {
    auto* a = Drop<TVemlaEdit>();
    auto* b = Drop<TVemlaEdit>();
    inspector.Select({a, b});
    // An editor that takes part in a multiple selection has to say so through paMultiSelect;
    // without it the inspector shows no row for two controls.
    EXPECT_EQ(inspector.FindRow("PropertyName"), nullptr);
    EXPECT_EQ(inspector.FindRow("Items"), nullptr);
    inspector.Select({a});
    TInspectorRow* row = inspector.FindRow("PropertyName");
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->Attributes().Contains(paValueList));
    EXPECT_TRUE(row->Attributes().Contains(paSortList));
    EXPECT_FALSE(row->Attributes().Contains(paReadOnly));
}

TEST_F(DesignTime, PickingANameBindsTheControlAndANameTypedByHandIsStored) {
    auto* edit = Drop<TVemlaEdit>();
    inspector.Select({edit});
    inspector.FindRow("PropertyName")->SetValue("Site");
    EXPECT_EQ(edit->GetPropertyName(), "Site");
    EXPECT_EQ(edit->GetText(), "roof"); // the edit refreshes at once, also at design time
    inspector.FindRow("PropertyName")->SetValue("NoSuchProperty");
    EXPECT_EQ(edit->GetPropertyName(), "NoSuchProperty");
    // A name the component does not have is kept as typed, and the text already shown stays.
    EXPECT_EQ(edit->GetText(), "roof");
}

// The viewer's dialog as the modal hook sees it.
struct TSeenDialog {
    // Stays false when the hook never runs, which tells a dialog that did not open from one with
    // an empty list.
    bool Shown = false;
    std::string Caption;
    std::vector<std::string> Items;
    bool Sorted = false;
};

TEST_F(DesignTime, ItemsViewerShowsTheItemsSortedAndChangesNothing) {
    struct TCase {
        const char* how;
        std::function<void(TCustomForm&)> close;
    };
    // Three ways out of the dialog, each of which must leave the control as it was.
    const std::vector<TCase> closings = {
        {"Cancel button",
         [](TCustomForm& f) { input::Click(*static_cast<TControl*>(f.FindComponent("BitBtn1"))); }},
        {"Esc", [](TCustomForm& f) { input::PressKey(f, VK_ESCAPE); }},
        {"close box", [](TCustomForm& f) { input::CloseWindow(f); }},
    };
    for (const auto& closing : closings) {
        auto* combo = Drop<TVemlaComboBox>();
        combo->SetPropertyName("Weather");
        // Taken in element order, from wtSunny to wtFoggy. The dialog sorts its own list, so
        // comparing with this copy shows that the sorting does not reach the control.
        const auto before = combo->GetItems()->ToVector();
        TSeenDialog seen;
        // The hook stands in for the person at the dialog, so it must also close it. An ASSERT in
        // here leaves only the lambda, not the test.
        Application->SetModalHook([&](TComponent* dialog) {
            auto* form = dynamic_cast<TVemlaControlItemsPropertyForm*>(dialog);
            ASSERT_NE(form, nullptr);
            seen.Shown = true;
            seen.Caption = form->GetCaption();
            seen.Items = form->lbItems->GetItems()->ToVector();
            seen.Sorted = form->lbItems->GetSorted();
            closing.close(*form);
        });
        inspector.Select({combo});
        TInspectorRow* row = inspector.FindRow("Items");
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Value(), "(TStrings)");
        EXPECT_TRUE(row->Attributes().Contains(paDialog));
        // Modal: by the time it returns, the hook has filled seen and closed the dialog.
        row->Edit();
        EXPECT_TRUE(seen.Shown) << closing.how;
        EXPECT_EQ(seen.Caption, "Items..");
        EXPECT_TRUE(seen.Sorted);
        EXPECT_EQ(seen.Items, (std::vector<std::string>{"wtFoggy", "wtRainy", "wtStormy", "wtSunny"}))
            << closing.how;
        EXPECT_EQ(combo->GetItems()->ToVector(), before);
        EXPECT_EQ(combo->GetPropertyName(), "Weather");
        EXPECT_EQ(combo->GetComponent(), station);
        // The dialog is gone: the application owns nothing left over.
        EXPECT_EQ(Application->ComponentCount(), 0) << closing.how;
        // The hook refers to seen, a local of this pass, so it is removed before the pass ends.
        Application->SetModalHook(nullptr);
    }
}

TEST_F(DesignTime, ItemsViewerOpensNoDialogForAnUnboundControlAndShowsAnEmptyList) {
    int shown = 0;
    // Starts non-empty so that an empty list at the end proves the hook copied one from a dialog.
    std::vector<std::string> items{"sentinel"};
    Application->SetModalHook([&](TComponent* dialog) {
        ++shown;
        auto* form = static_cast<TVemlaControlItemsPropertyForm*>(dialog);
        items = form->lbItems->GetItems()->ToVector();
        input::CloseWindow(*form);
    });
    auto* unbound = Drop<TVemlaListBox>(false);
    inspector.Select({unbound});
    EXPECT_EQ(inspector.FindRow("Items")->Value(), "(TStrings)");
    inspector.FindRow("Items")->Edit();
    EXPECT_EQ(shown, 0);

    auto* radio = Drop<TVemlaRadioGroup>(); // bound, no PropertyName: no items
    inspector.Select({radio});
    inspector.FindRow("Items")->Edit();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(items.empty());

    // A component of none of the four classes (the viewer registered for it by hand) has no Component
    // to test: it gets the dialog, with an empty list, not its own items.
    RegisterPropertyEditor(TStrings::StaticClassInfo(), TListBox::StaticClass(), "Items",
                           TVemlaControlItemsProperty::StaticClass());
    auto* plain = Drop<TListBox>(false);
    plain->GetItems()->Add("own item");
    // Set again because the radio group's dialog left the list empty; otherwise the last check
    // would pass without a second dialog.
    items = {"sentinel"};
    inspector.Select({plain});
    inspector.FindRow("Items")->Edit();
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(items.empty());
}

TEST_F(DesignTime, TheItemsDialogIsLaidOutByItsFormResource) {
    // Built on the stack without an owner and never shown, so what is checked here is the result
    // of construction alone.
    TVemlaControlItemsPropertyForm dialog(nullptr);
    EXPECT_EQ(dialog.GetCaption(), "Items..");
    EXPECT_EQ(dialog.GetBorderStyle(), bsDialog);
    EXPECT_EQ(dialog.GetClientWidth(), 169);
    EXPECT_EQ(dialog.GetClientHeight(), 168);
    // ASSERT rather than EXPECT, since the lines below go through these three pointers.
    ASSERT_NE(dialog.Panel, nullptr);
    ASSERT_NE(dialog.lbItems, nullptr);
    ASSERT_NE(dialog.BitBtn1, nullptr);
    EXPECT_EQ(dialog.Panel->GetAlign(), alClient);
    EXPECT_EQ(dialog.lbItems->GetParent(), dialog.Panel);
    EXPECT_EQ(dialog.BitBtn1->GetParent(), dialog.Panel);
    EXPECT_TRUE(dialog.lbItems->GetSorted());
    EXPECT_FALSE(dialog.lbItems->GetExtendedSelect());
    // The Cancel kind is also what lets Esc close the dialog through this button.
    EXPECT_EQ(dialog.BitBtn1->GetKind(), bkCancel);
    EXPECT_EQ(dialog.lbItems->GetLeft(), 24);
    EXPECT_EQ(dialog.lbItems->GetWidth(), 137);
    EXPECT_EQ(dialog.BitBtn1->GetTop(), 136);
}

TEST_F(DesignTime, RegisterPutsTheSevenControlsOnTheirPageWithTheirPictures) {
    const TPalettePage* page = FindPalettePage(PalettePage);
    ASSERT_NE(page, nullptr);
    std::vector<std::string> names;
    for (const auto& item : page->Items) {
        names.push_back(item.ComponentClass->ClassName().Str());
        EXPECT_EQ(item.Bitmap.size(), 392u) << names.back();
    }
    // Compares the order as well as the names, so registering the same classes in another order
    // fails.
    EXPECT_EQ(names,
              (std::vector<std::string>{"TVemlaEdit", "TVemlaComboBox", "TVemlaListBox", "TVemlaCheckBox",
                                        "TVemlaSpinEdit", "TVemlaRadioGroup", "TVemlaCheckListBox"}));
}

TEST_F(DesignTime, EveryControlGetsTheNameEditorAndTheListControlsTheItemsViewer) {
    const std::vector<std::string> listControls{"TVemlaComboBox", "TVemlaListBox", "TVemlaRadioGroup",
                                                "TVemlaCheckListBox"};
    int seen = 0;
    // The lambda runs once for each class in the package's list and gets the class as a template
    // argument, which Drop needs. A failed ASSERT ends the checks for that class only.
    TVemlaControls::ForEach([&]<class T>() {
        ++seen;
        T* c = Drop<T>();
        const std::string cls = c->ClassName().Str();
        inspector.Select({c});
        TInspectorRow* name = inspector.FindRow("PropertyName");
        ASSERT_NE(name, nullptr) << cls;
        // Editor gives a reference to the base class; the cast of its address yields null if
        // another editor was registered for the row.
        EXPECT_NE(dynamic_cast<TPropertyNameProperty*>(&name->Editor()), nullptr) << cls;
        TInspectorRow* items = inspector.FindRow("Items");
        if (std::find(listControls.begin(), listControls.end(), cls) != listControls.end()) {
            ASSERT_NE(items, nullptr) << cls;
            EXPECT_NE(dynamic_cast<TVemlaControlItemsProperty*>(&items->Editor()), nullptr) << cls;
        } else {
            EXPECT_EQ(items, nullptr) << cls;
        }
    });
    // seen is raised before the checks, so it counts the classes visited, including those that
    // failed. Without it, an empty class list would pass.
    EXPECT_EQ(seen, 7);
}

} // namespace design_test
