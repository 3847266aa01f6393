// The edit, and the text editing it shares with the combo box.
#include <vcl/StdCtrls.h>
#include <vcl/WidgetSet.h>

#include <algorithm>

namespace vcl {

// clang-format off
VCL_PUBLISHED(TCustomEdit,
    Property("AutoSelect",    &TCustomEdit::GetAutoSelect,    &TCustomEdit::SetAutoSelect).Default(true).Public(),
    Property("AutoSize",      &TCustomEdit::GetAutoSize,      &TCustomEdit::SetAutoSize).Default(true).Public(),
    Property("BorderStyle",   &TCustomEdit::GetBorderStyle,   &TCustomEdit::SetBorderStyle)
                                                              .Type(TypeInfoBorderStyle()).Default(bsSingle).Public(),
    Property("CharCase",      &TCustomEdit::GetCharCase,      &TCustomEdit::SetCharCase).Default(ecNormal).Public(),
    Property("HideSelection", &TCustomEdit::GetHideSelection, &TCustomEdit::SetHideSelection).Default(true).Public(),
    Property("MaxLength",     &TCustomEdit::GetMaxLength,     &TCustomEdit::SetMaxLength).Default(0).Public(),
    Property("OEMConvert",    &TCustomEdit::GetOEMConvert,    &TCustomEdit::SetOEMConvert).Default(false).Public(),
    Property("ParentColor",   &TControl::GetParentColor,      &TControl::SetParentColor).Default(false).Public(),
    Property("PasswordChar",  &TCustomEdit::GetPasswordChar,  &TCustomEdit::SetPasswordChar).Default(0).Public(),
    Property("ReadOnly",      &TCustomEdit::GetReadOnly,      &TCustomEdit::SetReadOnly).Default(false).Public(),
    Property("TabStop",       &TWinControl::GetTabStop,       &TWinControl::SetTabStop).Default(true).Public(),
    Event("OnChange",         &TCustomEdit::FOnChange).Public())

VCL_PUBLISHED(TEdit,
    Publish("AutoSelect"), Publish("AutoSize"), Publish("BorderStyle"), Publish("CharCase"), Publish("Color"),
    Publish("Ctl3D"), Publish("DragCursor"), Publish("DragMode"), Publish("Enabled"), Publish("Font"),
    Publish("HideSelection"), Publish("ImeMode"), Publish("ImeName"), Publish("MaxLength"),
    Publish("OEMConvert"), Publish("ParentColor"), Publish("ParentCtl3D"), Publish("ParentFont"),
    Publish("ParentShowHint"), Publish("PasswordChar"), Publish("PopupMenu"), Publish("ReadOnly"),
    Publish("ShowHint"), Publish("TabOrder"), Publish("TabStop"), Publish("Text"), Publish("Visible"),
    Publish("OnChange"), Publish("OnClick"), Publish("OnDblClick"), Publish("OnDragDrop"),
    Publish("OnDragOver"), Publish("OnEndDrag"), Publish("OnEnter"), Publish("OnExit"), Publish("OnKeyDown"),
    Publish("OnKeyPress"), Publish("OnKeyUp"), Publish("OnMouseDown"), Publish("OnMouseMove"),
    Publish("OnMouseUp"), Publish("OnStartDrag"))
// clang-format on

VCL_REGISTER_CLASSES(TEdit)

// ---------------------------------------------------------------------------------------------------
// UTF-8 characters

namespace {

// The length of the UTF-8 sequence at s[i]; a byte that starts no valid sequence is one character.
std::size_t CharLength(std::string_view s, std::size_t i) {
    // Made unsigned first, because char may be signed and a lead byte would then be negative in
    // the tests below.
    const auto b = static_cast<unsigned char>(s[i]);
    // The high bits of the first byte give the length: 0x41 is 1, 0xC3 is 2, 0xE2 is 3 and 0xF0 is
    // 4. A continuation byte such as 0x80 matches none of these and counts as 1.
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    // A sequence cut off by the end of the text counts byte by byte, which also keeps the loop
    // below within the string.
    if (i + n > s.size()) return 1;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    // The result is at least 1 on each path, so loops that advance by it come to an end.
    return n;
}

AnsiString ApplyCharCase(std::string_view s, TEditCharCase charCase) {
    switch (charCase) {
    case ecUpperCase:
        return UpperCase(s);
    case ecLowerCase:
        return LowerCase(s);
    case ecNormal:
        break;
    }
    return AnsiString(s);
}

} // namespace

// Counts characters, not bytes: for "aé", which takes 3 bytes, a count of 1 gives 1 byte and 2
// gives all 3. A count of zero or less gives nothing, and one past the end gives the whole text.
// The result points into s and must not outlive it.
std::string_view Utf8Prefix(std::string_view s, Integer count) {
    std::size_t i = 0;
    for (Integer n = 0; n < count && i < s.size(); ++n) i += CharLength(s, i);
    return s.substr(0, i);
}

Integer Utf8Length(std::string_view s) {
    Integer n = 0;
    // Steps with the same CharLength as Utf8Prefix, so lengths and prefixes agree even on invalid
    // bytes.
    for (std::size_t i = 0; i < s.size(); i += CharLength(s, i)) ++n;
    return n;
}

// ---------------------------------------------------------------------------------------------------
// TTextEditor

std::size_t TTextEditor::ByteOffset(Integer chars) const {
    // The selection is kept in characters while FText is indexed in bytes; this converts from one
    // to the other by walking from the start.
    return Utf8Prefix(FText, chars).size();
}

void TTextEditor::Assign(const AnsiString& text) {
    FText = text;
    // Old offsets mean nothing in a new text, so the caret goes to the end with nothing selected.
    FSelStart = Length();
    FSelLength = 0;
}

Integer TTextEditor::Length() const {
    return Utf8Length(FText);
}

void TTextEditor::SetSelection(Integer start, Integer length) {
    const Integer total = Length();
    FSelStart = std::clamp<Integer>(start, 0, total);
    // The length is limited to what remains after the start: in "hello", start 3 with length 10
    // selects the last 2 characters. The start must therefore be settled first.
    FSelLength = std::clamp<Integer>(length, 0, total - FSelStart);
}

AnsiString TTextEditor::SelText() const {
    const std::size_t from = ByteOffset(FSelStart);
    const std::size_t to = ByteOffset(FSelStart + FSelLength);
    return FText.substr(from, to - from);
}

void TTextEditor::ReplaceSelection(std::string_view s) {
    // Both byte offsets are taken before the text changes, since they refer to the old text.
    const std::size_t from = ByteOffset(FSelStart);
    const std::size_t to = ByteOffset(FSelStart + FSelLength);
    FText.replace(from, to - from, s);
    // The caret ends up behind the inserted text: replacing "bc" in "abcd" with "x" gives "axd"
    // and caret 2.
    FSelStart += Utf8Length(s);
    FSelLength = 0;
}

bool TTextEditor::DeleteBackward() {
    if (FSelLength == 0) {
        if (FSelStart == 0) return false;
        // With nothing selected, the character before the caret is made the selection and then
        // removed like any other. In "abc" with the caret at 2, "b" goes and the caret is at 1.
        --FSelStart;
        FSelLength = 1;
    }
    ReplaceSelection({});
    return true;
}

bool TTextEditor::DeleteForward() {
    if (FSelLength == 0) {
        // False tells the caller that nothing changed, so that no change is reported.
        if (FSelStart >= Length()) return false;
        FSelLength = 1;
    }
    ReplaceSelection({});
    return true;
}

// ---------------------------------------------------------------------------------------------------
// TCustomEdit

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 121, 21);
    SetTabStop(true);
    SetParentColor(false);
}

void TCustomEdit::SetBorderStyle(TBorderStyle value) {
    if (value == FBorderStyle) return;
    FBorderStyle = value;
    UpdatePeer<TEditPeer>([&](TEditPeer& p) { p.SetBorderStyle(FBorderStyle); });
}

void TCustomEdit::SetCharCase(TEditCharCase value) {
    if (value == FCharCase) return;
    FCharCase = value;
    // Sets the text to itself so that the new case applies to what is already there. Going back to
    // ecNormal cannot restore the letters as they were first entered.
    SetText(GetText());
}

void TCustomEdit::SetMaxLength(Integer value) {
    // 0 means no limit, and negative values are treated the same way. Text that is already longer
    // is not cut.
    if (value < 0) value = 0;
    if (value == FMaxLength) return;
    FMaxLength = value;
    UpdatePeer<TEditPeer>([&](TEditPeer& p) { p.SetMaxLength(FMaxLength); });
}

void TCustomEdit::SetPasswordChar(char value) {
    if (value == FPasswordChar) return;
    FPasswordChar = value;
    UpdatePeer<TEditPeer>([&](TEditPeer& p) { p.SetPasswordChar(FPasswordChar); });
}

void TCustomEdit::SetReadOnly(bool value) {
    if (value == FReadOnly) return;
    FReadOnly = value;
    UpdatePeer<TEditPeer>([&](TEditPeer& p) { p.SetReadOnly(FReadOnly); });
}

void TCustomEdit::SetSelStart(Integer value) {
    // Setting the start drops the selection, so SelStart has to be set before SelLength.
    FEditor.SetSelection(value, 0);
    UpdatePeerSelection();
}

void TCustomEdit::SetSelLength(Integer value) {
    FEditor.SetSelection(FEditor.SelStart(), value);
    UpdatePeerSelection();
}

void TCustomEdit::SelectAll() {
    FEditor.SetSelection(0, FEditor.Length());
    UpdatePeerSelection();
}

void TCustomEdit::ClearSelection() {
    // Leaves early when nothing is selected, so no OnChange is raised without a change.
    if (FReadOnly || FEditor.SelLength() == 0) return;
    FEditor.ReplaceSelection({});
    EditorChanged();
}

void TCustomEdit::UpdatePeerSelection() const {
    UpdatePeer<TEditPeer>([&](TEditPeer& p) { p.SetSelection(FEditor.SelStart(), FEditor.SelLength()); });
}

bool TCustomEdit::WantsKey(Word key, TShiftState) const {
    // Home and End are not listed here, although KeyAction handles them.
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

void TCustomEdit::Change() {
    FOnChange(this);
}

TCaption TCustomEdit::AdjustText(const TCaption& value) const {
    // Gives text set from code its letter case; typed text gets it in TypeCharacters. MaxLength is
    // applied only there, so code may set a longer text.
    return ApplyCharCase(value, FCharCase);
}

void TCustomEdit::TextChanged() {
    // This is the path for text set from code: the editor takes over the new text, the caret goes
    // to the end and FModified is cleared. EditorChanged is the opposite path, from the editor to
    // the control.
    FEditor.Assign(GetText());
    FModified = false;
    TWinControl::TextChanged();
    UpdatePeerSelection();
    Change();
}

void TCustomEdit::EditorChanged() {
    // The editor already holds the new text and caret. Going through TextChanged would move the
    // caret to the end and clear FModified.
    StoreText(FEditor.Text());
    UpdatePeerSelection();
    // Set before Change, so that an OnChange handler already sees the edit as modified.
    FModified = true;
    Change();
}

bool TCustomEdit::TypeCharacters(std::string_view chars) {
    if (FReadOnly) return false;
    // Needs a variable of its own, because fits is only a view into it.
    AnsiString typed = ApplyCharCase(chars, FCharCase);
    std::string_view fits = typed;
    if (FMaxLength > 0) {
        // Selected characters are about to be replaced, so they count as free room: with MaxLength
        // 5, text "hello" and 2 selected, 2 characters fit.
        const Integer room = FMaxLength - (FEditor.Length() - FEditor.SelLength());
        // Room is negative when code has set a text longer than MaxLength; it then counts as none.
        fits = Utf8Prefix(typed, std::max<Integer>(room, 0));
    }
    // When nothing fits but something is selected, typing still goes on and removes the selection.
    if (fits.empty() && FEditor.SelLength() == 0) return false;
    const AnsiString before = FEditor.Text();
    FEditor.ReplaceSelection(fits);
    // Typing "a" over a selected "a" leaves the text equal. Only the selection has changed, so the
    // peer is told that and neither OnChange nor FModified is touched.
    if (FEditor.Text() == before) {
        UpdatePeerSelection();
        return false;
    }
    EditorChanged();
    return true;
}

bool TCustomEdit::DeleteBackward() {
    // The read-only test comes first, so the editor is not touched in that case.
    if (FReadOnly || !FEditor.DeleteBackward()) return false;
    EditorChanged();
    return true;
}

bool TCustomEdit::DeleteForward() {
    if (FReadOnly || !FEditor.DeleteForward()) return false;
    EditorChanged();
    return true;
}

void TCustomEdit::DoEnter() {
    // Entering from the keyboard or from code selects the text; a click leaves the caret where it is.
    if (FAutoSelect && !FocusedByMouse()) SelectAll();
    // Runs after the selection is made, so what the base class does on entry finds the text
    // already selected.
    TWinControl::DoEnter();
}

void TCustomEdit::KeyAction(Word key, TShiftState) {
    const Integer start = FEditor.SelStart();
    const Integer end = start + FEditor.SelLength();
    switch (key) {
    case VK_DELETE:
        DeleteForward();
        // Returns directly because DeleteForward has already updated the peer if anything changed.
        return;
    case VK_LEFT:
        // With a selection, Left only drops it and puts the caret at its start. Otherwise the
        // caret moves by one; at the start, -1 is limited to 0 by SetSelection.
        FEditor.SetSelection(FEditor.SelLength() > 0 ? start : start - 1, 0);
        break;
    case VK_RIGHT:
        // The mirror of Left: a selection collapses to its end, and a step past the last character
        // is limited to the text length.
        FEditor.SetSelection(FEditor.SelLength() > 0 ? end : end + 1, 0);
        break;
    case VK_HOME:
        FEditor.SetSelection(0, 0);
        break;
    case VK_END:
        FEditor.SetSelection(FEditor.Length(), 0);
        break;
    default:
        return;
    }
    UpdatePeerSelection();
}

void TCustomEdit::CharAction(char key) {
    if (key == '\b')
        DeleteBackward();
    else if (static_cast<unsigned char>(key) >= 0x20 && key != 0x7F)
        TypeCharacters(std::string_view(&key, 1));
}

std::unique_ptr<TControlPeer> TCustomEdit::CreatePeer() {
    return WidgetSet().CreateEditPeer(*this);
}

void TCustomEdit::InitializePeer() {
    TWinControl::InitializePeer();
    // Setters called before the peer existed left their values in the fields, and this sends them
    // all. The selection goes last, after the base class has set up its part.
    UpdatePeer<TEditPeer>([&](TEditPeer& p) {
        p.SetBorderStyle(FBorderStyle);
        p.SetMaxLength(FMaxLength);
        p.SetPasswordChar(FPasswordChar);
        p.SetReadOnly(FReadOnly);
        p.SetSelection(FEditor.SelStart(), FEditor.SelLength());
    });
}

} // namespace vcl
