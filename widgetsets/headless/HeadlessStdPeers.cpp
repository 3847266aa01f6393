// The recording peers of the controls of StdPeers.h.
#include "HeadlessWidgetSet.h"

#include <vcl/Buttons.h>
#include <vcl/ExtCtrls.h>
#include <vcl/Pictures.h>

namespace vcl::headless {

namespace {

// Gives flags a fixed one-character form, so several can be joined without separators and still be
// told apart by place.
std::string Flag(bool b) {
    return b ? "1" : "0";
}

// Adds no setters of its own; all it supplies is the label "GroupBox" for the recording base. Like
// the other recorders in this unnamed namespace, it can't be named from other source files, which
// reach it through its peer interface or its bases.
class TGroupBoxRecorder final : public TRecordingWinPeer<TGroupBoxPeer> {
public:
    TGroupBoxRecorder(TControl& c, THeadlessWidgetSet& ws) : TRecordingWinPeer(c, "GroupBox", ws) {}
};

class TRadioButtonRecorder final : public TRecordingWinPeer<TRadioButtonPeer> {
public:
    TRadioButtonRecorder(TControl& c, THeadlessWidgetSet& ws) : TRecordingWinPeer(c, "RadioButton", ws) {}
    void SetChecked(bool checked) override {
        // Checked is not declared in this class but inherited, as are the other values that these
        // recorders store. Code that knows just the base can therefore read them.
        Checked = checked;
        Record("Checked=" + Flag(checked));
    }
    void SetAlignment(TAlignment alignment) override {
        Alignment = alignment;
        // The alignment is logged as the enumeration's number, so reordering TAlignment would
        // change the log text.
        Record("Alignment=" + std::to_string(static_cast<int>(alignment)));
    }
};

// Builds on the recording edit peer instead of the plain windowed one, and adds what a memo has
// beyond it: scroll bars, word wrap and alignment.
class TMemoRecorder final : public TRecordingEditPeer<TMemoPeer> {
public:
    TMemoRecorder(TControl& c, THeadlessWidgetSet& ws) : TRecordingEditPeer(c, "Memo", ws) {}
    void SetScrollBars(Integer scrollBars) override {
        ScrollBars = scrollBars;
        Record("ScrollBars=" + std::to_string(scrollBars));
    }
    void SetWordWrap(bool wordWrap) override {
        WordWrap = wordWrap;
        Record("WordWrap=" + Flag(wordWrap));
    }
    void SetAlignment(TAlignment alignment) override {
        Alignment = alignment;
        Record("Alignment=" + std::to_string(static_cast<int>(alignment)));
    }
};

class TScrollBarRecorder final : public TRecordingWinPeer<TScrollBarPeer> {
public:
    TScrollBarRecorder(TControl& c, THeadlessWidgetSet& ws) : TRecordingWinPeer(c, "ScrollBar", ws) {}
    void SetKind(bool vertical) override {
        Vertical = vertical;
        Record("Vertical=" + Flag(vertical));
    }
    // Minimum, maximum and page size are set together and logged as one entry: 0, 100 and 10 give
    // "Range=0..100/10". The position is not adjusted to the new range.
    void SetRange(Integer min, Integer max, Integer pageSize) override {
        RangeMin = min;
        RangeMax = max;
        PageSize = pageSize;
        Record("Range=" + std::to_string(min) + ".." + std::to_string(max) + "/" + std::to_string(pageSize));
    }
    void SetPosition(Integer position) override {
        Position = position;
        Record("Position=" + std::to_string(position));
    }
};

class TBevelRecorder final : public TRecordingPeer<TBevelPeer> {
public:
    TBevelRecorder(TControl& c, THeadlessWidgetSet& ws) : TRecordingPeer(c, "Bevel", ws) {}
    void SetShape(Integer shape, Integer style) override {
        Shape = shape;
        // The style goes to ShapeStyle, next to Shape, so both parts of the entry can also be read
        // as fields.
        ShapeStyle = style;
        Record("Shape=" + std::to_string(shape) + "," + std::to_string(style));
    }
};

class TShapeRecorder final : public TRecordingPeer<TShapePeer> {
public:
    TShapeRecorder(TControl& c, THeadlessWidgetSet& ws) : TRecordingPeer(c, "Shape", ws) {}
    // Keeps the shape type alone; pen and brush can be found in the log. With filled false the
    // brush color is ignored and the word "clear" is written, so a change of color on an unfilled
    // shape leaves the entry the same.
    void SetShape(Integer shapeType, TColor penColor, Integer penWidth, TColor brushColor,
                  bool filled) override {
        Shape = shapeType;
        Record("Shape=" + std::to_string(shapeType) + " pen " + ColorToString(penColor) + "/" +
               std::to_string(penWidth) + " brush " +
               (filled ? ColorToString(brushColor) : std::string("clear")));
    }
};

class TImageRecorder final : public TRecordingPeer<TImagePeer> {
public:
    TImageRecorder(TControl& c, THeadlessWidgetSet& ws) : TRecordingPeer(c, "Image", ws) {}
    void SetPicture(const TPicture* picture) override {
        // A null picture is valid and counts as size 0 by 0, logged as "Picture=0x0". The size is
        // read now and the pointer is not kept, so a picture that changes later needs another
        // call.
        PictureWidth = picture ? picture->GetWidth() : 0;
        PictureHeight = picture ? picture->GetHeight() : 0;
        Record("Picture=" + std::to_string(PictureWidth) + "x" + std::to_string(PictureHeight));
    }
    void SetPlacement(bool center, bool stretch, bool proportional, bool transparent) override {
        // Four digits in parameter order, logged without being stored: centered and transparent
        // alone gives "Placement=1001".
        Record("Placement=" + Flag(center) + Flag(stretch) + Flag(proportional) + Flag(transparent));
    }
};

class TSplitterRecorder final : public TRecordingPeer<TSplitterPeer> {
public:
    TSplitterRecorder(TControl& c, THeadlessWidgetSet& ws) : TRecordingPeer(c, "Splitter", ws) {}
    void SetBeveled(bool beveled) override { Record("Beveled=" + Flag(beveled)); }
};

class TSpeedButtonRecorder final : public TRecordingPeer<TSpeedButtonPeer> {
public:
    TSpeedButtonRecorder(TControl& c, THeadlessWidgetSet& ws) : TRecordingPeer(c, "SpeedButton", ws) {}
    void SetGlyph(const TBitmap* glyph, Integer numGlyphs) override {
        // Uses the same two size fields as the image recorder, again with zeros for null. The
        // width is that of the whole bitmap and is not divided by numGlyphs: a 32 by 16 bitmap
        // with two glyphs is logged as "Glyph=32x16/2".
        PictureWidth = glyph ? glyph->GetWidth() : 0;
        PictureHeight = glyph ? glyph->GetHeight() : 0;
        Record("Glyph=" + std::to_string(PictureWidth) + "x" + std::to_string(PictureHeight) + "/" +
               std::to_string(numGlyphs));
    }
    void SetFlat(bool flat) override {
        Flat = flat;
        Record("Flat=" + Flag(flat));
    }
    void SetDown(bool down) override {
        // The down state is stored in Checked, the field that radio buttons use, although the log
        // entry says "Down".
        Checked = down;
        Record("Down=" + Flag(down));
    }
    void SetLayout(Integer layout, Integer margin, Integer spacing) override {
        Record("Layout=" + std::to_string(layout) + "," + std::to_string(margin) + "," +
               std::to_string(spacing));
    }
};

// Writes a scroll bar as position/range+page, for example "10/200+50". A hidden bar is just "-",
// whatever numbers it still carries.
std::string Describe(const TScrollBarState& bar) {
    if (!bar.Visible) return "-";
    return std::to_string(bar.Position) + "/" + std::to_string(bar.Range) + "+" + std::to_string(bar.Page);
}

} // namespace

THeadlessScrollBoxPeer::THeadlessScrollBoxPeer(TScrollBox& box, THeadlessWidgetSet& ws)
    : TRecordingWinPeer(box, "ScrollBox", ws), FBox(box) {}

// Stores both bar states in full, hidden ones included, although the log shortens those to "-".
// The rectangle is logged as left, top, width and height, not as its right and bottom edges: a
// client area of 100 by 80 at the origin with only the horizontal bar visible could read
// "Scroll=client 0,0,100,80 h 10/200+50 v -".
void THeadlessScrollBoxPeer::SetScrollState(const TRect& clientRect, const TScrollBarState& horz,
                                            const TScrollBarState& vert) {
    ClientRect = clientRect;
    HorzScroll = horz;
    VertScroll = vert;
    Record("Scroll=client " + std::to_string(clientRect.Left) + "," + std::to_string(clientRect.Top) + "," +
           std::to_string(clientRect.Width()) + "," + std::to_string(clientRect.Height()) + " h " +
           Describe(horz) + " v " + Describe(vert));
}

// Sends the request to the control through vcl::input. The stored bar states stay as they were
// until SetScrollState is called.
void THeadlessScrollBoxPeer::UserScrolls(TScrollBarKind kind, Integer position) {
    input::Scroll(FBox, kind, position);
}

void THeadlessScrollBoxPeer::UserWheels(Integer wheelDelta, TShiftState shift) {
    input::MouseWheel(FBox, wheelDelta, shift);
}

// The scroll box peer is a class outside the unnamed namespace, so its User methods can be called
// by code that has the concrete type.
std::unique_ptr<TScrollBoxPeer> THeadlessWidgetSet::CreateScrollBoxPeer(TScrollBox& box) {
    return std::make_unique<THeadlessScrollBoxPeer>(box, *this);
}

// This and the following factory methods hand ownership to the caller and return the peer
// interface, which hides the recorder's type. The recorder is given the control and this widget
// set by reference, so neither is owned by it.
std::unique_ptr<TGroupBoxPeer> THeadlessWidgetSet::CreateGroupBoxPeer(TCustomGroupBox& box) {
    return std::make_unique<TGroupBoxRecorder>(box, *this);
}
std::unique_ptr<TRadioButtonPeer> THeadlessWidgetSet::CreateRadioButtonPeer(TRadioButton& button) {
    return std::make_unique<TRadioButtonRecorder>(button, *this);
}
std::unique_ptr<TMemoPeer> THeadlessWidgetSet::CreateMemoPeer(TCustomMemo& memo) {
    return std::make_unique<TMemoRecorder>(memo, *this);
}
std::unique_ptr<TScrollBarPeer> THeadlessWidgetSet::CreateScrollBarPeer(TScrollBar& bar) {
    return std::make_unique<TScrollBarRecorder>(bar, *this);
}
std::unique_ptr<TBevelPeer> THeadlessWidgetSet::CreateBevelPeer(TBevel& bevel) {
    return std::make_unique<TBevelRecorder>(bevel, *this);
}
std::unique_ptr<TShapePeer> THeadlessWidgetSet::CreateShapePeer(TShape& shape) {
    return std::make_unique<TShapeRecorder>(shape, *this);
}
std::unique_ptr<TImagePeer> THeadlessWidgetSet::CreateImagePeer(TImage& image) {
    return std::make_unique<TImageRecorder>(image, *this);
}
std::unique_ptr<TSplitterPeer> THeadlessWidgetSet::CreateSplitterPeer(TSplitter& splitter) {
    return std::make_unique<TSplitterRecorder>(splitter, *this);
}
std::unique_ptr<TSpeedButtonPeer> THeadlessWidgetSet::CreateSpeedButtonPeer(TSpeedButton& button) {
    return std::make_unique<TSpeedButtonRecorder>(button, *this);
}

} // namespace vcl::headless
