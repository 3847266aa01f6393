// vemla-demo: shows a form file with real windows.
//
//     vemla-demo [FORM] [--list] [--strict] [--screenshot FILE [--after MS]]
//
// FORM is a form file in text or binary form (the tour in examples/ when none is given). The form is
// read completely before anything is shown; a file that cannot be read or does not hold a form is
// reported with the reader's message (file, line, what was expected) and the program ends with status 2.
// Classes, properties and event handlers that the program lacks are stood in for and listed on
// standard error (StandIns.h); --strict fails on them instead.
// --list prints the components and their bindings instead of showing the form. --screenshot renders
// the window to a PNG after MS milliseconds (1500 by default: the tour's ticker has moved the stage once
// and every bound control has polled since) and ends; without a display the window
// lives on Qt's offscreen screen, so this works headless. Without a display and without --screenshot
// nobody could see the window, so the program renders it to demo-<form>.png in the build folder (the
// working folder when the program runs elsewhere), says where, and ends.
#include <QPixmap>
#include <QWidget>

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include <vcl/Filer.h>
#include <vcl/Forms.h>

#include "ComponentTree.h"
#include "StandIns.h"
#include "TourForm.h"
#include "controls/VemlaEdit.h"
#include "qt/QtWidgetSet.h"

namespace {

constexpr const char* Usage =
    "usage: vemla-demo [FORM] [--list] [--strict] [--screenshot FILE [--after MS]]\n";

// The longest wait before a picture: a day. Beyond it a number is a typing error, and the clock's
// arithmetic stays far from overflowing.
constexpr std::int64_t MaxAfterMs = 24 * 60 * 60 * 1000;

struct TOptions {
    std::string Form;
    bool List = false;
    bool Strict = false;
    std::string Screenshot;
    std::int64_t After = 1500;
};

// A whole number from min to max, digits only; false for anything else (signs, blanks, overflow).
bool ParseNumber(std::string_view text, std::int64_t min, std::int64_t max, std::int64_t& value) {
    std::int64_t v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || text.front() == '-' || r.ec != std::errc() || r.ptr != text.data() + text.size())
        return false;
    if (v < min || v > max) return false;
    value = v;
    return true;
}

// The tour: beside the sources when the program runs from its build tree, else below the working
// directory.
std::string DefaultForm() {
    const std::filesystem::path built = std::filesystem::path(VEMLA_EXAMPLES_DIR) / "tour.form";
    if (std::filesystem::exists(built)) return built.string();
    return (std::filesystem::path("examples") / "tour.form").string();
}

bool ParseOptions(int argc, char** argv, TOptions& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--list") {
            o.List = true;
        } else if (a == "--strict") {
            o.Strict = true;
        } else if ((a == "--screenshot" || a == "--after") && i + 1 >= argc) {
            std::cerr << "vemla-demo: " << a << (a == "--after" ? " needs a number" : " needs a file") << "\n"
                      << Usage;
            return false;
        } else if (a == "--screenshot") {
            o.Screenshot = argv[++i];
        } else if (a == "--after") {
            if (!ParseNumber(argv[++i], 0, MaxAfterMs, o.After)) {
                std::cerr << "vemla-demo: --after takes a number of milliseconds from 0 to " << MaxAfterMs
                          << ", not '" << argv[i] << "'\n";
                return false;
            }
        } else if (a == "--help" || a == "-h") {
            std::cout << Usage;
            std::exit(0);
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "vemla-demo: unknown option " << a << "\n" << Usage;
            return false;
        } else if (o.Form.empty()) {
            o.Form = a;
        } else {
            std::cerr << "vemla-demo: one form file at a time\n" << Usage;
            return false;
        }
    }
    if (o.Form.empty()) o.Form = DefaultForm();
    return true;
}

// Where the picture goes when there is no display: demo-<form's name>.png in the build folder, or in the
// working folder when the program runs away from its build tree. The name keeps only plain characters
// of the form's, so it always names a file in that folder.
std::string NoDisplayPicture(const std::string& form) {
    std::string name;
    for (char c : std::filesystem::path(form).stem().string())
        name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
    const std::filesystem::path file = "demo-" + (name.empty() ? std::string("form") : name) + ".png";
    std::error_code ec;
    const std::filesystem::path built(VEMLA_BUILD_DIR);
    return (std::filesystem::is_directory(built, ec) ? built / file : file).string();
}

// Frees a component as its owner would: BeforeDestruction (OnDestroy) first.
struct TFree {
    void operator()(vcl::TComponent* c) const { vcl::Free(c); }
};
using TFormPtr = std::unique_ptr<vcl::TCustomForm, TFree>;

// Reads the whole form; the reader frees what it made when it fails, so nothing half-built remains.
TFormPtr ReadForm(const std::string& path, bool strict) {
    vcl::TReadOptions options;
    options.FileName = path;
    vemla::demo::TStandInReport standIns;
    standIns.Attach(options, strict);
    std::unique_ptr<vcl::TComponent, TFree> root(vcl::ReadComponentResFile(path, nullptr, options));
    standIns.Print(std::cerr);
    auto* form = dynamic_cast<vcl::TCustomForm*>(root.get());
    if (form == nullptr)
        throw vcl::EReadError(path + ": the root object " + root->GetName() + " is a " +
                              root->ClassName().Str() + ", not a form");
    root.release();
    return TFormPtr(form);
}

// Ends the loop when the form is hidden (closed) or freed.
class TFormWatcher final : public vcl::TComponent {
public:
    explicit TFormWatcher(vcl::TCustomForm& form) : vcl::TComponent(nullptr), FForm(&form) {
        form.FreeNotification(this);
        FPreviousOnHide = form.GetOnHide();
        form.SetOnHide(vcl::TNotifyEvent(this, &TFormWatcher::FormHide));
    }
    ~TFormWatcher() override {
        if (FForm != nullptr) {
            FForm->SetOnHide(FPreviousOnHide);
            FForm->RemoveFreeNotification(this);
        }
    }
    void FormHide(vcl::TObject* sender) {
        FPreviousOnHide(sender);
        vcl::Application->Terminate();
    }

protected:
    void Notification(vcl::TComponent* c, vcl::TOperation op) override {
        vcl::TComponent::Notification(c, op);
        if (op == vcl::opRemove && c == FForm) {
            FForm = nullptr;
            vcl::Application->Terminate();
        }
    }

private:
    vcl::TCustomForm* FForm;
    vcl::TNotifyEvent FPreviousOnHide;
};

bool SaveScreenshot(vcl::TCustomForm& form, const std::string& path) {
    QWidget* window = vcl::QtWidgetOf(form);
    if (window == nullptr) {
        std::cerr << "vemla-demo: the form has no window to render\n";
        return false;
    }
    const QPixmap picture = window->grab();
    if (picture.isNull() || !picture.save(QString::fromStdString(path), "PNG")) {
        std::cerr << "vemla-demo: cannot write the picture " << path << "\n";
        return false;
    }
    std::cout << "vemla-demo: rendered " << picture.width() << "x" << picture.height() << " to " << path
              << "\n";
    return true;
}

} // namespace

int Run(int argc, char** argv) {
    // The package's controls and the tour's form class must be registered before a form names them.
    (void)vemla::TVemlaEdit::StaticClass();
    (void)vemla::demo::TTourForm::StaticClass();

    TOptions options;
    if (!ParseOptions(argc, argv, options)) return 1;

    TFormPtr form;
    try {
        form = ReadForm(options.Form, options.Strict);
    } catch (const vcl::Exception& e) {
        std::cerr << "vemla-demo: " << vcl::PrintableText(e.Message()) << "\n";
        return 2;
    }

    if (options.List) {
        std::cout << vemla::demo::ComponentTree(*form);
        return 0;
    }

    int status = 0;
    {
        vcl::TQtApplication qt(argc, argv);
        vcl::Application->SetTitle(form->GetCaption().empty() ? "vemla-demo" : form->GetCaption());
        TFormWatcher watcher(*form);
        if (options.Screenshot.empty() && vcl::QtIsHeadless()) {
            options.Screenshot = NoDisplayPicture(options.Form);
            std::cout << "vemla-demo: no display, so the window is rendered to " << options.Screenshot
                      << " instead of shown\n";
        }
        if (!options.Screenshot.empty())
            vcl::Application->PostMessageAfter(options.After, [&] {
                if (!SaveScreenshot(*form, options.Screenshot)) status = 3;
                vcl::Application->Terminate();
            });
        try {
            form->Show();
        } catch (const vcl::Exception& e) {
            std::cerr << "vemla-demo: " << vcl::PrintableText(e.Message()) << "\n";
            status = 2;
        }
        if (status == 0) vcl::Application->Run();
        form.reset();
    }
    return status;
}

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const vcl::Exception& e) {
        std::cerr << "vemla-demo: " << vcl::PrintableText(e.Message()) << "\n";
    } catch (const std::exception& e) {
        std::cerr << "vemla-demo: " << vcl::PrintableText(e.what()) << "\n";
    }
    return 2;
}
