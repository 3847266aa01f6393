// libFuzzer target: the component reader, as the demo and the designer use it. Any input (text or
// binary, told apart by its first bytes) is read into live components with the platform's and the
// package's classes registered, its pictures and image lists drawn (decoded: reading only checks
// them), what it keeps of the file listed and one kept value set as the Inspector does, shown on the
// headless widgetset, run on the manual clock past every refresh interval, written back to text and
// freed.
//
// A read may fail with the platform's exceptions; a shown form may report some to the application,
// which goes on. What the writer makes of a form that was read must be text that reads back; read
// keeping the file, it must read back keeping it and be written again byte for byte. Anything else
// (another exception, a crash, a sanitizer report, a leak) is a finding.
#include <headless/HeadlessWidgetSet.h>
#include <vcl/Buttons.h>
#include <vcl/ExtCtrls.h>
#include <vcl/Filer.h>
#include <vcl/Forms.h>
#include <vcl/ImgList.h>
#include <vcl/Menus.h>
#include <vcl/StandIns.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "controls/VemlaEdit.h"

namespace {

struct TFree {
    void operator()(vcl::TComponent* c) const { vcl::Free(c); }
};

vcl::headless::THeadlessWidgetSet& WidgetSet() {
    static vcl::headless::THeadlessWidgetSet widgetSet;
    return widgetSet;
}

// A graphic that passed its check when it was read decodes, to pixels of the size it gave then.
void Draw(const vcl::TGraphic* graphic) {
    if (graphic == nullptr) return;
    const vcl::TRasterImage& image = graphic->Image();
    if (!image.Empty() && (image.Width != graphic->GetWidth() || image.Height != graphic->GetHeight()))
        __builtin_trap();
}

// The component's pictures, then those of the components it owns.
void DrawPictures(vcl::TComponent* c) {
    if (auto* image = dynamic_cast<vcl::TImage*>(c)) Draw(image->GetPicture()->GetGraphic());
    if (auto* button = dynamic_cast<vcl::TSpeedButton*>(c)) Draw(button->GetGlyph());
    if (auto* item = dynamic_cast<vcl::TMenuItem*>(c)) Draw(item->GetBitmap());
    if (auto* list = dynamic_cast<vcl::TCustomImageList*>(c))
        for (int n = 0; n < list->Count(); ++n) {
            const vcl::TRasterImage& image = list->GetImage(n);
            if (image.Width != list->GetWidth() || image.Height != list->GetHeight()) __builtin_trap();
        }
    for (int i = 0; i < c->ComponentCount(); ++i) DrawPictures(c->Components(i));
}

// What the components keep, as the Inspector shows it (no exception: kept values were read once), and
// a new value for the first single one, which is taken or refused with EPropertyError.
void ShowKept(vcl::TComponent* root) {
    bool changed = false;
    auto show = [&](vcl::TComponent* c) {
        for (const vcl::TKeptProperty& k : vcl::KeptProperties(*c)) {
            if (!k.Single || changed) continue;
            changed = true;
            try {
                vcl::SetKeptProperty(*c, k.Name, "12");
            } catch (const vcl::EPropertyError&) {
            }
        }
    };
    show(root);
    for (int i = 0; i < root->ComponentCount(); ++i) show(root->Components(i));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The package's classes register when its module is there; naming one keeps the module linked.
    (void)vemla::TVemlaEdit::StaticClass();
    vcl::SetWidgetSet(&WidgetSet());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    vcl::Application->ResetForTests();
    vcl::Application->SetExceptionPresenter([](const vcl::Exception&) {});
    WidgetSet().ClearLog();

    // The last byte picks the way of reading: with the root's class from the file and every problem an
    // error; as a designer opens a form of classes it does not know (into a form of its own, stepping
    // over what it cannot read); or as the demo and the workbench open people's forms, keeping what
    // the program lacks in stand-ins and placeholders, into a designed form or not. The last two let
    // the real forms of the corpus get far.
    const unsigned mode = size > 0 ? data[size - 1] & 3u : 0u;
    const bool designer = mode == 1;
    const bool keeping = mode >= 2;
    std::unique_ptr<vcl::TComponent, TFree> root;
    try {
        vcl::TReadOptions options;
        options.FileName = "fuzz.dfm";
        options.KeepUnknown = keeping;
        if (designer) {
            options.OnError = [](const vcl::TReadProblem&) { return true; };
            root.reset(new vcl::TForm(nullptr));
        } else if (mode == 3) {
            root.reset(new vcl::TForm(nullptr));
            root->SetDesigning(true);
        }
        vcl::TReader reader(options);
        vcl::TComponent* read = reader.ReadRootComponent(input, root.get());
        if (!root) root.reset(read);
    } catch (const vcl::Exception&) {
        return 0;
    }
    DrawPictures(root.get()); // no exception: what was read must draw
    if (keeping) ShowKept(root.get());
    try {
        if (auto* form = dynamic_cast<vcl::TCustomForm*>(root.get())) form->Show();
        // the refresh intervals are 110 and 550 ms: several ticks of each
        vcl::Application->AdvanceTime(1200);
    } catch (const vcl::Exception&) {
        // what a form's code raises while it is shown is the program's to report, not a fault
    }
    vcl::AnsiString text;
    try {
        text = vcl::WriteComponentToText(root.get());
    } catch (const vcl::EWriteError&) {
        // a value that no form file can hold (an infinite float, a name the text cannot spell)
        root.reset();
        return 0;
    }
    try {
        (void)vcl::ObjectTextToBinary(text, "written.dfm");
    } catch (const vcl::EParserError&) {
        __builtin_trap(); // the writer wrote text that the reader cannot read
    }
    if (keeping) {
        // Read again, keeping what the program lacks, and written unchanged, the form goes back byte
        // for byte; a stream the writer made must read.
        const vcl::RawByteString written = vcl::WriteComponentToBinary(root.get());
        root.reset();
        vcl::Application->ResetForTests();
        vcl::TReadOptions options;
        options.KeepUnknown = true;
        if (mode == 3) {
            root.reset(new vcl::TForm(nullptr));
            root->SetDesigning(true);
        }
        try {
            vcl::TComponent* read = vcl::TReader(options).ReadRootComponent(written, root.get());
            if (!root) root.reset(read);
        } catch (const vcl::Exception&) {
            __builtin_trap();
        }
        if (vcl::WriteComponentToBinary(root.get()) != written) __builtin_trap();
    }
    root.reset();
    vcl::Application->ResetForTests();
    return 0;
}
