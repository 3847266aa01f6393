// Binds a bound edit to a thermostat in code, lets the clock run and types into the edit.
#include <vcl/Forms.h>
#include <vcl/Input.h>

#include <controls/VemlaEdit.h>

#include <iostream>

#include "Thermostat.h"

int main() {
    using namespace vcl;
    Application->UseManualClock(); // time moves only when AdvanceTime says so

    auto* form = new TForm(nullptr);
    auto* thermostat = new home::TThermostat(form);
    thermostat->SetRoom("Hall");

    auto* edit = new vemla::TVemlaEdit(form);
    edit->SetParent(form);
    edit->SetComponent(thermostat); // first: a new Component empties PropertyName
    edit->SetPropertyName("Room");  // the edit shows "Hall" at once
    // The form reader calls Loaded, which starts the refresh timer; a control made in code calls it.
    static_cast<TComponent*>(edit)->Loaded();
    const AnsiString first = edit->GetText();

    form->Show();
    thermostat->SetRoom("Study");
    Application->AdvanceTime(550); // one refresh later the edit shows "Study"
    const AnsiString followed = edit->GetText();

    input::ReplaceText(*edit, "Attic"); // what a person types is written back at once
    std::cout << "the edit showed '" << first << "', then '" << followed
              << "'; the thermostat's room is now '" << thermostat->GetRoom() << "'\n";
    const bool ok = first == "Hall" && followed == "Study" && thermostat->GetRoom() == "Attic";
    Free(form); // the form frees what it owns
    return ok ? 0 : 1;
}
