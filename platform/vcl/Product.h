// Names of the platform's products that packages quote in their own identity.
#pragma once

#include <string_view>

namespace vcl {

// The development environment's product name. A package's description and the FileDescription of its
// version block begin with it, followed by one blank.
inline constexpr std::string_view IDEProductName = "Workbench";

} // namespace vcl
