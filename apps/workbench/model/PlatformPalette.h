// The platform's own palette pages: the standard controls the platform has, then its common controls
// (through the platform's own registration).
//
// A designer shows the platform's pages before any package's. Where the platform registers a set
// itself, RegisterPlatformPages only adds what is still missing (a class stays where it was first
// registered), so calling it stays harmless.
#pragma once

namespace workbench {

void RegisterPlatformPages();

} // namespace workbench
