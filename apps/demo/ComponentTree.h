// The demo's --list: a form's components as a tree, with what each bound control is bound to and the
// value it shows.
#pragma once

#include <string>

#include <vcl/Classes.h>

namespace vemla::demo {

// The property's current value as a form file spells it: 'text', an element name, [a,b], 42, a
// component's name or nil.
std::string FormatPropertyValue(vcl::TObject* instance, vcl::PPropInfo prop);

// For a component with a published Component and PropertyName (every bound control):
// "-> Stage.Caption = 'Hello'", "-> Stage.Caption (no such property)", "-> (unbound)". Empty for
// any other component.
std::string DescribeBinding(vcl::TComponent& component);

// One line per component, children indented below their parent as the form file nests them:
// "Name: TClass" and the binding.
std::string ComponentTree(vcl::TComponent& root);

} // namespace vemla::demo
