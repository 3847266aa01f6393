// The designer at 10,000 components. A generated form of standard controls with a bound edit in every
// hundred is opened in the designer's model (no windows) and in the workbench's window on Qt's
// offscreen platform. Printed: the time to a shown surface; selecting a component and filling the
// Object Inspector; one property change through the Inspector with the surface updated; the undo of
// that change; each with its limit.
#include <algorithm>
#include <vector>

#include <QApplication>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include <vcl/DsgnIntf.h>
#include <vcl/Forms.h>
#include <vcl/Palette.h>

#include "model/Designer.h"
#include "model/PackageHost.h"
#include "model/PlatformPalette.h"
#include "qt/PropertyPane.h"
#include "qt/QtWidgetSet.h"
#include "qt/Surface.h"
#include "qt/Window.h"

namespace {

constexpr int Components = 10000;

// Builds the form text in memory: components C1 to C10000, told apart by the remainder of i. Since
// i % 5 indexes kinds, C5002 gives 2 and is a TCheckBox, which Cycle relies on when it changes
// that component's Caption.
std::string BenchFormText() {
    static const char* const kinds[] = {"TLabel", "TEdit", "TCheckBox", "TButton", "TPanel"};
    std::string s = "object BenchForm: TBenchForm\n  Caption = 'Designer benchmark'\n  ClientWidth = 4000\n"
                    "  ClientHeight = 5000\n";
    for (int i = 1; i <= Components; ++i) {
        const std::string n = std::to_string(i);
        // Every hundredth component is a bound edit in place of the TLabel its remainder 0 would
        // give, so the form has 100 of them.
        const bool bound = i % 100 == 0;
        const char* kind = bound ? "TVemlaEdit" : kinds[i % 5];
        s += "  object C" + n + ": " + kind + "\n";
        // Fifty columns of 80 by rows of 24: C5002 lands at Left 160, Top 2400. The last column
        // ends at 3996 and the last row at 4822, inside the form's 4000 by 5000 client area.
        s += "    Left = " + std::to_string((i % 50) * 80) + "\n    Top = " + std::to_string((i / 50) * 24) +
             "\n";
        s += "    Width = 76\n    Height = 22\n";
        // The target is the component just before, so it is already declared when the bound edit
        // names it: C100 shows the Name of C99, a TPanel. A plain TEdit, remainder 1, gets no
        // Caption line.
        if (bound)
            s += "    Component = C" + std::to_string(i - 1) + "\n    PropertyName = 'Name'\n";
        else if (i % 5 != 1)
            s += "    Caption = 'Item " + n + "'\n";
        s += "  end\n";
    }
    return s + "end\n";
}

// The static's initializer writes the file on the first call only; later calls return the same
// path. The temporary stream is closed at the end of its statement, so the text is complete on
// disk before the path is handed out.
std::string FormFile() {
    static const std::string path = [] {
        // A folder of this process's own, so no other file of that name is ever written through.
        const auto dir =
            std::filesystem::temp_directory_path() / ("vemla-workbench-bench-" + std::to_string(getpid()));
        std::filesystem::create_directory(dir);
        const auto p = dir / "bench.form";
        std::ofstream(p) << BenchFormText();
        return p.string();
    }();
    return path;
}

// Uses the steady clock, so an adjustment of the system time cannot distort a measurement.
double Ms(const std::function<void()>& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The median of the runs, in milliseconds.
double Median(int runs, const std::function<double()>& one) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) t.push_back(one());
    std::sort(t.begin(), t.end());
    // With 21 runs this is index 10, with 3 runs index 1; an even count would give the upper of
    // the two middle values. At least one run is required.
    return t[t.size() / 2];
}

// A figure equal to its limit is still ok. OVER is only printed: it does not change the exit code.
void Report(const char* what, double ms, double limit) {
    std::printf("%-62s %9.3f ms  (limit %g ms) %s\n", what, ms, limit, ms <= limit ? "ok" : "OVER");
}

// One select, change and undo cycle, the surface updated by update().
void Cycle(workbench::TDesigner& designer, const std::function<void()>& update, const char* where) {
    int n = 0;
    const double select = Median(21, [&] {
        // The stride of 37 picks a different component in each run, C1, C38, C75 and so on to
        // C741, and moves through all five remainders of i % 5.
        vcl::TComponent* c = designer.FindComponent("C" + std::to_string(1 + (n++ * 37) % Components));
        std::size_t rows = 0;
        const double t = Ms([&] {
            designer.Select(c);
            for (vcl::TInspectorRow* row : designer.Rows()) rows += row->Value().size() > 0 ? 1 : 0;
            update();
        });
        // The checks stand outside the timed step: at least one row must have shown a value and
        // the component must really be selected, or the figure would measure nothing.
        if (rows == 0 || designer.Selection().front() != c) std::abort();
        return t;
    });
    // A check box: it has a caption.
    designer.Select(designer.FindComponent("C5002"));
    int value = 0;
    const double change = Median(21, [&] {
        // The number rises with each run, so each one sets a text the caption does not have yet.
        const std::string text = "Changed " + std::to_string(++value);
        std::string error;
        const double t = Ms([&] {
            error = designer.SetRowValue("Caption", text);
            update();
        });
        if (!error.empty() || designer.Inspector().FindRow("Caption")->Value() != text) std::abort();
        return t;
    });
    // Takes back the changes made just above, one per run, so both loops must keep the same number
    // of runs. The undo count has to fall by exactly one each time.
    const double undo = Median(21, [&] {
        const std::size_t before = designer.UndoCount();
        const double t = Ms([&] {
            designer.Undo();
            update();
        });
        if (designer.UndoCount() + 1 != before) std::abort();
        return t;
    });
    std::printf("%s\n", where);
    Report("  select a component and fill the Inspector", select, 5);
    Report("  one property change through the Inspector, surface updated", change, 5);
    Report("  undo of a property change", undo, 5);
}

void InstallPackage(workbench::TPackageHost& host, const char* argv0) {
    workbench::RegisterPlatformPages();
    host.Install(workbench::TPackageHost::FindModule(argv0));
}

} // namespace

int main(int argc, char** argv) {
    // Must precede the creation of the Qt application, which picks its platform from this
    // variable; the 1 overrides a value already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Declared outside both blocks, so it outlives the designers and the window that is given a
    // reference to it.
    workbench::TPackageHost host;
    try {
        InstallPackage(host, argv[0]);
    } catch (const vcl::Exception& e) {
        std::fprintf(stderr, "WorkbenchBench: %s\n", e.Message().c_str());
        return 2;
    }
    const std::string path = FormFile();
    std::printf("A generated form of %d components (%ju bytes of text)\n\n", Components,
                static_cast<std::uintmax_t>(std::filesystem::file_size(path)));
    {
        workbench::TDesigner designer;
        // All three runs use one designer, so the second and third open the file while the form
        // from the run before is still loaded.
        const double open = Median(3, [&] { return Ms([&] { designer.Open(path); }); });
        std::printf("The model, no windows\n");
        Report("  open the form", open, 2000);
        Cycle(
            designer, [] {}, "");
    }
    {
        // Declared first in the block and so destroyed last, after the window and the designer,
        // since widgets must not outlive the application object.
        vcl::TQtApplication qt(argc, argv);
        workbench::TDesigner designer;
        designer.NewForm();
        workbench::qt::TWorkbenchWindow window(designer, host, {});
        window.show();
        QApplication::processEvents();
        double open = 0, close = 0;
        for (int run = 0; run < 3; ++run) {
            const double t = Ms([&] {
                if (!window.OpenFile(path)) std::abort();
                QApplication::processEvents();
                // repaint paints at once instead of queueing a paint event, so the painting falls
                // within the measured time.
                window.repaint();
            });
            // The first run sets the minimum; compared with the initial 0, no time could ever win.
            open = run == 0 ? t : std::min(open, t);
            const double c = Ms([&] {
                designer.NewForm();
                QApplication::processEvents();
                // Inside the timed step, so the cost of destroying the old form's widgets counts
                // as part of closing.
                vcl::TQtApplication::FlushDeletedWidgets();
            });
            close = run == 0 ? c : std::min(close, c);
        }
        // The loop ended on an empty new form; Cycle needs the generated components back.
        window.OpenFile(path);
        QApplication::processEvents();
        std::printf("\nThe workbench's window, Qt offscreen\n");
        Report("  open the form to a shown surface (best of 3)", open, 2000);
        std::printf("  %-60s %9.3f ms\n", "close it for a new form (best of 3)", close);
        // Updated: Qt has handled what the change asked for, painting included.
        Cycle(
            designer, [&] { QApplication::processEvents(); }, "");
        // The form is closed and its deleted widgets flushed while the window and the application
        // still exist.
        designer.Close();
        QApplication::processEvents();
        vcl::TQtApplication::FlushDeletedWidgets();
    }
    // Removes the folder FormFile created, together with the form file in it.
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
    return 0;
}
