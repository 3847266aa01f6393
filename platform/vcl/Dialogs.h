// The file dialogs: non-visual components that ask a person for a file name.
//
// Execute shows the dialog and returns true when the person chose a file (FileName, Files and
// FilterIndex then say which), false when they cancelled. A widgetset that is a TFileDialogHost shows
// its own file dialog; either way Application->RunModalHook(dialog) runs once the dialog is showing,
// and a hook (a test, a script) may answer it: set FileName and call Close(true), or Close(false).
// Without a host and without a hook nobody can answer, and Execute returns false at once.
//
// Filter is the platform's "Description|pattern;pattern|Description|pattern" list; FilterIndex counts
// its pairs from 1.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <vcl/Classes.h>

namespace vcl {

VCL_ENUM(TOpenOption, ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate,
         ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt,
         ofShareAware, ofNoReadOnlyReturn, ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames,
         ofOldStyleDialog, ofNoDereferenceLinks, ofEnableIncludeNotify, ofEnableSizing, ofDontAddToRecent,
         ofForceShowHidden, ofViewDetail, ofAutoPreview, ofNoResolveLinks)
using TOpenOptions = TSet<TOpenOption>;
// The set type "TOpenOptions".
PTypeInfo TypeInfoOpenOptions();

class TOpenDialog;

// What a widgetset implements to show file dialogs: runs the dialog until the person or Close ends it,
// and returns whether a file was chosen (having set FileName, Files and FilterIndex).
class TFileDialogHost {
public:
    virtual ~TFileDialogHost() = default;
    virtual bool RunFileDialog(TOpenDialog& dialog, bool save) = 0;
};

// The pairs of a Filter: description and patterns.
struct TFileFilter {
    AnsiString Description;
    AnsiString Patterns; // "*.txt;*.log"
};
std::vector<TFileFilter> ParseFilter(std::string_view filter);

class TCommonDialog : public TComponent {
    VCL_CLASS(TCommonDialog, TComponent)
public:
    explicit TCommonDialog(TComponent* AOwner);

    bool GetCtl3D() const { return FCtl3D; }
    void SetCtl3D(bool value) { FCtl3D = value; }
    Integer GetHelpContext() const { return FHelpContext; }
    void SetHelpContext(Integer value) { FHelpContext = value; }
    TNotifyEvent GetOnShow() const { return FOnShow; }
    void SetOnShow(TNotifyEvent value) { FOnShow = value; }
    TNotifyEvent GetOnClose() const { return FOnClose; }
    void SetOnClose(TNotifyEvent value) { FOnClose = value; }

protected:
    TNotifyEvent FOnShow;
    TNotifyEvent FOnClose;

private:
    bool FCtl3D = true;
    Integer FHelpContext = 0;
};

class TOpenDialog : public TCommonDialog {
    VCL_CLASS(TOpenDialog, TCommonDialog)
public:
    explicit TOpenDialog(TComponent* AOwner);
    ~TOpenDialog() override;

    const AnsiString& GetDefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const AnsiString& value) { FDefaultExt = value; }
    const AnsiString& GetFileName() const { return FFileName; }
    void SetFileName(const AnsiString& value) { FFileName = value; }
    // Every file chosen (several with ofAllowMultiSelect); the dialog owns the list.
    TStrings* GetFiles() const { return FFiles.get(); }
    const AnsiString& GetFilter() const { return FFilter; }
    void SetFilter(const AnsiString& value) { FFilter = value; }
    Integer GetFilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(Integer value) { FFilterIndex = value; }
    const AnsiString& GetInitialDir() const { return FInitialDir; }
    void SetInitialDir(const AnsiString& value) { FInitialDir = value; }
    TOpenOptions GetOptions() const { return FOptions; }
    void SetOptions(TOpenOptions value) { FOptions = value; }
    const AnsiString& GetTitle() const { return FTitle; }
    void SetTitle(const AnsiString& value) { FTitle = value; }

    // Shows the dialog (see above); EInvalidOperation when it is showing already.
    virtual bool Execute();
    bool IsShowing() const { return FShowing; }
    // Ends the showing dialog: ok keeps FileName (and Files: FileName alone when it is empty).
    void Close(bool ok);
    // Set by a host while it shows the dialog: how Close reaches its window.
    void SetCloser(std::function<void(bool ok)> closer) { FCloser = std::move(closer); }

protected:
    virtual bool IsSave() const { return false; }

private:
    AnsiString FDefaultExt;
    AnsiString FFileName;
    std::unique_ptr<TStringList> FFiles;
    AnsiString FFilter;
    Integer FFilterIndex = 1;
    AnsiString FInitialDir;
    TOpenOptions FOptions{ofHideReadOnly, ofEnableSizing};
    AnsiString FTitle;
    bool FShowing = false;
    bool FClosed = false;
    bool FResult = false;
    std::function<void(bool)> FCloser;
};

class TSaveDialog : public TOpenDialog {
    VCL_CLASS(TSaveDialog, TOpenDialog)
public:
    using TOpenDialog::TOpenDialog;

protected:
    bool IsSave() const override { return true; }
};

} // namespace vcl
