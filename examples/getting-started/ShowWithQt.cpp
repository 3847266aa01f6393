// Shows thermostat.form in a window of the Qt widgetset until the window is closed. Given a file name,
// renders the window to that PNG picture after a second and ends instead.
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <vcl/Filer.h>
#include <vcl/Forms.h>

#include <qt/QtWidgetSet.h>

#include <iostream>
#include <memory>
#include <string>

#include "Thermostat.h"

int main(int argc, char** argv) {
    // Qt, the widgetset and the message loop, for as long as it lives: make it first, free it last.
    vcl::TQtApplication qt(argc, argv);
    try {
        std::unique_ptr<vcl::TComponent, void (*)(vcl::TObject*)> root(
            vcl::ReadComponentResFile(THERMOSTAT_FORM, nullptr), &vcl::Free);
        auto* form = dynamic_cast<vcl::TForm*>(root.get());
        if (form == nullptr) throw vcl::EReadError(std::string(THERMOSTAT_FORM) + " holds no form");
        form->Show();
        if (argc > 1) {
            const QString picture = QString::fromLocal8Bit(argv[1]);
            vcl::Application->PostMessageAfter(1000, [form, picture] {
                if (!vcl::QtWidgetOf(*form)->grab().save(picture, "PNG"))
                    std::cerr << "cannot write the picture\n";
                form->Close();
            });
        }
        vcl::Application->RunUntil([form] { return !form->GetVisible(); });
    } catch (const vcl::Exception& e) {
        std::cerr << e.Message() << "\n";
        return 2;
    }
    return 0;
}
