// Reads a form in which a bound edit and a bound check box show a timer's properties, lets the clock
// run past the first refresh, types into the edit, and prints what it sees. Exits non-zero when the
// controls did not follow their properties.
#include <vcl/ExtCtrls.h>
#include <vcl/Filer.h>
#include <vcl/Forms.h>
#include <vcl/Input.h>

#include <controls/VemlaCheckBox.h>
#include <controls/VemlaEdit.h>

#include <iostream>

int main() {
    using namespace vcl;
    const char* form = R"(object Consumer: TForm
  object Clock: TTimer
    Enabled = False
    Interval = 250
  end
  object Edit1: TVemlaEdit
    Component = Clock
    PropertyName = 'Name'
  end
  object Check1: TVemlaCheckBox
    Component = Clock
    PropertyName = 'Enabled'
  end
end)";
    try {
        Application->UseManualClock();
        TComponent* root = ReadComponentFromText(form);
        auto* edit = static_cast<vemla::TVemlaEdit*>(root->FindComponent("Edit1"));
        auto* check = static_cast<vemla::TVemlaCheckBox*>(root->FindComponent("Check1"));
        auto* clock = static_cast<TTimer*>(root->FindComponent("Clock"));
        static_cast<TForm*>(root)->Show(); // a person acts only on what is showing
        Application->AdvanceTime(600);
        std::cout << "edit shows '" << edit->GetText() << "', check box "
                  << (check->GetChecked() ? "checked" : "unchecked") << "\n";
        input::Toggle(*check);
        input::ReplaceText(*edit, "Clock2");
        std::cout << "after a click and new text: timer enabled " << clock->GetEnabled() << ", named '"
                  << clock->GetName() << "'\n";
        const bool ok = clock->GetEnabled() && clock->GetName() == "Clock2";
        Free(root);
        return ok ? 0 : 1;
    } catch (const Exception& e) {
        std::cerr << e.Message() << "\n";
        return 2;
    }
}
