// The panel: a framed container with a caption.
#include <vcl/ExtCtrls.h>
#include <vcl/WidgetSet.h>

#include <climits>

namespace vcl {

// Keeps a panel's alignment, bevel and border settings, passes them to its widget peer and lays
// its children out inside the frame they form. Each setter ignores an unchanged value. The frame
// setters end in FrameChanged, which updates the peer's bevel and realigns the children, while
// SetAlignment only updates the peer. FrameWidth turns the stored settings into a thickness that
// AlignControls takes off each side. BoundsChanged compares the size with the last one seen and
// fires OnResize only when it differs. InitializePeer hands the stored settings to a new peer.
PTypeInfo TypeInfoBevelWidth() {
    static const PTypeInfo info = MakeIntegerType("TBevelWidth", 1, INT_MAX);
    return info;
}

PTypeInfo TypeInfoBorderWidth() {
    static const PTypeInfo info = MakeIntegerType("TBorderWidth", 0, INT_MAX);
    return info;
}

// clang-format off
// A panel paints its own face: clBtnFace of its own rather than its parent's colour.
VCL_PUBLISHED(TCustomPanel,
    Property("Alignment",   &TCustomPanel::GetAlignment,   &TCustomPanel::SetAlignment).Default(taCenter).Public(),
    Property("BevelInner",  &TCustomPanel::GetBevelInner,  &TCustomPanel::SetBevelInner).Default(bvNone).Public(),
    Property("BevelOuter",  &TCustomPanel::GetBevelOuter,  &TCustomPanel::SetBevelOuter).Default(bvRaised).Public(),
    Property("BevelWidth",  &TCustomPanel::GetBevelWidth,  &TCustomPanel::SetBevelWidth)
                                                           .Type(TypeInfoBevelWidth()).Default(1).Public(),
    Property("BorderWidth", &TCustomPanel::GetBorderWidth, &TCustomPanel::SetBorderWidth)
                                                           .Type(TypeInfoBorderWidth()).Default(0).Public(),
    Property("BorderStyle", &TCustomPanel::GetBorderStyle, &TCustomPanel::SetBorderStyle)
                                                           .Type(TypeInfoBorderStyle()).Default(bsNone).Public(),
    Property("Color",       &TControl::GetColor,           &TControl::SetColor).Default(clBtnFace)
                                                           .Stored(&TControl::IsColorStored).Public(),
    Property("FullRepaint", &TCustomPanel::GetFullRepaint, &TCustomPanel::SetFullRepaint).Default(true).Public(),
    Property("Locked",      &TCustomPanel::GetLocked,      &TCustomPanel::SetLocked).Default(false).Public(),
    Property("ParentColor", &TControl::GetParentColor,     &TControl::SetParentColor).Default(false).Public(),
    Event("OnResize",       &TCustomPanel::FOnResize).Public())

VCL_PUBLISHED(TPanel,
    Publish("Align"), Publish("Alignment"), Publish("BevelInner"), Publish("BevelOuter"), Publish("BevelWidth"),
    Publish("BorderWidth"), Publish("BorderStyle"), Publish("DragCursor"), Publish("DragMode"),
    Publish("Enabled"), Publish("FullRepaint"), Publish("Caption"), Publish("Color"), Publish("Ctl3D"),
    Publish("Font"), Publish("Locked"), Publish("ParentColor"), Publish("ParentCtl3D"), Publish("ParentFont"),
    Publish("ParentShowHint"), Publish("PopupMenu"), Publish("ShowHint"), Publish("TabOrder"),
    Publish("TabStop"), Publish("Visible"),
    Publish("OnClick"), Publish("OnDblClick"), Publish("OnDragDrop"), Publish("OnDragOver"),
    Publish("OnEndDrag"), Publish("OnEnter"), Publish("OnExit"), Publish("OnMouseDown"), Publish("OnMouseMove"),
    Publish("OnMouseUp"), Publish("OnResize"), Publish("OnStartDrag"))
// clang-format on

VCL_REGISTER_CLASSES(TPanel)

TCustomPanel::TCustomPanel(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 185, 41);
    // Read after SetBounds, so the starting size is the baseline for BoundsChanged and a later
    // move without a change of size does not fire OnResize.
    FLastWidth = GetWidth();
    FLastHeight = GetHeight();
    SetColor(clBtnFace);
}

void TCustomPanel::SetAlignment(TAlignment value) {
    if (value == FAlignment) return;
    FAlignment = value;
    // The alignment does not affect FrameWidth, so the children need no realigning here.
    UpdatePeer<TPanelPeer>([&](TPanelPeer& p) { p.SetAlignment(FAlignment); });
}

void TCustomPanel::SetBevelInner(TBevelCut value) {
    if (value == FBevelInner) return;
    FBevelInner = value;
    FrameChanged();
}

void TCustomPanel::SetBevelOuter(TBevelCut value) {
    if (value == FBevelOuter) return;
    FBevelOuter = value;
    FrameChanged();
}

void TCustomPanel::SetBevelWidth(Integer value) {
    // Limited before the comparison: a value of 0 on a panel whose bevel is already 1 wide counts
    // as no change. 1 is also the lower bound of the published type.
    if (value < 1) value = 1;
    if (value == FBevelWidth) return;
    FBevelWidth = value;
    FrameChanged();
}

void TCustomPanel::SetBorderWidth(Integer value) {
    if (value < 0) value = 0;
    if (value == FBorderWidth) return;
    FBorderWidth = value;
    FrameChanged();
}

void TCustomPanel::SetBorderStyle(TBorderStyle value) {
    if (value == FBorderStyle) return;
    FBorderStyle = value;
    FrameChanged();
}

// The space the frame takes on one side: the border, plus one bevel width for each bevel that is
// not bvNone. A border of 2 and a bevel width of 3 give 5 with the outer bevel alone and 8 with
// both.
Integer TCustomPanel::FrameWidth() const {
    // Wide frames saturate rather than overflow; they leave no room inside either way.
    Int64 width = FBorderWidth;
    if (FBevelOuter != bvNone) width += FBevelWidth;
    if (FBevelInner != bvNone) width += FBevelWidth;
    return width > INT_MAX ? INT_MAX : static_cast<Integer>(width);
}

void TCustomPanel::FrameChanged() {
    // The border width is not part of this call; it takes effect through FrameWidth when
    // AlignControls insets the children's area.
    UpdatePeer<TPanelPeer>([&](TPanelPeer& p) { p.SetBevel(FBevelOuter, FBevelInner, FBevelWidth); });
    Realign();
}

// Shrinks the area on all four sides before the base class places the children in it. With a frame
// of 5, an area of 0, 0, 185, 41 becomes 5, 5, 180, 36.
void TCustomPanel::AlignControls(TRect& rect) {
    const Int64 frame = FrameWidth();
    // The frame can be as large as INT_MAX, so the sum is made in 64 bits and limited to the range
    // of Integer.
    auto inset = [](Integer from, Int64 by) {
        const Int64 v = static_cast<Int64>(from) + by;
        return static_cast<Integer>(v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : v);
    };
    rect.Left = inset(rect.Left, frame);
    rect.Top = inset(rect.Top, frame);
    rect.Right = inset(rect.Right, -frame);
    rect.Bottom = inset(rect.Bottom, -frame);
    // A frame wider than the panel leaves an empty area, not a negative one.
    if (rect.Right < rect.Left) rect.Right = rect.Left;
    // With a frame of 30 on a height of 41, Top is 30 and Bottom 11; Bottom is raised to 30 and
    // the height is 0.
    if (rect.Bottom < rect.Top) rect.Bottom = rect.Top;
    TWinControl::AlignControls(rect);
}

void TCustomPanel::BoundsChanged() {
    TWinControl::BoundsChanged();
    if (GetWidth() == FLastWidth && GetHeight() == FLastHeight) return;
    // The new size is stored before Resize, so an OnResize handler that sets the same bounds again
    // does not fire the event a second time.
    FLastWidth = GetWidth();
    FLastHeight = GetHeight();
    Resize();
}

void TCustomPanel::Resize() {
    FOnResize(this);
}

std::unique_ptr<TControlPeer> TCustomPanel::CreatePeer() {
    return WidgetSet().CreatePanelPeer(*this);
}

// Settings made before the peer existed live only in the fields, so they are all handed over here.
// A new setting that the peer shows must be added here as well as in its setter.
void TCustomPanel::InitializePeer() {
    TWinControl::InitializePeer();
    UpdatePeer<TPanelPeer>([&](TPanelPeer& p) {
        p.SetAlignment(FAlignment);
        p.SetBevel(FBevelOuter, FBevelInner, FBevelWidth);
    });
}

} // namespace vcl
