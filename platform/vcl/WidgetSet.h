// Widgetsets: how control models reach a toolkit.
//
// A widgetset implements one small peer interface per kind of control and a factory (TWidgetSet) that
// makes them. The model makes its peer when it is shown (TControl::HandleNeeded, which a form's Show
// calls for its whole tree), then tells the peer about every change of what it shows through the
// update methods below. The traffic is one-way:
//
// - model -> peer: the update methods. A peer shows what it is told and must not call back into the
//   model from an update (a toolkit widget that signals programmatic changes must have those signals
//   blocked while it is updated): no echo.
// - person -> model: a peer that sees a person's action (a key, a click, a choice in a list) calls the
//   matching function of vcl::input (Input.h) with its control, never the control's methods, so a
//   click in a real window and a click in a test take the same path and raise the same events. The
//   model then tells the peer what changed, through the update methods again.
//
// Lifetime. A peer is owned by its control and destroyed before the control (children's peers before
// their parent's), also when the control leaves its parent. Peers are made parent first, so a peer's
// factory finds its parent's peer through control.GetParent()->Peer() (nil for the top control). A
// widgetset must outlive the peers it made: switch widgetsets before any control is shown.
//
// Every update method has an empty default, so a widgetset implements what its widgets can show and a
// new method added here breaks no widgetset. The factory's defaults make no peer.
//
// Adding a kind of control (for units outside this one): declare the model class forward below, add a
// peer interface derived from TControlPeer (or TWinControlPeer) with the update methods the model calls,
// add `virtual std::unique_ptr<TXxxPeer> CreateXxxPeer(TXxx&) { return nullptr; }` to TWidgetSet (the
// default body lives here, so no widgetset needs to change), and in the model override
// `CreatePeer()` to return `WidgetSet().CreateXxxPeer(*this)` and `InitializePeer()` to call the
// inherited one and then push the kind's own state. The peers of the panel, radio group, spin edit,
// check list box and form below are declared here for that reason, beside those of the standard
// controls, so that a widgetset can be written against this header alone.
#pragma once

#include <memory>

#include <vcl/Controls.h>
#include <vcl/StdCtrls.h>

namespace vcl {

class TBitBtn;
class TCustomPanel;
class TCustomRadioGroup;
class TSpinEdit;
class TCheckListBox;
class TCustomForm;
class TPlaceholderControl;
// The common controls and grids; their peers are declared in ComCtrlsPeers.h.
class TPageControl;
class TToolBar;
class TToolButton;
class TStatusBar;
class TTrackBar;
class TProgressBar;
class TStringGrid;
class TListView;
class TTreeView;
class TPageControlPeer;
class TToolBarPeer;
class TToolButtonPeer;
class TStatusBarPeer;
class TTrackBarPeer;
class TProgressBarPeer;
class TStringGridPeer;
class TListViewPeer;
class TTreeViewPeer;

// Every control's peer.
class TControlPeer {
public:
    TControlPeer() = default;
    TControlPeer(const TControlPeer&) = delete;
    TControlPeer& operator=(const TControlPeer&) = delete;
    virtual ~TControlPeer() = default;

    // Position and size in the parent's client coordinates.
    virtual void SetBounds(Integer /*left*/, Integer /*top*/, Integer /*width*/, Integer /*height*/) {}
    virtual void SetVisible(bool /*visible*/) {}
    virtual void SetEnabled(bool /*enabled*/) {}
    // The caption or, for edits and combo boxes, the text.
    virtual void SetText(const AnsiString& /*text*/) {}
    virtual void SetFont(const TFont& /*font*/) {}
    virtual void SetColor(TColor /*color*/) {}
    virtual void SetHint(const AnsiString& /*hint*/, bool /*showHint*/) {}
    virtual void SetCursor(TCursor /*cursor*/) {}
};

// Windowed controls: they can take the focus.
class TWinControlPeer : public TControlPeer {
public:
    // The model moved the focus to this control.
    virtual void SetFocus() {}
    virtual void SetTabStop(bool /*tabStop*/) {}
};

class TEditPeer : public TWinControlPeer {
public:
    // Positions and lengths in characters (UTF-8 code points); the caret is at start + length.
    virtual void SetSelection(Integer /*start*/, Integer /*length*/) {}
    virtual void SetReadOnly(bool /*readOnly*/) {}
    virtual void SetMaxLength(Integer /*maxLength*/) {}
    virtual void SetPasswordChar(char /*passwordChar*/) {}
    virtual void SetBorderStyle(TBorderStyle /*style*/) {}
};

class TComboBoxPeer : public TWinControlPeer {
public:
    // The whole list, after every change of the items.
    virtual void SetItems(const TStrings& /*items*/) {}
    virtual void SetItemIndex(Integer /*index*/) {}
    virtual void SetSelection(Integer /*start*/, Integer /*length*/) {}
    virtual void SetStyle(TComboBoxStyle /*style*/) {}
    virtual void SetDropDownCount(Integer /*count*/) {}
    virtual void SetMaxLength(Integer /*maxLength*/) {}
    virtual void SetDroppedDown(bool /*droppedDown*/) {}
};

class TListBoxPeer : public TWinControlPeer {
public:
    virtual void SetItems(const TStrings& /*items*/) {}
    // The focused item (the selected one without MultiSelect), -1 when none.
    virtual void SetItemIndex(Integer /*index*/) {}
    // Each item's selection, after every change of the selection.
    virtual void SetSelection(const std::vector<bool>& /*selected*/) {}
    virtual void SetMultiSelect(bool /*multiSelect*/, bool /*extendedSelect*/) {}
    virtual void SetColumns(Integer /*columns*/) {}
    virtual void SetTopIndex(Integer /*index*/) {}
    virtual void SetBorderStyle(TBorderStyle /*style*/) {}
};

class TCheckBoxPeer : public TWinControlPeer {
public:
    virtual void SetState(TCheckBoxState /*state*/) {}
    virtual void SetAllowGrayed(bool /*allowGrayed*/) {}
    // taRightJustify: the caption right of the box.
    virtual void SetAlignment(TAlignment /*alignment*/) {}
};

class TButtonPeer : public TWinControlPeer {
public:
    virtual void SetDefault(bool /*isDefault*/) {}
};

// A button with a standard kind and a glyph beside its caption (Buttons.h). A widgetset without it
// shows bit buttons through its plain button peer.
class TBitBtnPeer : public TButtonPeer {
public:
    // The kind as the ordinal of TBitBtnKind (0 custom, 1 OK, 2 Cancel, ...), for its standard glyph.
    virtual void SetKind(Integer /*kind*/) {}
    // The ordinal of TButtonLayout (0 glyph left, 1 right, 2 top, 3 bottom), the margin (-1: centred)
    // and the spacing between glyph and caption, in pixels.
    virtual void SetLayout(Integer /*layout*/, Integer /*margin*/, Integer /*spacing*/) {}
};

class TLabelPeer : public TControlPeer {
public:
    virtual void SetAlignment(TAlignment /*alignment*/) {}
    virtual void SetLayout(TTextLayout /*layout*/) {}
    virtual void SetWordWrap(bool /*wordWrap*/) {}
    virtual void SetShowAccelChar(bool /*show*/) {}
};

// Containers of other controls; the models are in ExtCtrls, Spin, CheckLst and Forms.
class TPanelPeer : public TWinControlPeer {
public:
    virtual void SetAlignment(TAlignment /*alignment*/) {}
    // Outer and inner bevel as the ordinals of the panel's bevel type (0 none, 1 lowered, 2 raised, 3 space),
    // and the bevel width in pixels.
    virtual void SetBevel(Integer /*outer*/, Integer /*inner*/, Integer /*width*/) {}
};

class TRadioGroupPeer : public TWinControlPeer {
public:
    virtual void SetItems(const TStrings& /*items*/) {}
    virtual void SetItemIndex(Integer /*index*/) {}
    virtual void SetColumns(Integer /*columns*/) {}
};

class TSpinEditPeer : public TEditPeer {
public:
    virtual void SetLimits(Integer /*minValue*/, Integer /*maxValue*/) {}
    virtual void SetIncrement(Integer /*increment*/) {}
};

class TCheckListBoxPeer : public TListBoxPeer {
public:
    // Each item's mark, after every change of the marks.
    virtual void SetStates(const std::vector<TCheckBoxState>& /*states*/) {}
    virtual void SetAllowGrayed(bool /*allowGrayed*/) {}
};

class TFormPeer : public TWinControlPeer {
public:
    virtual void SetBorderStyle(TFormBorderStyle /*style*/) {}
    // The form is about to run its modal loop, and has ended it.
    virtual void BeginModal() {}
    virtual void EndModal() {}
    // Raise the window above the others.
    virtual void BringToFront() {}
};

// A control of a class that the program lacks, read from a form file (StandIns.h): a frame at its
// bounds with a label that names it and its class. Its children are shown inside it.
class TPlaceholderPeer : public TWinControlPeer {
public:
    virtual void SetLabel(const AnsiString& /*label*/) {}
};

// The factory of peers. The defaults make none, which is what the platform's own default widgetset
// does: every model works without a toolkit.
class TWidgetSet {
public:
    TWidgetSet() = default;
    TWidgetSet(const TWidgetSet&) = delete;
    TWidgetSet& operator=(const TWidgetSet&) = delete;
    virtual ~TWidgetSet() = default;

    virtual const char* Name() const { return "none"; }

    virtual std::unique_ptr<TEditPeer> CreateEditPeer(TCustomEdit&) { return nullptr; }
    virtual std::unique_ptr<TComboBoxPeer> CreateComboBoxPeer(TCustomComboBox&) { return nullptr; }
    virtual std::unique_ptr<TListBoxPeer> CreateListBoxPeer(TCustomListBox&) { return nullptr; }
    virtual std::unique_ptr<TCheckBoxPeer> CreateCheckBoxPeer(TCustomCheckBox&) { return nullptr; }
    virtual std::unique_ptr<TButtonPeer> CreateButtonPeer(TButton&) { return nullptr; }
    virtual std::unique_ptr<TBitBtnPeer> CreateBitBtnPeer(TBitBtn&) { return nullptr; }
    virtual std::unique_ptr<TLabelPeer> CreateLabelPeer(TCustomLabel&) { return nullptr; }
    virtual std::unique_ptr<TPanelPeer> CreatePanelPeer(TCustomPanel&) { return nullptr; }
    virtual std::unique_ptr<TRadioGroupPeer> CreateRadioGroupPeer(TCustomRadioGroup&) { return nullptr; }
    virtual std::unique_ptr<TSpinEditPeer> CreateSpinEditPeer(TSpinEdit&) { return nullptr; }
    virtual std::unique_ptr<TCheckListBoxPeer> CreateCheckListBoxPeer(TCheckListBox&) { return nullptr; }
    virtual std::unique_ptr<TFormPeer> CreateFormPeer(TCustomForm&) { return nullptr; }
    // Without it a placeholder is shown as a plain windowed control.
    virtual std::unique_ptr<TPlaceholderPeer> CreatePlaceholderPeer(TPlaceholderControl&) { return nullptr; }
    // Any other windowed control (a plain TWinControl used as a container).
    virtual std::unique_ptr<TWinControlPeer> CreateWinControlPeer(TWinControl&) { return nullptr; }
    // The common controls (ComCtrlsPeers.h).
    virtual std::unique_ptr<TPageControlPeer> CreatePageControlPeer(TPageControl&);
    virtual std::unique_ptr<TToolBarPeer> CreateToolBarPeer(TToolBar&);
    virtual std::unique_ptr<TToolButtonPeer> CreateToolButtonPeer(TToolButton&);
    virtual std::unique_ptr<TStatusBarPeer> CreateStatusBarPeer(TStatusBar&);
    virtual std::unique_ptr<TTrackBarPeer> CreateTrackBarPeer(TTrackBar&);
    virtual std::unique_ptr<TProgressBarPeer> CreateProgressBarPeer(TProgressBar&);
    virtual std::unique_ptr<TStringGridPeer> CreateStringGridPeer(TStringGrid&);
    virtual std::unique_ptr<TListViewPeer> CreateListViewPeer(TListView&);
    virtual std::unique_ptr<TTreeViewPeer> CreateTreeViewPeer(TTreeView&);
};

// The active widgetset: the one given to SetWidgetSet, else the platform's default, which makes no
// peers. SetWidgetSet does not take ownership; nil restores the default (the reset for tests). It
// returns the widgetset that was active.
TWidgetSet& WidgetSet();
TWidgetSet* SetWidgetSet(TWidgetSet* widgetSet);

} // namespace vcl
