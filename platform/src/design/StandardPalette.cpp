// The palette pages of the platform's own classes, as a table: one line per class, on its page, in
// the page's order. Classes are named, not referenced, so a line may name a class of a library that
// links vcl30 (Spin, CheckLst, the common controls): it is registered once that library is loaded.
#include <vcl/ResFile.h>
#include <vcl/StandardPalette.h>

#include <vcl/ComCtrlsPalette.h>

#include "StandardPictures.h"

#include <string_view>
#include <vector>

namespace vcl {

namespace {

// Both are literals that live as long as the program. ClassName is looked up anew with each
// registration, so the class need not exist when the table is built.
struct TPaletteEntry {
    const char* Page;
    const char* ClassName;
};

// clang-format off
constexpr TPaletteEntry StandardEntries[] = {
    {"Standard",        "TMainMenu"},
    {"Standard",        "TPopupMenu"},
    {"Standard",        "TLabel"},
    {"Standard",        "TEdit"},
    {"Standard",        "TMemo"},
    {"Standard",        "TButton"},
    {"Standard",        "TCheckBox"},
    {"Standard",        "TRadioButton"},
    {"Standard",        "TListBox"},
    {"Standard",        "TComboBox"},
    {"Standard",        "TScrollBar"},
    {"Standard",        "TGroupBox"},
    {"Standard",        "TRadioGroup"},
    {"Standard",        "TPanel"},
    {"Standard",        "TActionList"},
    {"Additional",      "TBitBtn"},
    {"Additional",      "TSpeedButton"},
    {"Additional",      "TLabeledEdit"},
    {"Additional",      "TImage"},
    {"Additional",      "TShape"},
    {"Additional",      "TBevel"},
    {"Additional",      "TScrollBox"},
    {"Additional",      "TCheckListBox"},
    {"Additional",      "TSplitter"},
    {"Additional",      "TStringGrid"},
    {"Common controls", "TPageControl"},
    {"Common controls", "TImageList"},
    {"Common controls", "TTrackBar"},
    {"Common controls", "TProgressBar"},
    {"Common controls", "TTreeView"},
    {"Common controls", "TListView"},
    {"Common controls", "TStatusBar"},
    {"Common controls", "TToolBar"},
    {"System",          "TTimer"},
    {"Dialogs",         "TOpenDialog"},
    {"Dialogs",         "TSaveDialog"},
    {"Samples",         "TSpinEdit"},
};
// clang-format on

int HexDigit(char c) {
    // '7' gives 7 and both 'B' and 'b' give 11; any other character gives -1, which PictureOf
    // turns into an error.
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// One character is one pixel and the rows follow each other without a separator, so character 25
// is the pixel at x 1, y 1. The length is checked first, which leaves the loop to check the
// characters alone.
TIndexedImage PictureOf(const detail::TPictureSource& source) {
    const std::string_view grid = source.Grid;
    if (grid.size() != 24 * 24)
        throw EResNotFound(std::string("The palette picture ") + source.Name + " has " +
                           std::to_string(grid.size()) + " pixels, not 24 x 24");
    TIndexedImage image;
    image.Width = 24;
    image.Height = 24;
    for (char c : grid) {
        // A line break in the grid also ends here as -1, provided the length still came to 576.
        const int v = HexDigit(c);
        if (v < 0)
            throw EResNotFound(std::string("The palette picture ") + source.Name + " holds '" +
                               std::string(1, c) + "', not a palette index");
        image.Pixels.push_back(static_cast<Byte>(v));
    }
    return image;
}

} // namespace

HMODULE StandardPicturesModule() {
    // The pictures are encoded and registered once, on the first call; later calls return the same
    // module. If a bad picture raises an exception, the static stays unset and the next call tries
    // again.
    static const HMODULE module = [] {
        std::vector<TResourceEntry> entries;
        for (int i = 0; i < detail::StandardPictureCount; ++i) {
            TResourceEntry e;
            e.Type = RT_BITMAP;
            // TResId puts the name in capitals, the spelling under which the palette looks up a
            // class's bitmap.
            e.Name = TResId(detail::StandardPictures[i].Name);
            e.LanguageId = 0x0409;
            e.MemoryFlags = MF_MOVEABLE | MF_PURE | MF_DISCARDABLE;
            // A bitmap resource holds the header, palette and pixels without the file header of a
            // .bmp, which is what MakeDib16 returns.
            e.Data = MakeDib16(PictureOf(detail::StandardPictures[i]));
            entries.push_back(std::move(e));
        }
        // The pictures take the route of a real .res file, so the module receives them in the same
        // form as any compiled resources.
        const std::vector<Byte> res = EncodeResFile(entries);
        return RegisterModuleResources("vcl30", res);
    }();
    return module;
}

void RegisterStandardComponents() {
    // The pictures must come first: a palette item looks for its bitmap once, when it is made, and
    // would stay without one.
    StandardPicturesModule();
    RegisterComCtrlsPictures();
    // A class that is not registered yet is passed over. The call can be repeated after a further
    // library loads, since a class already on the palette is not added again; a late class then
    // goes to the end of its page. A page appears with its first class found, so pages follow the
    // table's order on the first call.
    for (const auto& e : StandardEntries)
        if (TClass cls = GetClass(e.ClassName)) RegisterComponents(e.Page, {cls});
}

} // namespace vcl
