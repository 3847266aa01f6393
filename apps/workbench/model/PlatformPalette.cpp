#include "PlatformPalette.h"

#include <vcl/Buttons.h>
#include <vcl/CheckLst.h>
#include <vcl/ComCtrlsPalette.h>
#include <vcl/ExtCtrls.h>
#include <vcl/Palette.h>
#include <vcl/Spin.h>
#include <vcl/StdCtrls.h>

namespace workbench {

void RegisterPlatformPages() {
    vcl::RegisterComponents("Standard", {vcl::TLabel::StaticClass(), vcl::TEdit::StaticClass(),
                                         vcl::TButton::StaticClass(), vcl::TCheckBox::StaticClass(),
                                         vcl::TListBox::StaticClass(), vcl::TComboBox::StaticClass(),
                                         vcl::TRadioGroup::StaticClass(), vcl::TPanel::StaticClass()});
    vcl::RegisterComponents("Additional", {vcl::TBitBtn::StaticClass(), vcl::TCheckListBox::StaticClass()});
    vcl::RegisterComponents("System", {vcl::TTimer::StaticClass()});
    vcl::RegisterComponents("Samples", {vcl::TSpinEdit::StaticClass()});
    vcl::RegisterComCtrlsComponents();
}

} // namespace workbench
