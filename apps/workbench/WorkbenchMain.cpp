// vemla-workbench: a designer on the Qt widgetset that hosts the package as the platform's IDE does.
//
//     vemla-workbench [FORM] [--package PATH] [--palette]
//                     [--select NAME] [--inspect PROPERTY] [--screenshot FILE [--after MS]]
//
// At start the package module (VemlaControls.so beside the program or in the build's lib folder, or
// PATH) is loaded with LoadPackage and its Register is called, so the palette gains its page after
// the platform's. --palette prints the palette and ends. FORM is opened for design (a new Form1
// without it). --select makes a component the selection, --inspect makes a row of the Object
// Inspector current with its value list dropped down, --screenshot renders the whole window after MS
// milliseconds (1000 by default) to a PNG and ends; without a display on Qt's offscreen platform.
#include <QApplication>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include <vcl/Forms.h>

#include "model/Designer.h"
#include "model/PackageHost.h"
#include "model/PlatformPalette.h"
#include "qt/PropertyPane.h"
#include "qt/QtWidgetSet.h"
#include "qt/Window.h"

namespace {

constexpr const char* Usage =
    "usage: vemla-workbench [FORM] [--package PATH] [--palette] [--select NAME]\n"
    "                       [--inspect PROPERTY] [--screenshot FILE [--after MS]]\n";

struct TOptions {
    std::string Form, Package, Select, Inspect, Screenshot;
    bool Palette = false;
    long After = 1000;
};

bool ParseOptions(int argc, char** argv, TOptions& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--palette") {
            o.Palette = true;
        } else if (a == "--package" && hasValue) {
            o.Package = argv[++i];
        } else if (a == "--select" && hasValue) {
            o.Select = argv[++i];
        } else if (a == "--inspect" && hasValue) {
            o.Inspect = argv[++i];
        } else if (a == "--screenshot" && hasValue) {
            o.Screenshot = argv[++i];
        } else if (a == "--after" && hasValue) {
            char* end = nullptr;
            o.After = std::strtol(argv[++i], &end, 10);
            if (end == nullptr || *end != '\0' || o.After < 0) {
                std::cerr << "vemla-workbench: --after takes a number of milliseconds, not '" << argv[i]
                          << "'\n";
                return false;
            }
        } else if (a == "--help" || a == "-h") {
            std::cout << Usage;
            std::exit(0);
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "vemla-workbench: unknown option or missing value: " << a << "\n" << Usage;
            return false;
        } else if (o.Form.empty()) {
            o.Form = a;
        } else {
            std::cerr << "vemla-workbench: one form file at a time\n" << Usage;
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    TOptions options;
    if (!ParseOptions(argc, argv, options)) return 1;

    workbench::RegisterPlatformPages();
    workbench::TPackageHost host;
    const std::string module = workbench::TPackageHost::FindModule(argv[0], options.Package);
    try {
        host.Install(module);
    } catch (const vcl::Exception& e) {
        std::cerr << "vemla-workbench: " << vcl::PrintableText(e.Message()) << "\n";
        if (options.Palette) return 2;
    }
    if (options.Palette) {
        std::cout << workbench::PaletteListing(host.VisiblePages());
        return 0;
    }

    int status = 0;
    vcl::TQtApplication qt(argc, argv);
    {
        workbench::TDesigner designer;
        try {
            if (options.Form.empty())
                designer.NewForm();
            else
                designer.Open(options.Form);
        } catch (const vcl::Exception& e) {
            std::cerr << "vemla-workbench: " << vcl::PrintableText(e.Message()) << "\n";
            return 2;
        }
        {
            workbench::qt::TWorkbenchWindow window(designer, host, module);
            window.show();
            if (!options.Select.empty()) {
                vcl::TComponent* c = designer.FindComponent(options.Select);
                if (c == nullptr) {
                    std::cerr << "vemla-workbench: the form has no component " << options.Select << "\n";
                    designer.Close();
                    return 2;
                }
                designer.Select(c);
            }
            if (!options.Inspect.empty() && !window.Inspector().Inspect(options.Inspect, true)) {
                std::cerr << "vemla-workbench: the Object Inspector shows no property " << options.Inspect
                          << "\n";
                status = 2;
            }
            if (!options.Screenshot.empty())
                vcl::Application->PostMessageAfter(options.After, [&] {
                    // The drop-down opens once the window has its final layout.
                    if (!options.Inspect.empty()) window.Inspector().Inspect(options.Inspect, true);
                    QApplication::processEvents();
                    if (!window.Screenshot(options.Screenshot)) {
                        std::cerr << "vemla-workbench: cannot write the picture " << options.Screenshot
                                  << "\n";
                        status = 3;
                    } else {
                        std::cout << "vemla-workbench: rendered the window to " << options.Screenshot << "\n";
                    }
                    vcl::Application->Terminate();
                });
            if (status == 0) {
                QObject::connect(qApp, &QApplication::lastWindowClosed,
                                 [] { vcl::Application->Terminate(); });
                vcl::Application->Run();
            }
            // The form's widgets live inside the window: the form goes first.
            designer.Close();
        }
    }
    return status;
}
