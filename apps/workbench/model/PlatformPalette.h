// The platform's own palette pages, as far as the platform has classes for them today.
//
// A designer shows the platform's pages before any package's. Once the platform registers its standard
// component set itself, RegisterPlatformPages only adds what is still missing (a class stays where it
// was first registered), so calling it stays harmless.
#pragma once

namespace workbench {

void RegisterPlatformPages();

} // namespace workbench
