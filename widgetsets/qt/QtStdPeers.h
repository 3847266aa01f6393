// The peers of the standard controls (StdCtrls, Buttons) and the widgets they need. Internal to the
// widgetset; tests reach the widgets through QtWidgetOf and the helpers below.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <functional>

#include <vcl/Buttons.h>
#include <vcl/StdCtrls.h>

#include "QtPeer.h"

namespace vcl::qtws {

// Positions in a QString (UTF-16 units) and in the model's text (code points).
int QtPosition(const QString& s, Integer chars);
Integer CharPosition(const QString& s, int position);

// A line edit that edits nothing by itself: keys reach the model, the model sets the text.
class TQtEditPeer : public TQtWinPeer<TEditPeer, QLineEdit> {
public:
    explicit TQtEditPeer(TCustomEdit& edit);

    void SetText(const AnsiString& text) override;
    void SetSelection(Integer start, Integer length) override;
    void SetReadOnly(bool readOnly) override;
    void SetMaxLength(Integer maxLength) override;
    void SetPasswordChar(char passwordChar) override;
    void SetBorderStyle(TBorderStyle style) override;

protected:
    bool Event(QObject* watched, QEvent* event) override;
    bool TakesText() const override { return true; }
    void TypeText(std::string_view text) override { input::TypeText(FEdit, text); }

private:
    TCustomEdit& FEdit;
};

// Shared by every line edit whose text the model owns (edits, combo boxes, spin edits): the person's
// mouse may place the caret and select (the model keeps the selection, no event reports it), but
// dropping, the middle button's paste, the context menu and input methods reach the model as typing.
void ConfigureModelLineEdit(QLineEdit* lineEdit);
// The selection that the person made with the mouse, given to the model's edit or combo box.
void SyncSelectionToModel(QLineEdit* lineEdit, const std::function<void(Integer, Integer)>& setSelection);
// Shows the model's text and selection in a line edit (signals blocked).
void ShowText(QLineEdit* lineEdit, const QString& text);
void ShowSelection(QLineEdit* lineEdit, Integer start, Integer length);
// Events of a model-owned line edit that are not keys: true when taken.
bool LineEditEvent(QLineEdit* lineEdit, QEvent* event, const std::function<void(std::string_view)>& typeText);

class TQtComboWidget final : public QComboBox {
public:
    using QComboBox::QComboBox;
    // A person opening or closing the list (the model is told through these).
    std::function<void()> OnShowPopup;
    std::function<void()> OnHidePopup;
    void showPopup() override;
    void hidePopup() override;
    void ShowPopupItself() { QComboBox::showPopup(); }
    void HidePopupItself() { QComboBox::hidePopup(); }
};

class TQtComboBoxPeer : public TQtWinPeer<TComboBoxPeer, TQtComboWidget> {
public:
    explicit TQtComboBoxPeer(TCustomComboBox& combo);

    void SetText(const AnsiString& text) override;
    void SetItems(const TStrings& items) override;
    void SetItemIndex(Integer index) override;
    void SetSelection(Integer start, Integer length) override;
    void SetStyle(TComboBoxStyle style) override;
    void SetDropDownCount(Integer count) override;
    void SetMaxLength(Integer maxLength) override;
    void SetDroppedDown(bool droppedDown) override;

protected:
    bool Event(QObject* watched, QEvent* event) override;
    bool TakesText() const override { return true; }
    void TypeText(std::string_view text) override { input::TypeText(FCombo, text); }

private:
    void ShowTextAndSelection();
    void WatchLineEdit();

    TCustomComboBox& FCombo;
    QString FText;
    Integer FIndex = -1;
    Integer FSelStart = 0;
    Integer FSelLength = 0;
};

// A list widget that takes no clicks by itself: a click on an item reaches the model as ClickItem.
class TQtListWidget final : public QListWidget {
public:
    using QListWidget::QListWidget;
    // The rectangle of the item's check box in viewport coordinates (empty for an item without one).
    QRect CheckRect(int row) const;
    // Lays the items out in the given number of columns (0: one list that scrolls vertically).
    void SetColumns(int columns);
    int Columns() const { return FColumns; }
    // The model's focused item, which the widget keeps current.
    int ModelRow = -1;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Qt makes the first item current when a list without one gets the focus; the model's stays.
    void focusInEvent(QFocusEvent* event) override;

private:
    void UpdateGrid();
    int FColumns = 0;
};

template <class I>
class TQtListPeerBase : public TQtWinPeer<I, TQtListWidget> {
public:
    TQtListPeerBase(TCustomListBox& list, bool checkable);

    void SetItems(const TStrings& items) override;
    void SetItemIndex(Integer index) override;
    void SetSelection(const std::vector<bool>& selected) override;
    void SetMultiSelect(bool multiSelect, bool extendedSelect) override;
    void SetColumns(Integer columns) override;
    void SetTopIndex(Integer index) override;
    void SetBorderStyle(TBorderStyle style) override;

protected:
    bool Event(QObject* watched, QEvent* event) override;
    // A person's click on the item at row, at pos of the viewport.
    virtual void ClickAt(int row, QPoint /*pos*/, TShiftState shift) { input::ClickItem(FList, row, shift); }

    TCustomListBox& FList;
    bool FCheckable;
};

class TQtListBoxPeer final : public TQtListPeerBase<TListBoxPeer> {
public:
    explicit TQtListBoxPeer(TCustomListBox& list) : TQtListPeerBase(list, false) {}
};

class TQtCheckBoxWidget final : public QCheckBox {
public:
    using QCheckBox::QCheckBox;
    // A person's click: the model decides the next state.
    std::function<void()> OnClick;

protected:
    void nextCheckState() override {
        if (OnClick) OnClick();
    }
};

class TQtCheckBoxPeer final : public TQtWinPeer<TCheckBoxPeer, TQtCheckBoxWidget> {
public:
    explicit TQtCheckBoxPeer(TCustomCheckBox& checkBox);

    void SetText(const AnsiString& text) override;
    void SetState(TCheckBoxState state) override;
    void SetAllowGrayed(bool allowGrayed) override;
    void SetAlignment(TAlignment alignment) override;
};

template <class I>
class TQtButtonPeerBase : public TQtWinPeer<I, QPushButton> {
public:
    explicit TQtButtonPeerBase(TButton& button);
    void SetText(const AnsiString& text) override;
    void SetDefault(bool isDefault) override;
};

class TQtButtonPeer final : public TQtButtonPeerBase<TButtonPeer> {
public:
    using TQtButtonPeerBase::TQtButtonPeerBase;
};

class TQtBitBtnPeer final : public TQtButtonPeerBase<TBitBtnPeer> {
public:
    using TQtButtonPeerBase::TQtButtonPeerBase;
    void SetKind(Integer kind) override;
    void SetLayout(Integer layout, Integer margin, Integer spacing) override;
};

class TQtLabelPeer final : public TQtPeer<TLabelPeer, QLabel> {
public:
    explicit TQtLabelPeer(TCustomLabel& label);

    void SetBounds(Integer left, Integer top, Integer width, Integer height) override;
    void SetText(const AnsiString& text) override;
    void SetColor(TColor color) override;
    void SetAlignment(TAlignment alignment) override;
    void SetLayout(TTextLayout layout) override;
    void SetWordWrap(bool wordWrap) override;
    void SetShowAccelChar(bool show) override;

protected:
    bool Event(QObject* watched, QEvent* event) override;

private:
    void UpdateText();
    void UpdateAlignment();
    void FitToText();

    TCustomLabel& FLabel;
    AnsiString FText;
    bool FShowAccelChar = true;
    TAlignment FAlignment = taLeftJustify;
    TTextLayout FLayout = tlTop;
    QRect FModelBounds;
};

// A plain container (a TWinControl that is nothing else).
class TQtWinControlPeer final : public TQtWinPeer<TWinControlPeer, QWidget> {
public:
    explicit TQtWinControlPeer(TWinControl& control);
};

} // namespace vcl::qtws
