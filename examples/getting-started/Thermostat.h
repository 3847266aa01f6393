// A component of the application's own: three published properties, which the bound controls can show.
#pragma once

#include <vcl/Classes.h>

namespace home {

VCL_ENUM(TMode, mdOff, mdHeat, mdCool)

class TThermostat : public vcl::TComponent {
    VCL_CLASS(TThermostat, vcl::TComponent)
public:
    explicit TThermostat(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {}

    vcl::AnsiString GetRoom() const { return FRoom; }
    void SetRoom(const vcl::AnsiString& value) { FRoom = value; }
    vcl::Integer GetTarget() const { return FTarget; }
    void SetTarget(vcl::Integer value) { FTarget = value; }
    TMode GetMode() const { return FMode; }
    void SetMode(TMode value) { FMode = value; }

private:
    vcl::AnsiString FRoom;
    vcl::Integer FTarget = 20;
    TMode FMode = mdOff;
};

} // namespace home
