#include "VemlaEdit.h"

namespace vemla {

// clang-format off
VCL_PUBLISHED(TVemlaEdit,
    VEMLA_BINDING_PROPERTIES(TVemlaEdit),
    Publish("AutoSelect"), Publish("AutoSize"), Publish("BorderStyle"), Publish("CharCase"),
    Publish("Color"), Publish("Ctl3D"), Publish("DragCursor"), Publish("DragMode"), Publish("Enabled"),
    Publish("Font"), Publish("HideSelection"), Publish("ImeMode"), Publish("ImeName"), Publish("MaxLength"),
    Publish("OEMConvert"), Publish("ParentColor"), Publish("ParentCtl3D"), Publish("ParentFont"),
    Publish("ParentShowHint"), Publish("PasswordChar"), Publish("PopupMenu"), Publish("ReadOnly"),
    Publish("ShowHint"), Publish("TabOrder"), Publish("TabStop"), Publish("Text"), Publish("Visible"),
    Publish("OnChange"), Publish("OnClick"), Publish("OnDblClick"), Publish("OnDragDrop"),
    Publish("OnDragOver"), Publish("OnEndDrag"), Publish("OnEnter"), Publish("OnExit"),
    Publish("OnKeyDown"), Publish("OnKeyPress"), Publish("OnKeyUp"), Publish("OnMouseDown"),
    Publish("OnMouseMove"), Publish("OnMouseUp"), Publish("OnStartDrag"))
// clang-format on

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
