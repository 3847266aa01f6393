// Compiled by the tests, never built into anything: each VEMLA_CASE is one way of declaring a class
// with the declaration DSL. Case 0 is right and must compile; every other case must be refused by the
// compiler with the message its test expects.
#include <vcl/Classes.h>
#include <vcl/Controls.h>

class TTimerLike;

class TGadget : public vcl::TControl {
#if VEMLA_CASE == 0
    VCL_CLASS(TGadget, vcl::TControl)
#elif VEMLA_CASE == 1 // a parent that is no base at all
    VCL_CLASS(TGadget, vcl::TStringList)
#elif VEMLA_CASE == 2 // a base, but not the nearest one with a class record: TControl's list would be lost
    VCL_CLASS(TGadget, vcl::TComponent)
#elif VEMLA_CASE == 3 // the name of another class
    VCL_CLASS(TTimerLike, vcl::TControl)
#endif
public:
    explicit TGadget(vcl::TComponent* AOwner) : vcl::TControl(AOwner) {}
};

#if VEMLA_CASE == 3
class TTimerLike : public vcl::TControl {
    VCL_CLASS(TTimerLike, vcl::TControl)
};
#endif

#if VEMLA_CASE == 4 // a Publish name that is no identifier
inline vcl::TMetaClass::TMemberDecl BadName() {
    return vcl::dsl::Publish("Tab Order");
}
#elif VEMLA_CASE == 0
inline vcl::TMetaClass::TMemberDecl GoodName() {
    return vcl::dsl::Publish("TabOrder");
}
#endif
