/*
 * Builds the main window around one designer and keeps its views in step with it. Menu commands
 * call the designer, and what they changed comes back through OnChange to Changed, which refreshes
 * the views that kind of change touches; commands do not update those views themselves. Steps that
 * may fail run where a vcl::Exception ends in Tell. Questions and messages go through the
 * assignable functions AskSave, AskFileName and Tell, so the commands do not depend on dialogs.
 * New, Open and closing the window first pass MaySetAside, which protects unsaved work.
 */
#include "Window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileDialog>
#include <QHeaderView>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <iostream>

#include "Palette.h"
#include "PropertyPane.h"
#include "Surface.h"
#include "qt/QtWidgetSet.h"

namespace workbench::qt {

namespace {

// Reads the bytes as UTF-8, the encoding toStdString writes, so names and texts survive the way to
// Qt and back.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

// FSurface's initialiser dereferences FPalette, and members are initialised in the order the class
// declares them, so FPalette has to be declared before FSurface. The widgets are made without a
// parent and get one, and with it an owner, from the layout and the docks below.
TWorkbenchWindow::TWorkbenchWindow(TDesigner& designer, TPackageHost& host, std::string modulePath)
    : FDesigner(designer), FHost(host), FModulePath(std::move(modulePath)), FPalette(new TPaletteBar),
      FSurface(new TSurface(designer, *FPalette)), FInspector(new TInspectorView(designer)),
      FBindings(new QTreeWidget), FLive(new QTimer(this)) {
    setObjectName("Workbench");
    resize(1240, 760);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FPalette);
    layout->addWidget(FSurface, 1);
    setCentralWidget(central);
    FPalette->setMaximumHeight(72);

    auto* inspectorDock = new QDockWidget("Object Inspector");
    inspectorDock->setObjectName("InspectorDock");
    inspectorDock->setWidget(FInspector);
    // No closing, moving or floating: no menu command would bring a closed dock back.
    inspectorDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    inspectorDock->setMinimumWidth(470);
    addDockWidget(Qt::LeftDockWidgetArea, inspectorDock);

    FBindings->setObjectName("Bindings");
    FBindings->setColumnCount(5);
    FBindings->setHeaderLabels({"Control", "Component", "Property", "Value", "Status"});
    FBindings->setRootIsDecorated(false);
    FBindings->header()->setStretchLastSection(true);
    // The row is tied to its control by the name in column 0. A name the designer no longer finds
    // does nothing.
    connect(FBindings, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        if (vcl::TComponent* c = FDesigner.FindComponent(item->text(0).toStdString())) FDesigner.Select(c);
    });
    auto* bindingsDock = new QDockWidget("Bindings");
    bindingsDock->setObjectName("BindingsDock");
    bindingsDock->setWidget(FBindings);
    bindingsDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    addDockWidget(Qt::BottomDockWidgetArea, bindingsDock);

    QMenu* file = menuBar()->addMenu("&File");
    file->addAction("&New form", QKeySequence::New, this, [this] { New(); });
    file->addAction("&Open...", QKeySequence::Open, this, [this] { Open(); });
    file->addAction("&Save", QKeySequence::Save, this, [this] { Save(); });
    file->addAction("Save &As...", QKeySequence::SaveAs, this, [this] { SaveAs(); });
    file->addSeparator();
    file->addAction("E&xit", QKeySequence::Quit, this, [this] { close(); });
    QMenu* edit = menuBar()->addMenu("&Edit");
    edit->addAction("&Undo", QKeySequence::Undo, this, [this] { Guard([&] { FDesigner.Undo(); }); });
    edit->addAction("&Redo", QKeySequence::Redo, this, [this] { Guard([&] { FDesigner.Redo(); }); });
    edit->addSeparator();
    edit->addAction("Cu&t", QKeySequence::Cut, this, [this] { Cut(); });
    edit->addAction("&Copy", QKeySequence::Copy, this, [this] { Copy(); });
    edit->addAction("&Paste", QKeySequence::Paste, this, [this] { Paste(); });
    edit->addSeparator();
    // On the selected menu or menu item (chosen in the Inspector's list, or a menu's icon).
    edit->addAction("New &menu item", this, [this] {
        Guard([&] {
            if (FDesigner.Selection().size() == 1) FDesigner.NewMenuItem(*FDesigner.Selection().front());
        });
    });
    QMenu* component = menuBar()->addMenu("&Component");
    component->addAction("&Install package...", this, [this] { InstallPackage(); });
    component->addAction("&Remove package", this, [this] { RemovePackage(); });
    QMenu* run = menuBar()->addMenu("&Run");
    run->addAction("&Run", QKeySequence(Qt::Key_F9), this, [this] { Run(); });
    // Also for a form that has no close box of its own (the running form takes every key itself: the
    // workbench's window has them).
    run->addAction("&Stop", QKeySequence(Qt::CTRL | Qt::Key_F2), this, [this] { FDesigner.StopRun(); });

    // Any way out of the box other than Save or Discard, Escape included, counts as Cancel and
    // keeps the document.
    AskSave = [this](const std::string& name) {
        const auto b = QMessageBox::question(this, "vemla-workbench", Q("Save changes to " + name + "?"),
                                             QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        return b == QMessageBox::Save      ? TAnswer::Save
               : b == QMessageBox::Discard ? TAnswer::Discard
                                           : TAnswer::Cancel;
    };
    // A dismissed dialog gives an empty string, which the callers take as "do nothing".
    AskFileName = [this](bool forSaving) {
        const QString filter = "Form files (*.form *.dfm *.lfm);;All files (*)";
        return (forSaving ? QFileDialog::getSaveFileName(this, "Save form", {}, filter)
                          : QFileDialog::getOpenFileName(this, "Open form", {}, filter))
            .toStdString();
    };
    // Without a display nobody could close a modal box and the program would hang in it, so the
    // message goes to the error stream.
    Tell = [this](const std::string& message) {
        if (vcl::QtIsHeadless())
            std::cerr << "vemla-workbench: " << vcl::PrintableText(message) << "\n";
        else
            QMessageBox::warning(this, "vemla-workbench", Q(message));
    };

    // The designer now holds a pointer to this window, which the destructor has to take back.
    FDesigner.OnChange = [this](TDesignChange change) { Changed(change); };
    // The values that bound controls show move by themselves: the view follows them.
    FLive->setInterval(550);
    connect(FLive, &QTimer::timeout, this, [this] { ReloadBindings(); });
    FLive->start();

    // The first fill is done by hand, since changes made before OnChange was set were not seen
    // here.
    ReloadPalette();
    FSurface->Attach();
    FInspector->Reload();
    ReloadBindings();
    setWindowTitle(Q(FDesigner.Title()));
}

TWorkbenchWindow::~TWorkbenchWindow() {
    // The designer is held by reference and may live on; a later change would otherwise call into
    // a destroyed window.
    FDesigner.OnChange = nullptr;
}

// Runs a step and shows its failure. What follows the throwing call inside the step is skipped,
// which the save methods rely on to learn whether they succeeded. Exceptions of other types pass
// through.
template <class F>
void TWorkbenchWindow::Guard(F&& step) {
    try {
        step();
    } catch (const vcl::Exception& e) {
        Tell(e.Message());
    }
}

// Maps a kind of change to the least work that shows it. Rebuilding the Inspector's component list
// is kept for changes that may add or remove components; the others pass false.
void TWorkbenchWindow::Changed(TDesignChange change) {
    switch (change) {
    case TDesignChange::Document:
        // This change may leave the form as it was, for instance when just the title differs. The
        // surface is attached again when it shows no widget, when there is no form, or when the
        // form's widget is another one. Bindings are not read here; the timer brings them at its
        // next tick.
        setWindowTitle(Q(FDesigner.Title()));
        if (FSurface->FormWidget() == nullptr || FDesigner.Form() == nullptr ||
            vcl::QtWidgetOf(*FDesigner.Form()) != FSurface->FormWidget())
            FSurface->Attach();
        FInspector->Reload(true);
        break;
    case TDesignChange::Structure:
        FSurface->Update(true);
        FInspector->Reload();
        ReloadBindings();
        break;
    case TDesignChange::Closing:
        // Has to happen while the form still exists, as Detach hides its widget.
        FSurface->Detach();
        break;
    case TDesignChange::Bounds:
        FSurface->Update();
        break;
    case TDesignChange::Values:
        FSurface->Update();
        FInspector->Reload(false);
        ReloadBindings();
        break;
    case TDesignChange::Selection:
        FSurface->Update();
        FInspector->Reload(false);
        break;
    }
}

// Tab i of the palette is taken to be page i of the list. The search does not stop at the first
// match, so if the package has classes on several pages, the last of them ends up in front.
void TWorkbenchWindow::ReloadPalette() {
    const std::vector<const vcl::TPalettePage*> pages = FHost.VisiblePages();
    FPalette->SetPages(pages);
    // The installed package's page is the one a person came for.
    if (FHost.Installed())
        for (std::size_t i = 0; i < pages.size(); ++i)
            for (const vcl::TPaletteItem& item : pages[i]->Items)
                if (FHost.OwnsClass(item.ComponentClass)) FPalette->setCurrentIndex(static_cast<int>(i));
}

void TWorkbenchWindow::ReloadBindings() {
    const std::vector<TBindingInfo> bindings = FDesigner.Bindings();
    // Rebuilt only when the rows differ, so a selection in the view survives the live updates.
    bool same = FBindings->topLevelItemCount() == static_cast<int>(bindings.size());
    // A different number of rows settles it without a comparison; otherwise the first row that
    // differs ends the loop. Rows are compared by position, so a changed order also rebuilds the
    // list.
    for (std::size_t i = 0; same && i < bindings.size(); ++i) {
        QTreeWidgetItem* item = FBindings->topLevelItem(static_cast<int>(i));
        const TBindingInfo& b = bindings[i];
        same = item->text(0) == Q(b.Control->GetName()) && item->text(3) == Q(b.Value) &&
               item->text(4) == Q(b.Ok ? "ok" : b.Reason) && item->text(2) == Q(b.PropertyName);
    }
    if (same) return;
    FBindings->clear();
    for (const TBindingInfo& b : bindings) {
        auto* item = new QTreeWidgetItem(FBindings);
        item->setText(0, Q(b.Control->GetName()));
        // A binding that found no component leaves the cell empty; the status column carries the
        // reason.
        item->setText(1, Q(b.Component ? b.Component->GetName() : std::string()));
        item->setText(2, Q(b.PropertyName));
        item->setText(3, Q(b.Value));
        item->setText(4, Q(b.Ok ? "ok" : b.Reason));
        if (!b.Ok) item->setForeground(4, QColor(170, 90, 0));
    }
    // The first four columns fit their contents; the fifth takes the rest, as the header stretches
    // its last section.
    for (int i = 0; i < 4; ++i) FBindings->resizeColumnToContents(i);
}

// True when the present form may be replaced or closed. Choosing Save gives true only if the file
// was written: a failed save or a dismissed file dialog counts as Cancel, so the work stays open.
bool TWorkbenchWindow::MaySetAside() {
    if (!FDesigner.Modified() || FDesigner.Form() == nullptr) return true;
    switch (AskSave(FDesigner.Form()->GetName())) {
    case TAnswer::Save:
        return Save();
    case TAnswer::Discard:
        return true;
    case TAnswer::Cancel:
        return false;
    }
    // Reached only by a value outside the enumeration; it keeps the document, like Cancel.
    return false;
}

void TWorkbenchWindow::New() {
    if (!MaySetAside()) return;
    Guard([&] { FDesigner.NewForm(); });
}

void TWorkbenchWindow::Open() {
    if (!MaySetAside()) return;
    const std::string path = AskFileName(false);
    if (!path.empty()) OpenFile(path);
}

// Does not ask about unsaved changes; a caller that may have some goes through MaySetAside first,
// as Open does. False means the message has been shown already.
bool TWorkbenchWindow::OpenFile(const std::string& path) {
    try {
        FDesigner.Open(path);
        return true;
    } catch (const vcl::Exception& e) {
        Tell(e.Message());
        return false;
    }
}

// A form that has no file yet takes the way of Save As. The flag is set after the designer's call,
// so an exception leaves it false.
bool TWorkbenchWindow::Save() {
    if (FDesigner.FileName().empty()) return SaveAs();
    bool saved = false;
    Guard([&] {
        FDesigner.Save();
        saved = true;
    });
    return saved;
}

// The test for a binary name wants more than the four characters of ".bin", which also keeps the
// position size - 4 from wrapping below zero. "main.bin" has 8 characters and is compared from
// position 4; ".bin" alone does not count, nor does ".BIN", as case matters.
bool TWorkbenchWindow::SaveAs() {
    const std::string path = AskFileName(true);
    if (path.empty()) return false;
    // A file named as binary forms are (.dfm holding a resource header is the common case) is
    // written in the format it was opened in; a new file is text unless its name says .bin.
    const bool binary = path.size() > 4 && path.compare(path.size() - 4, 4, ".bin") == 0;
    bool saved = false;
    Guard([&] {
        FDesigner.SaveAs(path, binary ? TFormFormat::Binary : FDesigner.Format());
        saved = true;
    });
    return saved;
}

// The mark "(running)" goes on the Qt window and not into the form's caption, so the form's own
// property stays as designed.
void TWorkbenchWindow::Run() {
    Guard([&] {
        vcl::TCustomForm* running = FDesigner.Run();
        if (QWidget* w = vcl::QtWidgetOf(*running))
            w->setWindowTitle(Q(running->GetCaption() + " (running)"));
    });
}

void TWorkbenchWindow::InstallPackage() {
    Guard([&] {
        // Thrown inside Guard, so it reaches the person through Tell like a refusal from the host.
        if (FHost.Installed()) throw vcl::EInvalidOperation("The package is installed already");
        std::string path = FModulePath;
        // A module path given to the constructor skips the question; a dismissed dialog ends the
        // command without a message.
        if (path.empty()) path = AskFileName(false);
        if (path.empty()) return;
        FHost.Install(path);
        // Comes after Install, since the palette's pages are asked from the host anew. An Install
        // that throws leaves palette and status bar as they were.
        ReloadPalette();
        statusBar()->showMessage(Q("Installed " + path), 4000);
    });
}

void TWorkbenchWindow::RemovePackage() {
    Guard([&] {
        FHost.Remove({FDesigner.Form()});
        // Rebuilt once Remove has succeeded, so the palette shows the pages the host still offers;
        // a refusal leaves it unchanged.
        ReloadPalette();
        statusBar()->showMessage("Removed the package", 4000);
    });
}

void TWorkbenchWindow::Copy() {
    const std::string text = FDesigner.CopySelection();
    // An empty text leaves the clipboard's content alone; the same holds in Cut.
    if (!text.empty()) QApplication::clipboard()->setText(Q(text));
}

void TWorkbenchWindow::Cut() {
    Guard([&] {
        const std::string text = FDesigner.CutSelection();
        if (!text.empty()) QApplication::clipboard()->setText(Q(text));
    });
}

void TWorkbenchWindow::Paste() {
    // Whatever text the clipboard holds is handed over; if the designer rejects it with an
    // exception, Tell shows why.
    Guard([&] { FDesigner.Paste(QApplication::clipboard()->text().toStdString()); });
}

void TWorkbenchWindow::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open. A running form is stopped only after the person
    // has agreed to close, so Cancel leaves it running.
    if (!MaySetAside()) {
        event->ignore();
        return;
    }
    FDesigner.StopRun();
    event->accept();
}

bool TWorkbenchWindow::Screenshot(const std::string& path) {
    QPixmap picture = grab();
    // An open drop-down list is a window of its own: draw it where it lies over this one.
    // Offscreen, Qt places popups without regard to the window, so it goes below its field.
    if (QWidget* list = FInspector->OpenList()) {
        // An open list belongs to the current row's editor, so the field is there. Its lower left
        // corner, mapped into this window, is where the list is painted.
        QWidget* field = FInspector->CurrentEditor();
        // Declared inside the block so that painting has ended before the picture is saved.
        QPainter p(&picture);
        p.drawPixmap(field->mapTo(this, QPoint(0, field->height())), list->grab());
    }
    // False for an empty picture as well as for a file that could not be written.
    return !picture.isNull() && picture.save(Q(path), "PNG");
}

} // namespace workbench::qt
