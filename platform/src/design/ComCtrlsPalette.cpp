// The palette pages of the common controls and the grids, and the controls' pictures.
//
// The pictures are drawn here as text, 24 rows of 24 hex digits, each an index into the standard
// 16-colour palette (ResFile.h), as the package draws its own; they become BITMAP resources of a module
// of the platform's pictures, named after their classes in capitals, which the palette finds. Index 3
// (olive), the colour of the bottom-left pixel, is the background that a palette shows as transparent.
#include <vcl/ComCtrls.h>
#include <vcl/ComCtrlsPalette.h>
#include <vcl/Palette.h>
#include <vcl/Resources.h>

#include <array>

namespace vcl {

namespace {

// One picture: its resource name and its rows from top to bottom. Every row must hold exactly 24
// digits, which gives 24 x 24 = 576 pixels. The digits of all rows run into one flat list, so a
// row that is one digit short would pull the following pixels one place to the left and up.
struct TPicture {
    // This is the key the picture is found by, so it must stay the class name in capitals:
    // TPageControl finds its picture under TPAGECONTROL.
    const char* Name;
    // The array size is fixed at 24. With fewer initialisers the remaining entries would be null
    // pointers, which the decoding loop would then read through.
    std::array<const char*, 24> Rows;
};

// clang-format off
constexpr TPicture Pictures[] = {
    {"TPAGECONTROL",
     {"333333333333333333333333",
      "333333333333333333333333",
      "333333333333333333333333",
      "333FFFFFFF03333333333333",
      "333F8888880FFFFFF0333333",
      "333F88888807777770333333",
      "333F88888807777770333333",
      "33FF8888880FFFFFFFFFF033",
      "33F888888888888888888033",
      "33F888888888888888888033",
      "33F888888888888888888033",
      "33F884444444444488888033",
      "33F888888888888888888033",
      "33F888888888888888888033",
      "33F884444444444488888033",
      "33F888888888888888888033",
      "33F888888888888888888033",
      "33F884444444444488888033",
      "33F888888888888888888033",
      "33F888888888888888888033",
      "33F000000000000000000033",
      "333333333333333333333333",
      "333333333333333333333333",
      "333333333333333333333333"}},
    {"TTRACKBAR",
     {"333333333333333333333333",
      "333333333333333333333333",
      "333333333333333333333333",
      "333333333333333333333333",
      "333333333333333333333333",
      "333333333FFFF03333333333",
      "333333333F88803333333333",
      "333333333F88803333333333",
      "333333333F88803333333333",
      "337777777F88807777777733",
      "330000000F88800000000033",
      "33FFFFFFFF8880FFFFFFFF33",
      "333333333F88803333333333",
      "333333333F88803333333333",
      "333333333F80803333333333",
      "333333333330333333333333",
      "333333333333333333333333",
      "333033033033033033033033",
      "333033033033033033033033",
      "333333333333333333333333",
      "333333333333333333333333",
      "333333333333333333333333",
      "333333333333333333333333",
      "333333333333333333333333"}},
    {"TPROGRESSBAR",
     {"333333333333333333333333",
      "333333333333333333333333",
      "333333333333333333333333",
      "333333333333333333333333",
      "333333333333333333333333",
      "333333333333333333333333",
      "333333333333333333333333",
      "333333333333333333333333",
      "3777777777777777777777F3",
      "3700000000000000000008F3",
      "370FCCCFCCCFCCCFCCCFF8F3",
      "370FCCCFCCCFCCCFCCCFF8F3",
      "370FCCCFCCCFCCCFCCCFF8F3",
      "370FCCCFCCCFCCCFCCCFF8F3",
      "3708888888888888888888F3",
      "37FFFFFFFFFFFFFFFFFFFFF3",
      "333333333333333333333333",
      "333333333333333333333333",
      "333333333333333333333333",
      "333333333333333333333333",
      "333333333333333333333333",
      "333333333333333333333333",
      "333333333333333333333333",
      "333333333333333333333333"}},
    {"TSTATUSBAR",
     {"333333333333333333333333",
      "333333333333333333333333",
      "333333333333333333333333",
      "3FFFFFFFFFFFFFFFFFFFFF03",
      "3F4444444444444444444403",
      "3F4444444444444444444403",
      "3F4444444444444444444403",
      "3FFFFFFFFFFFFFFFFFFFFF03",
      "3FFFFFFFFFFFFFFFFFFFFF03",
      "3FFFFFFFFFFFFFFFFFFFFF03",
      "3FFFFFFFFFFFFFFFFFFFFF03",
      "3FFFFFFFFFFFFFFFFFFFFF03",
      "3FFFFFFFFFFFFFFFFFFFFF03",
      "3FFFFFFFFFFFFFFFFFFFFF03",
      "3FFFFFFFFFFFFFFFFFFFFF03",
      "3F8888888888888888888803",
      "3F777777777F877777777F03",
      "3F788888888F878888878F03",
      "3F780000008F878000087F03",
      "3F7FFFFFFFFF87FFFFFFF703",
      "3F0000000000000000000003",
      "333333333333333333333333",
      "333333333333333333333333",
      "333333333333333333333333"}},
    {"TTOOLBAR",
     {"333333333333333333333333",
      "333333333333333333333333",
      "333333333333333333333333",
      "333333333333333333333333",
      "333333333333333333333333",
      "333333333333333333333333",
      "FFFFFFFFFFFFFFFFFFFFFFFF",
      "888888888888888888888888",
      "88FFFFF08FFFFF08FFFFF088",
      "88F888808F888808F8888088",
      "88F8CC808F899808F8AA8088",
      "88F8CC808F899808F8AA8088",
      "88F8CC808F899808F8AA8088",
      "88F8CC808F899808F8AA8088",
      "88F888808F888808F8888088",
      "88F000008F000008F0000088",
      "888888888888888888888888",
      "777777777777777777777777",
      "333333333333333333333333",
      "333333333333333333333333",
      "333333333333333333333333",
      "333333333333333333333333",
      "333333333333333333333333",
      "333333333333333333333333"}}};
// clang-format on

std::vector<Byte> PictureResources() {
    // Turns the table into the bytes of a resource file in memory: each picture's text becomes an
    // indexed image, the image becomes a bitmap, and the bitmap becomes one named entry.
    std::vector<TResourceEntry> entries;
    for (const TPicture& picture : Pictures) {
        TIndexedImage image;
        // The size is stated here and not measured from the text, so a picture of another size
        // needs these two numbers changed together with the rows.
        image.Width = 24;
        image.Height = 24;
        // Pixels are appended row by row, starting at the top. A digit up to '9' gives its own
        // value, so '3' becomes 3; a letter counts on from ten, so 'C' becomes 67 - 65 + 10 = 12
        // and 'F' becomes 15. Letters must be capitals: 'c' would become 44, which is beyond the
        // sixteen colours.
        for (const char* row : picture.Rows)
            for (const char* c = row; *c != '\0'; ++c)
                image.Pixels.push_back(static_cast<Byte>(*c <= '9' ? *c - '0' : *c - 'A' + 10));
        TResourceEntry entry;
        entry.Type = RT_BITMAP;
        // A resource is looked up by type and name together, so the name needs to be unique among
        // the bitmaps of this table.
        entry.Name = TResId(picture.Name);
        entry.Data = MakeDib16(image);
        entries.push_back(std::move(entry));
    }
    // Encoding happens once, after the loop, because the result is a single file holding all the
    // pictures.
    return EncodeResFile(entries);
}

// Registered once, on the first registration of the pages, for the rest of the program.
void RegisterPictures() {
    // Function statics are initialised on the first call and skipped afterwards, so calling this
    // again neither decodes the pictures nor registers the module a second time. The bytes are
    // declared before the registration so that they exist when it is made and, since statics are
    // destroyed in reverse order, outlive it.
    static const std::vector<Byte> bytes = PictureResources();
    // The variable is not used by name; it is kept because its lifetime is that of the
    // registration.
    static const TModuleRegistration module("vcl30", bytes);
}

} // namespace

// Puts the five controls on their palette page. A control added to this list also needs an entry
// in Pictures under its capitalised class name if it is to have a picture from this module.
void RegisterComCtrlsComponents() {
    // The pictures are registered before the classes, so they can already be found when the page
    // learns of its components.
    RegisterPictures();
    RegisterComponents("Common controls",
                       {TPageControl::StaticClass(), TTrackBar::StaticClass(), TProgressBar::StaticClass(),
                        TStatusBar::StaticClass(), TToolBar::StaticClass()});
}

} // namespace vcl
