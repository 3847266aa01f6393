// The designer interface: property editors, their registry and the hook into the form being designed.
//
// A property editor presents one published property of the selected components as text: its name, its
// value, a list of values to pick from, a dialog, sub-properties. The Object Inspector (PropertyView.h)
// asks the registry which editor class suits a property, creates the editor for the selection and
// drives it; a package adds its own editors with RegisterPropertyEditor:
//
//     class TPropertyNameProperty : public vcl::TStringProperty {
//         VCL_CLASS(TPropertyNameProperty, vcl::TStringProperty)
//     public:
//         vcl::TPropertyAttributes GetAttributes() override;
//         void GetValues(vcl::TGetStrProc Proc) override;
//     };
//     VCL_PUBLISHED(TPropertyNameProperty)            // in the unit: the class record, no members
//
//     vcl::RegisterPropertyEditor(vcl::TypeInfoOf<vcl::AnsiString>(), TVemlaEdit::StaticClass(),
//                                 "PropertyName", TPropertyNameProperty::StaticClass());
//
// An editor class is its class record: the registry creates editors with TMetaClass::CreateInstance, so
// every editor class declares VCL_CLASS (else its StaticClass() is its parent's and the parent would be
// created) and has a public default constructor. The designer and the edited properties are in place
// before the editor's Initialize runs; an editor lives as long as the Object Inspector shows its row.
//
// Palette registration (RegisterComponents) is declared in Palette.h, included here.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include <vcl/Classes.h>
#include <vcl/Palette.h>
#include <vcl/StandIns.h>

namespace vcl {

// ---------------------------------------------------------------------------------------------------
// Attributes: what the Object Inspector offers for a property.

// paValueList     the value column has a drop-down list, filled by GetValues
// paSubProperties the row can be expanded; GetProperties gives the editors of the sub-rows
// paDialog        the value column has an ellipsis button that calls Edit
// paMultiSelect   the property is offered while more than one component is selected
// paAutoUpdate    SetValue is called on every change of the text, not only when it is accepted
// paSortList      the drop-down list is sorted (case-insensitively)
// paReadOnly      the value cannot be typed in
// paRevertable    the value can be reverted to the inherited one
VCL_ENUM(TPropertyAttribute, paValueList, paSubProperties, paDialog, paMultiSelect, paAutoUpdate, paSortList,
         paReadOnly, paRevertable)
using TPropertyAttributes = TSet<TPropertyAttribute>;

class TPropertyEditor;

// Receives one string, for instance one entry of a value list. A std::function, so it takes a lambda as
// well as a platform event bound to a method of an object (TGetStrEvent(obj, &TFoo::AddName)).
using TGetStrProc = std::function<void(const AnsiString&)>;
VCL_EVENT_TYPE(TGetStrEvent, const AnsiString&);
// Receives the editor of one (sub-)property and takes it over.
using TGetPropEditProc = std::function<void(std::unique_ptr<TPropertyEditor>)>;

// ---------------------------------------------------------------------------------------------------
// The designer of a form: what editors need from the host that designs a root component.
//
// The defaults work on the root's own components and on the published methods of the root's class, which
// is all that the platform's editors ask for; a host overrides what it does differently (a workbench
// marks its document dirty in Modified). The designer does not own the root and must not outlive it.
class TFormDesigner {
public:
    explicit TFormDesigner(TComponent* root = nullptr) : FRoot(root) {}
    virtual ~TFormDesigner() = default;
    TFormDesigner(const TFormDesigner&) = delete;
    TFormDesigner& operator=(const TFormDesigner&) = delete;

    // The component being designed (the form).
    TComponent* GetRoot() const { return FRoot; }
    void SetRoot(TComponent* root) { FRoot = root; }

    // A property of a designed component was changed. Counts the change and calls the OnModified hook.
    virtual void Modified();
    int ModifiedCount() const { return FModifiedCount; }
    void SetOnModified(std::function<void()> hook) { FOnModified = std::move(hook); }

    // The names of the root's components whose class inherits from componentClass, in component order
    // (the root itself is not among them); for the value list of a component reference.
    virtual void GetComponentNames(TClass componentClass, TGetStrProc Proc);
    // The root's component of that name (case-insensitive); nil when there is none.
    virtual TComponent* GetComponent(std::string_view name);
    // The name under which a reference to the component is shown; empty for nil.
    virtual AnsiString GetComponentName(TComponent* component);

    // The published methods of the root's class that fit the event type, ancestors' first; for the value
    // list of an event.
    virtual void GetMethods(PTypeInfo eventType, TGetStrProc Proc);
    // The name of a method bound to the root; empty when the method is unassigned or bound elsewhere.
    virtual AnsiString GetMethodName(const TMethod& method);
    // The root's published method of that name bound to the root. Raises EPropertyError when the root
    // has no such method or it does not fit the event type.
    virtual TMethod GetMethod(std::string_view name, PTypeInfo eventType);
    virtual bool MethodExists(std::string_view name);
    // Events bound by name to methods that the root's class lacks (its code is elsewhere): what the
    // form's file named, or a person did. This designer keeps none: the name is empty, and keeping
    // one is refused (false); a designer that keeps them writes them back with the form.
    virtual AnsiString GetKeptMethodName(TPersistent* instance, std::string_view event);
    // Keeps name (empty: none) as the method the event of instance is bound to; false when refused.
    virtual bool SetKeptMethodName(TPersistent* instance, std::string_view event, const AnsiString& name);

private:
    TComponent* FRoot;
    int FModifiedCount = 0;
    std::function<void()> FOnModified;
};

// ---------------------------------------------------------------------------------------------------
// Property editors

// One edited property of one selected object. For a multi-selection an editor holds one per object; the
// property records may differ (the classes may differ) but have the same name and type record.
struct TInstProp {
    TPersistent* Instance = nullptr;
    PPropInfo PropInfo = nullptr;
};

// The base editor: name, text value and attributes of a property of one or more objects.
class TPropertyEditor : public TObject {
    VCL_CLASS(TPropertyEditor, TObject)
public:
    TPropertyEditor() = default;

    // The row became the current one in the Object Inspector. Does nothing.
    virtual void Activate();
    // Whether every edited object holds the same value; the base says so only for a single object.
    virtual bool AllEqual();
    // The user asked for the value to be edited (ellipsis button, double click). The base moves the value
    // to the next entry of the value list (in its sorted order with paSortList), the first after the last.
    virtual void Edit();
    // {paMultiSelect, paRevertable}.
    virtual TPropertyAttributes GetAttributes();
    // The maximum length of the text typed in: 255.
    virtual int GetEditLimit();
    // The property's name.
    virtual AnsiString GetName();
    // The editors of the sub-properties (paSubProperties). None.
    virtual void GetProperties(TGetPropEditProc Proc);
    // The value as text, of the first object. "(unknown)".
    virtual AnsiString GetValue();
    // The entries of the value list (paValueList). None.
    virtual void GetValues(TGetStrProc Proc);
    // Runs once after the editor was created and given its designer and properties. Does nothing.
    virtual void Initialize();
    // Sets the value from text, on every edited object. The base ignores the text.
    virtual void SetValue(const AnsiString& Value);

    // The edited object at that position (0 is the first selected); EListError outside 0..PropCount-1.
    TPersistent* GetComponent(int index) const;
    int PropCount() const { return static_cast<int>(FPropList.size()); }
    TFormDesigner* Designer() const { return FDesigner; }
    // The property record of the first object and its type record.
    PPropInfo GetPropInfo() const;
    PTypeInfo GetPropType() const;
    const std::vector<TInstProp>& PropList() const { return FPropList; }

    // Gives a new editor its designer and properties, then runs its Initialize. Used by the registry
    // and by editors that make the editors of their sub-properties.
    static void Attach(TPropertyEditor& editor, TFormDesigner* designer, std::vector<TInstProp> props);

protected:
    // Values of the first object (or the one at index) through the type information.
    Integer GetOrdValue() const { return GetOrdValueAt(0); }
    Integer GetOrdValueAt(int index) const;
    Int64 GetInt64Value() const { return GetInt64ValueAt(0); }
    Int64 GetInt64ValueAt(int index) const;
    AnsiString GetStrValue() const { return GetStrValueAt(0); }
    AnsiString GetStrValueAt(int index) const;
    WideString GetWideStrValue() const { return GetWideStrValueAt(0); }
    WideString GetWideStrValueAt(int index) const;
    Extended GetFloatValue() const { return GetFloatValueAt(0); }
    Extended GetFloatValueAt(int index) const;
    TMethod GetMethodValue() const { return GetMethodValueAt(0); }
    TMethod GetMethodValueAt(int index) const;
    TObject* GetObjectValue() const { return GetObjectValueAt(0); }
    TObject* GetObjectValueAt(int index) const;

    // Set the value on every edited object, then report Modified (also when a later object's setter
    // raised after an earlier one took the value; the exception goes on).
    void SetOrdValue(Integer value);
    void SetInt64Value(Int64 value);
    void SetStrValue(std::string_view value);
    void SetWideStrValue(std::u16string_view value);
    void SetFloatValue(Extended value);
    void SetMethodValue(const TMethod& value);
    void SetObjectValue(TObject* value);

    // Tells the designer that the edited objects changed.
    void Modified();

    // The property's name for messages: "Tag of TFoo".
    AnsiString Describe() const;

    // Runs set for every edited object, then reports Modified as the setters above do.
    void SetEachValue(const std::function<void(const TInstProp&)>& set);

private:
    TFormDesigner* FDesigner = nullptr;
    std::vector<TInstProp> FPropList;
};

// Integers, characters, enumerations and sets: AllEqual compares the ordinal values; edit limit 63.
class TOrdinalProperty : public TPropertyEditor {
    VCL_CLASS(TOrdinalProperty, TPropertyEditor)
public:
    bool AllEqual() override;
    int GetEditLimit() override;
};

// Integers as decimal text. SetValue takes decimal or $hex; text that is no whole number raises
// EConvertError, a number outside the type's range EPropertyError. Cardinal shows its unsigned value,
// Int64 its 64-bit value.
class TIntegerProperty : public TOrdinalProperty {
    VCL_CLASS(TIntegerProperty, TOrdinalProperty)
public:
    AnsiString GetValue() override;
    void SetValue(const AnsiString& Value) override;
};

// Integers of a type that names some of its values (its Idents, as colours, cursors and character
// sets have them): the value's name when it has one, else the number; the value list holds the names
// in the type's order. SetValue takes a name in any letter case or a number as TIntegerProperty does.
// The default editor of such a type.
class TNamedIntegerProperty : public TIntegerProperty {
    VCL_CLASS(TNamedIntegerProperty, TIntegerProperty)
public:
    TPropertyAttributes GetAttributes() override; // + paValueList
    AnsiString GetValue() override;
    void GetValues(TGetStrProc Proc) override;
    void SetValue(const AnsiString& Value) override;

protected:
    // The names and their values: the type's Idents, or an editor's own for names that the type does
    // not carry.
    virtual std::span<const TIdentMapEntry> Names();
};

// Colours (TColor): a colour without a name shows as $00BBGGRR; SetValue takes a name in any letter
// case or a number (decimal or $hex), another text raises EPropertyError.
class TColorProperty : public TNamedIntegerProperty {
    VCL_CLASS(TColorProperty, TNamedIntegerProperty)
public:
    AnsiString GetValue() override;
    void SetValue(const AnsiString& Value) override;
};

// Cursors (TCursor): the names, sorted in the value list.
class TCursorProperty : public TNamedIntegerProperty {
    VCL_CLASS(TCursorProperty, TNamedIntegerProperty)
public:
    TPropertyAttributes GetAttributes() override; // + paSortList
};

// Character sets of fonts (TFontCharset): DEFAULT_CHARSET and the others by name.
class TFontCharsetProperty : public TNamedIntegerProperty {
    VCL_CLASS(TFontCharsetProperty, TNamedIntegerProperty)
};

// Modal results (TModalResult): mrNone .. mrAll by name, another value as its number, as a named
// integer. The names are the editor's, not the type's: a type's names are what the writer writes, and
// form files hold modal results as numbers. The default editor of TModalResult.
class TModalResultProperty : public TNamedIntegerProperty {
    VCL_CLASS(TModalResultProperty, TNamedIntegerProperty)

protected:
    std::span<const TIdentMapEntry> Names() override;
};

// Shortcuts (TShortCut): the key as text ("Ctrl+S"), "(None)" for none; the value list holds "(None)"
// and the usual menu keys. SetValue takes a key's text in any letter case, "(None)" or nothing for
// none, or a number as TIntegerProperty does. The default editor of TShortCut.
class TShortCutProperty : public TIntegerProperty {
    VCL_CLASS(TShortCutProperty, TIntegerProperty)
public:
    TPropertyAttributes GetAttributes() override; // + paValueList
    AnsiString GetValue() override;
    void GetValues(TGetStrProc Proc) override;
    void SetValue(const AnsiString& Value) override;
};

// Characters: a printable character (33..127) as itself, others as #n. SetValue takes one character,
// #n, or nothing (character 0).
class TCharProperty : public TOrdinalProperty {
    VCL_CLASS(TCharProperty, TOrdinalProperty)
public:
    AnsiString GetValue() override;
    void SetValue(const AnsiString& Value) override;
};

// Enumerations: the element's name; the value list holds the names from MinValue to MaxValue. SetValue
// takes a name in any letter case; another text raises EPropertyError.
class TEnumProperty : public TOrdinalProperty {
    VCL_CLASS(TEnumProperty, TOrdinalProperty)
public:
    TPropertyAttributes GetAttributes() override; // + paValueList, paSortList
    AnsiString GetValue() override;
    void GetValues(TGetStrProc Proc) override;
    void SetValue(const AnsiString& Value) override;
};

// Sets: "[a,b]", read-only as text, with one sub-property per element of the element type.
class TSetProperty : public TOrdinalProperty {
    VCL_CLASS(TSetProperty, TOrdinalProperty)
public:
    TPropertyAttributes
    GetAttributes() override; // {paMultiSelect, paSubProperties, paReadOnly, paRevertable}
    AnsiString GetValue() override;
    void GetProperties(TGetPropEditProc Proc) override;
    // Parses "[a,b]" (EPropertyError naming an unknown element); the Object Inspector does not call it
    // because the row is read-only.
    void SetValue(const AnsiString& Value) override;
};

// One element of a set: named after the element, "True" or "False". Setting it includes or excludes the
// element in each object's own set and leaves that set's other elements alone.
class TSetElementProperty : public TPropertyEditor {
    VCL_CLASS(TSetElementProperty, TPropertyEditor)
public:
    explicit TSetElementProperty(int element) : FElement(element) {}
    int Element() const { return FElement; }

    bool AllEqual() override;
    TPropertyAttributes GetAttributes() override; // {paMultiSelect, paValueList, paSortList}
    AnsiString GetName() override;
    AnsiString GetValue() override;
    void GetValues(TGetStrProc Proc) override;
    void SetValue(const AnsiString& Value) override; // "True" or "False", any letter case

private:
    bool Contains(int index) const;
    int FElement;
};

// Floating-point numbers in their shortest general form with the type's precision (7 digits for Single,
// 15 for Double, 18 for Extended). SetValue raises EConvertError for text that is not a number.
class TFloatProperty : public TPropertyEditor {
    VCL_CLASS(TFloatProperty, TPropertyEditor)
public:
    bool AllEqual() override;
    AnsiString GetValue() override;
    void SetValue(const AnsiString& Value) override;
};

// Strings as plain text. Edit limit: a short string's declared maximum length, 255 otherwise.
class TStringProperty : public TPropertyEditor {
    VCL_CLASS(TStringProperty, TPropertyEditor)
public:
    bool AllEqual() override;
    int GetEditLimit() override;
    AnsiString GetValue() override;
    void SetValue(const AnsiString& Value) override;
};

// Wide strings, shown and typed as UTF-8 text.
class TWideStringProperty : public TStringProperty {
    VCL_CLASS(TWideStringProperty, TStringProperty)
public:
    bool AllEqual() override;
    AnsiString GetValue() override;
    void SetValue(const AnsiString& Value) override;
};

// The Name of a component: not offered for more than one component (names are unique), edit limit 63;
// the component's SetName checks the new name, and a designed component keeps one (EPropertyError
// for an empty name: a designer finds its components by their names, and so does the form's code).
class TComponentNameProperty : public TStringProperty {
    VCL_CLASS(TComponentNameProperty, TStringProperty)
public:
    TPropertyAttributes GetAttributes() override; // {}
    int GetEditLimit() override;
    void SetValue(const AnsiString& Value) override;
};

// Objects that are not components (a font, a string list): "(TClassName)", read-only, with the object's
// published properties as sub-properties.
class TClassProperty : public TPropertyEditor {
    VCL_CLASS(TClassProperty, TPropertyEditor)
public:
    bool AllEqual() override;                     // true: the text is the type's, whatever the objects hold
    TPropertyAttributes GetAttributes() override; // {paMultiSelect, paSubProperties, paReadOnly}
    AnsiString GetValue() override;
    void GetProperties(TGetPropEditProc Proc) override;
};

// A reference to a component: its name; the value list holds the designed form's components of the
// property's class. SetValue takes such a name, or nothing for nil; any other name raises EPropertyError.
class TComponentProperty : public TPropertyEditor {
    VCL_CLASS(TComponentProperty, TPropertyEditor)
public:
    bool AllEqual() override;
    TPropertyAttributes GetAttributes() override; // + paValueList, paSortList
    int GetEditLimit() override;                  // 127
    AnsiString GetValue() override;
    void GetValues(TGetStrProc Proc) override;
    void SetValue(const AnsiString& Value) override;
};

// Events: the name of the form's method bound to the event; the value list holds the form's published
// methods of the event's type. SetValue binds the method of that name, or unbinds for an empty text.
class TMethodProperty : public TPropertyEditor {
    VCL_CLASS(TMethodProperty, TPropertyEditor)
public:
    bool AllEqual() override;
    TPropertyAttributes GetAttributes() override; // + paValueList, paSortList
    int GetEditLimit() override;                  // 63
    AnsiString GetValue() override;
    void GetValues(TGetStrProc Proc) override;
    void SetValue(const AnsiString& Value) override;
};

// A property that an object read from a form file keeps as the file had it, the program not having it
// (KeptProperties): its name and its value as the form text writes it. A single value takes a new
// one written so (SetKeptProperty), and the form is written back with it; a list, a collection or
// binary data is shown only (paReadOnly). It edits one object, its own PropInfo is nil.
class TKeptPropertyEditor : public TPropertyEditor {
    VCL_CLASS(TKeptPropertyEditor, TPropertyEditor)
public:
    TKeptPropertyEditor() = default;
    explicit TKeptPropertyEditor(TKeptProperty property) : FKept(std::move(property)) {}
    TPropertyAttributes GetAttributes() override; // {paRevertable}, + paReadOnly for no single value
    int GetEditLimit() override;                  // 4096
    AnsiString GetName() override;
    AnsiString GetValue() override;
    void SetValue(const AnsiString& Value) override;

    // Editors for the kept properties of instance, in the file's order.
    static void GetEditors(TPersistent* instance, TFormDesigner* designer, const TGetPropEditProc& Proc);

private:
    TKeptProperty FKept; // as it was when the editor was made, or set last
};

// ---------------------------------------------------------------------------------------------------
// The registry

// Registers editorClass for the properties of type propertyType named propertyName on components of
// componentClass and its descendants. A nil componentClass stands for every class, an empty
// propertyName for every property of the type. For a class type the registration also covers
// properties whose class inherits from propertyType's class. Raises EInvalidOperation for a nil type
// or an editor class that is not a creatable descendant of TPropertyEditor.
//
// Among the registrations that match a property, the most specific wins: one with a property name
// beats one without; then one with a component class beats one without; then the class closer to the
// component's class; then the exact type beats an ancestor class type, and a closer ancestor a farther
// one; and among equals, the later registration. Names match without regard to letter case.
void RegisterPropertyEditor(PTypeInfo propertyType, TClass componentClass, std::string_view propertyName,
                            TClass editorClass);

// The editor class for the property on an object of that class: the best registration, else the
// default of the property's kind (integer, char, enumeration, set, float, string, class or component
// reference, method, wide string); nil for kinds without an editor (variants, arrays, records...).
TClass GetEditorClass(PPropInfo prop, TClass instanceClass);
// The default editor class of a property type, ignoring registrations.
TClass GetDefaultEditorClass(PTypeInfo propertyType);

// Creates an editor of that class for the properties, attached to the designer and initialized. Raises
// EInvalidOperation for a class that is not a creatable property editor, EPropertyError for no props.
std::unique_ptr<TPropertyEditor> CreatePropertyEditor(TClass editorClass, TFormDesigner* designer,
                                                      std::vector<TInstProp> props);

// The editors of the published properties of the given kinds common to all the objects, in the first
// object's order. A property is common when every object has a published property of that name with the
// same type record and the same editor class; with more than one object, editors without paMultiSelect
// are left out. Properties without a getter are left out.
void GetComponentProperties(const std::vector<TPersistent*>& components, TTypeKinds filter,
                            TFormDesigner* designer, TGetPropEditProc Proc);

// Back to the registrations that the platform makes itself (the Name of components), for tests.
void ResetPropertyEditorsForTests();

} // namespace vcl
