// Image lists and the two layouts in which form files store their pictures.
#include <vcl/Filer.h>
#include <vcl/ImgList.h>

#include "Inflate.h"

#include <algorithm>
#include <array>

namespace vcl {

// clang-format off
VCL_PUBLISHED(TCustomImageList,
    Property("AllocBy",      &TCustomImageList::GetAllocBy,      &TCustomImageList::SetAllocBy).Default(4).Public(),
    Property("BlendColor",   &TCustomImageList::GetBlendColor,   &TCustomImageList::SetBlendColor).Default(clNone).Public(),
    Property("BkColor",      &TCustomImageList::GetBkColor,      &TCustomImageList::SetBkColor).Default(clNone).Public(),
    Property("DrawingStyle", &TCustomImageList::GetDrawingStyle, &TCustomImageList::SetDrawingStyle).Default(dsNormal).Public(),
    Property("Height",       &TCustomImageList::GetHeight,       &TCustomImageList::SetHeight).Default(16).Public(),
    Property("ImageType",    &TCustomImageList::GetImageType,    &TCustomImageList::SetImageType).Default(itImage).Public(),
    Property("Masked",       &TCustomImageList::GetMasked,       &TCustomImageList::SetMasked).Default(true).Public(),
    Property("ShareImages",  &TCustomImageList::GetShareImages,  &TCustomImageList::SetShareImages).Default(false).Public(),
    Property("Width",        &TCustomImageList::GetWidth,        &TCustomImageList::SetWidth).Default(16).Public(),
    Event("OnChange",        &TCustomImageList::FOnChange).Public())

VCL_PUBLISHED(TImageList,
    Publish("AllocBy"), Publish("BlendColor"), Publish("BkColor"), Publish("DrawingStyle"), Publish("Height"),
    Publish("ImageType"), Publish("Masked"), Publish("ShareImages"), Publish("Width"), Publish("OnChange"))
// clang-format on

VCL_REGISTER_CLASSES(TImageList)

namespace {

std::uint32_t Le32(std::string_view d, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(d[at])) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(d[at + 1])) << 8) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(d[at + 2])) << 16) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(d[at + 3])) << 24);
}
std::uint16_t Le16(std::string_view d, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(d[at]) |
                                      (static_cast<std::uint8_t>(d[at + 1]) << 8));
}
void Put16(RawByteString& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

[[noreturn]] void Fail(std::string_view source, const std::string& reason) {
    throw EInvalidGraphic(std::string(source) + ": " + reason);
}

// The bitmap file that starts at offset. Its length comes from its headers (where its pixels start,
// their rows and bits): the list's writer leaves the file header's own size at the header alone.
std::string_view BitmapFileAt(std::string_view data, std::size_t at, std::string_view source) {
    if (data.size() < at + 30 || data[at] != 'B' || data[at + 1] != 'M')
        Fail(source, "no bitmap at offset " + std::to_string(at));
    const std::uint64_t bits = Le32(data, at + 10);
    const auto width = static_cast<std::int64_t>(static_cast<std::int32_t>(Le32(data, at + 18)));
    const auto height = static_cast<std::int64_t>(static_cast<std::int32_t>(Le32(data, at + 22)));
    const std::uint64_t bpp = Le16(data, at + 28);
    const std::uint64_t stride =
        ((static_cast<std::uint64_t>(width < 0 ? -width : width) * bpp + 31) / 32) * 4;
    const std::uint64_t size = bits + stride * static_cast<std::uint64_t>(height < 0 ? -height : height);
    if (size > data.size() - at) Fail(source, "the bitmap at offset " + std::to_string(at) + " is cut short");
    return data.substr(at, static_cast<std::size_t>(size));
}

bool Opaque(const TRasterImage& image) {
    return std::all_of(image.Pixels.begin(), image.Pixels.end(),
                       [](std::uint32_t p) { return (p >> 24) == 0xFF; });
}

// What the stored data hold: the images' count and size (the size counts only when there are images).
struct TListExtent {
    int Count = 0;
    Integer Width = 0, Height = 0;
};

// The parts of "IL" data: the header's count and size, the colour sheet, where the mask sheet starts
// (0 when the data have none).
struct TIlParts {
    int Count = 0, Cx = 0, Cy = 0;
    std::string_view Colors;
    std::size_t MaskAt = 0;
};

TIlParts IlParts(std::string_view data, std::string_view source) {
    if (data.size() < 28) Fail(source, "the image list header is cut short");
    TIlParts p;
    p.Count = static_cast<std::int16_t>(Le16(data, 4));
    p.Cx = static_cast<std::int16_t>(Le16(data, 10));
    p.Cy = static_cast<std::int16_t>(Le16(data, 12));
    if (p.Count < 0 || p.Cx <= 0 || p.Cy <= 0)
        Fail(source, "the image list header names " + std::to_string(p.Count) + " images of " +
                         std::to_string(p.Cx) + " x " + std::to_string(p.Cy));
    p.Colors = BitmapFileAt(data, 28, source);
    const std::size_t maskAt = 28 + p.Colors.size();
    if (maskAt + 2 <= data.size() && data[maskAt] == 'B' && data[maskAt + 1] == 'M') p.MaskAt = maskAt;
    return p;
}

// "IL" data: everything that can be wrong with them. The mask only counts for a sheet without alpha
// (an opaque one): a damaged mask beside a sheet with alpha is let be, as the images never use it.
TListExtent CheckIl(std::string_view data, std::string_view source) {
    const TIlParts p = IlParts(data, source);
    const TGraphicSize sheet = CheckBmp(p.Colors, source);
    if (p.MaskAt != 0) {
        try {
            (void)CheckBmp(BitmapFileAt(data, p.MaskAt, source), source);
        } catch (const EInvalidGraphic&) {
            // only here is the sheet decoded at read time: whether it is opaque decides
            if (Opaque(DecodeBmp(p.Colors, source))) throw;
        }
    }
    const int columns = std::max(1, sheet.Width / p.Cx);
    if (static_cast<long>((p.Count + columns - 1) / columns) * p.Cy > sheet.Height)
        Fail(source, "the bitmap holds fewer than " + std::to_string(p.Count) + " images");
    // every image is a whole cell but where the sheet is narrower than one
    return {p.Count, std::min(p.Cx, sheet.Width), p.Cy};
}

// The images of "IL" data that CheckIl passed.
std::vector<TRasterImage> MakeIl(std::string_view data) {
    const std::string_view source = "image list";
    const TIlParts p = IlParts(data, source);
    TRasterImage sheet = DecodeBmp(p.Colors, source);
    if (p.MaskAt != 0 && Opaque(sheet)) {
        const TRasterImage mask = DecodeBmp(BitmapFileAt(data, p.MaskAt, source), source);
        const auto rows = static_cast<std::size_t>(std::min(mask.Height, sheet.Height));
        const auto columns = static_cast<std::size_t>(std::min(mask.Width, sheet.Width));
        for (std::size_t y = 0; y < rows; ++y) {
            const std::uint32_t* m = &mask.Pixels[y * static_cast<std::size_t>(mask.Width)];
            std::uint32_t* px = &sheet.Pixels[y * static_cast<std::size_t>(sheet.Width)];
            for (std::size_t x = 0; x < columns; ++x)
                if ((m[x] & 0x00FFFFFFu) != 0) px[x] = 0;
        }
    }
    const int columns = std::max(1, sheet.Width / p.Cx);
    std::vector<TRasterImage> images;
    images.reserve(static_cast<std::size_t>(p.Count));
    for (int i = 0; i < p.Count; ++i)
        images.push_back(sheet.Crop((i % columns) * p.Cx, (i / columns) * p.Cy, p.Cx, p.Cy));
    return images;
}

// "Li" and "Lz" data: a count and a size, then the pixels, plain or behind a 64-bit length, deflated.
struct TLiParts {
    std::uint32_t Count = 0, Width = 0, Height = 0;
    std::size_t Bytes = 0; // of the pixels
};

TLiParts LiParts(std::string_view data, std::string_view source) {
    if (data.size() < 14) Fail(source, "the image list header is cut short");
    TLiParts p;
    p.Count = Le32(data, 2), p.Width = Le32(data, 6), p.Height = Le32(data, 10);
    // At most 4M pixels in all: a damaged header must not make us allocate gigabytes.
    if (p.Width == 0 || p.Height == 0 || p.Width > 4096 || p.Height > 4096 || p.Count > 65535 ||
        std::uint64_t{p.Count} * p.Width * p.Height > 4u * 1024u * 1024u)
        Fail(source, "the image list header names " + std::to_string(p.Count) + " images of " +
                         std::to_string(p.Width) + " x " + std::to_string(p.Height));
    p.Bytes = std::size_t{p.Count} * p.Width * p.Height * 4;
    return p;
}

TListExtent CheckLi(std::string_view data, bool compressed, std::string_view source) {
    const TLiParts p = LiParts(data, source);
    if (compressed) {
        if (data.size() < 22) Fail(source, "the compressed image list is cut short");
        // The stream must end with exactly the pixels: counted through a small window.
        pixels::TInflater inflater({data.substr(22)});
        std::array<std::uint8_t, pixels::InflateWindow> window;
        while (inflater.Produced() < p.Bytes &&
               inflater.Read(window.data(), std::min(window.size(), p.Bytes - inflater.Produced())) != 0) {
        }
        if (!inflater.Ended() || inflater.Damaged() || inflater.Produced() != p.Bytes)
            Fail(source, "the compressed images are damaged");
    } else if (data.size() - 14 < p.Bytes) {
        Fail(source, "the images are cut short");
    }
    return {static_cast<int>(p.Count), static_cast<Integer>(p.Width), static_cast<Integer>(p.Height)};
}

// The images of "Li" or "Lz" data that CheckLi passed.
std::vector<TRasterImage> MakeLi(std::string_view data, bool compressed) {
    const TLiParts p = LiParts(data, "image list");
    std::string inflated;
    std::string_view pixels;
    if (compressed) {
        inflated.resize(p.Bytes);
        vcl::pixels::TInflater({data.substr(22)})
            .Read(reinterpret_cast<std::uint8_t*>(inflated.data()), p.Bytes);
        pixels = inflated;
    } else {
        pixels = data.substr(14, p.Bytes);
    }
    std::vector<TRasterImage> images;
    const auto* at = reinterpret_cast<const std::uint8_t*>(pixels.data());
    images.reserve(p.Count);
    for (std::uint32_t i = 0; i < p.Count; ++i) {
        TRasterImage image;
        image.Width = static_cast<Integer>(p.Width);
        image.Height = static_cast<Integer>(p.Height);
        image.Pixels.resize(std::size_t{p.Width} * p.Height);
        for (std::uint32_t& pixel : image.Pixels) {
            pixel = (std::uint32_t{at[3]} << 24) | (std::uint32_t{at[2]} << 16) |
                    (std::uint32_t{at[1]} << 8) | at[0];
            at += 4;
        }
        images.push_back(std::move(image));
    }
    return images;
}

enum class TLayout { None, Il, Li, Lz };

TLayout LayoutOf(std::string_view data, std::string_view source) {
    if (data.empty()) return TLayout::None;
    const std::string_view magic = data.substr(0, 2);
    if (magic == "IL") return TLayout::Il;
    if (magic == "Li") return TLayout::Li;
    if (magic == "Lz") return TLayout::Lz;
    Fail(source, "the image list data start with neither \"IL\", \"Li\" nor \"Lz\"");
}

} // namespace

TChangeLink::~TChangeLink() {
    Follow({});
}

void TChangeLink::Follow(std::initializer_list<TComponent*> lists) {
    for (TCustomImageList* list : FLists) std::erase(list->FLinks, this);
    FLists.clear();
    for (TComponent* c : lists) {
        auto* list = ObjectAs<TCustomImageList>(c);
        if (list == nullptr || std::find(FLists.begin(), FLists.end(), list) != FLists.end()) continue;
        FLists.push_back(list);
        list->FLinks.push_back(this);
    }
}

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomImageList::~TCustomImageList() {
    for (TChangeLink* link : FLinks) std::erase(link->FLists, this);
}

void TCustomImageList::Change() {
    // A link's handler may make links follow others: those it drops are not called any more.
    const std::vector<TChangeLink*> links = FLinks;
    for (TChangeLink* link : links)
        if (std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end() && link->FOnChange)
            link->FOnChange();
    FOnChange(this);
}

void TCustomImageList::SetWidth(Integer value) {
    if (value < 1 || value == FWidth) return;
    FWidth = value;
    Clear();
}

void TCustomImageList::SetHeight(Integer value) {
    if (value < 1 || value == FHeight) return;
    FHeight = value;
    Clear();
}

int TCustomImageList::Count() const {
    return FUnmade ? FUnmadeCount : static_cast<int>(FImages.size());
}

void TCustomImageList::MakeImages() const {
    if (!FUnmade) return;
    const TLayout layout = LayoutOf(FStored, "image list");
    FImages = layout == TLayout::Il ? MakeIl(FStored) : MakeLi(FStored, layout == TLayout::Lz);
    FUnmade = false;
}

const TRasterImage& TCustomImageList::GetImage(int index) const {
    if (index < 0 || index >= Count())
        throw EListError("Image index out of bounds (" + IntToStr(index) + ")");
    MakeImages();
    return FImages[static_cast<std::size_t>(index)];
}

int TCustomImageList::Add(const TRasterImage& image) {
    MakeImages();
    TRasterImage fitted;
    fitted.Width = FWidth;
    fitted.Height = FHeight;
    fitted.Pixels.assign(static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight), 0);
    for (Integer y = 0; y < std::min(FHeight, image.Height); ++y)
        for (Integer x = 0; x < std::min(FWidth, image.Width); ++x)
            fitted.Pixels[static_cast<std::size_t>(y * FWidth + x)] = image.Pixel(x, y);
    FImages.push_back(std::move(fitted));
    FStored.clear();
    Change();
    return Count() - 1;
}

void TCustomImageList::Delete(int index) {
    GetImage(index); // its bounds, and the images made
    FImages.erase(FImages.begin() + index);
    FStored.clear();
    Change();
}

void TCustomImageList::Clear() {
    if (FImages.empty() && FStored.empty()) return;
    FImages.clear();
    FStored.clear();
    FUnmade = false;
    Change();
}

void TCustomImageList::LoadBitmapData(std::string_view data, std::string_view source) {
    // Checked now, so that damage is reported where the data are read; the images are made when
    // they are first asked for.
    const TLayout layout = LayoutOf(data, source);
    TListExtent extent;
    if (layout == TLayout::Il)
        extent = CheckIl(data, source);
    else if (layout != TLayout::None)
        extent = CheckLi(data, layout == TLayout::Lz, source);
    if (extent.Count > 0) {
        FWidth = extent.Width;
        FHeight = extent.Height;
    }
    FImages.clear();
    FStored.assign(data);
    FUnmade = extent.Count > 0;
    FUnmadeCount = extent.Count;
    Change();
}

RawByteString TCustomImageList::SaveBitmapData() const {
    if (!FStored.empty() || FImages.empty()) return FStored;
    // The platform's own layout: four images to a row of a 32-bit bitmap, no mask (alpha instead).
    const int columns = 4;
    const int rows = (Count() + columns - 1) / columns;
    TRasterImage sheet;
    sheet.Width = FWidth * columns;
    sheet.Height = FHeight * rows;
    sheet.Pixels.assign(static_cast<std::size_t>(sheet.Width) * static_cast<std::size_t>(sheet.Height), 0);
    for (int i = 0; i < Count(); ++i) {
        const TRasterImage& image = FImages[static_cast<std::size_t>(i)];
        const Integer ox = (i % columns) * FWidth, oy = (i / columns) * FHeight;
        for (Integer y = 0; y < FHeight; ++y)
            for (Integer x = 0; x < FWidth; ++x)
                sheet.Pixels[static_cast<std::size_t>((oy + y) * sheet.Width + ox + x)] = image.Pixel(x, y);
    }
    RawByteString out = "IL";
    Put16(out, 0x0101);
    Put16(out, static_cast<std::uint32_t>(Count()));
    Put16(out, static_cast<std::uint32_t>(rows * columns));
    Put16(out, static_cast<std::uint32_t>(FAllocBy));
    Put16(out, static_cast<std::uint32_t>(FWidth));
    Put16(out, static_cast<std::uint32_t>(FHeight));
    Put16(out, 0xFFFF); // no background colour
    Put16(out, 0xFFFF);
    Put16(out, 0x0020); // 32-bit colour
    for (int i = 0; i < 4; ++i) Put16(out, 0xFFFF);
    return out + EncodeBmp(sheet);
}

void TCustomImageList::DefineProperties(TFiler& filer) {
    TComponent::DefineProperties(filer);
    filer.DefineBinaryProperty(
        "Bitmap", [this](std::string_view bytes) { LoadBitmapData(bytes, GetName() + ".Bitmap"); },
        [this](RawByteString& bytes) { bytes = SaveBitmapData(); }, !FImages.empty() || !FStored.empty());
}

} // namespace vcl
