// Property editors and their registry.
#include <gtest/gtest.h>

#include <vcl/ActnList.h>
#include <vcl/Controls.h>
#include <vcl/DsgnIntf.h>
#include <vcl/Graphics.h>
#include <vcl/Menus.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace dsgnintf_test {

using namespace vcl;

// Checks how a property editor class is chosen and how the chosen editors read, write and list
// values, using small classes published for the purpose. The usual path runs from a property's
// type record, class and name through the registry to an editor class, then to an editor holding
// one instance and property pair per object, which is driven with text while the objects' fields
// are compared. Registrations are shared by the whole process, so the fixture resets them around
// each test. The published tables matter as much as the classes: their names, order and type
// records decide which editor appears and what its lists hold.
VCL_ENUM(TDsgnShade, dsRed, dsGreen, dsBlue)
using TDsgnShades = TSet<TDsgnShade>;

// The function-local static makes every call return the same record, which matters because
// registrations are matched by type record. The length 8 travels in the record, and the editor of
// Code reports it as its edit limit.
PTypeInfo CodeType() {
    static const PTypeInfo t = MakeStringType("TDsgnCode", tkString, 8);
    return t;
}
// The bounds live in the type record and not in the field, which is a plain Integer. Setting 101
// through the editor is refused, while a direct assignment to FSmall is not checked.
PTypeInfo PercentType() {
    static const PTypeInfo t = MakeIntegerType("TDsgnPercent", 0, 100);
    return t;
}

// Persistent but not a component, so its Name is an ordinary string property. That is why Name
// still appears among the sub-properties when two fonts are edited together, while a component's
// own Name is left out for two objects.
class TDsgnFont : public TPersistent {
    VCL_CLASS(TDsgnFont, TPersistent)
public:
    AnsiString FName = "Sans";
    Integer FSize = 8;
};

// Publishes a Label of the same name and type as the one in TDsgnThing without inheriting it. This
// shows whether a registration made for one class leaks to another, and the class also serves as
// the target type of Buddy.
class TDsgnOther : public TComponent {
    VCL_CLASS(TDsgnOther, TComponent)
public:
    using TComponent::TComponent;
    AnsiString FLabel;
};

// Carries one or more properties for each kind of value that the default editors handle. Most are
// published straight from their fields; Level goes through a setter so that it can refuse a value,
// and Font and Items have a getter alone. Adding a published property here changes the counts
// expected in the last test.
class TDsgnThing : public TComponent {
    VCL_CLASS(TDsgnThing, TComponent)
public:
    using TComponent::TComponent;
    TDsgnFont* GetFont() const { return FFont.get(); }
    TStrings* GetItems() const { return FItems.get(); }
    // Throws before the assignment, so a refused value leaves the old level in place. The test
    // with several objects relies on this to see which of them changed.
    void SetLevel(Integer v) {
        if (FRefuse) throw EPropertyError("Level refused by " + GetName());
        FLevel = v;
    }
    Integer GetLevel() const { return FLevel; }

    Integer FCount = 0;
    char FLetter = 'A';
    TDsgnShade FShade = dsRed;
    TDsgnShades FShades;
    double FRatio = 0;
    float FSingle = 0;
    AnsiString FLabel;
    AnsiString FHint;
    ShortString FCode;
    WideString FWide;
    Cardinal FLimit = 0;
    Integer FSmall = 0;
    bool FFlag = false;
    Integer FLevel = 0;
    bool FRefuse = false;
    // Not owned: the components it can point to belong to the form.
    TDsgnOther* FBuddy = nullptr;
    // Stays null in these tests. What counts is its declared type, TStringList*, against the
    // TStrings* of Items, because the registry matches class-typed properties by declared type.
    TStringList* FList = nullptr;
    TNotifyEvent FOnPing;
    // Owned by the thing, and GetFont hands out the bare pointer. Editors for the font's own
    // properties therefore refer to an object that lives no longer than its thing.
    std::unique_ptr<TDsgnFont> FFont = std::make_unique<TDsgnFont>();
    std::unique_ptr<TStringList> FItems = std::make_unique<TStringList>();
};

// Publishes nothing of its own. It exists as a second, closer class, so that the distance between
// a registration's class and the instance's class can be measured.
class TDsgnThingChild : public TDsgnThing {
    VCL_CLASS(TDsgnThingChild, TDsgnThing)
public:
    using TDsgnThing::TDsgnThing;
};

// The designed form: its published methods are what events can be bound to.
class TDsgnForm : public TComponent {
    VCL_CLASS(TDsgnForm, TComponent)
public:
    using TComponent::TComponent;
    // The log entry proves that firing a bound event reaches this very method, not just that the
    // editor shows its name.
    void PingA(TObject*) { FLog.push_back("A"); }
    void PingB(TObject*) { FLog.push_back("B"); }
    // Published like the other two but taking a string instead of a TObject*, so an editor for a
    // TNotifyEvent must neither list it nor accept its name.
    void Sing(const AnsiString&) {}
    std::vector<std::string> FLog;
};

// Editors that the registry tests tell apart by class.
class TEditorA : public TStringProperty {
    VCL_CLASS(TEditorA, TStringProperty)
};
class TEditorB : public TStringProperty {
    VCL_CLASS(TEditorB, TStringProperty)
};
class TEditorC : public TStringProperty {
    VCL_CLASS(TEditorC, TStringProperty)
};

// A component with a colour, a cursor, a shortcut and a modal result: integer types whose values have
// names.
class TDsgnPainted : public TComponent {
    VCL_CLASS(TDsgnPainted, TComponent)
public:
    using TComponent::TComponent;
    TColor FColour = clWindow;
    TCursor FPointer = crDefault;
    // This field, FResult and FLevel get their type record through Type() in the published table,
    // and that record selects their special editor. The colour, cursor and character set are
    // published without it and are recognised from the member's own type.
    TShortCut FKey = 0;
    TModalResult FResult = mrNone;
    TFontCharset FCharset = DEFAULT_CHARSET;
    Integer FLevel = 0;
};

// A type of the program's own that names some of its values.
PTypeInfo LevelType() {
    // Just the two ends of the range 0 to 10 have names. A value of 10 is shown as lvHigh, 3 has
    // no name and is shown as the number, and 11 is refused because of the range.
    static const PTypeInfo t = MakeIntegerType("TDsgnLevel", 0, 10, otSLong, {{0, "lvLow"}, {10, "lvHigh"}});
    return t;
}

// Collects strings through a platform event.
class TCollector : public TObject {
    VCL_CLASS(TCollector, TObject)
public:
    // Takes one string and returns nothing, which is the shape needed to bind it as a
    // TGetStrEvent.
    void Add(const AnsiString& s) { FItems.push_back(s); }
    std::vector<AnsiString> FItems;
};

// clang-format off
VCL_PUBLISHED(TDsgnFont,
    Property("Name", &TDsgnFont::FName, &TDsgnFont::FName),
    Property("Size", &TDsgnFont::FSize, &TDsgnFont::FSize))

VCL_PUBLISHED(TDsgnPainted,
    Property("Colour",  &TDsgnPainted::FColour,  &TDsgnPainted::FColour),
    Property("Pointer", &TDsgnPainted::FPointer, &TDsgnPainted::FPointer),
    Property("Key",     &TDsgnPainted::FKey,     &TDsgnPainted::FKey).Type(TypeInfoShortCut()),
    Property("Result",  &TDsgnPainted::FResult,  &TDsgnPainted::FResult).Type(TypeInfoModalResult()),
    Property("Charset", &TDsgnPainted::FCharset, &TDsgnPainted::FCharset),
    Property("Level",   &TDsgnPainted::FLevel,   &TDsgnPainted::FLevel).Type(LevelType()))

VCL_PUBLISHED(TDsgnThing,
    Property("Count",  &TDsgnThing::FCount,  &TDsgnThing::FCount),
    Property("Letter", &TDsgnThing::FLetter, &TDsgnThing::FLetter),
    Property("Shade",  &TDsgnThing::FShade,  &TDsgnThing::FShade),
    Property("Shades", &TDsgnThing::FShades, &TDsgnThing::FShades),
    Property("Ratio",  &TDsgnThing::FRatio,  &TDsgnThing::FRatio),
    Property("Single", &TDsgnThing::FSingle, &TDsgnThing::FSingle),
    Property("Label",  &TDsgnThing::FLabel,  &TDsgnThing::FLabel),
    Property("Hint",   &TDsgnThing::FHint,   &TDsgnThing::FHint),
    Property("Code",   &TDsgnThing::FCode,   &TDsgnThing::FCode).Type(CodeType()),
    Property("Wide",   &TDsgnThing::FWide,   &TDsgnThing::FWide),
    Property("Limit",  &TDsgnThing::FLimit,  &TDsgnThing::FLimit),
    Property("Small",  &TDsgnThing::FSmall,  &TDsgnThing::FSmall).Type(PercentType()),
    Property("Flag",   &TDsgnThing::FFlag,   &TDsgnThing::FFlag),
    Property("Level",  &TDsgnThing::GetLevel, &TDsgnThing::SetLevel),
    Property("Buddy",  &TDsgnThing::FBuddy,  &TDsgnThing::FBuddy),
    Property("List",   &TDsgnThing::FList,   &TDsgnThing::FList),
    Property("Font",   &TDsgnThing::GetFont),
    Property("Items",  &TDsgnThing::GetItems),
    Event("OnPing",    &TDsgnThing::FOnPing))

VCL_PUBLISHED(TDsgnThingChild)

VCL_PUBLISHED(TDsgnOther,
    Property("Label", &TDsgnOther::FLabel, &TDsgnOther::FLabel))

VCL_PUBLISHED(TDsgnForm,
    Method("PingA", &TDsgnForm::PingA),
    Method("PingB", &TDsgnForm::PingB),
    Method("Sing",  &TDsgnForm::Sing))

VCL_PUBLISHED(TEditorA)
VCL_PUBLISHED(TEditorB)
VCL_PUBLISHED(TEditorC)
VCL_PUBLISHED(TCollector)
// clang-format on

PPropInfo Prop(TClass cls, const char* name) {
    // A missing name is reported without stopping the test, so the caller goes on with a null
    // record. The name in the message tells which row of a table was wrong.
    PPropInfo p = GetPropInfo(cls->TypeInfo(), name);
    EXPECT_NE(p, nullptr) << name;
    return p;
}

// Keeps the values in the order the editor hands them out and does no sorting, so callers can
// compare exact lists. An editor that asks for sorting through paSortList still delivers its own
// order here.
std::vector<AnsiString> ValuesOf(TPropertyEditor& editor) {
    std::vector<AnsiString> out;
    editor.GetValues([&](const AnsiString& s) { out.push_back(s); });
    return out;
}

// A form with two things and an other, designed by a designer; editors made through the registry.
class DsgnIntf : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears registrations before anything is looked up, so that a test starts from the
        // platform's own editors whatever ran earlier in the process.
        ResetPropertyEditorsForTests();
        form = std::make_unique<TDsgnForm>(nullptr);
        form->SetName("Form1");
        // The form is the owner of this and the following components and destroys them, so the
        // fixture keeps bare pointers and must not delete them. Other is created before Other2,
        // the order in which the component list is later expected.
        one = new TDsgnThing(form.get());
        one->SetName("One");
        two = new TDsgnThingChild(form.get());
        two->SetName("Two");
        other = new TDsgnOther(form.get());
        other->SetName("Other");
        other2 = new TDsgnOther(form.get());
        other2->SetName("Other2");
        designer = std::make_unique<TFormDesigner>(form.get());
    }
    // Without this the editors registered by the last test would stay in force for other tests in
    // the same process.
    void TearDown() override { ResetPropertyEditorsForTests(); }

    // Builds an editor the way an inspector would, for one property over several objects. The list
    // must not be empty, because the first object decides the editor class for all of them.
    std::unique_ptr<TPropertyEditor> EditorFor(const char* name, std::vector<TPersistent*> objects) {
        std::vector<TInstProp> props;
        // The property record is looked up on each object separately, since the selected objects
        // may be of different classes.
        for (TPersistent* o : objects) props.push_back({o, FindPropInfo(o, name)});
        // Must be a statement of its own, before the call below moves props away. Inside that call
        // the order in which arguments are evaluated is not fixed, and props could already be
        // empty when its front is read.
        const TClass editorClass = GetEditorClass(props.front().PropInfo, objects.front()->ClassType());
        return CreatePropertyEditor(editorClass, designer.get(), std::move(props));
    }
    std::unique_ptr<TPropertyEditor> EditorFor(const char* name) { return EditorFor(name, {one}); }

    std::unique_ptr<TDsgnForm> form;
    TDsgnThing* one = nullptr;
    TDsgnThing* two = nullptr;
    TDsgnOther* other = nullptr;
    TDsgnOther* other2 = nullptr;
    // Declared after the form it points to, so it is destroyed first and never outlives the form.
    std::unique_ptr<TFormDesigner> designer;
};

// ---- the registry -------------------------------------------------------------------------------------

TEST_F(DsgnIntf, DefaultEditorPerKind) {
    // Each row relies on kind alone except Name, whose editor comes from a registration that
    // survives the reset. Flag is a bool and shares the enumeration editor, and the unsigned Limit
    // shares the integer editor.
    const struct {
        const char* Property;
        TClass Editor;
    } cases[] = {
        {"Count", TIntegerProperty::StaticClass()},   {"Letter", TCharProperty::StaticClass()},
        {"Shade", TEnumProperty::StaticClass()},      {"Flag", TEnumProperty::StaticClass()},
        {"Shades", TSetProperty::StaticClass()},      {"Ratio", TFloatProperty::StaticClass()},
        {"Label", TStringProperty::StaticClass()},    {"Code", TStringProperty::StaticClass()},
        {"Wide", TWideStringProperty::StaticClass()}, {"Buddy", TComponentProperty::StaticClass()},
        {"Items", TClassProperty::StaticClass()},     {"Font", TClassProperty::StaticClass()},
        {"OnPing", TMethodProperty::StaticClass()},   {"Name", TComponentNameProperty::StaticClass()},
        {"Limit", TIntegerProperty::StaticClass()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetEditorClass(Prop(TDsgnThing::StaticClass(), c.Property), TDsgnThing::StaticClass()),
                  c.Editor)
            << c.Property;
    // A type record made by hand is enough here, as the default is looked up by type without any
    // property. Null is the answer for a kind that has no editor, so callers must be ready for it.
    EXPECT_EQ(GetDefaultEditorClass(MakeTypeInfo(TTypeInfo{tkVariant, "Variant", {}})), nullptr);
}

TEST_F(DsgnIntf, RegistrationAppliesToDescendantsOnlyAndMatchesNamesIgnoringCase) {
    // Registered as label while the property is published as Label; the lookups below succeed only
    // if case is ignored.
    RegisterPropertyEditor(TypeInfoOf<AnsiString>(), TDsgnThing::StaticClass(), "label",
                           TEditorA::StaticClass());
    const TClass thing = TDsgnThing::StaticClass();
    EXPECT_EQ(GetEditorClass(Prop(thing, "Label"), thing), TEditorA::StaticClass());
    // The property record is still the one found on the parent. The second argument, the class of
    // the instance, is what has to descend from the registered class.
    EXPECT_EQ(GetEditorClass(Prop(thing, "Label"), TDsgnThingChild::StaticClass()), TEditorA::StaticClass());
    // Another class with a property of the same name and type, another property of the class.
    EXPECT_EQ(GetEditorClass(Prop(TDsgnOther::StaticClass(), "Label"), TDsgnOther::StaticClass()),
              TStringProperty::StaticClass());
    EXPECT_EQ(GetEditorClass(Prop(thing, "Hint"), thing), TStringProperty::StaticClass());
    // The type must be the property's own type record: a short string registration leaves Label alone.
    ResetPropertyEditorsForTests();
    // A null class and an empty name stand for any class and any property, which leaves the type
    // record as the sole condition.
    RegisterPropertyEditor(TypeInfoOf<ShortString>(), nullptr, "", TEditorA::StaticClass());
    EXPECT_EQ(GetEditorClass(Prop(thing, "Label"), thing), TStringProperty::StaticClass());
}

TEST_F(DsgnIntf, MostSpecificRegistrationWins) {
    const TClass thing = TDsgnThing::StaticClass();
    const TClass child = TDsgnThingChild::StaticClass();
    const PTypeInfo str = TypeInfoOf<AnsiString>();
    const TClass a = TEditorA::StaticClass(), b = TEditorB::StaticClass(), c = TEditorC::StaticClass();
    struct TReg {
        TClass Component;
        const char* Name;
        TClass Editor;
    };
    // Together the rows fix the ranking: a matching name counts first, then the closeness of the
    // class, and only then the later registration. In the row where a name beats a class, b is
    // registered for Label on any class and a for every string of TDsgnThing, and b wins although
    // a came later.
    const struct {
        const char* What;
        std::vector<TReg> Registrations;
        const char* Property;
        TClass Instance;
        TClass Expected;
    } cases[] = {
        {"class and name beat class alone and neither",
         {{thing, "Label", c}, {thing, "", b}, {nullptr, "", a}},
         "Label",
         thing,
         c},
        {"class alone beats neither",
         {{thing, "Label", c}, {thing, "", b}, {nullptr, "", a}},
         "Hint",
         thing,
         b},
        {"neither applies to every class",
         {{thing, "", b}, {nullptr, "", a}},
         "Label",
         TDsgnOther::StaticClass(),
         a},
        {"a name beats a class", {{nullptr, "Label", b}, {thing, "", a}}, "Label", thing, b},
        {"a closer class beats a later farther one",
         {{child, "Label", b}, {TComponent::StaticClass(), "Label", a}},
         "Label",
         child,
         b},
        {"the closer class does not apply to the ancestor",
         {{child, "Label", b}, {thing, "Label", a}},
         "Label",
         thing,
         a},
        {"the later of equals wins", {{thing, "Label", a}, {thing, "Label", b}}, "Label", child, b},
    };
    for (const auto& k : cases) {
        // Each row needs an empty registry. The first row registers c for TDsgnThing and Label,
        // and if that stayed it would win in the fourth row, where b is expected.
        ResetPropertyEditorsForTests();
        for (const TReg& r : k.Registrations) RegisterPropertyEditor(str, r.Component, r.Name, r.Editor);
        EXPECT_EQ(GetEditorClass(Prop(k.Instance, k.Property), k.Instance), k.Expected) << k.What;
    }
}

TEST_F(DsgnIntf, ClassTypesMatchThroughInheritanceAndTheCloserTypeWins) {
    const TClass thing = TDsgnThing::StaticClass();
    // List is a TStringList*; a registration for TStrings covers it, one for TStringList not Items
    // (TStrings*).
    RegisterPropertyEditor(TypeInfoOf<TPersistent*>(), nullptr, "", TEditorA::StaticClass());
    RegisterPropertyEditor(TypeInfoOf<TStrings*>(), nullptr, "", TEditorB::StaticClass());
    // Applies to neither property: List has the right type but the wrong name, and Items has the
    // right name but is declared as TStrings*, an ancestor of the registered type.
    RegisterPropertyEditor(TypeInfoOf<TStringList*>(), nullptr, "Items", TEditorC::StaticClass());
    // Both the TPersistent and the TStrings registration cover a TStringList*. TStrings is nearer
    // in the inheritance chain, so B is chosen over A.
    EXPECT_EQ(GetEditorClass(Prop(thing, "List"), thing), TEditorB::StaticClass());
    EXPECT_EQ(GetEditorClass(Prop(thing, "Items"), thing), TEditorB::StaticClass());
    // A font is persistent but no string list, so the broad registration is the one that remains.
    EXPECT_EQ(GetEditorClass(Prop(thing, "Font"), thing), TEditorA::StaticClass());
    EXPECT_EQ(GetEditorClass(Prop(thing, "Label"), thing), TStringProperty::StaticClass());
}

TEST_F(DsgnIntf, ResetKeepsOnlyThePlatformsOwnRegistrations) {
    const TClass thing = TDsgnThing::StaticClass();
    RegisterPropertyEditor(TypeInfoOf<AnsiString>(), nullptr, "", TEditorA::StaticClass());
    // A registration for all strings does not displace the name editor, which keeps its checks on
    // component names.
    EXPECT_EQ(GetEditorClass(Prop(thing, "Name"), thing), TComponentNameProperty::StaticClass());
    ResetPropertyEditorsForTests();
    EXPECT_EQ(GetEditorClass(Prop(thing, "Label"), thing), TStringProperty::StaticClass());
    // The reset must not go so far as to drop the platform's own registration, or Name would fall
    // back to the plain string editor.
    EXPECT_EQ(GetEditorClass(Prop(thing, "Name"), thing), TComponentNameProperty::StaticClass());
}

TEST_F(DsgnIntf, RegisteringRejectsWhatCannotBeAnEditor) {
    EXPECT_THROW(RegisterPropertyEditor(nullptr, nullptr, "", TEditorA::StaticClass()), EInvalidOperation);
    EXPECT_THROW(RegisterPropertyEditor(TypeInfoOf<AnsiString>(), nullptr, "", nullptr), EInvalidOperation);
    // TDsgnThing is a class that can be created, but it is not a property editor.
    EXPECT_THROW(RegisterPropertyEditor(TypeInfoOf<AnsiString>(), nullptr, "", TDsgnThing::StaticClass()),
                 EInvalidOperation);
    // Made only by its set's editor, with the element: no default constructor.
    EXPECT_THROW(
        RegisterPropertyEditor(TypeInfoOf<AnsiString>(), nullptr, "", TSetElementProperty::StaticClass()),
        EInvalidOperation);
    // A rejected call must leave no entry behind, so the string default still answers.
    EXPECT_EQ(GetEditorClass(Prop(TDsgnThing::StaticClass(), "Label"), TDsgnThing::StaticClass()),
              TStringProperty::StaticClass());
}

TEST_F(DsgnIntf, CreatedEditorKnowsItsDesignerComponentsAndProperty) {
    auto editor = EditorFor("Label", {one, two});
    EXPECT_EQ(editor->ClassType(), TStringProperty::StaticClass());
    EXPECT_EQ(editor->Designer(), designer.get());
    EXPECT_EQ(editor->PropCount(), 2);
    EXPECT_EQ(editor->GetComponent(0), one);
    EXPECT_EQ(editor->GetComponent(1), two);
    // Valid indexes run from 0 to PropCount() - 1, so with two objects 2 is the first one refused.
    EXPECT_THROW(editor->GetComponent(2), EListError);
    EXPECT_EQ(editor->GetName(), "Label");
    EXPECT_EQ(editor->GetPropType(), TypeInfoAnsiString());
    // Compares the whole set, so an extra attribute such as a value list would fail as well.
    EXPECT_EQ(editor->GetAttributes(), (TPropertyAttributes{paMultiSelect, paRevertable}));
    // An editor needs at least one object, as its name, type and value are read from the
    // properties it was given.
    EXPECT_THROW(CreatePropertyEditor(TStringProperty::StaticClass(), designer.get(), {}), EPropertyError);
}

// ---- the default editors --------------------------------------------------------------------------------

TEST_F(DsgnIntf, EnumerationOffersItsNamesAndTakesThemInAnyCase) {
    auto editor = EditorFor("Shade");
    EXPECT_TRUE(editor->GetAttributes().Contains(paValueList));
    EXPECT_TRUE(editor->GetAttributes().Contains(paSortList));
    // The names come in declaration order even though paSortList is set. The attribute asks
    // whoever displays the list to sort it.
    EXPECT_EQ(ValuesOf(*editor), (std::vector<AnsiString>{"dsRed", "dsGreen", "dsBlue"}));
    editor->SetValue("DSBLUE");
    EXPECT_EQ(one->FShade, dsBlue);
    EXPECT_EQ(editor->GetValue(), "dsBlue");
    try {
        editor->SetValue("dsPurple");
        FAIL() << "no exception";
    } catch (const EPropertyError& e) {
        EXPECT_NE(e.Message().find("dsPurple"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("Shade"), std::string::npos) << e.Message();
    }
    // The refused name must leave the earlier value untouched.
    EXPECT_EQ(one->FShade, dsBlue);
    EXPECT_EQ(ValuesOf(*EditorFor("Flag")), (std::vector<AnsiString>{"False", "True"}));
}

TEST_F(DsgnIntf, BaseEditMovesToTheNextValueInSortedOrderAndWraps) {
    auto editor = EditorFor("Shade"); // sorted: dsBlue, dsGreen, dsRed
    // Starting at dsGreen tells the two orders apart: the next name is dsRed when sorted but would
    // be dsBlue by declaration. The second step goes from dsRed, last in sorted order, round to
    // dsBlue.
    one->FShade = dsGreen;
    editor->Edit();
    EXPECT_EQ(one->FShade, dsRed);
    editor->Edit();
    EXPECT_EQ(one->FShade, dsBlue);
    // Each Edit counts as one modification; the direct assignment to the field above goes past the
    // designer and is not counted.
    EXPECT_EQ(designer->ModifiedCount(), 2);
}

TEST_F(DsgnIntf, SetShowsItsElementsAsSubPropertiesThatChangeOneBitPerObject) {
    one->FShades = {dsRed};
    two->FShades = {dsBlue};
    auto editor = EditorFor("Shades", {one, two});
    EXPECT_TRUE(editor->GetAttributes().Contains(paSubProperties));
    EXPECT_TRUE(editor->GetAttributes().Contains(paReadOnly));
    // With several objects the text is that of the first one. Whether the others agree has to be
    // asked through AllEqual.
    EXPECT_EQ(editor->GetValue(), "[dsRed]");
    EXPECT_FALSE(editor->AllEqual());

    std::vector<std::unique_ptr<TPropertyEditor>> elements;
    // Ownership of each element editor passes to the callback, so they have to be moved into the
    // list to stay alive.
    editor->GetProperties([&](std::unique_ptr<TPropertyEditor> e) { elements.push_back(std::move(e)); });
    ASSERT_EQ(elements.size(), 3u);
    std::vector<AnsiString> names, values;
    for (auto& e : elements) {
        names.push_back(e->GetName());
        values.push_back(e->GetValue());
    }
    EXPECT_EQ(names, (std::vector<AnsiString>{"dsRed", "dsGreen", "dsBlue"}));
    EXPECT_EQ(values, (std::vector<AnsiString>{"True", "False", "False"}));
    EXPECT_EQ(ValuesOf(*elements[1]), (std::vector<AnsiString>{"False", "True"}));
    EXPECT_EQ(elements[1]->PropCount(), 2);
    // Green is missing from both sets, so the objects agree on it. Red is in the first set and not
    // in the second, so they differ there.
    EXPECT_TRUE(elements[1]->AllEqual());
    EXPECT_FALSE(elements[0]->AllEqual());

    // Including green keeps each object's own other elements.
    elements[1]->SetValue("true");
    EXPECT_EQ(one->FShades, (TDsgnShades{dsRed, dsGreen}));
    EXPECT_EQ(two->FShades, (TDsgnShades{dsGreen, dsBlue}));
    // Taking out red changes the first object from {dsRed, dsGreen} to {dsGreen}. The second never
    // had red and keeps {dsGreen, dsBlue}.
    elements[0]->SetValue("False");
    EXPECT_EQ(one->FShades, (TDsgnShades{dsGreen}));
    EXPECT_EQ(two->FShades, (TDsgnShades{dsGreen, dsBlue}));
    EXPECT_THROW(elements[0]->SetValue("maybe"), EPropertyError);
    // The set's editor reads the objects afresh, so it shows what its element editors have
    // changed.
    EXPECT_EQ(editor->GetValue(), "[dsGreen]");

    // As text (for code; the inspector's row is read-only).
    editor->SetValue("[dsRed, dsBlue]");
    // Text replaces the whole set instead of merging: this object held green and blue and now
    // holds red and blue.
    EXPECT_EQ(two->FShades, (TDsgnShades{dsRed, dsBlue}));
    EXPECT_THROW(editor->SetValue("[dsPink]"), EPropertyError);
}

TEST_F(DsgnIntf, StringsAreTakenAsPlainText) {
    auto editor = EditorFor("Label", {one, two});
    editor->SetValue("  Hello, world  ");
    EXPECT_EQ(one->FLabel, "  Hello, world  ");
    EXPECT_EQ(two->FLabel, "  Hello, world  ");
    EXPECT_EQ(editor->GetValue(), "  Hello, world  ");
    EXPECT_TRUE(editor->AllEqual());
    two->FLabel = "other";
    EXPECT_FALSE(editor->AllEqual());
    // A string type without a length of its own reports 255, Code reports the 8 of its type
    // record, and a component name is limited to 63.
    EXPECT_EQ(editor->GetEditLimit(), 255);
    EXPECT_EQ(EditorFor("Code")->GetEditLimit(), 8);
    EXPECT_EQ(EditorFor("Name")->GetEditLimit(), 63);
    EXPECT_THROW(EditorFor("Name")->SetValue(""), EPropertyError);
    // A name of spaces is refused like an empty one, whereas Label above keeps its surrounding
    // spaces.
    EXPECT_THROW(EditorFor("Name")->SetValue("   "), EPropertyError);

    auto wide = EditorFor("Wide");
    wide->SetValue("Grüße");
    EXPECT_EQ(one->FWide, u"Grüße");
    EXPECT_EQ(wide->GetValue(), "Grüße");
}

TEST_F(DsgnIntf, IntegersParseAndCheckTheirRange) {
    auto count = EditorFor("Count");
    count->SetValue("42");
    EXPECT_EQ(one->FCount, 42);
    // A dollar sign marks hexadecimal, so $10 is 16.
    count->SetValue("$10");
    EXPECT_EQ(one->FCount, 16);
    count->SetValue("-7");
    EXPECT_EQ(count->GetValue(), "-7");
    try {
        // Text that is no number raises EConvertError, while a number outside the type's range
        // raises EPropertyError, as 101 does below. In both cases the field keeps its value.
        count->SetValue("4x2");
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'4x2' is not a valid integer value for property Count of TDsgnThing");
    }
    EXPECT_EQ(one->FCount, -7);

    auto small = EditorFor("Small");
    small->SetValue("100");
    EXPECT_EQ(one->FSmall, 100);
    try {
        small->SetValue("101");
        FAIL() << "no exception";
    } catch (const EPropertyError& e) {
        EXPECT_NE(e.Message().find("between 0 and 100"), std::string::npos) << e.Message();
    }
    EXPECT_EQ(one->FSmall, 100);

    auto limit = EditorFor("Limit"); // Cardinal: the whole unsigned range
    // The largest 32-bit unsigned value, 2^32 - 1, does not fit a signed Integer, so the editor
    // has to parse in a wider type. It also must refuse -1, which would otherwise wrap round to
    // this same value.
    limit->SetValue("4294967295");
    EXPECT_EQ(one->FLimit, 4294967295u);
    EXPECT_EQ(limit->GetValue(), "4294967295");
    EXPECT_THROW(limit->SetValue("-1"), EPropertyError);
    EXPECT_THROW(limit->SetValue("4294967296"), EPropertyError);
}

// Colours, cursors and other integers with names show them, offer them, and take a name in any case
// or a number.
TEST_F(DsgnIntf, ColoursCursorsAndOtherNamedIntegersGoByTheirNames) {
    auto* painted = new TDsgnPainted(form.get());
    painted->SetName("Painted");
    auto colour = EditorFor("Colour", {painted});
    auto pointer = EditorFor("Pointer", {painted});
    EXPECT_EQ(colour->ClassType(), TColorProperty::StaticClass());
    EXPECT_EQ(pointer->ClassType(), TCursorProperty::StaticClass());
    EXPECT_EQ(colour->GetValue(), "clWindow");
    EXPECT_EQ(pointer->GetValue(), "crDefault");
    EXPECT_TRUE(colour->GetAttributes().Contains(paValueList));
    EXPECT_TRUE(pointer->GetAttributes().Contains(paSortList));
    const std::vector<AnsiString> colours = ValuesOf(*colour);
    for (const char* name : {"clBlack", "clBtnFace", "clWindowText", "clInfoBk"})
        EXPECT_NE(std::find(colours.begin(), colours.end(), name), colours.end()) << name;
    const std::vector<AnsiString> cursors = ValuesOf(*pointer);
    EXPECT_NE(std::find(cursors.begin(), cursors.end(), "crHandPoint"), cursors.end());

    // Input and display are separate: 255 and $000000FF are the same number and both come back as
    // clRed, while a colour without a name comes back as eight hexadecimal digits. The order
    // matters, because the last row leaves clNavy behind for the check after the refused name.
    const struct {
        const char* Text;
        TColor Colour;
        const char* Shown;
    } colourCases[] = {
        {"clbtnface", clBtnFace, "clBtnFace"},
        {"$000000FF", clRed, "clRed"},
        {"$00123456", static_cast<TColor>(0x123456), "$00123456"},
        {"255", clRed, "clRed"},
        {" clNavy ", clNavy, "clNavy"},
    };
    for (const auto& c : colourCases) {
        colour->SetValue(c.Text);
        EXPECT_EQ(painted->FColour, c.Colour) << c.Text;
        EXPECT_EQ(colour->GetValue(), c.Shown) << c.Text;
    }
    try {
        colour->SetValue("clPurpleish");
        FAIL() << "no exception";
    } catch (const EPropertyError& e) {
        EXPECT_NE(e.Message().find("clPurpleish"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("Colour"), std::string::npos) << e.Message();
    }
    EXPECT_EQ(painted->FColour, clNavy);

    pointer->SetValue("CRHANDPOINT");
    EXPECT_EQ(painted->FPointer, crHandPoint);
    EXPECT_EQ(pointer->GetValue(), "crHandPoint");
    pointer->SetValue("5"); // a cursor without a name of its own
    EXPECT_EQ(pointer->GetValue(), "5");
    // An unknown cursor name raises EConvertError, unlike an unknown colour name above, which
    // raises EPropertyError. Code that handles both editors has to expect either.
    EXPECT_THROW(pointer->SetValue("crNoSuchCursor"), EConvertError);
    EXPECT_THROW(pointer->SetValue("40000"), EPropertyError); // outside TCursor
    EXPECT_EQ(painted->FPointer, static_cast<TCursor>(5));

    // Character sets, and any integer type that names values, by the same names.
    auto charset = EditorFor("Charset", {painted});
    EXPECT_EQ(charset->ClassType(), TFontCharsetProperty::StaticClass());
    EXPECT_EQ(charset->GetValue(), "DEFAULT_CHARSET");
    charset->SetValue("ansi_charset");
    EXPECT_EQ(painted->FCharset, ANSI_CHARSET);
    auto level = EditorFor("Level", {painted});
    EXPECT_EQ(level->ClassType(), TNamedIntegerProperty::StaticClass());
    EXPECT_EQ(ValuesOf(*level), (std::vector<AnsiString>{"lvLow", "lvHigh"}));
    level->SetValue("LVHIGH");
    EXPECT_EQ(painted->FLevel, 10);
    EXPECT_EQ(level->GetValue(), "lvHigh");
    level->SetValue("3");
    // 3 lies in the range but has no name, so the number itself is shown.
    EXPECT_EQ(level->GetValue(), "3");
    EXPECT_THROW(level->SetValue("11"), EPropertyError);
}

TEST_F(DsgnIntf, ModalResultsGoByTheirNames) {
    auto* painted = new TDsgnPainted(form.get());
    painted->SetName("Painted");
    auto result = EditorFor("Result", {painted});
    EXPECT_EQ(result->ClassType(), TModalResultProperty::StaticClass());
    EXPECT_EQ(result->GetValue(), "mrNone");
    // Compares the complete list, so both the order and the absence of further names are part of
    // the expectation.
    EXPECT_EQ(ValuesOf(*result), (std::vector<AnsiString>{"mrNone", "mrOk", "mrCancel", "mrAbort", "mrRetry",
                                                          "mrIgnore", "mrYes", "mrNo", "mrAll"}));
    result->SetValue("MROK");
    EXPECT_EQ(painted->FResult, mrOk);
    result->SetValue("2");
    EXPECT_EQ(result->GetValue(), "mrCancel");
    result->SetValue("42"); // a result of the program's own
    EXPECT_EQ(result->GetValue(), "42");
    EXPECT_THROW(result->SetValue("mrMaybe"), EConvertError);
    // The unknown name was refused, so the unnamed result 42 set before it is still there.
    EXPECT_EQ(painted->FResult, 42);
}

TEST_F(DsgnIntf, ShortCutsGoByTheirKeys) {
    auto* painted = new TDsgnPainted(form.get());
    painted->SetName("Painted");
    auto key = EditorFor("Key", {painted});
    EXPECT_EQ(key->ClassType(), TShortCutProperty::StaticClass());
    EXPECT_EQ(key->GetValue(), "(None)");
    const std::vector<AnsiString> keys = ValuesOf(*key);
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.front(), "(None)");
    for (const char* name : {"Ctrl+S", "F5", "Shift+Ctrl+F12", "Shift+Del"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), name), keys.end()) << name;
    // The list includes (None), so that text has to be accepted as input as well as shown.
    for (const AnsiString& k : keys) { // every entry of the list is a key the editor takes
        key->SetValue(k);
        EXPECT_EQ(key->GetValue(), k);
    }
    key->SetValue("ctrl+s");
    EXPECT_EQ(painted->FKey, TextToShortCut("Ctrl+S"));
    EXPECT_EQ(key->GetValue(), "Ctrl+S");
    // 16464 is 16384, the flag for Ctrl, plus 80, the code of the letter P.
    key->SetValue("16464"); // Ctrl+P as a number
    EXPECT_EQ(key->GetValue(), "Ctrl+P");
    // Empty text clears the shortcut to 0, the value that is displayed as (None).
    key->SetValue("");
    EXPECT_EQ(painted->FKey, 0);
    EXPECT_THROW(key->SetValue("Ctrl+Nothing"), EPropertyError);
    EXPECT_THROW(key->SetValue("70000"), EPropertyError); // outside TShortCut
    EXPECT_EQ(painted->FKey, 0);
}

TEST_F(DsgnIntf, CharactersAsThemselvesOrByCode) {
    auto letter = EditorFor("Letter");
    EXPECT_EQ(letter->GetValue(), "A");
    // A space is accepted as typed but shown as #32, since a blank value could not be told from an
    // empty one. Code 200 is byte C8 and is shown by its code as well, and empty text stores the
    // zero character.
    const struct {
        const char* Text;
        char Stored;
        const char* Shown;
    } cases[] = {
        {"z", 'z', "z"}, {"#32", ' ', "#32"}, {" ", ' ', "#32"}, {"#200", '\xC8', "#200"}, {"", '\0', "#0"}};
    for (const auto& c : cases) {
        letter->SetValue(c.Text);
        EXPECT_EQ(one->FLetter, c.Stored) << c.Text;
        EXPECT_EQ(letter->GetValue(), c.Shown) << c.Text;
    }
    EXPECT_THROW(letter->SetValue("ab"), EPropertyError);
    // #300 is a number but does not fit in one byte, so it is a range error. #x has no number
    // after the sign and is a conversion error.
    EXPECT_THROW(letter->SetValue("#300"), EPropertyError);
    EXPECT_THROW(letter->SetValue("#x"), EConvertError);
}

TEST_F(DsgnIntf, FloatsInTheirTypesPrecision) {
    auto ratio = EditorFor("Ratio");
    ratio->SetValue("2.5");
    EXPECT_EQ(one->FRatio, 2.5);
    ratio->SetValue("0.1");
    EXPECT_EQ(ratio->GetValue(), "0.1");
    // Spaces around a number are ignored, and the exponent form is accepted.
    ratio->SetValue(" -1e-5 ");
    EXPECT_EQ(one->FRatio, -1e-5);
    EXPECT_THROW(ratio->SetValue("two"), EConvertError);
    // The whole text has to be a number; a valid beginning such as 1.5 is not enough.
    EXPECT_THROW(ratio->SetValue("1.5x"), EConvertError);
    EXPECT_THROW(ratio->SetValue(""), EConvertError);
    EXPECT_EQ(one->FRatio, -1e-5);

    auto single = EditorFor("Single");
    single->SetValue("0.1");
    EXPECT_EQ(single->GetValue(), "0.1"); // 7 digits hide the float's binary error
    // The largest float is about 3.4e38. The value is a valid double, so the editor has to check
    // it against the narrower type before storing it.
    EXPECT_THROW(single->SetValue("1e39"), EPropertyError);
}

TEST_F(DsgnIntf, ComponentReferenceOffersTheFormsComponentsOfItsClass) {
    auto buddy = EditorFor("Buddy");
    EXPECT_TRUE(buddy->GetAttributes().Contains(paValueList));
    // Leaves out One and Two, which are on the same form but are not of the declared class
    // TDsgnOther.
    EXPECT_EQ(ValuesOf(*buddy), (std::vector<AnsiString>{"Other", "Other2"}));
    buddy->SetValue("other2");
    EXPECT_EQ(one->FBuddy, other2);
    EXPECT_EQ(buddy->GetValue(), "Other2");
    EXPECT_THROW(buddy->SetValue("Two"), EPropertyError); // not a TDsgnOther
    EXPECT_THROW(buddy->SetValue("Nobody"), EPropertyError);
    EXPECT_EQ(one->FBuddy, other2);
    // Empty text is the way to clear the reference, and a null reference is shown as empty text.
    buddy->SetValue("");
    EXPECT_EQ(one->FBuddy, nullptr);
    EXPECT_EQ(buddy->GetValue(), "");
}

TEST_F(DsgnIntf, EventsBindTheFormsMethodsOfTheirType) {
    auto ping = EditorFor("OnPing");
    EXPECT_EQ(ValuesOf(*ping), (std::vector<AnsiString>{"PingA", "PingB"}));
    ping->SetValue("pingb");
    EXPECT_EQ(ping->GetValue(), "PingB");
    // Fires the event itself, so the binding is checked by its effect and not just by the
    // displayed name.
    one->FOnPing(one);
    EXPECT_EQ(form->FLog, (std::vector<std::string>{"B"}));
    EXPECT_THROW(ping->SetValue("Sing"), EPropertyError); // another event type
    EXPECT_THROW(ping->SetValue("Missing"), EPropertyError);
    EXPECT_EQ(ping->GetValue(), "PingB");
    ping->SetValue("");
    EXPECT_FALSE(one->FOnPing.Assigned());

    // Without a designer an event can be cleared but not bound by name.
    TInstProp p{one, FindPropInfo(one, "OnPing")};
    // Method names are looked up through the designer's form. With a null designer there is
    // nothing to search, so the list is empty and a name is refused.
    auto loose = CreatePropertyEditor(TMethodProperty::StaticClass(), nullptr, {p});
    EXPECT_THROW(loose->SetValue("PingA"), EPropertyError);
    EXPECT_TRUE(ValuesOf(*loose).empty());
}

TEST_F(DsgnIntf, ClassPropertyShowsTheObjectsPublishedPropertiesAsSubProperties) {
    auto font = EditorFor("Font", {one, two});
    EXPECT_EQ(font->GetValue(), "(TDsgnFont)");
    // Shows the declared type of the property, TStrings, although the object behind it is a
    // TStringList.
    EXPECT_EQ(EditorFor("Items")->GetValue(), "(TStrings)");
    EXPECT_TRUE(font->GetAttributes().Contains(paReadOnly));
    std::vector<std::unique_ptr<TPropertyEditor>> subs;
    font->GetProperties([&](std::unique_ptr<TPropertyEditor> e) { subs.push_back(std::move(e)); });
    ASSERT_EQ(subs.size(), 2u);
    EXPECT_EQ(subs[0]->GetName(), "Name");
    // The sub-editor works on the font objects and not on the things that hold them, one font for
    // each selected thing and in the same order.
    EXPECT_EQ(subs[0]->GetComponent(1), two->GetFont());
    subs[0]->SetValue("Serif");
    EXPECT_EQ(one->GetFont()->FName, "Serif");
    EXPECT_EQ(two->GetFont()->FName, "Serif");
    // Two fonts were changed by a single SetValue, which counts as one modification. The
    // sub-editor must have received the designer for it to be counted at all.
    EXPECT_EQ(designer->ModifiedCount(), 1);
}

TEST_F(DsgnIntf, SettingManyObjectsReportsOneModificationAlsoWhenOneRefuses) {
    int hooked = 0;
    designer->SetOnModified([&] { ++hooked; });
    auto level = EditorFor("Level", {one, two});
    level->SetValue("3");
    EXPECT_EQ(designer->ModifiedCount(), 1);
    EXPECT_EQ(hooked, 1);
    two->FRefuse = true;
    // The objects are set in order: the first takes 5, then the second throws and stays at 3. The
    // change to the first is not rolled back.
    EXPECT_THROW(level->SetValue("5"), EPropertyError);
    EXPECT_EQ(one->FLevel, 5);
    EXPECT_EQ(two->FLevel, 3);
    // One object changed: the designer must know.
    EXPECT_EQ(designer->ModifiedCount(), 2);
    one->FRefuse = true;
    EXPECT_THROW(level->SetValue("7"), EPropertyError);
    // Now the first object refuses as well, so nothing has changed and the count stays at 2.
    EXPECT_EQ(designer->ModifiedCount(), 2);
}

TEST_F(DsgnIntf, ValueListsReachPlatformEventsAndLambdasAlike) {
    TCollector collector;
    auto editor = EditorFor("Shade");
    // GetValues accepts an object with one of its methods here and a lambda below, and both must
    // receive the same names in the same order.
    editor->GetValues(TGetStrEvent(&collector, &TCollector::Add));
    EXPECT_EQ(collector.FItems, (std::vector<AnsiString>{"dsRed", "dsGreen", "dsBlue"}));
    std::vector<AnsiString> viaLambda;
    editor->GetValues([&](const AnsiString& s) { viaLambda.push_back(s); });
    EXPECT_EQ(viaLambda, collector.FItems);
}

TEST_F(DsgnIntf, ComponentPropertiesKeepWhatTheObjectsShareAndLeaveOutSingleEditors) {
    auto names = [&](std::vector<TPersistent*> objects, TTypeKinds filter) {
        std::vector<AnsiString> out;
        GetComponentProperties(objects, filter, designer.get(),
                               [&](std::unique_ptr<TPropertyEditor> e) { out.push_back(e->GetName()); });
        return out;
    };
    // Tag comes from TComponent and Label has the same name and type in both classes. Name is
    // shared too, but its editor handles a single object and is left out.
    EXPECT_EQ(names({one, other}, tkProperties), (std::vector<AnsiString>{"Tag", "Label"}));
    EXPECT_EQ(names({one}, tkMethods), (std::vector<AnsiString>{"OnPing"}));
    const auto single = names({one}, tkProperties);
    EXPECT_EQ(single.front(), "Name");
    // The 18 published properties of TDsgnThing that are not events, plus the inherited Name and
    // Tag. This number and the 19 below have to follow any change to the published table.
    EXPECT_EQ(single.size(), 20u);
    // An editor registered for one of the classes only makes the property differ between them.
    RegisterPropertyEditor(TypeInfoOf<AnsiString>(), TDsgnThing::StaticClass(), "Label",
                           TEditorA::StaticClass());
    // Label now resolves to TEditorA for the one object and to the plain string editor for the
    // other, so it no longer counts as shared.
    EXPECT_EQ(names({one, other}, tkProperties), (std::vector<AnsiString>{"Tag"}));
    // The registration covers the child class too, so both things get the same editor for Label
    // and it stays in the list.
    EXPECT_EQ(names({one, two}, tkProperties).size(), 19u); // all but Name
}

} // namespace dsgnintf_test
