#include "PlatformPalette.h"

#include <vcl/CheckLst.h>
#include <vcl/Spin.h>
#include <vcl/StandardPalette.h>

namespace workbench {

void RegisterPlatformPages() {
    // The table names its classes; naming these two here keeps their libraries linked and so their
    // classes registered before the table is read.
    (void)vcl::TSpinEdit::StaticClass();
    (void)vcl::TCheckListBox::StaticClass();
    vcl::RegisterStandardComponents();
}

} // namespace workbench
