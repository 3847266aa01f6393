// The labeled edit and its label.
#include <vcl/ExtCtrls.h>
#include <vcl/StdPeers.h>
#include <vcl/WidgetSet.h>

#include <algorithm>

namespace vcl {

// clang-format off
// The label goes where its edit puts it: its own position is not stored.
VCL_PUBLISHED(TBoundLabel,
    Publish("Left").Stored(false), Publish("Top").Stored(false),
    Publish("Caption"), Publish("Color"), Publish("DragCursor"), Publish("DragMode"), Publish("Font"),
    Publish("Layout"), Publish("ParentColor"), Publish("ParentFont"), Publish("ParentShowHint"),
    Publish("PopupMenu"), Publish("ShowAccelChar"), Publish("ShowHint"), Publish("Transparent"),
    Publish("WordWrap"),
    Publish("OnClick"), Publish("OnDblClick"), Publish("OnDragDrop"), Publish("OnDragOver"), Publish("OnEndDrag"),
    Publish("OnMouseDown"), Publish("OnMouseMove"), Publish("OnMouseUp"), Publish("OnStartDrag"))

VCL_PUBLISHED(TCustomLabeledEdit,
    Property("EditLabel",     &TCustomLabeledEdit::GetEditLabel).Public(),
    Property("LabelPosition", &TCustomLabeledEdit::GetLabelPosition, &TCustomLabeledEdit::SetLabelPosition)
                                                                     .Default(lpAbove).Public(),
    Property("LabelSpacing",  &TCustomLabeledEdit::GetLabelSpacing,  &TCustomLabeledEdit::SetLabelSpacing)
                                                                     .Default(3).Public())

VCL_PUBLISHED(TLabeledEdit,
    Publish("AutoSelect"), Publish("AutoSize"), Publish("BorderStyle"), Publish("CharCase"), Publish("Color"),
    Publish("Ctl3D"), Publish("DragCursor"), Publish("DragMode"), Publish("EditLabel"), Publish("Enabled"),
    Publish("Font"), Publish("HideSelection"), Publish("ImeMode"), Publish("ImeName"), Publish("LabelPosition"),
    Publish("LabelSpacing"), Publish("MaxLength"), Publish("OEMConvert"), Publish("ParentColor"),
    Publish("ParentCtl3D"), Publish("ParentFont"), Publish("ParentShowHint"), Publish("PasswordChar"),
    Publish("PopupMenu"), Publish("ReadOnly"), Publish("ShowHint"), Publish("TabOrder"), Publish("TabStop"),
    Publish("Text"), Publish("Visible"),
    Publish("OnChange"), Publish("OnClick"), Publish("OnDblClick"), Publish("OnDragDrop"), Publish("OnDragOver"),
    Publish("OnEndDrag"), Publish("OnEnter"), Publish("OnExit"), Publish("OnKeyDown"), Publish("OnKeyPress"),
    Publish("OnKeyUp"), Publish("OnMouseDown"), Publish("OnMouseMove"), Publish("OnMouseUp"), Publish("OnStartDrag"))

// clang-format on

VCL_REGISTER_CLASSES(TLabeledEdit)

// ---------------------------------------------------------------------------------------------------
// TBoundLabel, TCustomLabeledEdit

TBoundLabel::TBoundLabel(TComponent* AOwner) : TCustomLabel(AOwner) {
    // The name can be the same for each label because the edit itself is the owner: two labeled
    // edits on one form each own a separate SubLabel.
    SetName("SubLabel");
}

void TBoundLabel::BoundsChanged() {
    // The base class goes first, so that the size PlaceLabel reads below is the new one.
    TCustomLabel::BoundsChanged();
    // A new size (a longer caption) moves a label left of its edit.
    if (auto* edit = ObjectAs<TCustomLabeledEdit>(GetOwner()); edit != nullptr && !edit->FPlacing)
        edit->PlaceLabel();
}

TCustomLabeledEdit::TCustomLabeledEdit(TComponent* AOwner)
    : TCustomEdit(AOwner), FEditLabel(new TBoundLabel(this)) {
    // Asks to be told when the label is destroyed by someone else, so that Notification can drop
    // the pointer.
    FEditLabel->FreeNotification(this);
    FEditLabel->SetFocusControl(this);
    // Goes through this class's own SetBounds, which also gives the label its first place beside
    // the edit.
    SetBounds(0, 0, 121, 21);
}

TCustomLabeledEdit::~TCustomLabeledEdit() {
    // The label is owned by the edit and goes with it; it leaves the parent first.
    if (FEditLabel != nullptr) FEditLabel->SetParent(nullptr);
}

void TCustomLabeledEdit::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomEdit::Notification(AComponent, Operation);
    // The label can be deleted before its edit. From then on the pointer is null, which is why the
    // methods below test it before each use.
    if (Operation == opRemove && AComponent == FEditLabel) FEditLabel = nullptr;
}

// Moves the label to its side of the edit without changing its size. Both have the same parent
// (see SetParent), so the edit's coordinates serve for the label as they are.
void TCustomLabeledEdit::PlaceLabel() {
    // FPlacing stops recursion: the SetBounds below can bring the label's BoundsChanged back here.
    if (FEditLabel == nullptr || FPlacing) return;
    FPlacing = true;
    const Integer lw = FEditLabel->GetWidth(), lh = FEditLabel->GetHeight();
    Integer x = GetLeft(), y = GetTop();
    switch (FLabelPosition) {
    case lpAbove:
        // An edit at top 40 with a label 13 high and a spacing of 3 puts the label at 40 - 13 - 3
        // = 24. Above and below, the left edges stay in line.
        y = GetTop() - lh - FLabelSpacing;
        break;
    case lpBelow:
        y = GetTop() + GetHeight() + FLabelSpacing;
        break;
    case lpLeft:
        // The label's right edge is what stays fixed, so its left depends on its width and must be
        // worked out again when the caption grows.
        x = GetLeft() - lw - FLabelSpacing;
        // Centred on the edit's height: 21 against a label of 13 gives an offset of 4. A label
        // taller than the edit gets a negative offset and sticks out on both sides.
        y = GetTop() + (GetHeight() - lh) / 2;
        break;
    case lpRight:
        x = GetLeft() + GetWidth() + FLabelSpacing;
        y = GetTop() + (GetHeight() - lh) / 2;
        break;
    }
    FEditLabel->SetBounds(x, y, lw, lh);
    FPlacing = false;
}

void TCustomLabeledEdit::SetLabelPosition(TLabelPosition value) {
    if (value == FLabelPosition) return;
    FLabelPosition = value;
    PlaceLabel();
}

void TCustomLabeledEdit::SetLabelSpacing(Integer value) {
    if (value == FLabelSpacing) return;
    // Not limited: a negative spacing is kept and draws the label over the edit.
    FLabelSpacing = value;
    PlaceLabel();
}

void TCustomLabeledEdit::SetParent(TWinControl* AParent) {
    TCustomEdit::SetParent(AParent);
    if (FEditLabel == nullptr) return;
    // The label is a sibling of the edit, not its child, so it has to follow to each new parent,
    // and out of the old one when AParent is null. As a sibling it does not inherit the edit's
    // visibility either, which is therefore copied.
    FEditLabel->SetParent(AParent);
    FEditLabel->SetVisible(GetVisible());
    PlaceLabel();
}

void TCustomLabeledEdit::SetBounds(Integer left, Integer top, Integer width, Integer height) {
    // The edit's bounds are set first, since PlaceLabel reads them back.
    TCustomEdit::SetBounds(left, top, width, height);
    PlaceLabel();
}

void TCustomLabeledEdit::VisibleChanged() {
    TCustomEdit::VisibleChanged();
    if (FEditLabel != nullptr) FEditLabel->SetVisible(GetVisible());
}

void TCustomLabeledEdit::EnabledChanged() {
    TCustomEdit::EnabledChanged();
    if (FEditLabel != nullptr) FEditLabel->SetEnabled(GetEnabled());
}

} // namespace vcl
