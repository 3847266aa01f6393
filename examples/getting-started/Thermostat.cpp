#include "Thermostat.h"

namespace home {

// clang-format off
VCL_PUBLISHED(TThermostat,
    Property("Room",   &TThermostat::GetRoom,   &TThermostat::SetRoom),
    Property("Target", &TThermostat::GetTarget, &TThermostat::SetTarget).Default(20),
    Property("Mode",   &TThermostat::GetMode,   &TThermostat::SetMode).Default(mdOff))
// clang-format on

// Form files may name the class from now on.
VCL_REGISTER_CLASSES(TThermostat)

} // namespace home
