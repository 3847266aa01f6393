// The editor of properties that an object read from a form file keeps as the file had them: a
// placeholder's, or those its class does not have. The Object Inspector lists them beside the class's
// own, so that what the file says of a component the program lacks can be seen and changed.
#include <vcl/DsgnIntf.h>
#include <vcl/StandIns.h>

namespace vcl {

VCL_PUBLISHED(TKeptPropertyEditor)

TPropertyAttributes TKeptPropertyEditor::GetAttributes() {
    TPropertyAttributes a{paRevertable};
    if (!FKept.Single) a.Include(paReadOnly);
    return a;
}

int TKeptPropertyEditor::GetEditLimit() {
    return 4096;
}

AnsiString TKeptPropertyEditor::GetName() {
    return FKept.Name;
}

// Made once: a long list is not put into text again each time the row is drawn.
AnsiString TKeptPropertyEditor::GetValue() {
    return FKept.Value;
}

void TKeptPropertyEditor::SetValue(const AnsiString& Value) {
    if (PropCount() == 0) return;
    FKept = SetKeptProperty(*GetComponent(0), FKept.Name, Value);
    Modified();
}

void TKeptPropertyEditor::GetEditors(TPersistent* instance, TFormDesigner* designer,
                                     const TGetPropEditProc& Proc) {
    if (instance == nullptr) return;
    for (TKeptProperty& k : KeptProperties(*instance)) {
        auto editor = std::make_unique<TKeptPropertyEditor>(std::move(k));
        Attach(*editor, designer, {TInstProp{instance, nullptr}});
        Proc(std::move(editor));
    }
}

} // namespace vcl
