// Image lists: a row of equally sized pictures that menus, tool buttons, list and tree views name by
// index (ImageIndex).
//
// A form file stores the pictures as the binary property "Bitmap" of the list, in one of two layouts,
// both read and written back byte for byte:
//
// - "IL" (the platform's own): a 28-byte header (magic "IL", version, count, capacity, growth, width,
//   height, background colour, flags, overlays), then a bitmap file holding the images four to a row,
//   then, for masked lists, a monochrome bitmap file of their masks (1 = transparent);
// - "Li" / "Lz" (lists written by a compatible designer): a count, width and height as 32-bit
//   numbers, then every image's pixels as 32-bit BGRA rows, plain ("Li") or compressed with deflate
//   behind a 64-bit length ("Lz").
//
// GetImage gives the pixels of one image, which is what a widgetset draws.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include <vcl/Classes.h>
#include <vcl/Graphics.h>
#include <vcl/Pictures.h>

namespace vcl {

VCL_ENUM(TDrawingStyle, dsFocus, dsSelected, dsNormal, dsTransparent)
VCL_ENUM(TImageType, itImage, itMask)

class TCustomImageList;

// Hears the changes of the image lists it follows (their pictures, count or size): what a control that
// draws from image lists needs, beside a list's OnChange, which belongs to the program.
class TChangeLink {
public:
    explicit TChangeLink(std::function<void()> onChange) : FOnChange(std::move(onChange)) {}
    ~TChangeLink();
    TChangeLink(const TChangeLink&) = delete;
    TChangeLink& operator=(const TChangeLink&) = delete;
    // Follows exactly these from now on; nil and components that are no image lists are passed over.
    void Follow(std::initializer_list<TComponent*> lists);

private:
    friend class TCustomImageList;
    std::function<void()> FOnChange;
    std::vector<TCustomImageList*> FLists;
};

class TCustomImageList : public TComponent {
    VCL_CLASS(TCustomImageList, TComponent)
public:
    // 16 x 16, masked, no images.
    explicit TCustomImageList(TComponent* AOwner);
    ~TCustomImageList() override;

    Integer GetAllocBy() const { return FAllocBy; }
    void SetAllocBy(Integer value) { FAllocBy = value; }
    TColor GetBkColor() const { return FBkColor; }
    void SetBkColor(TColor value) { FBkColor = value; }
    TColor GetBlendColor() const { return FBlendColor; }
    void SetBlendColor(TColor value) { FBlendColor = value; }
    TDrawingStyle GetDrawingStyle() const { return FDrawingStyle; }
    void SetDrawingStyle(TDrawingStyle value) { FDrawingStyle = value; }
    TImageType GetImageType() const { return FImageType; }
    void SetImageType(TImageType value) { FImageType = value; }
    bool GetMasked() const { return FMasked; }
    void SetMasked(bool value) { FMasked = value; }
    bool GetShareImages() const { return FShareImages; }
    void SetShareImages(bool value) { FShareImages = value; }
    // Changing the size empties the list (the pictures no longer fit).
    Integer GetWidth() const { return FWidth; }
    void SetWidth(Integer value);
    Integer GetHeight() const { return FHeight; }
    void SetHeight(Integer value);

    int Count() const;
    // The pixels of image index (Width x Height); EListError outside 0..Count-1. The images of
    // stored data are made on the first call.
    const TRasterImage& GetImage(int index) const;
    // Appends a picture, cut or padded to Width x Height; returns its index.
    int Add(const TRasterImage& image);
    void Delete(int index);
    void Clear();

    // The stored "Bitmap" data and back; EInvalidGraphic names what is malformed and leaves the list
    // as it was. The data are checked here, Count, Width and Height follow them at once; the images
    // are made when first asked for (GetImage, Add, Delete).
    void LoadBitmapData(std::string_view data, std::string_view source);
    RawByteString SaveBitmapData() const;

    TNotifyEvent GetOnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = value; }

    void DefineProperties(TFiler& filer) override;

protected:
    void Change();
    TNotifyEvent FOnChange;

private:
    Integer FAllocBy = 4;
    TColor FBkColor = clNone;
    TColor FBlendColor = clNone;
    TDrawingStyle FDrawingStyle = dsNormal;
    TImageType FImageType = itImage;
    bool FMasked = true;
    bool FShareImages = false;
    Integer FWidth = 16;
    Integer FHeight = 16;
    void MakeImages() const;

    // Image lists are used from one thread, as the component model is: GetImage makes these in place.
    mutable std::vector<TRasterImage> FImages;
    mutable bool FUnmade = false; // FStored holds FUnmadeCount images not yet in FImages
    int FUnmadeCount = 0;
    RawByteString FStored; // the data as read, written back while the images are unchanged
    friend class TChangeLink;
    std::vector<TChangeLink*> FLinks;
};

class TImageList : public TCustomImageList {
    VCL_CLASS(TImageList, TCustomImageList)
public:
    using TCustomImageList::TCustomImageList;
};

} // namespace vcl
