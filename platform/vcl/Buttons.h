// The bit button: a push button with a standard kind (OK, Cancel, ...) and a glyph beside its caption;
// and the speed button, a flat tool button with a glyph that can stay down.
//
// Choosing a Kind other than bkCustom makes the button that kind's standard button: its caption, its
// ModalResult, and Default (bkOK, bkYes) or Cancel (bkCancel, bkNo). A bkCancel button thus ends a
// modal form with mrCancel when clicked and is the button that Escape clicks in its form. The kind lasts
// as long as the button keeps those values: changing Default, Cancel or ModalResult makes it bkCustom,
// and only then are they stored in form files (the caption is stored when it differs from the kind's).
//
// Glyphs are the widgetset's: it draws the standard glyph of the kind. A custom picture (Glyph) is not
// modelled.
#pragma once

#include <memory>

#include <vcl/Pictures.h>
#include <vcl/StdCtrls.h>

namespace vcl {

VCL_ENUM(TBitBtnKind, bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore,
         bkAll)
VCL_ENUM(TButtonLayout, blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom)
VCL_ENUM(TButtonStyle, bsAutoDetect, bsWin31, bsNew)
// The integer type "TNumGlyphs" (1..4).
PTypeInfo TypeInfoNumGlyphs();

class TBitBtn : public TButton {
    VCL_CLASS(TBitBtn, TButton)
public:
    explicit TBitBtn(TComponent* AOwner);

    // The kind last chosen, as long as Default, Cancel and ModalResult are still that kind's; else
    // bkCustom (the caption does not count).
    TBitBtnKind GetKind() const;
    // Makes the button the kind's standard button (see above); while the button is read from a form
    // file, a caption read before the kind is kept. bkCustom changes nothing but the kind.
    void SetKind(TBitBtnKind value);
    TButtonLayout GetLayout() const { return FLayout; }
    void SetLayout(TButtonLayout value);
    // Pixels between the edge and the glyph; -1 centres glyph and caption.
    Integer GetMargin() const { return FMargin; }
    void SetMargin(Integer value);
    // 1..4 pictures side by side in the glyph (up, disabled, down, held); other values are clamped.
    Integer GetNumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(Integer value);
    // Pixels between glyph and caption; -1 centres the caption in the space left.
    Integer GetSpacing() const { return FSpacing; }
    void SetSpacing(Integer value);
    TButtonStyle GetStyle() const { return FStyle; }
    void SetStyle(TButtonStyle value) { FStyle = value; }

    // The standard caption ("Cancel", "&Yes") and modal result of a kind; empty and mrNone for
    // bkCustom, bkHelp and bkClose have no modal result.
    static AnsiString KindCaption(TBitBtnKind kind);
    static TModalResult KindModalResult(TBitBtnKind kind);

    // Stored rules: Cancel, Default, ModalResult and NumGlyphs only for a custom button, the caption
    // when it is not the kind's own.
    bool IsCustom() const { return GetKind() == bkCustom; }
    bool IsCustomCaption() const { return GetCaption() != KindCaption(GetKind()); }

    // A bkClose button closes its form (and fires no OnClick when it has one); every other kind clicks
    // as a button does: its ModalResult to the form, then OnClick.
    void Click() override;

protected:
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void InitializePeer() override;

private:
    void UpdateBitBtnPeer() const;

    TBitBtnKind FKind = bkCustom;
    TButtonLayout FLayout = blGlyphLeft;
    Integer FMargin = -1;
    Integer FNumGlyphs = 1;
    Integer FSpacing = 4;
    TButtonStyle FStyle = bsAutoDetect;
    bool FBitBtnPeer = false; // the peer is a TBitBtnPeer, not the plain button's
};

// ---------------------------------------------------------------------------------------------------
// Speed button

class TCustomImageList;

// A button without a window of its own. With a GroupIndex other than 0 it is one of a group of buttons
// (those of its parent with the same GroupIndex) of which at most one is Down: a click puts it down and
// the others up, and a click on the one down lifts it only when AllowAllUp. The glyph is NumGlyphs
// pictures side by side (up, disabled, down, held); Images and ImageIndex name a picture instead.
class TSpeedButton : public TGraphicControl {
    VCL_CLASS(TSpeedButton, TGraphicControl)
public:
    // 23 x 22.
    explicit TSpeedButton(TComponent* AOwner);
    ~TSpeedButton() override;

    bool GetAllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool value);
    bool GetDown() const { return FDown; }
    // Down without a GroupIndex stays up; putting one of a group down lifts the others.
    void SetDown(bool value);
    bool GetFlat() const { return FFlat; }
    void SetFlat(bool value);
    // The button owns its glyph; SetGlyph copies.
    TBitmap* GetGlyph() const { return FGlyph.get(); }
    void SetGlyph(TBitmap* value) { FGlyph->Assign(value); }
    Integer GetGroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(Integer value);
    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* value);
    Integer GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer value);
    const AnsiString& GetImageName() const { return FImageName; }
    void SetImageName(const AnsiString& value) { FImageName = value; }
    TButtonLayout GetLayout() const { return FLayout; }
    void SetLayout(TButtonLayout value);
    Integer GetMargin() const { return FMargin; }
    void SetMargin(Integer value);
    // 1..4; other values are clamped.
    Integer GetNumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(Integer value);
    Integer GetSpacing() const { return FSpacing; }
    void SetSpacing(Integer value);
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool value) { FTransparent = value; }

    // The picture the button shows now: the image list's picture, else the part of the glyph for its
    // state (disabled, down), else the first part. Empty when it has none.
    TRasterImage CurrentGlyph() const;

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;

protected:
    // A person's click: the group's Down rule, then Click().
    void UserClick() override;
    void EnabledChanged() override;
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void InitializePeer() override;

private:
    void GlyphChanged(TObject* sender);
    void UpdateOthers();
    void UpdateGlyphPeer() const;

    bool FAllowAllUp = false;
    bool FDown = false;
    bool FFlat = false;
    std::unique_ptr<TBitmap> FGlyph;
    Integer FGroupIndex = 0;
    TCustomImageList* FImages = nullptr;
    Integer FImageIndex = -1;
    AnsiString FImageName;
    TButtonLayout FLayout = blGlyphLeft;
    Integer FMargin = -1;
    Integer FNumGlyphs = 1;
    Integer FSpacing = 4;
    bool FTransparent = true;
};

} // namespace vcl
