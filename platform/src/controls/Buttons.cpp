// The bit button.
#include <vcl/Buttons.h>
#include <vcl/Forms.h>
#include <vcl/WidgetSet.h>

#include <algorithm>

namespace vcl {

// Built on the first call and shared by later ones. The bounds 1 and 4 are the same that
// SetNumGlyphs clamps to.
PTypeInfo TypeInfoNumGlyphs() {
    static const PTypeInfo info = MakeIntegerType("TNumGlyphs", 1, 4, otSByte);
    return info;
}

// clang-format off
VCL_PUBLISHED(TBitBtn,
    Publish("Cancel").Stored(&TBitBtn::IsCustom),
    Publish("Caption").Stored(&TBitBtn::IsCustomCaption),
    Publish("Default").Stored(&TBitBtn::IsCustom),
    Publish("ModalResult").Stored(&TBitBtn::IsCustom),
    Property("Kind",      &TBitBtn::GetKind,      &TBitBtn::SetKind).Default(bkCustom),
    Property("Layout",    &TBitBtn::GetLayout,    &TBitBtn::SetLayout).Default(blGlyphLeft),
    Property("Margin",    &TBitBtn::GetMargin,    &TBitBtn::SetMargin).Default(-1),
    Property("NumGlyphs", &TBitBtn::GetNumGlyphs, &TBitBtn::SetNumGlyphs).Type(TypeInfoNumGlyphs()).Default(1)
                                                  .Stored(&TBitBtn::IsCustom),
    Property("Style",     &TBitBtn::GetStyle,     &TBitBtn::SetStyle).Default(bsAutoDetect),
    Property("Spacing",   &TBitBtn::GetSpacing,   &TBitBtn::SetSpacing).Default(4))
// clang-format on

VCL_REGISTER_CLASSES(TBitBtn)

namespace {

// What a kind brings to the button besides its Default and Cancel flags, which IsDefaultKind and
// IsCancelKind give.
struct TKindRecord {
    const char* Caption;
    TModalResult ModalResult;
};

// Indexed by TBitBtnKind.
constexpr TKindRecord Kinds[] = {
    {"", mrNone},          // bkCustom
    {"OK", mrOk},          // bkOK
    {"Cancel", mrCancel},  // bkCancel
    {"&Help", mrNone},     // bkHelp
    {"&Yes", mrYes},       // bkYes
    {"&No", mrNo},         // bkNo
    {"&Close", mrNone},    // bkClose
    {"Abort", mrAbort},    // bkAbort
    {"&Retry", mrRetry},   // bkRetry
    {"&Ignore", mrIgnore}, // bkIgnore
    {"&All", mrAll},       // bkAll
};

// The cast makes a negative ordinal very large, so one test catches both ends; anything outside
// the table gets the bkCustom row.
const TKindRecord& KindOf(TBitBtnKind kind) {
    const auto i = static_cast<std::size_t>(kind);
    return i < std::size(Kinds) ? Kinds[i] : Kinds[0];
}

bool IsDefaultKind(TBitBtnKind kind) {
    return kind == bkOK || kind == bkYes;
}

bool IsCancelKind(TBitBtnKind kind) {
    return kind == bkCancel || kind == bkNo;
}

} // namespace

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner) {}

AnsiString TBitBtn::KindCaption(TBitBtnKind kind) {
    return KindOf(kind).Caption;
}

TModalResult TBitBtn::KindModalResult(TBitBtnKind kind) {
    return KindOf(kind).ModalResult;
}

// A kind holds only while Default, Cancel and ModalResult still match it; the caption is not
// compared. A bkOK button whose ModalResult is changed to mrCancel reads as bkCustom, but FKind
// keeps bkOK, so setting mrOk again brings the kind back.
TBitBtnKind TBitBtn::GetKind() const {
    if (FKind == bkCustom) return bkCustom;
    if (IsDefaultKind(FKind) != GetDefault() || IsCancelKind(FKind) != GetCancel() ||
        GetModalResult() != KindModalResult(FKind))
        return bkCustom;
    return FKind;
}

void TBitBtn::SetKind(TBitBtnKind value) {
    // Checked before anything is stored, so a bad ordinal leaves the button as it was.
    if (static_cast<std::size_t>(value) >= std::size(Kinds))
        throw EPropertyError("Kind of " + (GetName().empty() ? ClassName().Str() : GetName()) + ": ordinal " +
                             IntToStr(value) + " is no TBitBtnKind");
    // Compared with the derived kind, not with FKind: setting bkOK on a button that has drifted
    // away from it applies the whole kind again.
    if (value == GetKind()) return;
    if (value != bkCustom) {
        SetDefault(IsDefaultKind(value));
        SetCancel(IsCancelKind(value));
        // A form file stores the caption only when it is not the kind's, and may store it before the
        // kind: such a caption stays.
        if (!Is(csLoading) || GetCaption().empty()) SetCaption(KindCaption(value));
        SetModalResult(KindModalResult(value));
    }
    FKind = value;
    UpdateBitBtnPeer();
}

void TBitBtn::SetLayout(TButtonLayout value) {
    if (value == FLayout) return;
    FLayout = value;
    UpdateBitBtnPeer();
}

void TBitBtn::SetMargin(Integer value) {
    // Clamped before the comparison, so -5 on a button already at -1 changes nothing.
    if (value < -1) value = -1;
    if (value == FMargin) return;
    FMargin = value;
    UpdateBitBtnPeer();
}

void TBitBtn::SetNumGlyphs(Integer value) {
    FNumGlyphs = std::clamp<Integer>(value, 1, 4);
}

void TBitBtn::SetSpacing(Integer value) {
    if (value < -1) value = -1;
    if (value == FSpacing) return;
    FSpacing = value;
    UpdateBitBtnPeer();
}

void TBitBtn::Click() {
    // Asks for the derived kind, so a close button whose ModalResult was changed clicks like a
    // plain one. When the form is found, TButton::Click is not reached; without a form the click
    // goes the usual way.
    if (GetKind() == bkClose) {
        if (auto* form = dynamic_cast<TCustomForm*>(GetTopParent())) {
            form->Close();
            return;
        }
    }
    TButton::Click();
}

void TBitBtn::UpdateBitBtnPeer() const {
    // With the plain button's peer there is nothing that takes kind or layout.
    if (!FBitBtnPeer) return;
    UpdatePeer<TBitBtnPeer>([&](TBitBtnPeer& p) {
        p.SetKind(GetKind());
        p.SetLayout(FLayout, FMargin, FSpacing);
    });
}

std::unique_ptr<TControlPeer> TBitBtn::CreatePeer() {
    // The widget set may have no bit button and give null; the plain button's peer then stands in.
    // FBitBtnPeer records which one was made and has to be set on both paths, because
    // UpdateBitBtnPeer relies on it for the peer's type.
    if (auto peer = WidgetSet().CreateBitBtnPeer(*this)) {
        FBitBtnPeer = true;
        return peer;
    }
    FBitBtnPeer = false;
    return TButton::CreatePeer();
}

void TBitBtn::InitializePeer() {
    TButton::InitializePeer();
    // Kind and layout may have been set before there was a peer, so they are handed over now.
    UpdateBitBtnPeer();
}

} // namespace vcl
