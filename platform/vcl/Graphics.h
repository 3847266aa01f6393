// Colours, fonts and the geometry types that controls share.
//
// TColor is the platform's 32-bit colour value: $00BBGGRR for an RGB colour, or a system colour with the
// top bit set ($80000000 + the system colour's number), resolved by the widgetset. Form files name the
// well-known values (Color = clWindow), so the type record lists them.
#pragma once

#include <cstdint>
#include <memory>

#include <vcl/Classes.h>

namespace vcl {

// ---------------------------------------------------------------------------------------------------
// Geometry

struct TPoint {
    Integer X = 0;
    Integer Y = 0;
    constexpr bool operator==(const TPoint&) const = default;
};

// Positions and sizes of controls stay within -MaxCoordinate..MaxCoordinate (2^24 - 1, also the
// largest widget a toolkit like Qt makes). A form file may hold any 32-bit number there, and the sums
// that layout makes of two of them (Left + Width, a parent's offset) would overflow; clamped at the
// control's setters, every such sum fits.
inline constexpr Integer MaxCoordinate = (1 << 24) - 1;
constexpr Integer ClampCoordinate(Int64 value) {
    return value < -MaxCoordinate  ? -MaxCoordinate
           : value > MaxCoordinate ? MaxCoordinate
                                   : static_cast<Integer>(value);
}
// value as an Integer, the nearest one when it is beyond the 32-bit range.
constexpr Integer SaturateInteger(Int64 value) {
    return value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : static_cast<Integer>(value);
}

// Width and Height saturate rather than overflow for a rectangle of extreme corners.
struct TRect {
    Integer Left = 0;
    Integer Top = 0;
    Integer Right = 0;
    Integer Bottom = 0;
    constexpr Integer Width() const { return SaturateInteger(static_cast<Int64>(Right) - Left); }
    constexpr Integer Height() const { return SaturateInteger(static_cast<Int64>(Bottom) - Top); }
    constexpr bool operator==(const TRect&) const = default;
};

constexpr TPoint Point(Integer x, Integer y) {
    return {x, y};
}
constexpr TRect Rect(Integer left, Integer top, Integer right, Integer bottom) {
    return {left, top, right, bottom};
}
// The rectangle at left, top of the given size; a corner beyond the 32-bit range saturates.
constexpr TRect Bounds(Integer left, Integer top, Integer width, Integer height) {
    return {left, top, SaturateInteger(static_cast<Int64>(left) + width),
            SaturateInteger(static_cast<Int64>(top) + height)};
}

// ---------------------------------------------------------------------------------------------------
// Colours

namespace detail {
constexpr Integer SystemColor(int n) {
    return static_cast<Integer>(0x80000000u | static_cast<unsigned>(n));
}
} // namespace detail

enum TColor : Integer {
    clBlack = 0x000000,
    clMaroon = 0x000080,
    clGreen = 0x008000,
    clOlive = 0x008080,
    clNavy = 0x800000,
    clPurple = 0x800080,
    clTeal = 0x808000,
    clGray = 0x808080,
    clSilver = 0xC0C0C0,
    clRed = 0x0000FF,
    clLime = 0x00FF00,
    clYellow = 0x00FFFF,
    clBlue = 0xFF0000,
    clFuchsia = 0xFF00FF,
    clAqua = 0xFFFF00,
    clLtGray = 0xC0C0C0,
    clDkGray = 0x808080,
    clWhite = 0xFFFFFF,
    // The four colours that later versions of the platform added to the sixteen.
    clMoneyGreen = 0xC0DCC0,
    clSkyBlue = 0xF0CAA6,
    clCream = 0xF0FBFF,
    clMedGray = 0xA4A0A0,
    clNone = 0x1FFFFFFF,
    clDefault = 0x20000000,

    clScrollBar = detail::SystemColor(0),
    clBackground = detail::SystemColor(1),
    clActiveCaption = detail::SystemColor(2),
    clInactiveCaption = detail::SystemColor(3),
    clMenu = detail::SystemColor(4),
    clWindow = detail::SystemColor(5),
    clWindowFrame = detail::SystemColor(6),
    clMenuText = detail::SystemColor(7),
    clWindowText = detail::SystemColor(8),
    clCaptionText = detail::SystemColor(9),
    clActiveBorder = detail::SystemColor(10),
    clInactiveBorder = detail::SystemColor(11),
    clAppWorkSpace = detail::SystemColor(12),
    clHighlight = detail::SystemColor(13),
    clHighlightText = detail::SystemColor(14),
    clBtnFace = detail::SystemColor(15),
    clBtnShadow = detail::SystemColor(16),
    clGrayText = detail::SystemColor(17),
    clBtnText = detail::SystemColor(18),
    clInactiveCaptionText = detail::SystemColor(19),
    clBtnHighlight = detail::SystemColor(20),
    cl3DDkShadow = detail::SystemColor(21),
    cl3DLight = detail::SystemColor(22),
    clInfoText = detail::SystemColor(23),
    clInfoBk = detail::SystemColor(24),
    // System colours of later versions, and the form's face of another widely used library.
    clHotLight = detail::SystemColor(26),
    clGradientActiveCaption = detail::SystemColor(27),
    clGradientInactiveCaption = detail::SystemColor(28),
    clMenuHighlight = detail::SystemColor(29),
    clMenuBar = detail::SystemColor(30),
    clForm = detail::SystemColor(31),
};

// The integer type "TColor" with the names above (clSilver before its alias clLtGray, so a value is
// written with its first name).
PTypeInfo VclTypeInfo(TColor*);
inline PTypeInfo TypeInfoColor() {
    return VclTypeInfo(static_cast<TColor*>(nullptr));
}

// $00BBGGRR of a colour; system colours resolve to the platform's classic default scheme, clNone and
// clDefault to black. Widgetsets with a theme of their own resolve system colours themselves.
Integer ColorToRGB(TColor color);
// The colour's name when it has one, else "$00BBGGRR" in hex; and back (a name or a number,
// EConvertError otherwise).
AnsiString ColorToString(TColor color);
TColor StringToColor(std::string_view s);

// ---------------------------------------------------------------------------------------------------
// Fonts

enum TFontCharset : Byte {
    ANSI_CHARSET = 0,
    DEFAULT_CHARSET = 1,
    SYMBOL_CHARSET = 2,
    MAC_CHARSET = 77,
    SHIFTJIS_CHARSET = 128,
    HANGEUL_CHARSET = 129,
    JOHAB_CHARSET = 130,
    GB2312_CHARSET = 134,
    CHINESEBIG5_CHARSET = 136,
    GREEK_CHARSET = 161,
    TURKISH_CHARSET = 162,
    VIETNAMESE_CHARSET = 163,
    HEBREW_CHARSET = 177,
    ARABIC_CHARSET = 178,
    BALTIC_CHARSET = 186,
    RUSSIAN_CHARSET = 204,
    THAI_CHARSET = 222,
    EASTEUROPE_CHARSET = 238,
    OEM_CHARSET = 255,
};
// The byte type "TFontCharset" with the names above.
PTypeInfo VclTypeInfo(TFontCharset*);

VCL_ENUM(TFontPitch, fpDefault, fpVariable, fpFixed)
VCL_ENUM(TFontStyle, fsBold, fsItalic, fsUnderline, fsStrikeOut)
using TFontStyles = TSet<TFontStyle>;
// The set type "TFontStyles" (the DSL would call it "set of TFontStyle").
PTypeInfo TypeInfoFontStyles();
// The long-string type "TFontName".
PTypeInfo TypeInfoFontName();

// Screen resolution used to convert between a font's Size (points) and Height (pixels; negative means
// the character height without internal leading, the usual form).
inline constexpr Integer PixelsPerInch = 96;
// A font's Height stays within -MaxFontHeight..MaxFontHeight pixels (Size within about 3/4 of it), so
// that no conversion overflows; a form file's larger numbers are clamped when they are set.
inline constexpr Integer MaxFontHeight = 32767;

// A font description. Every change fires OnChange once (a control listens to learn that its font is no
// longer its parent's); Assign copies all attributes and fires it once.
class TFont : public TPersistent {
    VCL_CLASS(TFont, TPersistent)
public:
    static constexpr const char* DefaultName = "Sans Serif";
    static constexpr Integer DefaultHeight = -11; // 8 points at 96 pixels per inch

    TFont() = default;

    TFontCharset GetCharset() const { return FCharset; }
    void SetCharset(TFontCharset value);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor value);
    Integer GetHeight() const { return FHeight; }
    // Clamped to -MaxFontHeight..MaxFontHeight.
    void SetHeight(Integer value);
    const AnsiString& GetName() const { return FName; }
    void SetName(const AnsiString& value);
    TFontPitch GetPitch() const { return FPitch; }
    void SetPitch(TFontPitch value);
    // Points, derived from Height: -Height * 72 / PixelsPerInch (rounded); setting it sets Height
    // (clamped as SetHeight clamps).
    Integer GetSize() const;
    void SetSize(Integer value);
    TFontStyles GetStyle() const { return FStyle; }
    void SetStyle(TFontStyles value);

    TNotifyEvent GetOnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = value; }

    void Assign(TPersistent* source) override;
    // Same attributes (the handler is not compared).
    bool Equals(const TFont& other) const;

protected:
    virtual void Changed();

private:
    TFontCharset FCharset = DEFAULT_CHARSET;
    TColor FColor = clWindowText;
    Integer FHeight = DefaultHeight;
    AnsiString FName = DefaultName;
    TFontPitch FPitch = fpDefault;
    TFontStyles FStyle;
    TNotifyEvent FOnChange;
};

} // namespace vcl
