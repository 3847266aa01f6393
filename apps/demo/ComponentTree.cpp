/*
 * Lists components as indented text. ComponentTree starts at the root and follows GetChildren;
 * each line joins NameOf, the streamed class name and whatever DescribeBinding returns.
 * DescribeBinding finds its two properties through run-time type information, so it needs no
 * header of the controls, and passes the target property to FormatPropertyValue for its text.
 */
#include "ComponentTree.h"

#include <functional>
#include <unordered_set>

#include <vcl/StandIns.h>
#include <vcl/SysUtils.h>
#include <vcl/TypInfo.h>

namespace vemla::demo {

namespace {

// Doubles each quote inside the text: it's becomes 'it''s', and an empty string becomes ''.
std::string Quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

std::string NameOf(const vcl::TComponent& c) {
    return c.GetName().empty() ? '(' + vcl::StreamedClassName(c) + ')' : c.GetName();
}

} // namespace

std::string FormatPropertyValue(vcl::TObject* instance, vcl::PPropInfo prop) {
    const vcl::PTypeInfo type = prop->PropType;
    switch (type->Kind) {
    case vcl::tkString:
    case vcl::tkLString:
    case vcl::tkWString:
        return Quoted(vcl::GetStrProp(instance, prop));
    case vcl::tkEnumeration:
        return vcl::GetEnumName(type, vcl::GetOrdProp(instance, prop));
    case vcl::tkSet:
        return vcl::SetToString(type, vcl::GetOrdProp(instance, prop), true);
    case vcl::tkInteger: {
        const vcl::Integer value = vcl::GetOrdProp(instance, prop);
        vcl::AnsiString ident;
        // An identifier registered for this integer type wins over the digits; without a match the
        // plain number is returned.
        if (vcl::IntToIdent(type, value, ident)) return ident;
        return std::to_string(value);
    }
    case vcl::tkChar:
        return Quoted(std::string(1, static_cast<char>(vcl::GetOrdProp(instance, prop))));
    case vcl::tkClass: {
        vcl::TObject* o = vcl::GetObjectProp(instance, prop);
        if (o == nullptr) return "nil";
        if (auto* c = dynamic_cast<vcl::TComponent*>(o)) return NameOf(*c);
        return '(' + o->ClassName().Str() + ')';
    }
    default:
        return '(' + std::string(vcl::TypeKindName(type->Kind)) + ')';
    }
}

std::string DescribeBinding(vcl::TComponent& component) {
    vcl::PPropInfo componentProp = vcl::GetPropInfo(&component, "Component", vcl::TTypeKinds{vcl::tkClass});
    vcl::PPropInfo nameProp =
        vcl::GetPropInfo(&component, "PropertyName", vcl::TTypeKinds{vcl::tkString, vcl::tkLString});
    // An empty result means that this is no bound control, which the caller must be able to tell
    // from a bound control with nothing set.
    if (componentProp == nullptr || nameProp == nullptr) return {};
    // The cast also turns a nil reference into nullptr, so a single test below covers both cases.
    auto* bound = dynamic_cast<vcl::TComponent*>(vcl::GetObjectProp(&component, componentProp));
    const std::string propertyName = vcl::GetStrProp(&component, nameProp);
    if (bound == nullptr || propertyName.empty()) return "-> (unbound)";
    std::string out = "-> " + NameOf(*bound) + "." + propertyName;
    vcl::PPropInfo target = vcl::GetPropInfo(bound, propertyName);
    // The control matches the name exactly, letter case included; so does the list.
    if (target == nullptr || target->Name.View() != propertyName) return out + " (no such property)";
    // Reading runs the component's own getter, which may throw. The message becomes part of the
    // line, so one unreadable property does not end the listing.
    try {
        return out + " = " + FormatPropertyValue(bound, target);
    } catch (const vcl::Exception& e) {
        return out + " (cannot be read: " + e.Message() + ")";
    }
}

std::string ComponentTree(vcl::TComponent& root) {
    std::string out;
    // A component that a placeholder holds may be listed by its form as well: it shows once, inside.
    std::unordered_set<const vcl::TComponent*> shown;
    std::function<void(vcl::TComponent&, int)> walk = [&](vcl::TComponent& c, int depth) {
        // The second member of insert's result is false for a component already listed. Besides
        // hiding repeats, this ends the recursion if children ever lead back to a parent.
        if (!shown.insert(&c).second) return;
        std::string line = std::string(static_cast<std::size_t>(depth) * 2, ' ') + NameOf(c) + ": " +
                           vcl::StreamedClassName(c);
        const std::string binding = DescribeBinding(c);
        if (!binding.empty()) line += " " + binding;
        // Class names and values come from the file: its control characters are shown, not printed.
        out += vcl::PrintableText(line) + '\n';
        c.GetChildren([&](vcl::TComponent* child) { walk(*child, depth + 1); }, &root);
    };
    walk(root, 0);
    return out;
}

} // namespace vemla::demo
