// The 32-bit resource file format (.res) and the resource data formats that the platform's modules
// carry: device-independent bitmaps, icon images, version blocks, UTF-16 strings and the package's own
// record of flags, required packages and contained units.
//
// Everything here works on bytes in memory; reading and writing files is the caller's business. The
// decoders raise EReadError with a sentence naming the source and the offset of the fault; they never
// read outside the bytes that they are given.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <vcl/SysUtils.h>
#include <vcl/System.h>

namespace vcl {

// Resource types that have a number of their own.
inline constexpr Word RT_BITMAP = 2;
inline constexpr Word RT_ICON = 3;
inline constexpr Word RT_RCDATA = 10;
inline constexpr Word RT_GROUP_ICON = 14;
inline constexpr Word RT_VERSION = 16;

// Memory flags of a resource entry. Pictures are written moveable, pure and discardable (0x1030), all
// other data moveable and pure (0x0030), as the platform's resource compiler writes them.
inline constexpr Word MF_MOVEABLE = 0x0010;
inline constexpr Word MF_PURE = 0x0020;
inline constexpr Word MF_DISCARDABLE = 0x1000;

inline constexpr Word LANG_NEUTRAL = 0x0000;
inline constexpr Word LANG_ENGLISH_US = 0x0409; // 1033

// The type or the name of a resource: a 16-bit ordinal or a string. Strings are kept in upper case, so
// that names compare without regard to case as the platform's resource lookup does; a string "#12"
// stands for the ordinal 12.
class TResId {
public:
    TResId() = default; // the ordinal 0
    TResId(Word ordinal) : FOrdinal(ordinal) {}
    // Raises EConvertError for a number outside 0..65535.
    TResId(int ordinal);
    TResId(std::string_view name);
    TResId(const char* name) : TResId(std::string_view(name)) {}
    TResId(const std::string& name) : TResId(std::string_view(name)) {}

    bool IsOrdinal() const { return FIsOrdinal; }
    Word Ordinal() const { return FOrdinal; }        // 0 for a string
    const AnsiString& Name() const { return FName; } // upper case; empty for an ordinal
    // The name, or "#" and the ordinal.
    AnsiString ToString() const;

    friend bool operator==(const TResId&, const TResId&) = default;

private:
    bool FIsOrdinal = true;
    Word FOrdinal = 0;
    AnsiString FName;
};

// The name under which messages show a resource type: "BITMAP", "ICON", "RCDATA", "VERSION",
// "GROUP_ICON", or the id itself for every other type.
AnsiString ResourceTypeName(const TResId& type);

// One entry of a resource file.
struct TResourceEntry {
    TResId Type;
    TResId Name;
    Word LanguageId = LANG_NEUTRAL;
    Word MemoryFlags = MF_MOVEABLE | MF_PURE;
    Cardinal DataVersion = 0;
    Cardinal Version = 0;
    Cardinal Characteristics = 0;
    std::vector<Byte> Data;

    friend bool operator==(const TResourceEntry&, const TResourceEntry&) = default;
};

// Reads a 32-bit resource file: the empty entry of 32 bytes, then the entries in file order. `source`
// names the bytes in error messages (a file name or a module name).
std::vector<TResourceEntry> DecodeResFile(std::span<const Byte> bytes, std::string_view source);
// Writes the empty entry and then every entry, each header and each block of data padded to 4 bytes.
std::vector<Byte> EncodeResFile(std::span<const TResourceEntry> entries);

// ---- Pictures -----------------------------------------------------------------------------------------

struct TRGBQuad {
    Byte Blue = 0;
    Byte Green = 0;
    Byte Red = 0;
    Byte Reserved = 0;
    friend bool operator==(const TRGBQuad&, const TRGBQuad&) = default;
};

// The standard 16-colour palette, in the order of its indices: black, maroon, green, olive, navy,
// purple, teal, gray, silver, red, lime, yellow, blue, fuchsia, aqua, white.
inline constexpr std::array<TRGBQuad, 16> StandardPalette16{{
    {0, 0, 0, 0},
    {0, 0, 128, 0},
    {0, 128, 0, 0},
    {0, 128, 128, 0},
    {128, 0, 0, 0},
    {128, 0, 128, 0},
    {128, 128, 0, 0},
    {128, 128, 128, 0},
    {192, 192, 192, 0},
    {0, 0, 255, 0},
    {0, 255, 0, 0},
    {0, 255, 255, 0},
    {255, 0, 0, 0},
    {255, 0, 255, 0},
    {255, 255, 0, 0},
    {255, 255, 255, 0},
}};

// A picture in the colours of StandardPalette16.
struct TIndexedImage {
    int Width = 0;
    int Height = 0;
    std::vector<Byte> Pixels;      // Width * Height palette indices 0..15, top row first
    std::vector<bool> Transparent; // icons only: empty (all opaque) or one flag per pixel, top row first
};

inline constexpr std::size_t BitmapInfoHeaderSize = 40;
inline constexpr std::size_t BitmapFileHeaderSize = 14;

// A device-independent bitmap at 4 bits per pixel: the 40-byte header, the 64-byte palette and the
// rows, bottom row first, each padded to 4 bytes. This is the data of a BITMAP resource. Raises
// EWriteError for an empty picture or an index above 15.
std::vector<Byte> MakeDib16(const TIndexedImage& image);
// An icon image at 4 bits per pixel, the data of an ICON resource: the header with twice the height,
// the palette, the colour rows and the 1-bit mask rows (1 = transparent), both bottom row first.
std::vector<Byte> MakeIconImage16(const TIndexedImage& image);
// A .bmp file: the 14-byte file header before a DIB made by MakeDib16.
std::vector<Byte> MakeBmpFile(std::span<const Byte> dib);
// A .ico file holding the one image made by MakeIconImage16.
std::vector<Byte> MakeIcoFile(std::span<const Byte> iconImage);

// ---- Version block ------------------------------------------------------------------------------------

inline constexpr Cardinal VS_FFI_SIGNATURE = 0xFEEF04BD;
inline constexpr Cardinal VS_FFI_STRUCVERSION = 0x00010000;
inline constexpr Cardinal VS_FFI_FILEFLAGSMASK = 0x0000003F;
inline constexpr Cardinal VOS__WINDOWS32 = 0x00000004;
inline constexpr Cardinal VFT_APP = 0x00000001;
inline constexpr Cardinal VFT_DLL = 0x00000002;

struct TFileVersion {
    Word Major = 0;
    Word Minor = 0;
    Word Release = 0;
    Word Build = 0;

    // "2.0.0.0"; fewer than four parts leave the rest 0. Raises EConvertError.
    static TFileVersion Parse(std::string_view text);
    AnsiString ToString() const;
    Cardinal MS() const { return (Cardinal(Major) << 16) | Minor; }
    Cardinal LS() const { return (Cardinal(Release) << 16) | Build; }
    friend bool operator==(const TFileVersion&, const TFileVersion&) = default;
};

// A version block with one string table and one translation, both for LanguageId and CodePage.
struct TVersionInfo {
    TFileVersion FileVersion;
    TFileVersion ProductVersion;
    Cardinal FileFlagsMask = VS_FFI_FILEFLAGSMASK;
    Cardinal FileFlags = 0;
    Cardinal FileOS = VOS__WINDOWS32;
    Cardinal FileType = VFT_APP;
    Cardinal FileSubtype = 0;
    Cardinal FileDateMS = 0;
    Cardinal FileDateLS = 0;
    Word LanguageId = LANG_ENGLISH_US;
    Word CodePage = 1252;
    std::vector<std::pair<AnsiString, AnsiString>> Strings; // key and value, in table order

    friend bool operator==(const TVersionInfo&, const TVersionInfo&) = default;
};

// VS_VERSIONINFO: the fixed file info, a StringFileInfo with the table "040904E4" (language and code
// page in hex) and a VarFileInfo with the Translation entry. An empty value is written as its closing
// NUL alone. Keys and values are UTF-8 here and UTF-16 in the block.
std::vector<Byte> MakeVersionInfo(const TVersionInfo& info);
// Reads a VS_VERSIONINFO: the fixed part, the first string table (its name gives LanguageId and
// CodePage) and the Translation entry, which takes precedence for the two when present.
TVersionInfo DecodeVersionInfo(std::span<const Byte> bytes, std::string_view source);

// ---- Strings ------------------------------------------------------------------------------------------

// The UTF-16 (little-endian) form of a UTF-8 text with a closing NUL character.
std::vector<Byte> MakeWideStringData(std::string_view text);
// The text up to the first NUL character (or the end). Raises EReadError for an odd number of bytes.
AnsiString DecodeWideStringData(std::span<const Byte> bytes, std::string_view source);

// ---- Package record (PACKAGEINFO) ---------------------------------------------------------------------

// Package flags: the module type in the low byte, then the usage and build flags.
inline constexpr Cardinal pfModuleTypeMask = 0x000000FF;
inline constexpr Cardinal pfProgramModule = 0x00000000;
inline constexpr Cardinal pfPackageModule = 0x00000001;
inline constexpr Cardinal pfLibraryModule = 0x00000002;
inline constexpr Cardinal pfDesignOnly = 0x00000100;
inline constexpr Cardinal pfRunOnly = 0x00000200;
inline constexpr Cardinal pfNeverBuild = 0x00000400;

// Flags of a contained unit.
inline constexpr Byte ufMainUnit = 0x01;
inline constexpr Byte ufPackageUnit = 0x02;

struct TPackageUnit {
    AnsiString Name;
    Byte Flags = 0;
    friend bool operator==(const TPackageUnit&, const TPackageUnit&) = default;
};

struct TPackageInfo {
    Cardinal Flags = pfPackageModule;
    std::vector<AnsiString> Requires;   // package names, in order
    std::vector<TPackageUnit> Contains; // units, in the package's order
    friend bool operator==(const TPackageInfo&, const TPackageInfo&) = default;
};

// Layout (little-endian): DWORD Flags; WORD number of required packages, each a name of one length
// byte and that many bytes; WORD number of contained units, each a flag byte and a name as before.
// Raises EWriteError for a name longer than 255 bytes or more than 65535 names.
std::vector<Byte> EncodePackageInfo(const TPackageInfo& info);
TPackageInfo DecodePackageInfo(std::span<const Byte> bytes, std::string_view source);

} // namespace vcl
