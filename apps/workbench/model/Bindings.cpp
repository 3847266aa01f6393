/*
 * Recognises bound controls by their published properties and judges each binding by what the
 * control's own property editor offers. Bindings filters the components with IsBoundControl and
 * passes the rest to DescribeBinding, which takes its verdict from OfferedPropertyNames.
 * OrderComponentCandidates puts the same question to a temporary control, once for each candidate.
 */
#include "Bindings.h"

#include <cctype>
#include <memory>

#include <vcl/TypInfo.h>

namespace workbench {

namespace {

constexpr vcl::TTypeKinds StringKinds{vcl::tkString, vcl::tkLString, vcl::tkWString};

// Null when the property is missing or is not an object reference; IsBoundControl relies on this.
vcl::PPropInfo ComponentProp(const vcl::TComponent* c) {
    return vcl::GetPropInfo(c, "Component", vcl::TTypeKinds{vcl::tkClass});
}
vcl::PPropInfo NameProp(const vcl::TComponent* c) {
    return vcl::GetPropInfo(c, "PropertyName", StringKinds);
}

// The control must have passed IsBoundControl, since the property lookup is used untested. The
// result is null both for an empty reference and for an object that is not a component.
vcl::TComponent* BoundComponent(vcl::TComponent* control) {
    return dynamic_cast<vcl::TComponent*>(vcl::GetObjectProp(control, ComponentProp(control)));
}

// The editor that the Object Inspector would use for a property of one object.
std::unique_ptr<vcl::TPropertyEditor> EditorFor(vcl::TPersistent* instance, vcl::PPropInfo prop,
                                                vcl::TFormDesigner* designer) {
    vcl::TClass editorClass = vcl::GetEditorClass(prop, instance->ClassType());
    // No registered editor class means no editor, so callers test the pointer before they use it.
    if (editorClass == nullptr) return nullptr;
    return vcl::CreatePropertyEditor(editorClass, designer, {vcl::TInstProp{instance, prop}});
}

} // namespace

bool IsBoundControl(const vcl::TComponent* c) {
    return c != nullptr && ComponentProp(c) != nullptr && NameProp(c) != nullptr;
}

std::string BoundKindName(const vcl::TComponent* c) {
    vcl::TClass cls = c->ClassType();
    // A descendant of a bound control speaks of the control it derives from.
    for (vcl::TClass k = cls; k != nullptr; k = k->ClassParent())
        if (k->ClassName().Str().rfind("TVemla", 0) == 0) {
            // The nearest such ancestor wins; when there is none, cls stays the control's own
            // class.
            cls = k;
            break;
        }
    std::string name = cls->ClassName().Str();
    if (name.rfind("TVemla", 0) == 0)
        name = name.substr(6);
    else if (!name.empty() && name[0] == 'T')
        name = name.substr(1);
    // A blank goes before each capital except the first: TVemlaCheckListBox loses its prefix and
    // becomes "check list box". A run of capitals is split letter by letter, so DBEdit gives "d b
    // edit".
    std::string words;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto ch = static_cast<unsigned char>(name[i]);
        if (i > 0 && std::isupper(ch)) words += ' ';
        words += static_cast<char>(std::tolower(ch));
    }
    return words;
}

std::vector<std::string> OfferedPropertyNames(vcl::TComponent* control, vcl::TFormDesigner* designer) {
    std::vector<std::string> names;
    // An empty list can mean no editor, an editor without a value list, or a list with no entries;
    // callers treat these alike.
    auto editor = EditorFor(control, NameProp(control), designer);
    if (editor && editor->GetAttributes().Contains(vcl::paValueList))
        editor->GetValues([&](const vcl::AnsiString& s) { names.push_back(s); });
    return names;
}

// The checks run from the missing component to the missing name to the unsuitable name, because
// each later message uses what the earlier check established. A failed check returns with Ok
// false, Value empty and Reason filled in. The control must be a bound one.
TBindingInfo DescribeBinding(vcl::TComponent* control, vcl::TFormDesigner* designer) {
    TBindingInfo info;
    info.Control = control;
    info.Component = BoundComponent(control);
    info.PropertyName = vcl::GetStrProp(control, NameProp(control));
    const std::string kind = BoundKindName(control);
    if (info.Component == nullptr) {
        info.Reason = control->GetName() + " is bound to no component";
        return info;
    }
    const std::string target = info.Component->GetName();
    if (info.PropertyName.empty()) {
        info.Reason = control->GetName() + " names no property of " + target;
        return info;
    }
    // The comparison is exact, so 'caption' does not match an offered 'Caption'.
    bool offered = false;
    for (const std::string& n : OfferedPropertyNames(control, designer))
        offered = offered || n == info.PropertyName;
    if (!offered) {
        info.Reason =
            target + " has no property '" + info.PropertyName + "' of a kind this " + kind + " shows";
        return info;
    }
    // Ok rests on the offered names alone; Value stays empty if no property or editor turns up
    // below.
    info.Ok = true;
    if (vcl::PPropInfo prop = vcl::GetPropInfo(info.Component, info.PropertyName))
        if (auto editor = EditorFor(info.Component, prop, designer)) info.Value = editor->GetValue();
    return info;
}

std::vector<TBindingInfo> Bindings(vcl::TComponent* root, vcl::TFormDesigner* designer) {
    std::vector<TBindingInfo> list;
    if (root == nullptr) return list;
    for (vcl::TComponent* c : root->ComponentList())
        if (IsBoundControl(c)) list.push_back(DescribeBinding(c, designer));
    return list;
}

std::vector<std::string> OrderComponentCandidates(vcl::TComponent* control, vcl::TFormDesigner* designer,
                                                  const std::vector<std::string>& names) {
    // Without a bound control or a designer there is nothing to ask, so the names go back in their
    // given order.
    if (!IsBoundControl(control) || designer == nullptr) return names;
    // A scratch control of the same class asks its PropertyName editor about each candidate, so the
    // designed control keeps its binding.
    vcl::TObject* made = control->ClassType()->CreateInstance(nullptr);
    std::unique_ptr<vcl::TObject, void (*)(vcl::TObject*)> scratch(made,
                                                                   [](vcl::TObject* o) { vcl::Free(o); });
    // The scratch pointer already owns the object here, so it is freed on each way out, this early
    // return included.
    auto* probe = dynamic_cast<vcl::TComponent*>(made);
    if (probe == nullptr) return names;
    std::vector<std::string> suited, others;
    for (const std::string& name : names) {
        vcl::TComponent* candidate = designer->GetComponent(name);
        bool fits = false;
        // A name the designer does not know, and the control itself, count as unsuited, but they
        // stay in the list.
        if (candidate != nullptr && candidate != control) {
            vcl::SetObjectProp(probe, ComponentProp(probe), candidate);
            fits = !OfferedPropertyNames(probe, designer).empty();
            // The reference is cleared after each question, so the probe does not go on pointing
            // at a designed component.
            vcl::SetObjectProp(probe, ComponentProp(probe), nullptr);
        }
        (fits ? suited : others).push_back(name);
    }
    // With Timer1, Edit1, Panel1 and only Timer1 unsuited, the result is Edit1, Panel1, Timer1.
    suited.insert(suited.end(), others.begin(), others.end());
    return suited;
}

} // namespace workbench
