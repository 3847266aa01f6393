// mkres: assembles a module's resources into a standard 32-bit resource file and a C++ source that
// embeds exactly those bytes and registers them with the platform when the module is loaded.
//
//   mkres --module NAME --res OUT.res --cpp OUT.cpp [--identity FILE] [--images DIR]
//         [--rcdata NAME=FILE]...
//
// --identity  a package's identity file (see package/identity.txt and docs/package-resources.md): the
//             palette bitmaps, the icons, DESCRIPTION, PACKAGEINFO, PACKAGEOPTIONS and VERSION 1.
// --rcdata    one more RCDATA resource, language neutral, holding the file's bytes; placed after the
//             identity's RCDATA and before the version block, in command-line order.
// --images    also write each bitmap as NAME.bmp and each icon as ICON<n>.ico, for outside viewers.
#include <vcl/Product.h>
#include <vcl/ResFile.h>
#include <vcl/SysUtils.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vcl;

namespace {

std::vector<Byte> ReadFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw EReadError("Cannot open " + path.string());
    std::vector<Byte> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw EReadError("Cannot read " + path.string());
    return bytes;
}

std::string ReadFileText(const fs::path& path) {
    const auto bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Writes beside the target and renames, so that a failed run never leaves half a file for the build.
void WriteFileBytes(const fs::path& path, const std::string& bytes) {
    fs::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw EWriteError("Cannot create " + temp.string());
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw EWriteError("Cannot write " + temp.string());
    }
    fs::rename(temp, path);
}

void WriteFileBytes(const fs::path& path, const std::vector<Byte>& bytes) {
    WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
}

// ---- the identity file: sections of "key = value" lines ------------------------------------------------

struct TLine {
    std::string Key;
    std::string Value;
    bool HasValue = false;
    int Number = 0;
};

struct TSection {
    std::string Name;
    std::vector<TLine> Lines;
};

class TIdentityFile {
public:
    TIdentityFile(const std::string& text, std::string fileName) : FFileName(std::move(fileName)) {
        std::istringstream in(text);
        std::string raw;
        int number = 0;
        TSection* current = nullptr;
        while (std::getline(in, raw)) {
            ++number;
            const std::string line = Trim(raw);
            if (line.empty() || line[0] == '#') continue;
            if (line.front() == '[') {
                if (line.back() != ']') Fail(number, "a section header lacks its closing ']'");
                const std::string name = Trim(std::string_view(line).substr(1, line.size() - 2));
                if (Find(name)) Fail(number, "the section [" + name + "] appears twice");
                FSections.push_back({name, {}});
                current = &FSections.back();
                continue;
            }
            if (!current) Fail(number, "a line comes before the first section");
            TLine l;
            l.Number = number;
            if (const std::size_t eq = line.find('='); eq != std::string::npos) {
                l.Key = Trim(std::string_view(line).substr(0, eq));
                l.Value = Trim(std::string_view(line).substr(eq + 1));
                l.HasValue = true;
            } else {
                l.Key = line;
            }
            if (l.Key.empty()) Fail(number, "a line has no key");
            current->Lines.push_back(std::move(l));
        }
    }

    const std::string& FileName() const { return FFileName; }
    const TSection* Find(std::string_view name) const {
        for (const auto& s : FSections)
            if (s.Name == name) return &s;
        return nullptr;
    }
    const std::vector<TSection>& Sections() const { return FSections; }

    [[noreturn]] void Fail(int line, const std::string& reason) const {
        throw EParserError(reason, FFileName, line, 1);
    }

private:
    std::string FFileName;
    std::vector<TSection> FSections;
};

// ---- artwork text: one line per row, one character per pixel ------------------------------------------

// Hex digits are palette indices; '.' is a transparent pixel (icons only).
TIndexedImage ParseArtwork(const std::string& text, const std::string& fileName, bool allowTransparent) {
    TIndexedImage image;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    bool anyTransparent = false;
    std::vector<bool> transparent;
    while (std::getline(in, raw)) {
        ++number;
        const std::string row = Trim(raw);
        if (row.empty()) continue;
        if (image.Width == 0) image.Width = static_cast<int>(row.size());
        if (static_cast<int>(row.size()) != image.Width)
            throw EParserError("the row has " + IntToStr(Int64(row.size())) + " pixels, the first row " +
                                   IntToStr(image.Width),
                               fileName, number, 1);
        for (std::size_t x = 0; x < row.size(); ++x) {
            const char c = row[x];
            Byte index = 0;
            bool clear = false;
            if (c >= '0' && c <= '9')
                index = static_cast<Byte>(c - '0');
            else if (c >= 'A' && c <= 'F')
                index = static_cast<Byte>(c - 'A' + 10);
            else if (c >= 'a' && c <= 'f')
                index = static_cast<Byte>(c - 'a' + 10);
            else if (c == '.' && allowTransparent)
                clear = true;
            else
                throw EParserError(std::string("'") + c + "' is not a palette index (0-9, A-F)" +
                                       (allowTransparent ? " nor '.'" : ""),
                                   fileName, number, static_cast<int>(x) + 1);
            image.Pixels.push_back(index);
            transparent.push_back(clear);
            anyTransparent = anyTransparent || clear;
        }
        ++image.Height;
    }
    if (image.Height == 0) throw EReadError(fileName + " holds no picture");
    if (anyTransparent) image.Transparent = std::move(transparent);
    return image;
}

// ---- composing the identity's resources ----------------------------------------------------------------

struct TOutput {
    std::vector<TResourceEntry> Entries;
    std::vector<std::pair<std::string, std::vector<Byte>>> Images; // file name and bytes, for --images
};

class TIdentityBuilder {
public:
    TIdentityBuilder(const TIdentityFile& file, std::string moduleName)
        : FFile(file), FModule(std::move(moduleName)), FDir(fs::path(file.FileName()).parent_path()) {
        for (const auto& s : file.Sections())
            if (s.Name != "Package" && s.Name != "Requires" && s.Name != "Contains" && s.Name != "Bitmaps" &&
                s.Name != "Icons" && s.Name != "PackageOptions" && s.Name != "Version" &&
                s.Name != "VersionStrings")
                Fail(s.Lines.empty() ? 1 : s.Lines.front().Number, "unknown section [" + s.Name + "]");
        FVariables["IDEProductName"] = std::string(IDEProductName);
    }

    // The identity's resources in the order of the module: bitmaps, icons, DESCRIPTION, PACKAGEINFO,
    // PACKAGEOPTIONS; the version block comes last, after any further RCDATA.
    void AddLeading(TOutput& out) {
        ReadPackage();
        ReadVersion();
        for (const auto& l : Section("Bitmaps").Lines) {
            const auto image = ParseArtwork(ReadFileText(PathOf(l)), PathOf(l).string(), false);
            auto dib = MakeDib16(image);
            out.Images.emplace_back(TResId(l.Key).Name() + ".bmp", MakeBmpFile(dib));
            out.Entries.push_back(Entry(RT_BITMAP, TResId(l.Key), FLanguage, Picture, std::move(dib)));
        }
        for (const auto& l : Section("Icons").Lines) {
            Integer id = 0;
            if (!TryStrToInt(l.Key, id) || id <= 0 || id > 0xFFFF) Fail(l.Number, "an icon needs a number");
            const auto image = ParseArtwork(ReadFileText(PathOf(l)), PathOf(l).string(), true);
            auto data = MakeIconImage16(image);
            out.Images.emplace_back("ICON" + IntToStr(id) + ".ico", MakeIcoFile(data));
            out.Entries.push_back(Entry(RT_ICON, TResId(id), FLanguage, Picture, std::move(data)));
        }
        out.Entries.push_back(
            Entry(RT_RCDATA, "DESCRIPTION", LANG_NEUTRAL, Data, MakeWideStringData(FDescription)));
        out.Entries.push_back(
            Entry(RT_RCDATA, "PACKAGEINFO", LANG_NEUTRAL, Data, EncodePackageInfo(FPackage)));
        out.Entries.push_back(Entry(RT_RCDATA, "PACKAGEOPTIONS", LANG_NEUTRAL, Data, PackageOptions()));
    }

    void AddTrailing(TOutput& out) {
        out.Entries.push_back(Entry(RT_VERSION, TResId(Word(1)), FLanguage, Data, MakeVersionInfo(FVersion)));
    }

private:
    static constexpr Word Picture = MF_MOVEABLE | MF_PURE | MF_DISCARDABLE;
    static constexpr Word Data = MF_MOVEABLE | MF_PURE;

    static TResourceEntry Entry(const TResId& type, const TResId& name, Word language, Word flags,
                                std::vector<Byte> data) {
        TResourceEntry e;
        e.Type = type;
        e.Name = name;
        e.LanguageId = language;
        e.MemoryFlags = flags;
        e.Data = std::move(data);
        return e;
    }

    [[noreturn]] void Fail(int line, const std::string& reason) const { FFile.Fail(line, reason); }

    const TSection& Section(std::string_view name) const {
        if (const TSection* s = FFile.Find(name)) return *s;
        throw EReadError(FFile.FileName() + " has no section [" + std::string(name) + "]");
    }

    fs::path PathOf(const TLine& l) const {
        if (!l.HasValue || l.Value.empty()) Fail(l.Number, l.Key + " names no file");
        return FDir / l.Value;
    }

    // Replaces each {Name} by the variable's value.
    std::string Expand(const TLine& l) const {
        std::string out;
        const std::string& v = l.Value;
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (v[i] != '{') {
                out.push_back(v[i]);
                continue;
            }
            const std::size_t close = v.find('}', i);
            if (close == std::string::npos) Fail(l.Number, "a '{' has no closing '}'");
            const std::string name = v.substr(i + 1, close - i - 1);
            const auto it = FVariables.find(name);
            if (it == FVariables.end()) Fail(l.Number, "{" + name + "} is not a known name");
            out += it->second;
            i = close;
        }
        return out;
    }

    void ReadPackage() {
        for (const auto& l : Section("Package").Lines) {
            if (!l.HasValue) Fail(l.Number, l.Key + " has no value");
            const std::string value = Expand(l);
            if (l.Key == "Name") {
                if (value != FModule)
                    Fail(l.Number, "the package is named " + value + " but the module " + FModule);
            } else if (l.Key == "Description") {
                FDescription = value;
            } else if (l.Key == "Flags") {
                FPackage.Flags = ParseFlags(l, value);
            } else if (l.Key != "PalettePage") {
                Fail(l.Number, "unknown key " + l.Key + " in [Package]");
            }
            FVariables[l.Key] = value;
        }
        if (FDescription.empty()) throw EReadError(FFile.FileName() + " gives the package no Description");
        for (const auto& l : Section("Requires").Lines) {
            if (l.HasValue) Fail(l.Number, "a required package is a name alone");
            FPackage.Requires.push_back(l.Key);
        }
        for (const auto& l : Section("Contains").Lines) {
            TPackageUnit unit{l.Key, 0};
            std::istringstream words(l.Value);
            for (std::string w; words >> w;) {
                if (w == "main")
                    unit.Flags |= ufMainUnit;
                else if (w == "package")
                    unit.Flags |= ufPackageUnit;
                else
                    Fail(l.Number, "unknown unit flag " + w + " (main, package)");
            }
            FPackage.Contains.push_back(std::move(unit));
        }
    }

    Cardinal ParseFlags(const TLine& l, const std::string& value) const {
        Cardinal flags = 0;
        bool haveType = false;
        std::istringstream words(value);
        for (std::string w; words >> w;) {
            if (w == "program" || w == "package" || w == "library") {
                if (haveType) Fail(l.Number, "more than one module type");
                haveType = true;
                flags |= w == "program"   ? pfProgramModule
                         : w == "package" ? pfPackageModule
                                          : pfLibraryModule;
            } else if (w == "designonly") {
                flags |= pfDesignOnly;
            } else if (w == "runonly") {
                flags |= pfRunOnly;
            } else if (w == "neverbuild") {
                flags |= pfNeverBuild;
            } else {
                Fail(l.Number, "unknown package flag " + w);
            }
        }
        if (!haveType) Fail(l.Number, "the flags name no module type (program, package, library)");
        return flags;
    }

    void ReadVersion() {
        bool haveTranslation = false;
        for (const auto& l : Section("Version").Lines) {
            if (!l.HasValue) Fail(l.Number, l.Key + " has no value");
            auto number = [&](const std::string& s) {
                Integer v = 0;
                if (!TryStrToInt(s, v)) Fail(l.Number, "'" + s + "' is not a number");
                return static_cast<Cardinal>(v);
            };
            try {
                if (l.Key == "FileVersion")
                    FVersion.FileVersion = TFileVersion::Parse(l.Value);
                else if (l.Key == "ProductVersion")
                    FVersion.ProductVersion = TFileVersion::Parse(l.Value);
                else if (l.Key == "FileFlagsMask")
                    FVersion.FileFlagsMask = number(l.Value);
                else if (l.Key == "FileFlags")
                    FVersion.FileFlags = number(l.Value);
                else if (l.Key == "FileOS")
                    FVersion.FileOS = number(l.Value);
                else if (l.Key == "FileType")
                    FVersion.FileType = number(l.Value);
                else if (l.Key == "FileSubtype")
                    FVersion.FileSubtype = number(l.Value);
                else if (l.Key == "Translation") {
                    std::istringstream words(l.Value);
                    std::string language, codePage, extra;
                    words >> language >> codePage >> extra;
                    const Cardinal lang = number(language), cp = number(codePage);
                    if (codePage.empty() || !extra.empty() || lang > 0xFFFF || cp > 0xFFFF)
                        Fail(l.Number, "Translation is a language and a code page");
                    FVersion.LanguageId = static_cast<Word>(lang);
                    FVersion.CodePage = static_cast<Word>(cp);
                    haveTranslation = true;
                } else {
                    Fail(l.Number, "unknown key " + l.Key + " in [Version]");
                }
            } catch (const EConvertError& e) {
                Fail(l.Number, e.Message());
            }
        }
        if (!haveTranslation) throw EReadError(FFile.FileName() + " gives the version block no Translation");
        FLanguage = FVersion.LanguageId;
        for (const auto& l : Section("VersionStrings").Lines) {
            if (!l.HasValue)
                Fail(l.Number, l.Key + " has no value (write \"" + l.Key + " =\" for an empty one)");
            FVersion.Strings.emplace_back(l.Key, Expand(l));
        }
    }

    // "Key=Value" lines ending in CR LF, in the file's order, then a NUL byte.
    std::vector<Byte> PackageOptions() const {
        std::string text;
        for (const auto& l : Section("PackageOptions").Lines) {
            if (!l.HasValue) Fail(l.Number, l.Key + " has no value");
            text += l.Key + "=" + Expand(l) + "\r\n";
        }
        std::vector<Byte> out(text.begin(), text.end());
        out.push_back(0);
        return out;
    }

    const TIdentityFile& FFile;
    std::string FModule;
    fs::path FDir;
    std::map<std::string, std::string> FVariables;
    std::string FDescription;
    TPackageInfo FPackage;
    TVersionInfo FVersion;
    Word FLanguage = LANG_ENGLISH_US;
};

// ---- the generated source --------------------------------------------------------------------------

bool IsIdentifierText(std::string_view s) {
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '.'))
            return false;
    return !s.empty();
}

std::string GenerateSource(const std::string& moduleName, const std::vector<Byte>& res) {
    std::string out;
    out += "// Generated by mkres: the resources of module " + moduleName + ", byte for byte the file\n";
    out += "// " + moduleName + ".res. Do not edit; edit the sources that mkres reads.\n";
    out += "#include <vcl/Resources.h>\n\nnamespace {\n\n";
    out += "alignas(4) const unsigned char ModuleResources[" + IntToStr(Int64(res.size())) + "] = {\n";
    for (std::size_t i = 0; i < res.size(); ++i) {
        if (i % 16 == 0) out += "   ";
        out += " 0x" + IntToHex(res[i], 2) + ",";
        if (i % 16 == 15 || i + 1 == res.size()) out += "\n";
    }
    out += "};\n\n";
    out += "// Registers the resources when the module is loaded and withdraws them when it is unloaded.\n";
    out += "const vcl::TModuleRegistration Registration(\"" + moduleName +
           "\", {ModuleResources, sizeof ModuleResources});\n\n";
    out += "} // namespace\n";
    return out;
}

struct TOptions {
    std::string Module;
    fs::path Res;
    fs::path Cpp;
    fs::path Identity;
    fs::path Images;
    std::vector<std::pair<std::string, fs::path>> RcData;
};

[[noreturn]] void Usage(const std::string& reason) {
    throw EConvertError(reason + "\nusage: mkres --module NAME --res OUT.res --cpp OUT.cpp [--identity FILE] "
                                 "[--images DIR] [--rcdata NAME=FILE]...");
}

TOptions ParseArguments(int argc, char** argv) {
    TOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) Usage(arg + " needs a value");
        const std::string value = argv[++i];
        if (arg == "--module")
            o.Module = value;
        else if (arg == "--res")
            o.Res = value;
        else if (arg == "--cpp")
            o.Cpp = value;
        else if (arg == "--identity")
            o.Identity = value;
        else if (arg == "--images")
            o.Images = value;
        else if (arg == "--rcdata") {
            const std::size_t eq = value.find('=');
            if (eq == std::string::npos || eq == 0 || eq + 1 == value.size())
                Usage("--rcdata takes NAME=FILE");
            o.RcData.emplace_back(value.substr(0, eq), value.substr(eq + 1));
        } else {
            Usage("unknown option " + arg);
        }
    }
    if (o.Module.empty() || o.Res.empty() || o.Cpp.empty()) Usage("--module, --res and --cpp are required");
    // The name goes into a C++ string literal of the generated source.
    if (!IsIdentifierText(o.Module)) Usage("the module name may hold letters, digits, '_' and '.' only");
    return o;
}

int Run(int argc, char** argv) {
    const TOptions o = ParseArguments(argc, argv);
    TOutput out;
    std::unique_ptr<TIdentityFile> identity;
    std::unique_ptr<TIdentityBuilder> builder;
    if (!o.Identity.empty()) {
        identity = std::make_unique<TIdentityFile>(ReadFileText(o.Identity), o.Identity.string());
        builder = std::make_unique<TIdentityBuilder>(*identity, o.Module);
        builder->AddLeading(out);
    }
    for (const auto& [name, file] : o.RcData) {
        TResourceEntry e;
        e.Type = TResId(RT_RCDATA);
        e.Name = TResId(name);
        e.LanguageId = LANG_NEUTRAL;
        e.MemoryFlags = MF_MOVEABLE | MF_PURE;
        e.Data = ReadFileBytes(file);
        for (const auto& other : out.Entries)
            if (other.Type == e.Type && other.Name == e.Name)
                throw EWriteError("The resource RCDATA " + e.Name.ToString() + " is given twice");
        out.Entries.push_back(std::move(e));
    }
    if (builder) builder->AddTrailing(out);

    const auto res = EncodeResFile(out.Entries);
    // Read back what was written: the module must never embed bytes that its loader rejects.
    if (DecodeResFile(res, o.Res.string()) != out.Entries)
        throw EWriteError("The resource file " + o.Res.string() + " does not read back as written");
    WriteFileBytes(o.Res, res);
    WriteFileBytes(o.Cpp, GenerateSource(o.Module, res));
    if (!o.Images.empty()) {
        fs::create_directories(o.Images);
        for (const auto& [name, bytes] : out.Images) WriteFileBytes(o.Images / name, bytes);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const Exception& e) {
        std::cerr << "mkres: " << e.Message() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "mkres: " << e.what() << "\n";
    }
    return 1;
}
