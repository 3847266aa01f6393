// Reads bound.form (or the form file named on the command line), lets the clock run past the first
// refresh and checks, through the platform's classes alone, that the bound edit shows the panel's
// caption, that the bound check box shows it visible, and that typing into the edit renames the panel.
// No header of the package is included.
#include <vcl/Filer.h>
#include <vcl/Forms.h>
#include <vcl/Input.h>
#include <vcl/StdCtrls.h>
#include <vcl/TypInfo.h>

#include <iostream>
#include <memory>

int main(int argc, char** argv) {
    using namespace vcl;
    const std::string path = argc > 1 ? argv[1] : FORM_FILE;
    try {
        Application->UseManualClock();
        std::unique_ptr<TComponent, void (*)(TObject*)> root(ReadComponentResFile(path, nullptr), &Free);
        TComponent* stage = root->FindComponent("Stage");
        auto* edit = dynamic_cast<TCustomEdit*>(root->FindComponent("StageCaption"));
        auto* check = dynamic_cast<TCustomCheckBox*>(root->FindComponent("StageVisible"));
        if (stage == nullptr || edit == nullptr || check == nullptr) {
            std::cerr << path << ": no panel Stage, edit StageCaption and check box StageVisible\n";
            return 1;
        }
        static_cast<TForm*>(root.get())->Show();
        Application->AdvanceTime(600); // the edit refreshes every 550 ms
        const AnsiString shown = edit->GetText();
        std::cout << edit->ClassName().Str() << " shows '" << shown << "', " << check->ClassName().Str()
                  << (check->GetChecked() ? " checked" : " unchecked") << "\n";
        input::ReplaceText(*edit, "Hello again");
        const AnsiString caption = GetStrProp(stage, "Caption");
        std::cout << "after typing, the panel's caption is '" << caption << "'\n";
        return shown == "Hello" && check->GetChecked() && caption == "Hello again" ? 0 : 1;
    } catch (const Exception& e) {
        std::cerr << e.Message() << "\n";
        return 2;
    }
}
