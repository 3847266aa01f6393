#include "VemlaEdit.h"

namespace vemla {

// Beside the binding pair, exactly what the platform's TEdit publishes, in its order: the form-file
// contract of the two classes is the same.
VCL_PUBLISHED(TVemlaEdit, VEMLA_BINDING_PROPERTIES(TVemlaEdit), PublishLike<vcl::TEdit>())

VCL_REGISTER_CLASSES(TVemlaEdit)

void TVemlaEdit::TextRefresh() {
    RefreshWith([this](vcl::PPropInfo prop) { return vcl::GetStrProp(GetComponent(), prop); },
                [this](vcl::PPropInfo, const vcl::AnsiString& value) { SetText(value); });
}

void TVemlaEdit::Change() {
    if (!Outlives([this] { vcl::TCustomEdit::Change(); })) return;
    vcl::PPropInfo prop = BoundProp(ForWriteBack);
    if (prop == nullptr) return;
    const vcl::AnsiString text = GetText();
    if (text.empty()) return; // an empty text is never written
    vcl::SetStrProp(GetComponent(), prop, text);
}

} // namespace vemla
