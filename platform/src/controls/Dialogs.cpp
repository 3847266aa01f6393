// The file dialogs.
#include <vcl/Controls.h>
#include <vcl/Dialogs.h>
#include <vcl/Forms.h>
#include <vcl/WidgetSet.h>

namespace vcl {

PTypeInfo TypeInfoOpenOptions() {
    // Built once, on the first call; later calls get the same pointer.
    static const PTypeInfo info = MakeSetType("TOpenOptions", TypeInfoOf<TOpenOption>());
    return info;
}

// clang-format off
VCL_PUBLISHED(TCommonDialog,
    Property("Ctl3D",       &TCommonDialog::GetCtl3D,       &TCommonDialog::SetCtl3D).Default(true),
    Property("HelpContext", &TCommonDialog::GetHelpContext, &TCommonDialog::SetHelpContext)
                                                            .Type(TypeInfoHelpContext()).Default(0),
    Event("OnClose",        &TCommonDialog::FOnClose),
    Event("OnShow",         &TCommonDialog::FOnShow))

VCL_PUBLISHED(TOpenDialog,
    Property("DefaultExt",  &TOpenDialog::GetDefaultExt,  &TOpenDialog::SetDefaultExt),
    Property("FileName",    &TOpenDialog::GetFileName,    &TOpenDialog::SetFileName),
    Property("Filter",      &TOpenDialog::GetFilter,      &TOpenDialog::SetFilter),
    Property("FilterIndex", &TOpenDialog::GetFilterIndex, &TOpenDialog::SetFilterIndex).Default(1),
    Property("InitialDir",  &TOpenDialog::GetInitialDir,  &TOpenDialog::SetInitialDir),
    Property("Options",     &TOpenDialog::GetOptions,     &TOpenDialog::SetOptions).Type(TypeInfoOpenOptions())
                                                          .Default(TOpenOptions{ofHideReadOnly, ofEnableSizing}),
    Property("Title",       &TOpenDialog::GetTitle,       &TOpenDialog::SetTitle))

VCL_PUBLISHED(TSaveDialog)
// clang-format on

VCL_REGISTER_CLASSES(TOpenDialog, TSaveDialog)

std::vector<TFileFilter> ParseFilter(std::string_view filter) {
    std::vector<TFileFilter> out;
    std::vector<AnsiString> parts;
    std::size_t start = 0;
    // The loop runs one step past the end so that the last part is cut like the others. "a|b"
    // gives "a" and "b", and a closing '|' adds an empty part.
    for (std::size_t i = 0; i <= filter.size(); ++i)
        if (i == filter.size() || filter[i] == '|') {
            parts.emplace_back(filter.substr(start, i - start));
            start = i + 1;
        }
    // An empty text was split into one empty part above; leaving here keeps that from becoming a
    // blank filter.
    if (filter.empty()) return out;
    // Parts are taken two at a time. "Text|*.txt|All" gives {"Text", "*.txt"} and {"All", ""}: an
    // odd last part gets an empty partner.
    for (std::size_t i = 0; i < parts.size(); i += 2)
        out.push_back({parts[i], i + 1 < parts.size() ? parts[i + 1] : AnsiString()});
    return out;
}

TCommonDialog::TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}

TOpenDialog::TOpenDialog(TComponent* AOwner)
    : TCommonDialog(AOwner), FFiles(std::make_unique<TStringList>()) {}

TOpenDialog::~TOpenDialog() = default;

bool TOpenDialog::Execute() {
    // One run at a time, because the file list and the result fields are shared by Execute and
    // Close.
    if (FShowing) throw EInvalidOperation("Dialog " + GetName() + " is showing already");
    FShowing = true;
    FFiles->Clear();
    FClosed = false;
    FResult = false;
    // Resets the state on every way out, exceptions included, so the dialog can be shown again. It
    // is set up after the check above, so a refused nested call leaves the running one alone.
    struct TDone {
        TOpenDialog& D;
        ~TDone() {
            D.FShowing = false;
            D.FCloser = nullptr;
        }
    } done{*this};
    FOnShow(this);
    bool ok = false;
    // A widget set with file dialogs of its own comes first, then the modal hook. With neither,
    // the answer stays false.
    if (auto* host = dynamic_cast<TFileDialogHost*>(&WidgetSet())) {
        ok = host->RunFileDialog(*this, IsSave());
    } else if (Application->HasModalHook()) {
        Application->RunModalHook(this);
        // A hook that returns without calling Close counts as a cancel.
        ok = FClosed && FResult;
    }
    FOnClose(this);
    return ok;
}

// Works only while Execute runs. It records the answer, which Execute reads once the modal hook
// has returned.
void TOpenDialog::Close(bool ok) {
    if (!FShowing) throw EInvalidOperation("Dialog " + GetName() + " is not showing");
    FClosed = true;
    FResult = ok;
    // An accepted dialog with no listed files takes FileName as its only file.
    if (ok && FFiles->Count() == 0 && !FFileName.empty()) FFiles->Add(FFileName);
    if (FCloser) FCloser(ok);
}

} // namespace vcl
