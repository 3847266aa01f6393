// The workbench's main window: menus, the palette, the form surface, the Object Inspector and the
// Bindings view around one TDesigner, and the package host that filled the palette.
#pragma once

#include <QMainWindow>

#include <functional>
#include <string>

#include "model/Designer.h"
#include "model/PackageHost.h"

class QTimer;
class QTreeWidget;

namespace workbench::qt {

class TInspectorView;
class TPaletteBar;
class TSurface;

class TWorkbenchWindow final : public QMainWindow {
public:
    TWorkbenchWindow(TDesigner& designer, TPackageHost& host, std::string modulePath);
    ~TWorkbenchWindow() override;

    // Opens a form file; a failure shows in a message box (or on standard error when headless) and
    // leaves the open form.
    bool OpenFile(const std::string& path);
    // Renders the whole window, with an open value list drawn where it lies, to a PNG.
    bool Screenshot(const std::string& path);
    // The palette from the host's pages.
    void ReloadPalette();
    // The Bindings view from the designer.
    void ReloadBindings();

    // Asked before a modified form is closed or replaced: Save, Discard or Cancel. Tests replace it.
    enum class TAnswer { Save, Discard, Cancel };
    std::function<TAnswer(const std::string& formName)> AskSave;
    // Asked for a file name (open or save); empty cancels. Tests replace it.
    std::function<std::string(bool forSaving)> AskFileName;
    // Shows a message to the person. Tests replace it.
    std::function<void(const std::string&)> Tell;

    TPaletteBar& Palette() const { return *FPalette; }
    TSurface& Surface() const { return *FSurface; }
    TInspectorView& Inspector() const { return *FInspector; }
    QTreeWidget* BindingsView() const { return FBindings; }

    void New();
    void Open();
    bool Save();
    bool SaveAs();
    void Run();
    void InstallPackage();
    void RemovePackage();
    void Copy();
    void Cut();
    void Paste();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Changed(TDesignChange change);
    bool MaySetAside();
    template <class F>
    void Guard(F&& step);

    TDesigner& FDesigner;
    TPackageHost& FHost;
    std::string FModulePath;
    TPaletteBar* FPalette;
    TSurface* FSurface;
    TInspectorView* FInspector;
    QTreeWidget* FBindings;
    QTimer* FLive;
};

} // namespace workbench::qt
