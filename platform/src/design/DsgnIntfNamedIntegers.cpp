// The editors of integer types whose values have names: colours and cursors. The Object Inspector shows
// clBtnFace and crHandPoint where a plain integer editor shows -2147483633 and 21, and offers the names.
#include <vcl/Controls.h>
#include <vcl/DsgnIntf.h>
#include <vcl/Graphics.h>
#include <vcl/SysUtils.h>
#include <vcl/TypInfo.h>

namespace vcl {

VCL_PUBLISHED(TColorProperty)
VCL_PUBLISHED(TCursorProperty)

namespace {

void ListNames(PTypeInfo type, const TGetStrProc& proc) {
    for (const TIdentMapEntry& e : type->Data.Idents) proc(e.Name);
}

} // namespace

TPropertyAttributes TColorProperty::GetAttributes() {
    return TIntegerProperty::GetAttributes() + TPropertyAttributes{paValueList};
}

AnsiString TColorProperty::GetValue() {
    return ColorToString(static_cast<TColor>(GetOrdValue()));
}

void TColorProperty::GetValues(TGetStrProc Proc) {
    ListNames(GetPropType(), Proc);
}

void TColorProperty::SetValue(const AnsiString& Value) {
    TColor color{};
    try {
        color = StringToColor(Trim(Value));
    } catch (const EConvertError&) {
        throw EPropertyError("'" + Value + "' is not a colour name or number for property " + Describe());
    }
    SetOrdValue(color);
}

TPropertyAttributes TCursorProperty::GetAttributes() {
    return TIntegerProperty::GetAttributes() + TPropertyAttributes{paValueList, paSortList};
}

AnsiString TCursorProperty::GetValue() {
    AnsiString name;
    if (IntToIdent(GetPropType(), GetOrdValue(), name)) return name;
    return TIntegerProperty::GetValue();
}

void TCursorProperty::GetValues(TGetStrProc Proc) {
    ListNames(GetPropType(), Proc);
}

void TCursorProperty::SetValue(const AnsiString& Value) {
    Integer cursor = 0;
    if (IdentToInt(GetPropType(), Trim(Value), cursor)) {
        SetOrdValue(cursor);
        return;
    }
    TIntegerProperty::SetValue(Value);
}

} // namespace vcl
