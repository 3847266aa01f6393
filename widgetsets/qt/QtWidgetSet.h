// The Qt 6 widgetset: real windows for the platform's control models.
//
// Every windowed control of a form gets a Qt widget when the form is shown (a QLineEdit for an edit, a
// QComboBox, a QListWidget, a QGroupBox of radio buttons, a top-level QWidget for the form ...). The
// model stays the single source of truth:
//
// - model -> widget: the peer shows what the model tells it, with the widget's signals blocked, so an
//   update never comes back as an action of the person.
// - person -> model: the peer turns what a person does in the widget (keys, clicks, a choice in a list)
//   into the matching vcl::input call, the same call that tests make; the widget never edits its own
//   content. The model then tells the peer what changed. An exception that leaves an event handler
//   goes to Application->HandleException.
//
// A program runs with Qt by keeping one TQtApplication alive while it shows forms:
//
//     vcl::TQtApplication qt(argc, argv); // QApplication, widgetset, loop driver, message boxes
//     form->Show();
//     vcl::Application->Run();
//
// Without a display (neither DISPLAY nor WAYLAND_DISPLAY set) Qt's offscreen platform is chosen, so
// everything works headless and windows can still be rendered to pictures (QWidget::grab).
#pragma once

#include <cstdint>
#include <memory>

#include <vcl/Dialogs.h>
#include <vcl/Forms.h>
#include <vcl/Menus.h>
#include <vcl/StdPeers.h>
#include <vcl/WidgetSet.h>

class QApplication;
class QPoint;
namespace vcl::qtws {
class TQtPopupMenu;
}
class QEventLoop;
class QMenu;
class QTimer;
class QWidget;

namespace vcl {

// Sets QT_QPA_PLATFORM=offscreen when it is not set and there is no display. Call before the
// QApplication is made (TQtApplication does).
void UseOffscreenWithoutDisplay();
// Gives the process a runtime folder of its own when XDG_RUNTIME_DIR is not set (else Qt warns on every
// start and falls back to a shared temporary folder that another user may own): a new folder made by
// mkdtemp (mode 0700) in the temporary folder, removed when the program ends. Call before the
// QApplication is made (TQtApplication and UseOffscreenWithoutDisplay do).
void UsePrivateRuntimeDir();
// True when Qt runs without a screen a person can see (the offscreen or minimal platform).
bool QtIsHeadless();

// The factory of Qt peers. Popup menus show as a QMenu, one at a time.
class TQtWidgetSet : public TWidgetSet,
                     public TStdPeerFactory,
                     public TFileDialogHost,
                     public TPopupMenuHost {
public:
    TQtWidgetSet();
    ~TQtWidgetSet() override;
    const char* Name() const override { return "qt"; }

    std::unique_ptr<TEditPeer> CreateEditPeer(TCustomEdit& edit) override;
    std::unique_ptr<TComboBoxPeer> CreateComboBoxPeer(TCustomComboBox& combo) override;
    std::unique_ptr<TListBoxPeer> CreateListBoxPeer(TCustomListBox& list) override;
    std::unique_ptr<TCheckBoxPeer> CreateCheckBoxPeer(TCustomCheckBox& checkBox) override;
    std::unique_ptr<TButtonPeer> CreateButtonPeer(TButton& button) override;
    std::unique_ptr<TBitBtnPeer> CreateBitBtnPeer(TBitBtn& button) override;
    std::unique_ptr<TLabelPeer> CreateLabelPeer(TCustomLabel& label) override;
    std::unique_ptr<TPanelPeer> CreatePanelPeer(TCustomPanel& panel) override;
    std::unique_ptr<TRadioGroupPeer> CreateRadioGroupPeer(TCustomRadioGroup& radio) override;
    std::unique_ptr<TSpinEditPeer> CreateSpinEditPeer(TSpinEdit& spin) override;
    std::unique_ptr<TCheckListBoxPeer> CreateCheckListBoxPeer(TCheckListBox& list) override;
    std::unique_ptr<TFormPeer> CreateFormPeer(TCustomForm& form) override;
    std::unique_ptr<TWinControlPeer> CreateWinControlPeer(TWinControl& control) override;
    std::unique_ptr<TScrollBoxPeer> CreateScrollBoxPeer(TScrollBox& box) override;
    std::unique_ptr<TPlaceholderPeer> CreatePlaceholderPeer(TPlaceholderControl& control) override;
    // The common controls (QtComCtrlsPeers.h).
    std::unique_ptr<TPageControlPeer> CreatePageControlPeer(TPageControl& pages) override;
    std::unique_ptr<TToolBarPeer> CreateToolBarPeer(TToolBar& bar) override;
    std::unique_ptr<TToolButtonPeer> CreateToolButtonPeer(TToolButton& button) override;
    std::unique_ptr<TStatusBarPeer> CreateStatusBarPeer(TStatusBar& bar) override;
    std::unique_ptr<TTrackBarPeer> CreateTrackBarPeer(TTrackBar& bar) override;
    std::unique_ptr<TProgressBarPeer> CreateProgressBarPeer(TProgressBar& bar) override;
    std::unique_ptr<TStringGridPeer> CreateStringGridPeer(TStringGrid& grid) override;
    std::unique_ptr<TListViewPeer> CreateListViewPeer(TListView& view) override;
    std::unique_ptr<TTreeViewPeer> CreateTreeViewPeer(TTreeView& view) override;

    std::unique_ptr<TGroupBoxPeer> CreateGroupBoxPeer(TCustomGroupBox& box) override;
    std::unique_ptr<TRadioButtonPeer> CreateRadioButtonPeer(TRadioButton& button) override;
    std::unique_ptr<TMemoPeer> CreateMemoPeer(TCustomMemo& memo) override;
    std::unique_ptr<TScrollBarPeer> CreateScrollBarPeer(TScrollBar& bar) override;
    std::unique_ptr<TBevelPeer> CreateBevelPeer(TBevel& bevel) override;
    std::unique_ptr<TShapePeer> CreateShapePeer(TShape& shape) override;
    std::unique_ptr<TImagePeer> CreateImagePeer(TImage& image) override;
    std::unique_ptr<TSplitterPeer> CreateSplitterPeer(TSplitter& splitter) override;
    std::unique_ptr<TSpeedButtonPeer> CreateSpeedButtonPeer(TSpeedButton& button) override;
    // A QFileDialog, modal; the modal hook runs once it is showing.
    bool RunFileDialog(TOpenDialog& dialog, bool save) override;
    // The menu's items as the menu bar shows them, in a QMenu at the screen position; returns at once.
    void ShowPopupMenu(TPopupMenu& menu, Integer x, Integer y) override;
    // The QMenu showing, nil when none.
    QMenu* ShownPopup() const;

private:
    std::unique_ptr<qtws::TQtPopupMenu> FPopup;
};

// Runs the application's schedule on Qt's event loop: one single-shot QTimer, always armed for the
// schedule's next due time (re-armed when an entry comes due earlier, through the scheduler's
// OnEarlier), dispatches what is due when it fires. Run() is a QEventLoop that ends when the
// application is terminated; a modal loop (TApplication::RunUntil) waits inside Qt for the next event
// or due time instead of sleeping. With the manual clock nothing is armed: tests move time themselves.
class TQtLoopDriver final : public TLoopDriver {
public:
    TQtLoopDriver();
    ~TQtLoopDriver() override;

    void Run() override;
    void Wake() override;
    void ProcessToolkitEvents() override;
    bool WaitForEvents(std::int64_t timeoutMs) override;

    // Becomes the application's loop driver and listens to its schedule; Detach gives both back.
    void Attach();
    void Detach();

    // How often the timer fired to dispatch, and how often a modal loop waited in Qt: for the
    // benchmark and the tests.
    std::uint64_t Wakeups() const { return FWakeups; }
    std::uint64_t Waits() const { return FWaits; }

private:
    void Arm();
    void DispatchDue();

    std::unique_ptr<QTimer> FTimer;
    QEventLoop* FLoop = nullptr;
    bool FAttached = false;
    std::uint64_t FWakeups = 0;
    std::uint64_t FWaits = 0;
};

// Everything a program needs to show its forms with Qt, installed for the object's lifetime: the
// QApplication (made here unless one exists; offscreen without a display), the widgetset, the loop
// driver, and the exception presenter (a message box, or standard error when headless). Destroy it
// after the forms: the widgetset must outlive the peers it made.
class TQtApplication {
public:
    TQtApplication(int& argc, char** argv);
    TQtApplication(const TQtApplication&) = delete;
    TQtApplication& operator=(const TQtApplication&) = delete;
    ~TQtApplication();

    TQtWidgetSet& WidgetSet() { return FWidgetSet; }
    TQtLoopDriver& LoopDriver() { return *FDriver; }
    // Deletes the widgets that peers gave up (they are deleted later, never inside their own events).
    static void FlushDeletedWidgets();

private:
    std::unique_ptr<QApplication> FOwnApp;
    TQtWidgetSet FWidgetSet;
    TWidgetSet* FPreviousWidgetSet = nullptr;
    std::unique_ptr<TQtLoopDriver> FDriver;
};

// The Qt widget that shows the control; nil when it has no Qt peer.
QWidget* QtWidgetOf(const TControl& control);
// Where the control's client area starts in that widget (below a form's menu bar); 0, 0 without a Qt
// peer.
QPoint QtClientOffset(const TControl& control);

} // namespace vcl
