// What the designer knows about the bound controls of a form: which component and property each one
// shows, the value it would show now, and why a binding finds nothing.
//
// A bound control is recognised by its published pair Component (a component reference) and
// PropertyName (a string), so the designer needs no code of the package. Whether a name suits the
// control is what the control's PropertyName editor offers for its bound component: the names in its
// drop-down are the ones the control can show.
#pragma once

#include <string>
#include <vector>

#include <vcl/Classes.h>
#include <vcl/DsgnIntf.h>

namespace workbench {

struct TBindingInfo {
    vcl::TComponent* Control = nullptr;
    vcl::TComponent* Component = nullptr; // nil when unbound
    std::string PropertyName;
    std::string Value; // the bound property's value as the Object Inspector shows it; empty unless Ok
    bool Ok = false;
    std::string Reason; // why not Ok, a sentence naming the component and the property
};

// True for a component that publishes Component and PropertyName.
bool IsBoundControl(const vcl::TComponent* c);
// The control's kind as a person says it: "edit", "check list box" (from the class name).
std::string BoundKindName(const vcl::TComponent* c);
// The names that the control's PropertyName editor offers for its bound component, as given.
std::vector<std::string> OfferedPropertyNames(vcl::TComponent* control, vcl::TFormDesigner* designer);
// The binding of one bound control.
TBindingInfo DescribeBinding(vcl::TComponent* control, vcl::TFormDesigner* designer);
// Every bound control of root, in component order.
std::vector<TBindingInfo> Bindings(vcl::TComponent* root, vcl::TFormDesigner* designer);
// For the Component drop-down of a bound control: candidates that have at least one property that
// the control can show first, each group keeping the order given.
std::vector<std::string> OrderComponentCandidates(vcl::TComponent* control, vcl::TFormDesigner* designer,
                                                  const std::vector<std::string>& names);

} // namespace workbench
