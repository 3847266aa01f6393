// A package module of the tests' own, opened with LoadPackage and linked by nobody: it registers a
// component class when it is loaded and, in its Register, a palette page with that class and a property
// editor, and it carries one resource (RCDATA "PLUGGED", from the source that mkres generates). All of
// it must go again when the package is unloaded.
#include <vcl/Classes.h>
#include <vcl/DsgnIntf.h>

namespace plugged {

class TPlugged : public vcl::TComponent {
    VCL_CLASS(TPlugged, vcl::TComponent)
public:
    using TComponent::TComponent;
    vcl::AnsiString FCaption;
};

// The editor of every string property named PluggedCaption, of any class.
class TPluggedCaptionProperty : public vcl::TStringProperty {
    VCL_CLASS(TPluggedCaptionProperty, vcl::TStringProperty)
};

// clang-format off
VCL_PUBLISHED(TPlugged,
    Property("Caption", &TPlugged::FCaption, &TPlugged::FCaption))
VCL_PUBLISHED(TPluggedCaptionProperty)
// clang-format on

VCL_REGISTER_CLASSES(TPlugged)

} // namespace plugged

extern "C" void Register() {
    vcl::RegisterComponents("Plugged", {plugged::TPlugged::StaticClass()});
    vcl::RegisterPropertyEditor(vcl::TypeInfoOf<vcl::AnsiString>(), nullptr, "PluggedCaption",
                                plugged::TPluggedCaptionProperty::StaticClass());
}
