// The peers of the standard controls that came after the widgetset contract (WidgetSet.h): group box,
// radio button, memo, scroll bar, scroll box, bevel, shape, image, splitter and speed button.
//
// A widgetset that shows them derives its factory from TStdPeerFactory as well as from TWidgetSet; the
// models find it with StdPeerFactory(), which is nil for a widgetset without it, and then make no peer
// (every model works without one). The traffic and lifetime rules of WidgetSet.h hold unchanged.
#pragma once

#include <memory>

#include <vcl/WidgetSet.h>

namespace vcl {

class TCustomGroupBox;
class TRadioButton;
class TCustomMemo;
class TScrollBar;
class TScrollBox;
class TBevel;
class TShape;
class TImage;
class TSplitter;
class TSpeedButton;
class TPicture;
class TBitmap;
class TStrings;

class TGroupBoxPeer : public TWinControlPeer {};

class TRadioButtonPeer : public TWinControlPeer {
public:
    virtual void SetChecked(bool /*checked*/) {}
    // taRightJustify: the caption right of the button.
    virtual void SetAlignment(TAlignment /*alignment*/) {}
};

class TMemoPeer : public TEditPeer {
public:
    // The ordinal of TScrollStyle (0 none, 1 horizontal, 2 vertical, 3 both).
    virtual void SetScrollBars(Integer /*scrollBars*/) {}
    virtual void SetWordWrap(bool /*wordWrap*/) {}
    virtual void SetAlignment(TAlignment /*alignment*/) {}
};

class TScrollBarPeer : public TWinControlPeer {
public:
    virtual void SetKind(bool /*vertical*/) {}
    virtual void SetRange(Integer /*min*/, Integer /*max*/, Integer /*pageSize*/) {}
    virtual void SetPosition(Integer /*position*/) {}
};

// A scroll box: its children's widgets sit in the client area, moved by the scroll positions. The
// model keeps the children's bounds as they are at position 0 (it never moves them to scroll), so the
// peer shows each child at its bounds minus (horizontal position, vertical position).
struct TScrollBarState {
    bool Visible = false;  // the bar shows
    Integer Range = 0;     // the extent of the content along the bar
    Integer Page = 0;      // the part of it the client area shows
    Integer Position = 0;  // 0..Range-Page: what shows at the client area's edge
    Integer Increment = 0; // a line step of the bar's arrows
};

class TScrollBoxPeer : public TWinControlPeer {
public:
    // The client area in the control's own coordinates (inside the border, beside the bars that show)
    // and both bars, after every change of any of them.
    virtual void SetScrollState(const TRect& /*clientRect*/, const TScrollBarState& /*horz*/,
                                const TScrollBarState& /*vert*/) {}
};

// The graphic controls draw themselves; their peers are told what to draw.
class TBevelPeer : public TControlPeer {
public:
    // The ordinals of TBevelShape and TBevelStyle.
    virtual void SetShape(Integer /*shape*/, Integer /*style*/) {}
};

class TShapePeer : public TControlPeer {
public:
    // The ordinal of TShapeType; the pen's colour and width; the brush's colour and whether it fills
    // (bsClear does not).
    virtual void SetShape(Integer /*shapeType*/, TColor /*penColor*/, Integer /*penWidth*/,
                          TColor /*brushColor*/, bool /*filled*/) {}
};

class TImagePeer : public TControlPeer {
public:
    // The picture to draw (nil or empty: nothing); valid until the next call or the peer's end.
    virtual void SetPicture(const TPicture* /*picture*/) {}
    virtual void SetPlacement(bool /*center*/, bool /*stretch*/, bool /*proportional*/,
                              bool /*transparent*/) {}
};

class TSplitterPeer : public TControlPeer {
public:
    virtual void SetBeveled(bool /*beveled*/) {}
};

class TSpeedButtonPeer : public TControlPeer {
public:
    // The glyph (nil or empty: none) with the number of pictures side by side in it; the picture from
    // an image list instead when image is not empty.
    virtual void SetGlyph(const TBitmap* /*glyph*/, Integer /*numGlyphs*/) {}
    virtual void SetFlat(bool /*flat*/) {}
    virtual void SetDown(bool /*down*/) {}
    // The ordinal of TButtonLayout, the margin and the spacing.
    virtual void SetLayout(Integer /*layout*/, Integer /*margin*/, Integer /*spacing*/) {}
};

class TStdPeerFactory {
public:
    virtual ~TStdPeerFactory() = default;
    virtual std::unique_ptr<TGroupBoxPeer> CreateGroupBoxPeer(TCustomGroupBox&) { return nullptr; }
    virtual std::unique_ptr<TRadioButtonPeer> CreateRadioButtonPeer(TRadioButton&) { return nullptr; }
    virtual std::unique_ptr<TMemoPeer> CreateMemoPeer(TCustomMemo&) { return nullptr; }
    virtual std::unique_ptr<TScrollBarPeer> CreateScrollBarPeer(TScrollBar&) { return nullptr; }
    // Without it a scroll box is shown as a plain windowed control (it does not scroll).
    virtual std::unique_ptr<TScrollBoxPeer> CreateScrollBoxPeer(TScrollBox&) { return nullptr; }
    virtual std::unique_ptr<TBevelPeer> CreateBevelPeer(TBevel&) { return nullptr; }
    virtual std::unique_ptr<TShapePeer> CreateShapePeer(TShape&) { return nullptr; }
    virtual std::unique_ptr<TImagePeer> CreateImagePeer(TImage&) { return nullptr; }
    virtual std::unique_ptr<TSplitterPeer> CreateSplitterPeer(TSplitter&) { return nullptr; }
    virtual std::unique_ptr<TSpeedButtonPeer> CreateSpeedButtonPeer(TSpeedButton&) { return nullptr; }
};

// Tells the control's peer when it is one of kind P. The models of this header check the kind (unlike
// TControl::UpdatePeer): a widgetset without the kind's factory gives them a more general peer.
template <class P, class F>
void TellPeer(const TControl& control, F&& update) {
    if (auto* p = dynamic_cast<P*>(control.Peer())) update(*p);
}

// The active widgetset's factory of these peers; nil when it has none.
inline TStdPeerFactory* StdPeerFactory() {
    return dynamic_cast<TStdPeerFactory*>(&WidgetSet());
}

} // namespace vcl
