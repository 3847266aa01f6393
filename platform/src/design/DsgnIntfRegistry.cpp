// The property-editor registry: which editor class suits a property, and the making of editors.
#include <vcl/ActnList.h>
#include <vcl/Controls.h>
#include <vcl/DsgnIntf.h>
#include <vcl/Graphics.h>
#include <vcl/Resources.h>

#include <limits>
#include <tuple>

namespace vcl {

namespace {

// Chooses an editor class for a property and builds the editors for a selection of components.
// Registrations are kept in one list shared by the whole program, which starts with the built-in
// entry and shrinks when a module is unloaded. GetComponentProperties walks the first component's
// properties, asks GetEditorClass for the best registration or the default for the type, and has
// CreatePropertyEditor make and attach the editor. Each finished editor is handed to the caller's
// Proc, which then owns it.
struct TRegistration {
    PTypeInfo PropertyType = nullptr;
    TClass ComponentClass = nullptr;
    AnsiString PropertyName;
    TClass EditorClass = nullptr;
};

std::vector<TRegistration> BuiltIns() {
    // A component's name is unique among its owner's components, so its editor leaves out paMultiSelect.
    return {TRegistration{TypeInfoAnsiString(), TComponent::StaticClass(), "Name",
                          TComponentNameProperty::StaticClass()}};
}

std::vector<TRegistration>& Registrations() {
    // Built on the first call, so a registration made during static initialisation, from whatever
    // source file, finds the list ready with the built-in entry already in it.
    static std::vector<TRegistration> list = BuiltIns();
    return list;
}

// Steps from cls up to ancestor; -1 when ancestor is none of cls's classes.
int Distance(TClass cls, TClass ancestor) {
    // A class is 0 steps from itself and 1 from its parent. A null cls gives -1.
    int steps = 0;
    for (TClass c = cls; c; c = c->ClassParent(), ++steps)
        if (c == ancestor) return steps;
    return -1;
}

// How well a registration fits; compared member by member, greater is better.
struct TFit {
    bool Named = false;
    bool ForClass = false;
    int ClassCloseness = 0; // minus the distance from the component's class
    int TypeCloseness = 0;  // minus the distance from the property's class type (0: exact)
    // Position in the list: of two otherwise equal fits the later registration wins, so a package
    // can replace an editor registered before it.
    std::size_t Order = 0;

    // The order of the members is the order of importance. A registration by name for any
    // component, (true, false, ...), beats one for the component's exact class without a name,
    // (false, true, 0, ...), because Named is compared first.
    auto Key() const { return std::tuple(Named, ForClass, ClassCloseness, TypeCloseness, Order); }
};

// Run at registration, so that a bad class is refused where it is given, and again at creation,
// since CreatePropertyEditor can be called with a class that never went through the registry.
void CheckEditorClass(TClass editorClass) {
    if (editorClass == nullptr) throw EInvalidOperation("No property editor class was given");
    if (!editorClass->InheritsFrom(TPropertyEditor::StaticClass()))
        throw EInvalidOperation("Class " + editorClass->ClassName().Str() + " is not a property editor");
    if (editorClass->IsAbstract())
        throw EInvalidOperation("Property editor class " + editorClass->ClassName().Str() +
                                " cannot be created (no default constructor)");
}

// A package's editors go before its code does: a registration that names an editor class, a component
// class or a property type of the module. Only addresses are compared.
void DropModuleEditors(HMODULE module) {
    std::erase_if(Registrations(), [module](const TRegistration& r) {
        return IsAddressInModule(r.EditorClass, module) || IsAddressInModule(r.ComponentClass, module) ||
               IsAddressInModule(r.PropertyType, module);
    });
}
// The variable exists for its initialiser: the comma expression adds the unload procedure during
// static initialisation and then yields true.
[[maybe_unused]] const bool EditorsGoWithTheirModule = (AddModuleUnloadProc(&DropModuleEditors), true);

} // namespace

void RegisterPropertyEditor(PTypeInfo propertyType, TClass componentClass, std::string_view propertyName,
                            TClass editorClass) {
    if (propertyType == nullptr) throw EInvalidOperation("A property editor needs a property type");
    CheckEditorClass(editorClass);
    // A null component class means any component and an empty name means any property. Nothing is
    // checked for duplicates; a repeated registration simply ranks above the earlier one. The
    // property type is known not to be null here, and GetEditorClass relies on that when it reads
    // its Kind.
    Registrations().push_back(
        TRegistration{propertyType, componentClass, AnsiString(propertyName), editorClass});
}

TClass GetDefaultEditorClass(PTypeInfo propertyType) {
    if (propertyType == nullptr) return nullptr;
    switch (propertyType->Kind) {
    case tkInteger:
        // Integers whose values have names: shown and chosen by the names.
        if (propertyType == TypeInfoColor()) return TColorProperty::StaticClass();
        if (propertyType == TypeInfoOf<TCursor>()) return TCursorProperty::StaticClass();
        if (propertyType == TypeInfoOf<TFontCharset>()) return TFontCharsetProperty::StaticClass();
        if (propertyType == TypeInfoShortCut()) return TShortCutProperty::StaticClass();
        if (propertyType == TypeInfoModalResult()) return TModalResultProperty::StaticClass();
        // Tested after the particular types above, so that one of them which also has Idents still
        // gets its own editor.
        if (!propertyType->Data.Idents.empty()) return TNamedIntegerProperty::StaticClass();
        return TIntegerProperty::StaticClass();
    case tkChar:
    case tkWChar:
        return TCharProperty::StaticClass();
    case tkEnumeration:
        return TEnumProperty::StaticClass();
    case tkFloat:
        return TFloatProperty::StaticClass();
    case tkString:
    case tkLString:
        return TStringProperty::StaticClass();
    case tkWString:
        return TWideStringProperty::StaticClass();
    case tkSet:
        return TSetProperty::StaticClass();
    case tkClass: {
        TClass cls = propertyType->Data.ClassType;
        // A property that refers to a component gets a different editor from one that holds some
        // other object. Type data without a class falls to TClassProperty.
        if (cls && cls->InheritsFrom(TComponent::StaticClass())) return TComponentProperty::StaticClass();
        return TClassProperty::StaticClass();
    }
    case tkMethod:
        return TMethodProperty::StaticClass();
    default:
        // No editor for this kind: GetComponentProperties then leaves the property out.
        return nullptr;
    }
}

TClass GetEditorClass(PPropInfo prop, TClass instanceClass) {
    if (prop == nullptr || prop->PropType == nullptr) return nullptr;
    const PTypeInfo type = prop->PropType;
    const auto& list = Registrations();
    const TRegistration* best = nullptr;
    TFit bestFit;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const TRegistration& r = list[i];
        TFit fit;
        fit.Order = i;
        if (r.PropertyType == type) {
            fit.TypeCloseness = 0;
        } else if (type->Kind == tkClass && r.PropertyType->Kind == tkClass && type->Data.ClassType &&
                   r.PropertyType->Data.ClassType) {
            // A registration for a base class also serves properties of derived classes. One made
            // for the grandparent of the property's class gets -2 and loses to an exact one at 0,
            // if the earlier members are equal.
            const int d = Distance(type->Data.ClassType, r.PropertyType->Data.ClassType);
            if (d < 0) continue;
            fit.TypeCloseness = -d;
        } else {
            continue;
        }
        if (r.ComponentClass) {
            // Without an instance class, a registration tied to a component class cannot match.
            const int d = instanceClass ? Distance(instanceClass, r.ComponentClass) : -1;
            if (d < 0) continue;
            fit.ForClass = true;
            fit.ClassCloseness = -d;
        } else {
            fit.ClassCloseness = std::numeric_limits<int>::min();
        }
        if (!r.PropertyName.empty()) {
            if (!SameText(r.PropertyName, prop->Name.View())) continue;
            fit.Named = true;
        }
        // The pointer into the list stays good because nothing is added or removed during the
        // loop.
        if (best == nullptr || fit.Key() > bestFit.Key()) {
            best = &r;
            bestFit = fit;
        }
    }
    return best ? best->EditorClass : GetDefaultEditorClass(type);
}

std::unique_ptr<TPropertyEditor> CreatePropertyEditor(TClass editorClass, TFormDesigner* designer,
                                                      std::vector<TInstProp> props) {
    CheckEditorClass(editorClass);
    if (props.empty())
        throw EPropertyError("Property editor " + editorClass->ClassName().Str() + " was given no property");
    for (const TInstProp& p : props)
        if (p.Instance == nullptr || p.PropInfo == nullptr)
            throw EPropertyError("Property editor " + editorClass->ClassName().Str() +
                                 " was given a nil object or property");
    // Owned as a TObject until the cast succeeds, so that the object is freed if the error below
    // is thrown. Ownership then passes to the typed pointer, with nothing in between that can
    // throw.
    std::unique_ptr<TObject> made(editorClass->CreateInstance(nullptr));
    auto* editor = dynamic_cast<TPropertyEditor*>(made.get());
    if (editor == nullptr)
        throw EInvalidOperation("Class " + editorClass->ClassName().Str() +
                                " did not create a property editor");
    made.release();
    std::unique_ptr<TPropertyEditor> result(editor);
    TPropertyEditor::Attach(*result, designer, std::move(props));
    return result;
}

void GetComponentProperties(const std::vector<TPersistent*>& components, TTypeKinds filter,
                            TFormDesigner* designer, TGetPropEditProc Proc) {
    // An empty selection or a null first component offers nothing. A null further on has the same
    // effect, since no property can then be common to all.
    if (components.empty() || components.front() == nullptr) return;
    TPersistent* first = components.front();
    const TClass firstClass = first->ClassType();
    for (PPropInfo p : firstClass->Properties(filter)) {
        if (!p->Accessor || !p->Accessor->HasGetter()) continue;
        const TClass editorClass = GetEditorClass(p, firstClass);
        if (editorClass == nullptr) continue;
        std::vector<TInstProp> props{{first, p}};
        bool common = true;
        for (std::size_t i = 1; i < components.size() && common; ++i) {
            TPersistent* other = components[i];
            PPropInfo q = other ? GetPropInfo(other->ClassInfo(), p->Name.View(), filter) : nullptr;
            // Having the same name is not enough: the type must be identical and the same editor
            // class must be chosen for each component's own class, because one editor will serve
            // them all.
            common = q != nullptr && q->PropType == p->PropType && q->Accessor && q->Accessor->HasGetter() &&
                     GetEditorClass(q, other->ClassType()) == editorClass;
            if (common) props.push_back({other, q});
        }
        if (!common) continue;
        auto editor = CreatePropertyEditor(editorClass, designer, std::move(props));
        // The attributes belong to an instance, so the editor has to be made before it can be
        // asked. One without paMultiSelect is destroyed here when several components are selected.
        if (components.size() > 1 && !editor->GetAttributes().Contains(paMultiSelect)) continue;
        Proc(std::move(editor));
    }
}

void ResetPropertyEditorsForTests() {
    // Drops whatever was registered since the start, including by loaded packages, and leaves just
    // the built-in entry.
    Registrations() = BuiltIns();
}

} // namespace vcl
