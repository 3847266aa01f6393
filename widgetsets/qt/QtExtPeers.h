// The peers of the panel, the radio group, the spin edit and the check list box. Internal to the
// widgetset.
#pragma once

#include <QAbstractSpinBox>
#include <QFrame>
#include <QGroupBox>
#include <QRadioButton>
#include <QScrollBar>

#include <functional>
#include <vector>

#include <vcl/CheckLst.h>
#include <vcl/ExtCtrls.h>
#include <vcl/Spin.h>
#include <vcl/StdPeers.h>

#include "QtStdPeers.h"

namespace vcl::qtws {

// A panel draws its own frame (outer and inner bevel) and its caption.
class TQtPanelWidget final : public QFrame {
public:
    using QFrame::QFrame;
    QString Caption;
    Qt::Alignment Alignment = Qt::AlignHCenter;
    int BevelOuter = 2; // 0 none, 1 lowered, 2 raised, 3 space
    int BevelInner = 0;
    int BevelWidth = 1;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TQtPanelPeer final : public TQtWinPeer<TPanelPeer, TQtPanelWidget> {
public:
    explicit TQtPanelPeer(TCustomPanel& panel);

    void SetText(const AnsiString& text) override;
    void SetAlignment(TAlignment alignment) override;
    void SetBevel(Integer outer, Integer inner, Integer width) override;
};

// A control of a class that the program lacks: a thin frame with its name and class in the corner, so
// that the layout of the form still reads; the controls inside it are shown as usual.
class TQtPlaceholderWidget final : public QWidget {
public:
    using QWidget::QWidget;
    QString Label;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TQtPlaceholderPeer final : public TQtWinPeer<TPlaceholderPeer, TQtPlaceholderWidget> {
public:
    explicit TQtPlaceholderPeer(TWinControl& control);
    void SetLabel(const AnsiString& label) override;
};

class TQtRadioButton final : public QRadioButton {
public:
    using QRadioButton::QRadioButton;
    std::function<void()> OnClick;

protected:
    void nextCheckState() override {
        if (OnClick) OnClick();
    }
};

// A group box whose buttons the peer places as the platform does: Columns columns, the items running
// down each column, every button as wide as its column and all equally high.
class TQtRadioGroupPeer final : public TQtWinPeer<TRadioGroupPeer, QGroupBox> {
public:
    explicit TQtRadioGroupPeer(TCustomRadioGroup& radio);

    void SetBounds(Integer left, Integer top, Integer width, Integer height) override;
    void SetText(const AnsiString& text) override;
    void SetFont(const TFont& font) override;
    void SetItems(const TStrings& items) override;
    void SetItemIndex(Integer index) override;
    void SetColumns(Integer columns) override;

protected:
    QWidget* FocusTarget() const override;

private:
    void ArrangeButtons();
    void ShowIndex();

    std::vector<TQtRadioButton*> FButtons;
    Integer FIndex = -1;
    Integer FColumns = 1;
};

// A spin box that steps nothing by itself: its buttons, the wheel and the arrow keys reach the model.
class TQtSpinWidget final : public QAbstractSpinBox {
public:
    using QAbstractSpinBox::QAbstractSpinBox;
    std::function<void(int)> OnStep;
    void stepBy(int steps) override {
        if (OnStep) OnStep(steps);
    }
    QLineEdit* Edit() const { return lineEdit(); }
    // Where the up (or down) button is, in the widget's coordinates.
    QRect ButtonRect(bool up) const;

protected:
    StepEnabled stepEnabled() const override {
        return isReadOnly() ? StepNone : (StepUpEnabled | StepDownEnabled);
    }
};

class TQtSpinEditPeer final : public TQtWinPeer<TSpinEditPeer, TQtSpinWidget> {
public:
    explicit TQtSpinEditPeer(TSpinEdit& spin);

    void SetText(const AnsiString& text) override;
    void SetSelection(Integer start, Integer length) override;
    void SetReadOnly(bool readOnly) override;
    void SetMaxLength(Integer) override {}
    void SetPasswordChar(char) override {}
    void SetBorderStyle(TBorderStyle style) override;
    void SetLimits(Integer, Integer) override {}
    void SetIncrement(Integer) override {}

protected:
    bool Event(QObject* watched, QEvent* event) override;
    bool TakesText() const override { return true; }
    void TypeText(std::string_view text) override { input::TypeText(FSpin, text); }

private:
    TSpinEdit& FSpin;
};

class TQtCheckListBoxPeer final : public TQtListPeerBase<TCheckListBoxPeer> {
public:
    explicit TQtCheckListBoxPeer(TCheckListBox& list);

    void SetStates(const std::vector<TCheckBoxState>& states) override;
    void SetAllowGrayed(bool) override {}

protected:
    void ClickAt(int row, QPoint pos, TShiftState shift) override;

private:
    TCheckListBox& FCheckList;
};

// A scroll box: a frame as wide as the model's border, the client area (a viewport that clips) with
// the content inside it, and the bars beside it, all placed where the model says. The children's
// widgets live in the content, at their model bounds; scrolling moves the content by the positions,
// so no child's geometry changes. A person's drag of a bar and the wheel over the box reach the model
// (input::Scroll, input::MouseWheel), which tells the peer the new position.
class TQtScrollBoxPeer final : public TQtWinPeer<TScrollBoxPeer, QFrame> {
public:
    explicit TQtScrollBoxPeer(TScrollBox& box);

    QWidget* ClientWidget() const override { return FContent; }
    void SetScrollState(const TRect& clientRect, const TScrollBarState& horz,
                        const TScrollBarState& vert) override;

    QScrollBar* HorzBar() const { return FHorz; }
    QScrollBar* VertBar() const { return FVert; }

protected:
    bool Event(QObject* watched, QEvent* event) override;

private:
    TScrollBox& FBox;
    QWidget* FViewport;
    QWidget* FContent;
    QScrollBar* FHorz;
    QScrollBar* FVert;
};

} // namespace vcl::qtws
