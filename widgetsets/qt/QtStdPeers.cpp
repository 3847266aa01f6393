/*
 * Connects the model's standard controls to Qt widgets, with the model deciding what is shown.
 * Outward, the peers' Set methods write the model's values into the widgets, blocking signals
 * where Qt would otherwise report the change as the person's. Inward, Event overrides and Qt
 * signals turn typing, clicks and selection into calls on the model, looking the control up
 * through Link where a signal may come late. Edit and combo peers share the line edit helpers at
 * the top, which also convert between the model's character counts and Qt's UTF-16 positions. The
 * factory methods at the end create the peers.
 */
#include "QtStdPeers.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTimer>

#include "QtWidgetSet.h"

namespace vcl::qtws {

// ---------------------------------------------------------------------------------------------------
// Text positions

namespace {
// True when a surrogate pair, two UTF-16 units for one character, starts at i. The caller must
// pass i below s.size(). A lone surrogate counts as a character of its own.
bool PairAt(const QString& s, qsizetype i) {
    return s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate();
}
} // namespace

// Walks the string one character at a time and returns the UTF-16 index after chars characters.
// With "a", an emoji and "b", 2 characters give index 3, since the emoji takes two units. A count
// past the end stops at s.size(), and a negative one gives 0.
int QtPosition(const QString& s, Integer chars) {
    qsizetype pos = 0;
    for (Integer i = 0; i < chars && pos < s.size(); ++i) pos += PairAt(s, pos) ? 2 : 1;
    return static_cast<int>(pos);
}

// The inverse of QtPosition: index 3 in "a", emoji, "b" gives 2 characters. An index in the middle
// of a pair counts the whole pair, so index 2 gives 2 as well.
Integer CharPosition(const QString& s, int position) {
    Integer n = 0;
    for (qsizetype i = 0; i < position && i < s.size(); ++n) i += PairAt(s, i) ? 2 : 1;
    return n;
}

// ---------------------------------------------------------------------------------------------------
// Line edits whose text the model owns

namespace {
// The line edit whose selection is being given to the model: the model's answer must not move the
// selection under the person's mouse (a drag to the left keeps its anchor on the right).
QLineEdit* SyncingLineEdit = nullptr;
} // namespace

// Each of these features would let Qt change the text by itself: the context menu by cut and
// paste, dragging by moving text in or out. A combo box gets a new line edit when it becomes
// editable again, so this must run on that one too.
void ConfigureModelLineEdit(QLineEdit* lineEdit) {
    lineEdit->setContextMenuPolicy(Qt::NoContextMenu);
    lineEdit->setAcceptDrops(false);
    // Qt's own default limit is 32767 characters, which would cut a longer text on assignment.
    lineEdit->setDragEnabled(false);
    // The model limits typing; an assigned text is never cut, so the widget must not limit either.
    lineEdit->setMaxLength(32767 * 1024);
}

// Reads the selection from the widget, converts it to characters and hands it to setSelection.
// Both ends are converted separately and then subtracted, because the length in UTF-16 units
// differs from the length in characters as soon as a pair is selected. Without a selection the
// caret position is sent with length 0.
void SyncSelectionToModel(QLineEdit* lineEdit, const std::function<void(Integer, Integer)>& setSelection) {
    // Only what the person does while the edit has the focus; Qt deselects on its own when the focus
    // leaves, which the platform's edit does not.
    if (!lineEdit->hasFocus()) return;
    const QString text = lineEdit->text();
    Integer start, length;
    if (lineEdit->hasSelectedText()) {
        const int s = lineEdit->selectionStart();
        start = CharPosition(text, s);
        length = CharPosition(text, s + lineEdit->selectionLength()) - start;
    } else {
        start = CharPosition(text, lineEdit->cursorPosition());
        length = 0;
    }
    // While setSelection runs, ShowSelection ignores this line edit. The previous value is put
    // back instead of null, so that a nested call for another line edit does not end the outer
    // one's protection.
    QLineEdit* outer = SyncingLineEdit;
    SyncingLineEdit = lineEdit;
    setSelection(start, length);
    SyncingLineEdit = outer;
}

// Leaves the widget alone when the text already matches, because setText moves the caret to the
// end and clears the undo history. The blocked signals keep that caret move from reaching
// SyncSelectionToModel.
void ShowText(QLineEdit* lineEdit, const QString& text) {
    if (lineEdit->text() == text) return;
    const QSignalBlocker block(lineEdit);
    lineEdit->setText(text);
}

// Shows a selection given in characters. The end is converted from start + length, not by adding
// length to s: in "a", emoji, "b", start 1 and length 1 give s = 1 and e = 3, so two units are
// selected. The text must be shown first, as positions beyond it are cut to its end.
void ShowSelection(QLineEdit* lineEdit, Integer start, Integer length) {
    if (lineEdit == SyncingLineEdit) return;
    const QString text = lineEdit->text();
    const int s = QtPosition(text, start);
    const int e = QtPosition(text, start + length);
    const QSignalBlocker block(lineEdit);
    if (e > s) {
        // The caret is compared too: a selection with the right ends but its caret on the left is
        // set again with the caret at the end.
        if (lineEdit->selectionStart() != s || lineEdit->selectionEnd() != e ||
            lineEdit->cursorPosition() != e)
            lineEdit->setSelection(s, e - s);
    } else {
        // Deselecting is a step of its own because the caret may already stand at s while text is
        // still selected; the position check alone would then leave the selection in place.
        if (lineEdit->hasSelectedText()) lineEdit->deselect();
        if (lineEdit->cursorPosition() != s) lineEdit->setCursorPosition(s);
    }
}

// Returns true when the event is used up and must not reach the widget. Input method events are
// used up even when nothing is committed, so the widget does not insert the text a second time
// beside the model. Without a typeText handler the committed text is dropped.
bool LineEditEvent(QLineEdit* /*lineEdit*/, QEvent* event,
                   const std::function<void(std::string_view)>& typeText) {
    switch (event->type()) {
    case QEvent::InputMethod: {
        // Composed text arrives whole, as typing.
        auto* ime = static_cast<QInputMethodEvent*>(event);
        const std::string s = FromQ(ime->commitString());
        if (!s.empty() && typeText) typeText(s);
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // The middle button pastes the selection on X11, behind the model's back.
        return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------------------
// Edit

TQtEditPeer::TQtEditPeer(TCustomEdit& edit)
    : TQtWinPeer(edit, new QLineEdit, QPalette::Base, QPalette::Text), FEdit(edit) {
    ConfigureModelLineEdit(FWidget);
    Watch(FWidget);
    QLineEdit* w = FWidget;
    // The lambda holds the link and not the control, and asks for the control at each signal,
    // since it may be gone by then. Passing Link() as the context object makes Qt drop the
    // connection when the link is destroyed.
    auto sync = [link = Link(), w] {
        if (auto* c = link->Control())
            SyncSelectionToModel(w, [c](Integer start, Integer length) {
                auto* e = static_cast<TCustomEdit*>(c);
                e->SetSelStart(start);
                e->SetSelLength(length);
            });
    };
    QObject::connect(w, &QLineEdit::selectionChanged, Link(), sync);
    QObject::connect(w, &QLineEdit::cursorPositionChanged, Link(), sync);
}

void TQtEditPeer::SetText(const AnsiString& text) {
    ShowText(FWidget, ToQ(text));
}

void TQtEditPeer::SetSelection(Integer start, Integer length) {
    ShowSelection(FWidget, start, length);
}

void TQtEditPeer::SetReadOnly(bool readOnly) {
    FWidget->setReadOnly(readOnly);
}

void TQtEditPeer::SetMaxLength(Integer) {
    // The model refuses what does not fit; see ConfigureModelLineEdit.
}

// Only whether the character is zero matters: '*' and '#' both switch to Password mode, where the
// style picks the mask that is drawn.
void TQtEditPeer::SetPasswordChar(char passwordChar) {
    FWidget->setEchoMode(passwordChar != '\0' ? QLineEdit::Password : QLineEdit::Normal);
}

void TQtEditPeer::SetBorderStyle(TBorderStyle style) {
    FWidget->setFrame(style != bsNone);
}

// The line edit helper comes first, so that composed text and middle clicks are used up before the
// general handling sees them.
bool TQtEditPeer::Event(QObject* watched, QEvent* event) {
    if (LineEditEvent(FWidget, event, [this](std::string_view s) { TypeText(s); })) return true;
    return TQtWinPeer::Event(watched, event);
}

// ---------------------------------------------------------------------------------------------------
// Combo box

void TQtComboWidget::showPopup() {
    // An installed handler replaces Qt's behaviour completely, so it has to open the list itself
    // through ShowPopupItself. Calling showPopup from the handler would come straight back here.
    if (OnShowPopup)
        OnShowPopup();
    else
        QComboBox::showPopup();
}

void TQtComboWidget::hidePopup() {
    if (OnHidePopup)
        OnHidePopup();
    else
        QComboBox::hidePopup();
}

// The box starts editable so that it has a line edit, which both setCompleter and WatchLineEdit
// need. SetStyle removes it for a drop-down list.
TQtComboBoxPeer::TQtComboBoxPeer(TCustomComboBox& combo)
    : TQtWinPeer(combo, new TQtComboWidget, QPalette::Base, QPalette::Text), FCombo(combo) {
    TQtComboWidget* w = FWidget;
    w->setEditable(true);
    w->setInsertPolicy(QComboBox::NoInsert);
    // Qt gives an editable combo box a completer that fills in text while the person types; the
    // model would know nothing of that text.
    w->setCompleter(nullptr);
    Watch(w);
    WatchLineEdit();
    TPeerLink* link = Link();
    // A choice in the open list.
    QObject::connect(w, &QComboBox::activated, link, [link](int index) {
        if (auto* c = link->Control())
            Deliver(c, [c, index] { input::SelectItem(static_cast<TCustomComboBox&>(*c), index); });
    });
    // Opening and closing the list by the person: the model's DroppedDown (and OnDropDown) follow.
    w->OnShowPopup = [link, w] {
        auto* c = static_cast<TCustomComboBox*>(link->Control());
        if (c != nullptr && !c->GetDroppedDown()) Deliver(c, [c] { c->SetDroppedDown(true); });
        // The control is looked up again because the model's code, run by Deliver, may have closed
        // the list or ended the control. A list that the model closed again while opening stays
        // closed.
        c = static_cast<TCustomComboBox*>(link->Control());
        if (c == nullptr || c->GetDroppedDown()) w->ShowPopupItself();
    };
    w->OnHidePopup = [link, w] {
        // The list is hidden before the model is told. When the model answers through
        // SetDroppedDown(false), the view is already invisible and nothing is hidden twice.
        w->HidePopupItself();
        auto* c = static_cast<TCustomComboBox*>(link->Control());
        if (c != nullptr && c->GetDroppedDown()) Deliver(c, [c] { c->SetDroppedDown(false); });
    };
}

// Prepares the current line edit. It must run each time the combo box becomes editable, because Qt
// then creates a new line edit without the settings, event watch and connections of the old one.
void TQtComboBoxPeer::WatchLineEdit() {
    QLineEdit* le = FWidget->lineEdit();
    if (le == nullptr) return;
    ConfigureModelLineEdit(le);
    Watch(le);
    auto sync = [link = Link(), le] {
        if (auto* c = link->Control())
            SyncSelectionToModel(le, [c](Integer start, Integer length) {
                auto* combo = static_cast<TCustomComboBox*>(c);
                combo->SetSelStart(start);
                combo->SetSelLength(length);
            });
    };
    QObject::connect(le, &QLineEdit::selectionChanged, Link(), sync);
    QObject::connect(le, &QLineEdit::cursorPositionChanged, Link(), sync);
}

// Writes the remembered text and selection into the line edit, text first, because setText moves
// the caret and the selection is measured on the shown text. A drop-down list has no line edit;
// the values then stay in FText, FSelStart and FSelLength until SetStyle makes the box editable.
void TQtComboBoxPeer::ShowTextAndSelection() {
    QLineEdit* le = FWidget->isEditable() ? FWidget->lineEdit() : nullptr;
    if (le == nullptr) return;
    ShowText(le, FText);
    ShowSelection(le, FSelStart, FSelLength);
}

void TQtComboBoxPeer::SetText(const AnsiString& text) {
    FText = ToQ(text);
    ShowTextAndSelection();
}

void TQtComboBoxPeer::SetItems(const TStrings& items) {
    {
        // The combo box sets its line edit's text itself: that must not come back as the person's.
        const QSignalBlocker block(FWidget);
        // A drop-down list has no line edit, and QSignalBlocker accepts the null pointer.
        const QSignalBlocker blockEdit(FWidget->lineEdit());
        FWidget->clear();
        QStringList list;
        list.reserve(items.Count());
        for (int i = 0; i < items.Count(); ++i) list << ToQ(items.Get(i));
        FWidget->addItems(list);
        // Set explicitly because Qt may select the first item while filling an empty box. An index
        // the list does not reach shows as -1, but FIndex keeps it: index 5 with 3 items shows
        // nothing, and a later list of 8 items shows item 5.
        FWidget->setCurrentIndex(FIndex < FWidget->count() ? FIndex : -1);
    }
    // Emptying the list empties an editable combo box's text; the model's text stays.
    ShowTextAndSelection();
}

// An index at or beyond the end is only remembered, for the next SetItems to apply; this lets the
// index arrive before the items.
void TQtComboBoxPeer::SetItemIndex(Integer index) {
    FIndex = index;
    if (FWidget->currentIndex() != index && index < FWidget->count()) {
        const QSignalBlocker block(FWidget);
        const QSignalBlocker blockEdit(FWidget->lineEdit());
        FWidget->setCurrentIndex(index);
    }
    // Changing the index makes an editable box show the item's text, so the model's own text and
    // selection are put back.
    ShowTextAndSelection();
}

void TQtComboBoxPeer::SetSelection(Integer start, Integer length) {
    FSelStart = start;
    FSelLength = length;
    ShowTextAndSelection();
}

// Of the style, only editable or not matters here. Returning early when that is unchanged keeps
// the present line edit with its watch and connections.
void TQtComboBoxPeer::SetStyle(TComboBoxStyle style) {
    // Qt has no list that stays open below the edit (csSimple): it shows as a drop-down.
    const bool editable = style != csDropDownList;
    if (FWidget->isEditable() == editable) return;
    {
        const QSignalBlocker block(FWidget);
        const QSignalBlocker blockEdit(FWidget->lineEdit());
        FWidget->setEditable(editable);
        if (editable) {
            FWidget->setInsertPolicy(QComboBox::NoInsert);
            // The new line edit comes with a completer again, so it is removed as in the
            // constructor.
            FWidget->setCompleter(nullptr);
        }
    }
    if (editable) WatchLineEdit();
    ShowTextAndSelection();
}

// At least one row stays visible: a count of 0 or below becomes 1.
void TQtComboBoxPeer::SetDropDownCount(Integer count) {
    FWidget->setMaxVisibleItems(count > 0 ? count : 1);
}

void TQtComboBoxPeer::SetMaxLength(Integer) {
    // The model refuses what does not fit.
}

// Closing happens at once, opening is put off to the event loop. Link() as the timer's context
// cancels the pending call if the link is destroyed first. The visibility check covers a list that
// OnShowPopup has opened in the meantime.
void TQtComboBoxPeer::SetDroppedDown(bool droppedDown) {
    TQtComboWidget* w = FWidget;
    if (!droppedDown) {
        if (w->view()->isVisible()) w->HidePopupItself();
        return;
    }
    // A person's choice opens and closes the model's list within one call; the list opens only if the
    // model still has it open once that call is over, so choosing an item does not flash the list.
    QTimer::singleShot(0, Link(), [link = Link(), w] {
        auto* c = static_cast<TCustomComboBox*>(link->Control());
        if (c != nullptr && c->GetDroppedDown() && !w->view()->isVisible()) w->ShowPopupItself();
    });
}

// Composed text and middle clicks are taken only from the line edit, while the wheel is used up
// for every object watched here.
bool TQtComboBoxPeer::Event(QObject* watched, QEvent* event) {
    QLineEdit* le = FWidget->lineEdit();
    if (le != nullptr && watched == le &&
        LineEditEvent(le, event, [this](std::string_view s) { TypeText(s); }))
        return true;
    // The wheel would choose items without the model.
    if (event->type() == QEvent::Wheel) return true;
    return TQtWinPeer::Event(watched, event);
}

// ---------------------------------------------------------------------------------------------------
// List box

namespace {
// Makes the protected initStyleOption public, so that CheckRect can have an option filled exactly
// as for painting.
class TItemDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::initStyleOption;
    using QStyledItemDelegate::QStyledItemDelegate;
};
} // namespace

// Finds the rectangle of a row's check box, in viewport coordinates, by asking the style for it.
// It is empty when the row does not exist or its item is not user-checkable.
QRect TQtListWidget::CheckRect(int row) const {
    QListWidgetItem* it = item(row);
    if (it == nullptr || !(it->flags() & Qt::ItemIsUserCheckable)) return {};
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualItemRect(it);
    // The delegate adds the item's check state, text and font to the option. The style needs these
    // to know that there is an indicator and where it goes.
    if (auto* d = dynamic_cast<TItemDelegate*>(itemDelegate()))
        d->initStyleOption(&option, indexFromItem(it));
    return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
}

// Zero or a negative number means one plain column, stored as 0; UpdateGrid relies on this when it
// divides by FColumns.
void TQtListWidget::SetColumns(int columns) {
    FColumns = columns > 0 ? columns : 0;
    UpdateGrid();
}

void TQtListWidget::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    // The column width is a share of the viewport's width, so it has to be worked out again after
    // each resize.
    if (FColumns > 0) UpdateGrid();
}

void TQtListWidget::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    // On receiving the focus, Qt makes an item current when none is. This puts the model's row
    // back, or none for -1, and NoUpdate leaves the selection as it was.
    if (currentRow() != ModelRow) {
        const QSignalBlocker block(this);
        setCurrentRow(ModelRow, QItemSelectionModel::NoUpdate);
    }
}

// Switches between a plain list and a grid of columns. An invalid QSize removes the grid, so that
// Qt goes back to the items' own sizes.
void TQtListWidget::UpdateGrid() {
    if (FColumns == 0) {
        setWrapping(false);
        setGridSize(QSize());
        setFlow(QListView::TopToBottom);
        return;
    }
    // Items run down the first column, then the next, and the list scrolls sideways, as the
    // platform's multi-column list boxes do.
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    // An empty list has no row to measure, so the font height plus 2 stands in. SetItems runs this
    // again once the items are there.
    const int rowHeight = std::max(fontMetrics().height() + 2, count() > 0 ? sizeHintForRow(0) : 0);
    // A viewport 300 wide with 3 columns gives cells of 100. One only 2 wide would give 0 by whole
    // division, so the width is held at 1 or more.
    const int width = std::max(1, viewport()->width() / FColumns);
    const QSize grid(width, rowHeight);
    // Setting a grid size lays the items out anew; skipping an unchanged size avoids that work on
    // resizes that do not alter it.
    if (gridSize() != grid) setGridSize(grid);
}

template <class I>
TQtListPeerBase<I>::TQtListPeerBase(TCustomListBox& list, bool checkable)
    : TQtWinPeer<I, TQtListWidget>(list, new TQtListWidget, QPalette::Base, QPalette::Text), FList(list),
      FCheckable(checkable) {
    TQtListWidget* w = this->FWidget;
    w->setItemDelegate(new TItemDelegate(w));
    w->setUniformItemSizes(true);
    w->setSelectionMode(QAbstractItemView::SingleSelection);
    w->setEditTriggers(QAbstractItemView::NoEditTriggers);
    w->setDragEnabled(false);
    // Both are watched because Qt sends keys and focus to the list itself, but mouse events to its
    // viewport.
    this->Watch(w);
    this->Watch(w->viewport());
}

template <class I>
void TQtListPeerBase<I>::SetItems(const TStrings& items) {
    TQtListWidget* w = this->FWidget;
    const QSignalBlocker block(w);
    w->clear();
    for (int i = 0; i < items.Count(); ++i) {
        auto* it = new QListWidgetItem(ToQ(items.Get(i)));
        if (FCheckable) {
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            // Qt draws a check box only for an item that has a check state, so even an unchecked
            // one must be set.
            it->setCheckState(Qt::Unchecked);
        }
        w->addItem(it);
    }
    // Passes the same column count again, because the row height could not be measured before
    // there were items.
    if (w->Columns() > 0) w->SetColumns(w->Columns());
}

template <class I>
void TQtListPeerBase<I>::SetItemIndex(Integer index) {
    TQtListWidget* w = this->FWidget;
    // ModelRow is stored even when the current row already matches, since focusInEvent restores
    // from it. An index beyond the last row becomes -1. Only the current row moves here;
    // SetSelection marks the selected ones.
    w->ModelRow = index < w->count() ? index : -1;
    if (w->currentRow() == w->ModelRow) return;
    const QSignalBlocker block(w);
    w->setCurrentRow(w->ModelRow, QItemSelectionModel::NoUpdate);
}

template <class I>
void TQtListPeerBase<I>::SetSelection(const std::vector<bool>& selected) {
    TQtListWidget* w = this->FWidget;
    const QSignalBlocker block(w);
    // Only rows that have both an item and a flag are touched: with 5 rows and 3 flags, rows 3 and
    // 4 keep their state.
    const int n = std::min<int>(w->count(), static_cast<int>(selected.size()));
    for (int i = 0; i < n; ++i) {
        QListWidgetItem* it = w->item(i);
        if (it->isSelected() != selected[static_cast<std::size_t>(i)])
            it->setSelected(selected[static_cast<std::size_t>(i)]);
    }
}

template <class I>
void TQtListPeerBase<I>::SetMultiSelect(bool multiSelect, bool extendedSelect) {
    // Clicks go to the model; the mode only tells the style how to draw the selection.
    this->FWidget->setSelectionMode(!multiSelect     ? QAbstractItemView::SingleSelection
                                    : extendedSelect ? QAbstractItemView::ExtendedSelection
                                                     : QAbstractItemView::MultiSelection);
}

template <class I>
void TQtListPeerBase<I>::SetColumns(Integer columns) {
    this->FWidget->SetColumns(columns);
}

template <class I>
void TQtListPeerBase<I>::SetTopIndex(Integer index) {
    // An index without an item is ignored. Rows near the end may not reach the top, as the view
    // does not scroll beyond its contents.
    if (QListWidgetItem* it = this->FWidget->item(index))
        this->FWidget->scrollToItem(it, QAbstractItemView::PositionAtTop);
}

template <class I>
void TQtListPeerBase<I>::SetBorderStyle(TBorderStyle style) {
    this->FWidget->setFrameShape(style == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
}

// Keeps the viewport's mouse events from Qt, which would otherwise select rows on its own, and
// passes left clicks on a row to ClickAt. Other buttons and clicks on empty space are used up
// without effect. Other viewport events return false and go on to the widget.
template <class I>
bool TQtListPeerBase<I>::Event(QObject* watched, QEvent* event) {
    TQtListWidget* w = this->FWidget;
    if (watched == w->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        // Qt reports the second press of a quick pair as a double click. Treating both alike means
        // two fast clicks call ClickAt twice.
        case QEvent::MouseButtonDblClick: {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() != Qt::LeftButton) return true;
            const QPoint pos = me->position().toPoint();
            QListWidgetItem* it = w->itemAt(pos);
            if (it == nullptr) return true;
            const int row = w->row(it);
            const TShiftState shift = ToShiftState(me->modifiers());
            Deliver(&FList, [this, row, pos, shift] { ClickAt(row, pos, shift); });
            return true;
        }
        case QEvent::MouseButtonRelease:
        // Moves are used up too, as dragging over the rows would otherwise extend the selection in
        // Qt.
        case QEvent::MouseMove:
            return true;
        default:
            return false;
        }
    }
    return TQtWinPeer<I, TQtListWidget>::Event(watched, event);
}

// The template's methods are defined in this source file, so each interface that uses them must be
// instantiated here. A further interface without its own line would fail to link.
template class TQtListPeerBase<TListBoxPeer>;
template class TQtListPeerBase<TCheckListBoxPeer>;

// ---------------------------------------------------------------------------------------------------
// Check box

TQtCheckBoxPeer::TQtCheckBoxPeer(TCustomCheckBox& checkBox) : TQtWinPeer(checkBox, new TQtCheckBoxWidget) {
    // A button without a group looks for its siblings among all its parent's children whenever it
    // is unchecked; a group of its own keeps that to itself on a form with many controls.
    auto* group = new QButtonGroup(FWidget);
    group->setExclusive(false);
    group->addButton(FWidget);
    Watch(FWidget);
    // The click only asks the model to toggle. The handler does not set the widget's check state;
    // SetState shows the state that the model decides on.
    FWidget->OnClick = [link = Link()] {
        if (auto* c = link->Control()) Deliver(c, [c] { input::Toggle(static_cast<TCustomCheckBox&>(*c)); });
    };
}

void TQtCheckBoxPeer::SetText(const AnsiString& text) {
    FWidget->setText(ToQ(text));
}

void TQtCheckBoxPeer::SetState(TCheckBoxState state) {
    const Qt::CheckState s = state == cbChecked  ? Qt::Checked
                             : state == cbGrayed ? Qt::PartiallyChecked
                                                 : Qt::Unchecked;
    // An unchanged state is skipped, and the signals are blocked for a changed one, so that
    // showing the model's state does not look like a click.
    if (FWidget->checkState() == s) return;
    const QSignalBlocker block(FWidget);
    FWidget->setCheckState(s);
}

void TQtCheckBoxPeer::SetAllowGrayed(bool allowGrayed) {
    FWidget->setTristate(allowGrayed);
}

void TQtCheckBoxPeer::SetAlignment(TAlignment alignment) {
    // taLeftJustify puts the caption left of the box.
    FWidget->setLayoutDirection(alignment == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

// ---------------------------------------------------------------------------------------------------
// Buttons

template <class I>
TQtButtonPeerBase<I>::TQtButtonPeerBase(TButton& button)
    : TQtWinPeer<I, QPushButton>(button, new QPushButton, QPalette::Button, QPalette::ButtonText) {
    QPushButton* w = this->FWidget;
    // Return and Escape are the model's (its form's default and cancel buttons).
    w->setAutoDefault(false);
    this->Watch(w);
    // Qt emits clicked for the keyboard as well as the mouse, so pressing Space on the button also
    // arrives here as a click.
    QObject::connect(w, &QPushButton::clicked, this->Link(), [link = this->Link()] {
        if (auto* c = link->Control()) Deliver(c, [c] { input::Click(*c); });
    });
}

template <class I>
void TQtButtonPeerBase<I>::SetText(const AnsiString& text) {
    this->FWidget->setText(ToQ(text));
}

template <class I>
void TQtButtonPeerBase<I>::SetDefault(bool isDefault) {
    this->FWidget->setDefault(isDefault);
}

template class TQtButtonPeerBase<TButtonPeer>;
template class TQtButtonPeerBase<TBitBtnPeer>;

namespace {

// The standard glyph of a kind: the style's icon when the theme has one, else a small drawing of our
// own, so that an OK button shows its tick on every desktop and offscreen.
QIcon KindIcon(QStyle* style, TBitBtnKind kind) {
    QStyle::StandardPixmap sp;
    switch (kind) {
    case bkOK:
        sp = QStyle::SP_DialogOkButton;
        break;
    case bkCancel:
        sp = QStyle::SP_DialogCancelButton;
        break;
    case bkHelp:
        sp = QStyle::SP_DialogHelpButton;
        break;
    case bkYes:
        sp = QStyle::SP_DialogYesButton;
        break;
    case bkNo:
        sp = QStyle::SP_DialogNoButton;
        break;
    case bkClose:
        sp = QStyle::SP_DialogCloseButton;
        break;
    case bkAbort:
        sp = QStyle::SP_DialogAbortButton;
        break;
    case bkRetry:
        sp = QStyle::SP_DialogRetryButton;
        break;
    case bkIgnore:
        sp = QStyle::SP_DialogIgnoreButton;
        break;
    case bkAll:
        sp = QStyle::SP_DialogYesToAllButton;
        break;
    default:
        // Any other kind gets an empty icon, which lets SetKind clear the glyph of an earlier
        // kind.
        return {};
    }
    QIcon icon = style->standardIcon(sp);
    // An icon can be non-null and still hold no picture, so its sizes are checked before it is
    // preferred to the drawing.
    if (!icon.isNull() && !icon.availableSizes().isEmpty()) return icon;

    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen;
    pen.setWidthF(2.2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    switch (kind) {
    case bkOK:
    case bkYes:
    case bkAll: {
        pen.setColor(QColor(0x1e, 0x8a, 0x3c));
        p.setPen(pen);
        QPainterPath tick;
        tick.moveTo(3, 8.5);
        tick.lineTo(6.5, 12);
        tick.lineTo(13, 4);
        p.drawPath(tick);
        break;
    }
    case bkCancel:
    case bkNo:
    case bkClose:
    case bkAbort:
        pen.setColor(QColor(0xc0, 0x28, 0x28));
        p.setPen(pen);
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case bkHelp: {
        pen.setColor(QColor(0x20, 0x50, 0xa0));
        p.setPen(pen);
        QFont f = p.font();
        f.setPixelSize(14);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    // Only bkRetry and bkIgnore get here, as the first switch has already returned for kinds
    // without a glyph.
    default: {
        pen.setColor(QColor(0x20, 0x50, 0xa0));
        p.setPen(pen);
        QPainterPath arrow;
        arrow.moveTo(12, 5);
        // Qt counts angles anticlockwise from three o'clock. From 30 degrees the arc sweeps 300
        // and ends at 330, leaving a gap of 60 degrees on the right of a circle of radius 5 around
        // (8, 8).
        arrow.arcTo(QRectF(3, 3, 10, 10), 30, 300);
        p.drawPath(arrow);
        break;
    }
    }
    return QIcon(pm);
}

} // namespace

void TQtBitBtnPeer::SetKind(Integer kind) {
    FWidget->setIcon(KindIcon(FWidget->style(), static_cast<TBitBtnKind>(kind)));
}

void TQtBitBtnPeer::SetLayout(Integer layout, Integer, Integer) {
    // A push button puts its icon left or right of the caption; above and below show as left.
    FWidget->setLayoutDirection(layout == blGlyphRight ? Qt::RightToLeft : Qt::LeftToRight);
}

// ---------------------------------------------------------------------------------------------------
// Label

TQtLabelPeer::TQtLabelPeer(TCustomLabel& label) : TQtPeer(label, new QLabel), FLabel(label) {
    // By default QLabel guesses whether a text is rich text, and a caption such as "<b>x</b>"
    // would lose its tags.
    FWidget->setTextFormat(Qt::PlainText);
    Watch(FWidget);
}

// Remembers the model's rectangle before any growth, as FitToText starts from it each time.
// FitToText must come last, or the base class would set the smaller bounds over the grown ones.
void TQtLabelPeer::SetBounds(Integer left, Integer top, Integer width, Integer height) {
    FModelBounds = QRect(left, top, width, height);
    TQtPeer::SetBounds(left, top, width, height);
    FitToText();
}

void TQtLabelPeer::SetText(const AnsiString& text) {
    FText = text;
    UpdateText();
}

void TQtLabelPeer::SetColor(TColor color) {
    TQtPeer::SetColor(color);
    // A label paints its own background only when it has a colour of its own.
    FWidget->setAutoFillBackground(!FLabel.GetParentColor() && !FLabel.GetTransparent());
}

void TQtLabelPeer::SetAlignment(TAlignment alignment) {
    FAlignment = alignment;
    UpdateAlignment();
}

void TQtLabelPeer::SetLayout(TTextLayout layout) {
    FLayout = layout;
    UpdateAlignment();
}

void TQtLabelPeer::SetWordWrap(bool wordWrap) {
    // The wrap is set on the widget first, because FitToText reads it back from there and leaves
    // wrapped labels alone.
    FWidget->setWordWrap(wordWrap);
    FitToText();
}

void TQtLabelPeer::SetShowAccelChar(bool show) {
    FShowAccelChar = show;
    UpdateText();
}

// FText keeps the caption as the model gave it, so SetShowAccelChar can switch either way without
// the text being sent again.
void TQtLabelPeer::UpdateText() {
    const QString q = ToQ(FText);
    FWidget->setText(FShowAccelChar ? WithoutAccelerators(q) : q);
    FitToText();
}

// Qt takes both directions in one value, so a change of either FAlignment or FLayout sets the two
// together.
void TQtLabelPeer::UpdateAlignment() {
    const Qt::Alignment v = FLayout == tlCenter   ? Qt::AlignVCenter
                            : FLayout == tlBottom ? Qt::AlignBottom
                                                  : Qt::AlignTop;
    FWidget->setAlignment(ToQAlignment(FAlignment) | v);
}

void TQtLabelPeer::FitToText() {
    // An auto-sized label fits its caption: the model has no font metrics, so the widget grows to the
    // text it shows (never below the model's bounds, which the layout of the form relies on).
    if (!FLabel.GetAutoSize() || FWidget->wordWrap() || FModelBounds.isNull()) return;
    const QSize hint = FWidget->sizeHint();
    // Starting from the model's bounds and not from the current geometry keeps growth from adding
    // up, and lets the label shrink again when the caption gets shorter.
    QRect r = FModelBounds.translated(Offset());
    if (hint.width() > r.width()) {
        const int grow = hint.width() - r.width();
        // Growth keeps the aligned edge in place. For bounds 40 wide at left 100 and a text 51
        // wide, grow is 11: right-aligned starts at 89, centred at 95 (5 to the left, 6 to the
        // right), and left-aligned stays at 100.
        if (FAlignment == taRightJustify)
            r.setLeft(r.left() - grow);
        else if (FAlignment == taCenter)
            r.adjust(-grow / 2, 0, grow - grow / 2, 0);
        else
            r.setWidth(hint.width());
    }
    if (hint.height() > r.height()) r.setHeight(hint.height());
    if (FWidget->geometry() != r) FWidget->setGeometry(r);
}

bool TQtLabelPeer::Event(QObject* watched, QEvent* event) {
    // A click counts on release of the left button, and only if the pointer is still over the
    // label, so the person can cancel by moving away first.
    if (watched == FWidget && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton && FWidget->rect().contains(me->position().toPoint())) {
            TControl* c = &Control();
            Deliver(c, [c] { input::Click(*c); });
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------
// Plain windowed control

TQtWinControlPeer::TQtWinControlPeer(TWinControl& control) : TQtWinPeer(control, new QWidget) {
    Watch(FWidget);
}

} // namespace vcl::qtws

// ---------------------------------------------------------------------------------------------------
// The factory's standard kinds

namespace vcl {

// Here and in the methods below, the caller owns the returned peer through the unique_ptr.
std::unique_ptr<TEditPeer> TQtWidgetSet::CreateEditPeer(TCustomEdit& edit) {
    return std::make_unique<qtws::TQtEditPeer>(edit);
}

std::unique_ptr<TComboBoxPeer> TQtWidgetSet::CreateComboBoxPeer(TCustomComboBox& combo) {
    return std::make_unique<qtws::TQtComboBoxPeer>(combo);
}

std::unique_ptr<TListBoxPeer> TQtWidgetSet::CreateListBoxPeer(TCustomListBox& list) {
    return std::make_unique<qtws::TQtListBoxPeer>(list);
}

std::unique_ptr<TCheckBoxPeer> TQtWidgetSet::CreateCheckBoxPeer(TCustomCheckBox& checkBox) {
    return std::make_unique<qtws::TQtCheckBoxPeer>(checkBox);
}

std::unique_ptr<TButtonPeer> TQtWidgetSet::CreateButtonPeer(TButton& button) {
    return std::make_unique<qtws::TQtButtonPeer>(button);
}

std::unique_ptr<TBitBtnPeer> TQtWidgetSet::CreateBitBtnPeer(TBitBtn& button) {
    return std::make_unique<qtws::TQtBitBtnPeer>(button);
}

std::unique_ptr<TLabelPeer> TQtWidgetSet::CreateLabelPeer(TCustomLabel& label) {
    return std::make_unique<qtws::TQtLabelPeer>(label);
}

std::unique_ptr<TWinControlPeer> TQtWidgetSet::CreateWinControlPeer(TWinControl& control) {
    return std::make_unique<qtws::TQtWinControlPeer>(control);
}

// Returns null when the control has no peer or its peer is not one of this widgetset's;
// dynamic_cast passes a null peer through as null. The widget is not handed over to the caller.
QWidget* QtWidgetOf(const TControl& control) {
    auto* peer = dynamic_cast<qtws::TQtPeerBase*>(control.Peer());
    return peer ? peer->Widget() : nullptr;
}

// Without a Qt peer the offset is (0, 0), which looks the same as a real offset of zero; use
// QtWidgetOf to tell the two apart.
QPoint QtClientOffset(const TControl& control) {
    auto* peer = dynamic_cast<qtws::TQtPeerBase*>(control.Peer());
    return peer ? peer->ClientOffset() : QPoint();
}

} // namespace vcl
