/*
 * Turns colour values into RGB and into text and back, describes the colour and font types to the
 * property system, and implements the font object. Colour text is looked up by name first and
 * falls back to a number, in both directions. In the font, a setter drops a value equal to the
 * stored one, otherwise stores it and then reports through Changed, so the owner hears of real
 * changes only. The point size is not stored: it is worked out from the height on reading and
 * turned into a height on writing.
 */
#include <vcl/Graphics.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace vcl {

namespace {

// Named colours; a value's first name is the one written.
const std::vector<TIdentMapEntry>& ColorIdents() {
    // Built on the first call and kept for the rest of the run, so a caller that runs during
    // static initialisation still finds a complete table.
    static const std::vector<TIdentMapEntry> idents{
        {clBlack, "clBlack"},
        {clMaroon, "clMaroon"},
        {clGreen, "clGreen"},
        {clOlive, "clOlive"},
        {clNavy, "clNavy"},
        {clPurple, "clPurple"},
        {clTeal, "clTeal"},
        {clGray, "clGray"},
        {clSilver, "clSilver"},
        {clRed, "clRed"},
        {clLime, "clLime"},
        {clYellow, "clYellow"},
        {clBlue, "clBlue"},
        {clFuchsia, "clFuchsia"},
        {clAqua, "clAqua"},
        {clWhite, "clWhite"},
        {clMoneyGreen, "clMoneyGreen"},
        {clSkyBlue, "clSkyBlue"},
        {clCream, "clCream"},
        {clMedGray, "clMedGray"},
        {clScrollBar, "clScrollBar"},
        {clBackground, "clBackground"},
        {clActiveCaption, "clActiveCaption"},
        {clInactiveCaption, "clInactiveCaption"},
        {clMenu, "clMenu"},
        {clWindow, "clWindow"},
        {clWindowFrame, "clWindowFrame"},
        {clMenuText, "clMenuText"},
        {clWindowText, "clWindowText"},
        {clCaptionText, "clCaptionText"},
        {clActiveBorder, "clActiveBorder"},
        {clInactiveBorder, "clInactiveBorder"},
        {clAppWorkSpace, "clAppWorkSpace"},
        {clHighlight, "clHighlight"},
        {clHighlightText, "clHighlightText"},
        {clBtnFace, "clBtnFace"},
        {clBtnShadow, "clBtnShadow"},
        {clGrayText, "clGrayText"},
        {clBtnText, "clBtnText"},
        {clInactiveCaptionText, "clInactiveCaptionText"},
        {clBtnHighlight, "clBtnHighlight"},
        {cl3DDkShadow, "cl3DDkShadow"},
        {cl3DLight, "cl3DLight"},
        {clInfoText, "clInfoText"},
        {clInfoBk, "clInfoBk"},
        {clHotLight, "clHotLight"},
        {clGradientActiveCaption, "clGradientActiveCaption"},
        {clGradientInactiveCaption, "clGradientInactiveCaption"},
        {clMenuHighlight, "clMenuHighlight"},
        {clMenuBar, "clMenuBar"},
        {clForm, "clForm"},
        {clNone, "clNone"},
        {clDefault, "clDefault"},
        // Aliases, accepted when read.
        {clLtGray, "clLtGray"},
        {clDkGray, "clDkGray"},
    };
    return idents;
}

// The classic default scheme, $00BBGGRR, by system colour number.
constexpr Integer SystemColors[] = {
    0xC8C8C8, // scroll bar
    0x808000, // background (desktop)
    0x800000, // active caption
    0x808080, // inactive caption
    0xC0C0C0, // menu
    0xFFFFFF, // window
    0x000000, // window frame
    0x000000, // menu text
    0x000000, // window text
    0xFFFFFF, // caption text
    0xC0C0C0, // active border
    0xC0C0C0, // inactive border
    0x808080, // application workspace
    0x800000, // highlight
    0xFFFFFF, // highlight text
    0xC0C0C0, // button face
    0x808080, // button shadow
    0x808080, // gray text
    0x000000, // button text
    0xC0C0C0, // inactive caption text
    0xFFFFFF, // button highlight
    0x000000, // 3D dark shadow
    0xC0C0C0, // 3D light
    0x000000, // info text
    0xE1FFFF, // info background
    0x000000, // (none)
    0x800000, // hot light
    0xD1B499, // gradient active caption
    0xDBCDBF, // gradient inactive caption
    0x800000, // menu highlight
    0xC0C0C0, // menu bar
    0xC0C0C0, // form
};

} // namespace

PTypeInfo VclTypeInfo(TColor*) {
    // The range is the full signed 32 bits because system colours have the top bit set and are
    // therefore negative as an Integer.
    static const PTypeInfo info =
        MakeIntegerType("TColor", static_cast<Integer>(0x80000000u), 0x7FFFFFFF, otSLong, ColorIdents());
    return info;
}

// Resolves a colour to plain $00BBGGRR. With the top bit set, the low byte is an index into
// SystemColors: $80000005 gives entry 5, the window colour $FFFFFF. Without it, the low 24 bits
// are the answer.
Integer ColorToRGB(TColor color) {
    const auto bits = static_cast<std::uint32_t>(color);
    if (bits & 0x80000000u) {
        const std::uint32_t n = bits & 0xFFu;
        // An index past the end of the table gives black instead of reading beyond the array.
        return n < std::size(SystemColors) ? SystemColors[n] : 0;
    }
    // Tested before the mask below, which would otherwise turn the low bits of these two special
    // values into an ordinary colour.
    if (color == clNone || color == clDefault) return 0;
    return static_cast<Integer>(bits & 0xFFFFFFu);
}

// A colour in the name table gives its name, another one '$' and eight hex digits, such as
// $00123456. StringToColor reads both forms back.
AnsiString ColorToString(TColor color) {
    AnsiString name;
    if (IntToIdent(TypeInfoColor(), color, name)) return name;
    // The unsigned cast keeps the bit pattern, so a value with the top bit set is written as
    // digits from $80000000 up and not as a negative number.
    return '$' + IntToHex(static_cast<std::uint32_t>(color), 8);
}

TColor StringToColor(std::string_view s) {
    Integer value = 0;
    if (IdentToInt(TypeInfoColor(), Trim(s), value)) return static_cast<TColor>(value);
    // Hex beyond the signed range ($80000005) is a colour's bit pattern, not an overflow.
    const Int64 wide = StrToInt64(s);
    // Both readings of 32 bits are accepted, from -2147483648 to 4294967295. Whatever lies outside
    // would lose bits in the casts below, so it is refused.
    if (wide < static_cast<Int64>(INT32_MIN) || wide > static_cast<Int64>(UINT32_MAX))
        throw EConvertError("'" + std::string(s) + "' is not a valid colour");
    // Goes through unsigned to keep the bits: $80000005 is read as 2147483653 and becomes the
    // Integer -2147483643, which has the same pattern.
    return static_cast<TColor>(static_cast<Integer>(static_cast<std::uint32_t>(wide)));
}

PTypeInfo VclTypeInfo(TFontCharset*) {
    // The range is the whole byte and not just the charsets named here.
    static const PTypeInfo info = MakeIntegerType("TFontCharset", 0, 255, otUByte,
                                                  {
                                                      {ANSI_CHARSET, "ANSI_CHARSET"},
                                                      {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
                                                      {SYMBOL_CHARSET, "SYMBOL_CHARSET"},
                                                      {MAC_CHARSET, "MAC_CHARSET"},
                                                      {SHIFTJIS_CHARSET, "SHIFTJIS_CHARSET"},
                                                      {HANGEUL_CHARSET, "HANGEUL_CHARSET"},
                                                      {JOHAB_CHARSET, "JOHAB_CHARSET"},
                                                      {GB2312_CHARSET, "GB2312_CHARSET"},
                                                      {CHINESEBIG5_CHARSET, "CHINESEBIG5_CHARSET"},
                                                      {GREEK_CHARSET, "GREEK_CHARSET"},
                                                      {TURKISH_CHARSET, "TURKISH_CHARSET"},
                                                      {VIETNAMESE_CHARSET, "VIETNAMESE_CHARSET"},
                                                      {HEBREW_CHARSET, "HEBREW_CHARSET"},
                                                      {ARABIC_CHARSET, "ARABIC_CHARSET"},
                                                      {BALTIC_CHARSET, "BALTIC_CHARSET"},
                                                      {RUSSIAN_CHARSET, "RUSSIAN_CHARSET"},
                                                      {THAI_CHARSET, "THAI_CHARSET"},
                                                      {EASTEUROPE_CHARSET, "EASTEUROPE_CHARSET"},
                                                      {OEM_CHARSET, "OEM_CHARSET"},
                                                  });
    return info;
}

PTypeInfo TypeInfoFontStyles() {
    // One description is made on the first call and shared by later ones. The set is built over
    // the type information of its element, TFontStyle.
    static const PTypeInfo info = MakeSetType("TFontStyles", TypeInfoOf<TFontStyle>());
    return info;
}

PTypeInfo TypeInfoFontName() {
    static const PTypeInfo info = MakeStringType("TFontName", tkLString);
    return info;
}

// ---------------------------------------------------------------------------------------------------
// TFont

// Size is derived from Height, which is what form files keep.
// clang-format off
VCL_PUBLISHED(TFont,
    Property("Charset", &TFont::GetCharset, &TFont::SetCharset),
    Property("Color",   &TFont::GetColor,   &TFont::SetColor),
    Property("Height",  &TFont::GetHeight,  &TFont::SetHeight),
    Property("Name",    &TFont::GetName,    &TFont::SetName).Type(TypeInfoFontName()),
    Property("Pitch",   &TFont::GetPitch,   &TFont::SetPitch).Default(fpDefault),
    Property("Size",    &TFont::GetSize,    &TFont::SetSize).Stored(false),
    Property("Style",   &TFont::GetStyle,   &TFont::SetStyle).Type(TypeInfoFontStyles()))
// clang-format on

void TFont::Changed() {
    // Runs after the new value is stored, so a handler that reads the font sees the changed state.
    FOnChange(this);
}

void TFont::SetCharset(TFontCharset value) {
    // Besides saving a notification, this ends the recursion when a change handler sets the same
    // value again. The other setters do likewise.
    if (value == FCharset) return;
    FCharset = value;
    Changed();
}

void TFont::SetColor(TColor value) {
    if (value == FColor) return;
    FColor = value;
    Changed();
}

void TFont::SetHeight(Integer value) {
    // Clamped before the comparison, so asking for a height beyond the limit when the font is
    // already at that limit is no change and notifies nobody.
    value = std::clamp(value, -MaxFontHeight, MaxFontHeight);
    if (value == FHeight) return;
    FHeight = value;
    Changed();
}

void TFont::SetName(const AnsiString& value) {
    // An empty name is ignored and the font keeps the one it has.
    if (value == FName || value.empty()) return;
    FName = value;
    Changed();
}

void TFont::SetPitch(TFontPitch value) {
    if (value == FPitch) return;
    FPitch = value;
    Changed();
}

// Gives the points for the size of the height, whatever its sign, so the result is not negative.
// At 96 pixels per inch a height of -11 gives 11 * 72 / 96 = 8.25, hence 8.
Integer TFont::GetSize() const {
    // Negative heights are character heights; positive ones include the leading, which the platform
    // converts the same way.
    const double points = std::abs(static_cast<double>(FHeight)) * 72.0 / PixelsPerInch;
    return static_cast<Integer>(std::lround(points));
}

// Stores the size as a negative height, that is, a character height. At 96 pixels per inch, 8
// points are 10.67 pixels, so the height becomes -11, which GetSize reads back as 8.
void TFont::SetSize(Integer value) {
    // in double and clamped before the conversion: the pixels of a point size near the ends of the
    // 32-bit range are beyond it
    const double pixels = std::clamp(static_cast<double>(value) * PixelsPerInch / 72.0,
                                     -static_cast<double>(MaxFontHeight), static_cast<double>(MaxFontHeight));
    // SetHeight does the comparison and the notification. Two sizes that round to the same pixels
    // therefore count as no change.
    SetHeight(-static_cast<Integer>(std::lround(pixels)));
}

void TFont::SetStyle(TFontStyles value) {
    if (value == FStyle) return;
    FStyle = value;
    Changed();
}

// Copies the fields directly and not through the setters, so that the handler is called once, when
// the font is complete, and not for each field on the way. The source's change handler is not
// taken over. A source that is not a font is left to the base class.
void TFont::Assign(TPersistent* source) {
    if (auto* f = ObjectAs<TFont>(source)) {
        // Assigning a font to itself, or one with equal values, changes nothing and notifies
        // nobody.
        if (f == this || Equals(*f)) return;
        FCharset = f->FCharset;
        FColor = f->FColor;
        FHeight = f->FHeight;
        FName = f->FName;
        FPitch = f->FPitch;
        FStyle = f->FStyle;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

// Compares the stored state only. The change handler does not count, and Size needs no test as it
// follows from the height. A new field has to be added both here and in Assign, or a difference in
// it alone would not be copied.
bool TFont::Equals(const TFont& o) const {
    return FCharset == o.FCharset && FColor == o.FColor && FHeight == o.FHeight && FName == o.FName &&
           FPitch == o.FPitch && FStyle == o.FStyle;
}

} // namespace vcl
