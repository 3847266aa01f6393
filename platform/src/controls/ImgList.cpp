// Image lists and the two layouts in which form files store their pictures.
#include <vcl/Filer.h>
#include <vcl/ImgList.h>

#include <zlib.h>

#include <algorithm>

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

std::vector<TRasterImage> ReadIl(std::string_view data, std::string_view source) {
    if (data.size() < 28) Fail(source, "the image list header is cut short");
    const int count = static_cast<std::int16_t>(Le16(data, 4));
    const int cx = static_cast<std::int16_t>(Le16(data, 10));
    const int cy = static_cast<std::int16_t>(Le16(data, 12));
    if (count < 0 || cx <= 0 || cy <= 0)
        Fail(source, "the image list header names " + std::to_string(count) + " images of " +
                         std::to_string(cx) + " x " + std::to_string(cy));
    const std::string_view colors = BitmapFileAt(data, 28, source);
    TRasterImage sheet = DecodeBmp(colors, source);
    const std::size_t maskAt = 28 + colors.size();
    if (maskAt + 2 <= data.size() && data[maskAt] == 'B' && data[maskAt + 1] == 'M' && Opaque(sheet)) {
        const TRasterImage mask = DecodeBmp(BitmapFileAt(data, maskAt, source), source);
        const auto rows = static_cast<std::size_t>(std::min(mask.Height, sheet.Height));
        const auto columns = static_cast<std::size_t>(std::min(mask.Width, sheet.Width));
        for (std::size_t y = 0; y < rows; ++y) {
            const std::uint32_t* m = &mask.Pixels[y * static_cast<std::size_t>(mask.Width)];
            std::uint32_t* p = &sheet.Pixels[y * static_cast<std::size_t>(sheet.Width)];
            for (std::size_t x = 0; x < columns; ++x)
                if ((m[x] & 0x00FFFFFFu) != 0) p[x] = 0;
        }
    }
    const int columns = std::max(1, sheet.Width / cx);
    if (static_cast<long>((count + columns - 1) / columns) * cy > sheet.Height)
        Fail(source, "the bitmap holds fewer than " + std::to_string(count) + " images");
    std::vector<TRasterImage> images;
    images.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        images.push_back(sheet.Crop((i % columns) * cx, (i / columns) * cy, cx, cy));
    return images;
}

std::vector<TRasterImage> ReadLi(std::string_view data, bool compressed, std::string_view source) {
    if (data.size() < 14) Fail(source, "the image list header is cut short");
    const std::uint32_t count = Le32(data, 2), width = Le32(data, 6), height = Le32(data, 10);
    // At most 4M pixels in all: a damaged header must not make us allocate gigabytes.
    if (width == 0 || height == 0 || width > 4096 || height > 4096 || count > 65535 ||
        std::uint64_t{count} * width * height > 4u * 1024u * 1024u)
        Fail(source, "the image list header names " + std::to_string(count) + " images of " +
                         std::to_string(width) + " x " + std::to_string(height));
    const std::size_t bytes = std::size_t{count} * width * height * 4;
    std::string pixels;
    if (compressed) {
        if (data.size() < 22) Fail(source, "the compressed image list is cut short");
        const std::string_view z = data.substr(22);
        pixels.resize(bytes);
        uLongf produced = static_cast<uLongf>(bytes);
        if (uncompress(reinterpret_cast<Bytef*>(pixels.data()), &produced,
                       reinterpret_cast<const Bytef*>(z.data()), static_cast<uLong>(z.size())) != Z_OK ||
            produced != bytes)
            Fail(source, "the compressed images are damaged");
    } else {
        if (data.size() - 14 < bytes) Fail(source, "the images are cut short");
        pixels.assign(data.substr(14, bytes));
    }
    std::vector<TRasterImage> images;
    const auto* p = reinterpret_cast<const std::uint8_t*>(pixels.data());
    images.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        TRasterImage image;
        image.Width = static_cast<Integer>(width);
        image.Height = static_cast<Integer>(height);
        image.Pixels.resize(std::size_t{width} * height);
        for (std::uint32_t& pixel : image.Pixels) {
            pixel =
                (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
            p += 4;
        }
        images.push_back(std::move(image));
    }
    return images;
}

} // namespace

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

void TCustomImageList::Change() {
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

const TRasterImage& TCustomImageList::GetImage(int index) const {
    if (index < 0 || index >= Count())
        throw EListError("Image index out of bounds (" + IntToStr(index) + ")");
    return FImages[static_cast<std::size_t>(index)];
}

int TCustomImageList::Add(const TRasterImage& image) {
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
    GetImage(index);
    FImages.erase(FImages.begin() + index);
    FStored.clear();
    Change();
}

void TCustomImageList::Clear() {
    if (FImages.empty() && FStored.empty()) return;
    FImages.clear();
    FStored.clear();
    Change();
}

void TCustomImageList::LoadBitmapData(std::string_view data, std::string_view source) {
    std::vector<TRasterImage> images;
    if (data.size() >= 2 && data.substr(0, 2) == "IL")
        images = ReadIl(data, source);
    else if (data.size() >= 2 && (data.substr(0, 2) == "Li" || data.substr(0, 2) == "Lz"))
        images = ReadLi(data, data[1] == 'z', source);
    else if (!data.empty())
        Fail(source, "the image list data start with neither \"IL\", \"Li\" nor \"Lz\"");
    if (!images.empty()) {
        FWidth = images.front().Width;
        FHeight = images.front().Height;
    }
    FImages = std::move(images);
    FStored.assign(data);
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
