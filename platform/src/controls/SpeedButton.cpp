// The speed button.
#include <vcl/Buttons.h>
#include <vcl/ImgList.h>
#include <vcl/StdPeers.h>

#include <algorithm>

namespace vcl {

// clang-format off
VCL_PUBLISHED(TSpeedButton,
    Publish("Action"),
    Property("AllowAllUp",  &TSpeedButton::GetAllowAllUp,  &TSpeedButton::SetAllowAllUp).Default(false),
    Publish("Caption").Stored(&TControl::IsCaptionStored),
    Property("Down",        &TSpeedButton::GetDown,        &TSpeedButton::SetDown).Default(false),
    Publish("Enabled").Stored(&TControl::IsEnabledStored),
    Property("Flat",        &TSpeedButton::GetFlat,        &TSpeedButton::SetFlat).Default(false),
    Publish("Font"),
    Property("Glyph",       &TSpeedButton::GetGlyph,       &TSpeedButton::SetGlyph),
    Property("GroupIndex",  &TSpeedButton::GetGroupIndex,  &TSpeedButton::SetGroupIndex).Default(0),
    Property("ImageIndex",  &TSpeedButton::GetImageIndex,  &TSpeedButton::SetImageIndex)
                                                           .Type(TypeInfoImageIndex()).Default(-1),
    Property("ImageName",   &TSpeedButton::GetImageName,   &TSpeedButton::SetImageName),
    Property("Images",      &TSpeedButton::GetImages,      &TSpeedButton::SetImages),
    Property("Layout",      &TSpeedButton::GetLayout,      &TSpeedButton::SetLayout).Default(blGlyphLeft),
    Property("Margin",      &TSpeedButton::GetMargin,      &TSpeedButton::SetMargin).Default(-1),
    Property("NumGlyphs",   &TSpeedButton::GetNumGlyphs,   &TSpeedButton::SetNumGlyphs)
                                                           .Type(TypeInfoNumGlyphs()).Default(1),
    Publish("ParentFont"), Publish("ParentShowHint"), Publish("PopupMenu"), Publish("ShowHint"),
    Property("Spacing",     &TSpeedButton::GetSpacing,     &TSpeedButton::SetSpacing).Default(4),
    Property("Transparent", &TSpeedButton::GetTransparent, &TSpeedButton::SetTransparent).Default(true),
    Publish("Visible").Stored(&TControl::IsVisibleStored), Publish("Hint").Stored(&TControl::IsHintStored),
    Publish("OnClick"), Publish("OnDblClick"), Publish("OnMouseDown"), Publish("OnMouseMove"), Publish("OnMouseUp"))
// clang-format on

VCL_REGISTER_CLASSES(TSpeedButton)

TSpeedButton::TSpeedButton(TComponent* AOwner)
    : TGraphicControl(AOwner), FGlyph(std::make_unique<TBitmap>()) {
    SetBounds(0, 0, 23, 22);
    // Drawing into or reloading the bitmap in place reaches the peer through this handler.
    FGlyph->SetOnChange(TNotifyEvent(this, &TSpeedButton::GlyphChanged));
}

TSpeedButton::~TSpeedButton() {
    // Keeps the bitmap from calling back into a button that is being destroyed.
    FGlyph->SetOnChange(nullptr);
}

void TSpeedButton::SetAllowAllUp(bool value) {
    if (value == FAllowAllUp) return;
    FAllowAllUp = value;
    // Passes the new setting to the rest of the group.
    UpdateOthers();
}

void TSpeedButton::UpdateOthers() {
    // The buttons of a group share AllowAllUp, and only one of them is down.
    TWinControl* parent = GetParent();
    // GroupIndex 0 means no group. Otherwise a group is the speed buttons with the same parent and
    // the same index, so equal indexes on two panels do not affect each other.
    if (parent == nullptr || FGroupIndex == 0) return;
    for (TControl* c : parent->ControlList()) {
        auto* b = dynamic_cast<TSpeedButton*>(c);
        if (b == nullptr || b == this || b->FGroupIndex != FGroupIndex) continue;
        // The fields of the other buttons are written directly. SetAllowAllUp would call
        // UpdateOthers again from each of them, and SetDown(false) would be refused where
        // AllowAllUp is false.
        b->FAllowAllUp = FAllowAllUp;
        // Others are raised only when this button is down, so a change of AllowAllUp on a button
        // that is up leaves the pressed one alone.
        if (FDown && b->FDown) {
            b->FDown = false;
            TellPeer<TSpeedButtonPeer>(*b, [&](TSpeedButtonPeer& p) { p.SetDown(false); });
            b->UpdateGlyphPeer();
        }
    }
}

void TSpeedButton::SetDown(bool value) {
    // A button outside a group cannot stay down. While loading, the value is accepted anyway,
    // because Down is declared before GroupIndex and may be read first; Loaded settles it.
    if (FGroupIndex == 0 && !Is(csLoading)) value = false;
    if (value == FDown) return;
    // The last button of a group that is down stays down unless the group allows all up.
    if (FDown && !value && !FAllowAllUp && !Is(csLoading)) return;
    FDown = value;
    TellPeer<TSpeedButtonPeer>(*this, [&](TSpeedButtonPeer& p) { p.SetDown(FDown); });
    UpdateGlyphPeer();
    // Runs after FDown is set, because UpdateOthers raises the others only if this button is
    // already down.
    if (value) UpdateOthers();
}

void TSpeedButton::SetFlat(bool value) {
    if (value == FFlat) return;
    FFlat = value;
    TellPeer<TSpeedButtonPeer>(*this, [&](TSpeedButtonPeer& p) { p.SetFlat(FFlat); });
}

void TSpeedButton::SetGroupIndex(Integer value) {
    if (value == FGroupIndex) return;
    FGroupIndex = value;
    // Joining a group gives the button's own AllowAllUp to the new group, and if the button is
    // down, it raises the one that was down there.
    UpdateOthers();
}

void TSpeedButton::SetImages(TCustomImageList* value) {
    if (value == FImages) return;
    // The list is not owned. The button leaves the old list's notifications and asks for the new
    // one's, so that Notification can drop the pointer when the list is destroyed.
    if (FImages != nullptr) FImages->RemoveFreeNotification(this);
    FImages = value;
    if (FImages != nullptr) FImages->FreeNotification(this);
    UpdateGlyphPeer();
}

void TSpeedButton::SetImageIndex(Integer value) {
    if (value == FImageIndex) return;
    // Any index is accepted, so it can be set before Images; CurrentGlyph checks it against the
    // list when it is used.
    FImageIndex = value;
    UpdateGlyphPeer();
}

void TSpeedButton::SetLayout(TButtonLayout value) {
    if (value == FLayout) return;
    FLayout = value;
    // Layout, margin and spacing travel in one call, so each of the three setters sends all of
    // them.
    TellPeer<TSpeedButtonPeer>(*this, [&](TSpeedButtonPeer& p) { p.SetLayout(FLayout, FMargin, FSpacing); });
}

void TSpeedButton::SetMargin(Integer value) {
    if (value == FMargin) return;
    FMargin = value;
    TellPeer<TSpeedButtonPeer>(*this, [&](TSpeedButtonPeer& p) { p.SetLayout(FLayout, FMargin, FSpacing); });
}

void TSpeedButton::SetNumGlyphs(Integer value) {
    // The lower limit also keeps CurrentGlyph from dividing by zero: 0 becomes 1, and 9 becomes 4.
    value = std::clamp<Integer>(value, 1, 4);
    if (value == FNumGlyphs) return;
    FNumGlyphs = value;
    UpdateGlyphPeer();
}

void TSpeedButton::SetSpacing(Integer value) {
    if (value == FSpacing) return;
    FSpacing = value;
    TellPeer<TSpeedButtonPeer>(*this, [&](TSpeedButtonPeer& p) { p.SetLayout(FLayout, FMargin, FSpacing); });
}

TRasterImage TSpeedButton::CurrentGlyph() const {
    // A valid image from the list wins over Glyph. With no list, or an index outside it, the
    // bitmap is used.
    if (FImages != nullptr && FImageIndex >= 0 && FImageIndex < FImages->Count())
        return FImages->GetImage(FImageIndex);
    const TRasterImage& all = FGlyph->Image();
    if (all.Empty()) return {};
    // Whole division: a bitmap 64 wide with 4 parts gives 16 each, while 50 with 3 parts gives 16
    // and leaves the last 2 columns unused.
    const Integer part = all.Width / FNumGlyphs;
    // The parts: up, disabled, down, held down; a glyph with fewer parts shows its first instead.
    Integer index = 0;
    // Disabled is tested before down, so a disabled button that is down shows the disabled part.
    // With 2 parts in a bitmap 32 wide, that part starts at column 16.
    if (!GetEnabled() && FNumGlyphs > 1)
        index = 1;
    else if (FDown && FNumGlyphs > 2)
        index = 2;
    return all.Crop(index * part, 0, part, all.Height);
}

void TSpeedButton::GlyphChanged(TObject*) {
    UpdateGlyphPeer();
}

void TSpeedButton::UpdateGlyphPeer() const {
    // Also called when the image list, image index, down state or enabled state changes, although
    // none of them is passed, because the result of CurrentGlyph depends on all four.
    TellPeer<TSpeedButtonPeer>(*this, [&](TSpeedButtonPeer& p) { p.SetGlyph(FGlyph.get(), FNumGlyphs); });
}

void TSpeedButton::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    // Clears the pointer before it can dangle. The null test matters because a button without a
    // list has a null FImages, which would match a null component.
    if (Operation == opRemove && AComponent != nullptr && AComponent == FImages) {
        FImages = nullptr;
        UpdateGlyphPeer();
    }
}

void TSpeedButton::Loaded() {
    TGraphicControl::Loaded();
    // GroupIndex is known by now, so a Down stored for a button without a group is dropped. The
    // field is set directly because SetDown may refuse to raise a button.
    if (FGroupIndex == 0) FDown = false;
    if (FDown) UpdateOthers();
}

void TSpeedButton::UserClick() {
    // The state changes before Click, so an OnClick handler reads the new Down. A pressed button
    // in a group without AllowAllUp stays down but still raises the click.
    if (FGroupIndex != 0) {
        if (!FDown)
            SetDown(true);
        else if (FAllowAllUp)
            SetDown(false);
    }
    Click();
}

void TSpeedButton::EnabledChanged() {
    TGraphicControl::EnabledChanged();
    // The enabled state decides which part of the glyph is shown.
    UpdateGlyphPeer();
}

std::unique_ptr<TControlPeer> TSpeedButton::CreatePeer() {
    if (TStdPeerFactory* f = StdPeerFactory()) return f->CreateSpeedButtonPeer(*this);
    // Without a factory the button has no peer at all; there is no fallback to the base class
    // here.
    return nullptr;
}

void TSpeedButton::InitializePeer() {
    TGraphicControl::InitializePeer();
    // Sends a new peer everything the setters would have sent one by one.
    TellPeer<TSpeedButtonPeer>(*this, [&](TSpeedButtonPeer& p) {
        p.SetFlat(FFlat);
        p.SetDown(FDown);
        p.SetLayout(FLayout, FMargin, FSpacing);
        p.SetGlyph(FGlyph.get(), FNumGlyphs);
    });
}

} // namespace vcl
