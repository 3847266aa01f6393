// The data that platform classes store in form files beside their published properties.
#include <vcl/Filer.h>

namespace vcl {

// A component's place on the designer's surface. A control publishes Left and Top itself, so the
// reader never asks for these there, and its design position stays 0 and is not written.
void TComponent::DefineProperties(TFiler& filer) {
    TPersistent::DefineProperties(filer);
    filer.DefineProperty(
        "Left", [this](TReader& reader) { FDesignLeft = reader.ReadInteger(); },
        [this](TWriter& writer) { writer.WriteInteger(FDesignLeft); }, FDesignLeft != 0);
    filer.DefineProperty(
        "Top", [this](TReader& reader) { FDesignTop = reader.ReadInteger(); },
        [this](TWriter& writer) { writer.WriteInteger(FDesignTop); }, FDesignTop != 0);
}

// A list's lines are the property "Strings": a list of strings, written only when there are lines.
// Reading replaces the lines, with one change reported at the end.
void TStrings::DefineProperties(TFiler& filer) {
    filer.DefineProperty(
        "Strings",
        [this](TReader& reader) {
            reader.ReadListBegin();
            BeginUpdate();
            try {
                Clear();
                while (!reader.EndOfList()) Add(reader.ReadString());
            } catch (...) {
                EndUpdate();
                throw;
            }
            EndUpdate();
            reader.ReadListEnd();
        },
        [this](TWriter& writer) {
            writer.WriteListBegin();
            for (int i = 0; i < Count(); ++i) writer.WriteString(Get(i));
            writer.WriteListEnd();
        },
        Count() > 0);
}

} // namespace vcl
