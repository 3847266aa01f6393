// The memo: an edit of several lines.
#include <vcl/StdCtrls.h>
#include <vcl/StdPeers.h>

namespace vcl {

// clang-format off
VCL_PUBLISHED(TCustomMemo,
    Property("Alignment",   &TCustomMemo::GetAlignment,   &TCustomMemo::SetAlignment).Default(taLeftJustify).Public(),
    Property("Lines",       &TCustomMemo::GetLines,       &TCustomMemo::SetLines).Public(),
    Property("ScrollBars",  &TCustomMemo::GetScrollBars,  &TCustomMemo::SetScrollBars).Default(ssNone).Public(),
    Property("WantReturns", &TCustomMemo::GetWantReturns, &TCustomMemo::SetWantReturns).Default(true).Public(),
    Property("WantTabs",    &TCustomMemo::GetWantTabs,    &TCustomMemo::SetWantTabs).Default(false).Public(),
    Property("WordWrap",    &TCustomMemo::GetWordWrap,    &TCustomMemo::SetWordWrap).Default(true).Public())

VCL_PUBLISHED(TMemo,
    Publish("Align"), Publish("Alignment"), Publish("BorderStyle"), Publish("Color"), Publish("Ctl3D"),
    Publish("DragCursor"), Publish("DragMode"), Publish("Enabled"), Publish("Font"), Publish("HideSelection"),
    Publish("ImeMode"), Publish("ImeName"), Publish("Lines"), Publish("MaxLength"), Publish("OEMConvert"),
    Publish("ParentColor"), Publish("ParentCtl3D"), Publish("ParentFont"), Publish("ParentShowHint"),
    Publish("PopupMenu"), Publish("ReadOnly"), Publish("ScrollBars"), Publish("ShowHint"), Publish("TabOrder"),
    Publish("TabStop"), Publish("Visible"), Publish("WantReturns"), Publish("WantTabs"), Publish("WordWrap"),
    Publish("OnChange"), Publish("OnClick"), Publish("OnDblClick"), Publish("OnDragDrop"), Publish("OnDragOver"),
    Publish("OnEndDrag"), Publish("OnEnter"), Publish("OnExit"), Publish("OnKeyDown"), Publish("OnKeyPress"),
    Publish("OnKeyUp"), Publish("OnMouseDown"), Publish("OnMouseMove"), Publish("OnMouseUp"), Publish("OnStartDrag"))
// clang-format on

VCL_REGISTER_CLASSES(TMemo)

namespace {

// The lines joined with CR LF, without a break after the last one.
AnsiString JoinLines(const TStrings& lines) {
    // An empty list and a list of one empty line both give an empty text. The lines "a" and ""
    // give "a\r\n", so a last empty line is what stands for a final break.
    AnsiString text;
    for (int i = 0; i < lines.Count(); ++i) {
        if (i > 0) text += "\r\n";
        text += lines.Get(i);
    }
    return text;
}

} // namespace

// The list starts empty and is hooked up last, so setting the default size of 185 by 89 cannot
// come through LinesChanged.
TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), FLines(std::make_unique<TStringList>()) {
    SetBounds(GetLeft(), GetTop(), 185, 89);
    FLines->SetOnChange(TNotifyEvent(this, &TCustomMemo::LinesChanged));
}

TCustomMemo::~TCustomMemo() {
    // The handler points to this memo, so it is unhooked before the members go.
    FLines->SetOnChange(nullptr);
}

// Copies the strings into the memo's own list, so the caller keeps its list; the list's change
// event then carries them into the text through LinesChanged.
void TCustomMemo::SetLines(TStrings* value) {
    FLines->Assign(value);
}

// Carries a change of the list into the text. FSyncing marks that one side is being copied to the
// other: while it is set, Change leaves the list alone, and a change of the list made by Change is
// ignored here. It is cleared on an exception too, or the two sides would stay cut off from each
// other.
void TCustomMemo::LinesChanged(TObject*) {
    if (FSyncing) return;
    FSyncing = true;
    try {
        SetText(JoinLines(*FLines));
    } catch (...) {
        FSyncing = false;
        throw;
    }
    FSyncing = false;
}

void TCustomMemo::Change() {
    if (!FSyncing) {
        // The text changed by typing or assignment: the lines follow, without coming back as text.
        FSyncing = true;
        const AnsiString& text = GetText();
        FLines->BeginUpdate();
        FLines->SetText(text);
        // Splitting "a\r\n" gives just the line "a". The added empty line makes JoinLines return
        // "a\r\n" again, so a later edit of the lines does not lose the final break.
        if (!text.empty() && (text.back() == '\n' || text.back() == '\r')) FLines->Add("");
        // The update ends before FSyncing is cleared, so a notification sent from here is still
        // ignored by LinesChanged.
        FLines->EndUpdate();
        FSyncing = false;
    }
    TCustomEdit::Change();
}

void TCustomMemo::SetAlignment(TAlignment value) {
    if (value == FAlignment) return;
    FAlignment = value;
    TellPeer<TMemoPeer>(*this, [&](TMemoPeer& p) { p.SetAlignment(FAlignment); });
}

void TCustomMemo::SetScrollBars(TScrollStyle value) {
    if (value == FScrollBars) return;
    FScrollBars = value;
    TellPeer<TMemoPeer>(*this, [&](TMemoPeer& p) { p.SetScrollBars(FScrollBars); });
}

void TCustomMemo::SetWordWrap(bool value) {
    if (value == FWordWrap) return;
    FWordWrap = value;
    TellPeer<TMemoPeer>(*this, [&](TMemoPeer& p) { p.SetWordWrap(FWordWrap); });
}

// Return and Tab depend on their own flags alone, whatever the shift state; other keys are left to
// the edit.
bool TCustomMemo::WantsKey(Word key, TShiftState shift) const {
    if (key == VK_RETURN) return FWantReturns;
    if (key == VK_TAB) return FWantTabs;
    return TCustomEdit::WantsKey(key, shift);
}

void TCustomMemo::CharAction(char key) {
    // Either break character is typed as a full CR LF, the same break JoinLines uses. When returns
    // or tabs are not wanted, the character is dropped and does not reach the edit.
    if (key == '\r' || key == '\n') {
        if (FWantReturns) TypeCharacters("\r\n");
    } else if (key == '\t') {
        if (FWantTabs) TypeCharacters("\t");
    } else {
        TCustomEdit::CharAction(key);
    }
}

// Without a factory, or when it makes no memo peer, the memo falls back to the peer of an edit.
std::unique_ptr<TControlPeer> TCustomMemo::CreatePeer() {
    if (TStdPeerFactory* f = StdPeerFactory())
        if (auto peer = f->CreateMemoPeer(*this)) return peer;
    return TCustomEdit::CreatePeer();
}

// The setters tell the peer only of changes, so a new peer gets the current values here, after the
// edit has set up its own part.
void TCustomMemo::InitializePeer() {
    TCustomEdit::InitializePeer();
    TellPeer<TMemoPeer>(*this, [&](TMemoPeer& p) {
        p.SetAlignment(FAlignment);
        p.SetScrollBars(FScrollBars);
        p.SetWordWrap(FWordWrap);
    });
}

} // namespace vcl
