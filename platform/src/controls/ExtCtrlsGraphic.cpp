// The graphic controls of ExtCtrls: bevel, shape, image and splitter.
#include <vcl/ExtCtrls.h>
#include <vcl/Input.h>
#include <vcl/StdPeers.h>

#include <algorithm>

namespace vcl {

// clang-format off
VCL_PUBLISHED(TBevel,
    Publish("Align"), Publish("ParentShowHint"),
    Property("Shape", &TBevel::GetShape, &TBevel::SetShape).Default(bsBox),
    Publish("ShowHint"),
    Property("Style", &TBevel::GetStyle, &TBevel::SetStyle).Default(bsLowered),
    Publish("Visible"))

VCL_PUBLISHED(TShape,
    Publish("Align"),
    Property("Brush", &TShape::GetBrush, &TShape::SetBrush),
    Publish("DragCursor"), Publish("DragMode"), Publish("Enabled"), Publish("ParentShowHint"),
    Property("Pen",   &TShape::GetPen,   &TShape::SetPen),
    Property("Shape", &TShape::GetShape, &TShape::SetShape).Default(stRectangle),
    Publish("ShowHint"), Publish("Visible"),
    Publish("OnDragDrop"), Publish("OnDragOver"), Publish("OnEndDrag"), Publish("OnMouseDown"),
    Publish("OnMouseMove"), Publish("OnMouseUp"), Publish("OnStartDrag"))

VCL_PUBLISHED(TImage,
    Publish("Align"),
    Property("AutoSize",           &TImage::GetAutoSize,           &TImage::SetAutoSize).Default(false),
    Property("Center",             &TImage::GetCenter,             &TImage::SetCenter).Default(false),
    Publish("DragCursor"), Publish("DragMode"), Publish("Enabled"),
    Property("IncrementalDisplay", &TImage::GetIncrementalDisplay, &TImage::SetIncrementalDisplay).Default(false),
    Publish("ParentShowHint"),
    Property("Picture",            &TImage::GetPicture,            &TImage::SetPicture),
    Publish("PopupMenu"),
    Property("Proportional",       &TImage::GetProportional,       &TImage::SetProportional).Default(false),
    Publish("ShowHint"),
    Property("Stretch",            &TImage::GetStretch,            &TImage::SetStretch).Default(false),
    Property("Transparent",        &TImage::GetTransparent,        &TImage::SetTransparent).Default(false),
    Publish("Visible"),
    Publish("OnClick"), Publish("OnDblClick"), Publish("OnDragDrop"), Publish("OnDragOver"), Publish("OnEndDrag"),
    Publish("OnMouseDown"), Publish("OnMouseMove"), Publish("OnMouseUp"), Publish("OnStartDrag"))

VCL_PUBLISHED(TSplitter,
    Publish("Align").Default(alLeft),
    Property("AutoSnap",    &TSplitter::GetAutoSnap,    &TSplitter::SetAutoSnap).Default(true),
    Property("Beveled",     &TSplitter::GetBeveled,     &TSplitter::SetBeveled).Default(false),
    Publish("Color"), Publish("Cursor").Default(crHSplit),
    Property("MinSize",     &TSplitter::GetMinSize,     &TSplitter::SetMinSize).Default(30),
    Publish("ParentColor"),
    Property("ResizeStyle", &TSplitter::GetResizeStyle, &TSplitter::SetResizeStyle).Default(rsPattern),
    Publish("Visible"),
    Event("OnCanResize",    &TSplitter::FOnCanResize),
    Event("OnMoved",        &TSplitter::FOnMoved))
// clang-format on

VCL_REGISTER_CLASSES(TBevel, TShape, TImage, TSplitter)

// ---------------------------------------------------------------------------------------------------
// TBevel

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(0, 0, 50, 50);
}

void TBevel::SetShape(TBevelShape value) {
    if (value == FShape) return;
    FShape = value;
    // The peer takes shape and style in one call, so a change to either property sends both.
    TellPeer<TBevelPeer>(*this, [&](TBevelPeer& p) { p.SetShape(FShape, FStyle); });
}

void TBevel::SetStyle(TBevelStyle value) {
    if (value == FStyle) return;
    FStyle = value;
    TellPeer<TBevelPeer>(*this, [&](TBevelPeer& p) { p.SetShape(FShape, FStyle); });
}

std::unique_ptr<TControlPeer> TBevel::CreatePeer() {
    // Without a peer factory the control has no peer of its own kind, and the caller gets nullptr.
    if (TStdPeerFactory* f = StdPeerFactory()) return f->CreateBevelPeer(*this);
    return nullptr;
}

void TBevel::InitializePeer() {
    TGraphicControl::InitializePeer();
    // The setters report changes only, so a new peer has to be given the current shape and style
    // here.
    TellPeer<TBevelPeer>(*this, [&](TBevelPeer& p) { p.SetShape(FShape, FStyle); });
}

// ---------------------------------------------------------------------------------------------------
// TShape

TShape::TShape(TComponent* AOwner)
    : TGraphicControl(AOwner), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()) {
    SetBounds(0, 0, 65, 65);
    // Pen and brush can be edited in place without going through a setter of TShape. Both report
    // to StyleChanged, which sends the whole look to the peer again.
    FPen->SetOnChange(TNotifyEvent(this, &TShape::StyleChanged));
    FBrush->SetOnChange(TNotifyEvent(this, &TShape::StyleChanged));
}

TShape::~TShape() = default;

void TShape::SetShape(TShapeType value) {
    if (value == FShape) return;
    FShape = value;
    StyleChanged(this);
}

// Common path for a new shape, a change inside the pen or brush, and a new peer. The sender is
// ignored, because everything is sent each time.
void TShape::StyleChanged(TObject*) {
    TellPeer<TShapePeer>(*this, [&](TShapePeer& p) {
        // A psClear pen is passed as the color clNone, while its width is still sent. A bsClear
        // brush keeps its color but turns the last argument, the fill flag, to false.
        p.SetShape(FShape, FPen->GetStyle() == psClear ? clNone : FPen->GetColor(), FPen->GetWidth(),
                   FBrush->GetColor(), FBrush->GetStyle() != bsClear);
    });
}

std::unique_ptr<TControlPeer> TShape::CreatePeer() {
    if (TStdPeerFactory* f = StdPeerFactory()) return f->CreateShapePeer(*this);
    return nullptr;
}

void TShape::InitializePeer() {
    TGraphicControl::InitializePeer();
    StyleChanged(this);
}

// ---------------------------------------------------------------------------------------------------
// TImage

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(std::make_unique<TPicture>()) {
    SetBounds(0, 0, 105, 105);
    FPicture->SetOnChange(TNotifyEvent(this, &TImage::PictureChanged));
}

TImage::~TImage() {
    // The picture is a member and so outlives this destructor body. Detaching the handler first
    // keeps a change reported during its destruction from reaching a half-destroyed image.
    FPicture->SetOnChange(nullptr);
}

// Takes over the picture's size but keeps the top left corner. An empty picture leaves the bounds
// alone, so clearing the picture does not collapse the control to nothing.
void TImage::FitToPicture() {
    if (FAutoSize && FPicture->GetWidth() > 0 && FPicture->GetHeight() > 0)
        SetBounds(GetLeft(), GetTop(), FPicture->GetWidth(), FPicture->GetHeight());
}

void TImage::PictureChanged(TObject*) {
    // While the form is being read, AutoSize and the picture may arrive in either order and the
    // bounds may still follow. Fitting waits for Loaded, but the peer gets the picture at once.
    if (!Is(csLoading)) FitToPicture();
    TellPeer<TImagePeer>(*this, [&](TImagePeer& p) { p.SetPicture(FPicture.get()); });
}

void TImage::Loaded() {
    TGraphicControl::Loaded();
    // Makes up for the fitting that PictureChanged and SetAutoSize skipped during loading.
    FitToPicture();
}

// Switching AutoSize on fits the control at once, unless it is loading. Switching it off keeps the
// size reached so far, since FitToPicture then does nothing.
void TImage::SetAutoSize(bool value) {
    if (value == FAutoSize) return;
    FAutoSize = value;
    if (!Is(csLoading)) FitToPicture();
}

// Sends all four placement flags together, so each setter that calls it must store its new value
// first.
void TImage::PlacementChanged() const {
    TellPeer<TImagePeer>(
        *this, [&](TImagePeer& p) { p.SetPlacement(FCenter, FStretch, FProportional, FTransparent); });
}

void TImage::SetCenter(bool value) {
    if (value == FCenter) return;
    FCenter = value;
    PlacementChanged();
}

void TImage::SetProportional(bool value) {
    if (value == FProportional) return;
    FProportional = value;
    PlacementChanged();
}

void TImage::SetStretch(bool value) {
    if (value == FStretch) return;
    FStretch = value;
    PlacementChanged();
}

void TImage::SetTransparent(bool value) {
    if (value == FTransparent) return;
    FTransparent = value;
    PlacementChanged();
}

// Computes where the picture lies in client coordinates. With Proportional alone, a 210 x 100
// picture in a 105 x 105 control gets scale min(0.5, 1.05) = 0.5 and becomes 105 x 50; with Center
// it then starts at y = (105 - 50) / 2 = 27.
TRect TImage::DestRect() const {
    Integer w = FPicture->GetWidth(), h = FPicture->GetHeight();
    const Integer cw = GetWidth(), ch = GetHeight();
    // An empty picture gives an empty rectangle. The check also protects the divisions by w and h
    // below.
    if (w <= 0 || h <= 0) return Rect(0, 0, 0, 0);
    // Stretch fills the control; Proportional alone only shrinks a picture that does not fit.
    if (FStretch || (FProportional && (w > cw || h > ch))) {
        // With Stretch and Proportional together a small picture grows as well: 50 x 20 in 105 x
        // 105 gets scale 2.1 and becomes 105 x 42. Adding 0.5 before the cast rounds to the
        // nearest pixel.
        if (FProportional) {
            const double scale = std::min(static_cast<double>(cw) / w, static_cast<double>(ch) / h);
            w = static_cast<Integer>(w * scale + 0.5);
            h = static_cast<Integer>(h * scale + 0.5);
        } else {
            w = cw;
            h = ch;
        }
    }
    // A picture larger than the control gets a negative offset when centered, so it is cut equally
    // on both sides: 205 wide in a control of 105 starts at x = -50.
    const Integer x = FCenter ? (cw - w) / 2 : 0;
    const Integer y = FCenter ? (ch - h) / 2 : 0;
    return Bounds(x, y, w, h);
}

std::unique_ptr<TControlPeer> TImage::CreatePeer() {
    if (TStdPeerFactory* f = StdPeerFactory()) return f->CreateImagePeer(*this);
    return nullptr;
}

void TImage::InitializePeer() {
    TGraphicControl::InitializePeer();
    // The flags go first, so that the peer already knows the placement when the picture arrives.
    PlacementChanged();
    TellPeer<TImagePeer>(*this, [&](TImagePeer& p) { p.SetPicture(FPicture.get()); });
}

// ---------------------------------------------------------------------------------------------------
// TSplitter

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
    // Alignment and cursor set here must agree with the defaults published for Align and Cursor
    // above, because a property equal to its default is left out of the form file.
    SetBounds(0, 0, 3, 100);
    SetAlign(alLeft);
    SetCursor(crHSplit);
}

void TSplitter::SetBeveled(bool value) {
    if (value == FBeveled) return;
    FBeveled = value;
    TellPeer<TSplitterPeer>(*this, [&](TSplitterPeer& p) { p.SetBeveled(FBeveled); });
}

// Finds the control that a drag resizes: the first sibling with the same alignment whose edge
// meets the splitter exactly. For an alLeft splitter at Left 150, that is an alLeft panel with
// Left 0 and Width 150. With an alignment other than the four sides nothing matches and the result
// is nullptr.
TControl* TSplitter::SizedControl() const {
    const TWinControl* parent = GetParent();
    if (parent == nullptr) return nullptr;
    const TAlign side = GetAlign();
    for (TControl* c : parent->ControlList()) {
        if (c == this || !c->IsDesignVisible() || c->GetAlign() != side) continue;
        const bool touches = (side == alLeft && c->GetLeft() + c->GetWidth() == GetLeft()) ||
                             (side == alRight && c->GetLeft() == GetLeft() + GetWidth()) ||
                             (side == alTop && c->GetTop() + c->GetHeight() == GetTop()) ||
                             (side == alBottom && c->GetTop() == GetTop() + GetHeight());
        if (touches) return c;
    }
    return nullptr;
}

std::unique_ptr<TControlPeer> TSplitter::CreatePeer() {
    if (TStdPeerFactory* f = StdPeerFactory()) return f->CreateSplitterPeer(*this);
    return nullptr;
}

void TSplitter::InitializePeer() {
    TGraphicControl::InitializePeer();
    TellPeer<TSplitterPeer>(*this, [&](TSplitterPeer& p) { p.SetBeveled(FBeveled); });
}

namespace input {

// Moves the splitter by resizing its neighbor; the splitter's own bounds are not set here. A
// positive delta means right or down.
void DragSplitter(TSplitter& splitter, Integer delta) {
    detail::Reach(splitter, "drag");
    TControl* sized = splitter.SizedControl();
    if (sized == nullptr || delta == 0) return;
    const TAlign side = splitter.GetAlign();
    const bool horizontal = side == alLeft || side == alRight;
    const Integer size = horizontal ? sized->GetWidth() : sized->GetHeight();
    const bool grows = side == alLeft || side == alTop;
    // Left and top neighbors grow with a positive delta, right and bottom ones shrink. An alRight
    // panel 200 wide dragged by 30 becomes 170; dragged by 190 it would be 10 and is raised to
    // MinSize, 30 by default.
    Integer wanted = std::max(splitter.GetMinSize(), size + (grows ? delta : -delta));
    bool accept = true;
    // The handler is asked with the size already raised to MinSize, even if that equals the
    // present size. Only afterwards is an unchanged or refused size dropped, and then OnMoved does
    // not fire either.
    splitter.FOnCanResize(&splitter, wanted, accept);
    if (!accept || wanted == size) return;
    if (horizontal)
        sized->SetWidth(wanted);
    else
        sized->SetHeight(wanted);
    splitter.FOnMoved(&splitter);
}

} // namespace input

} // namespace vcl
