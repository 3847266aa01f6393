// Pictures: bitmaps, PNG images, the picture that holds one graphic of any format, and the pen and the
// brush that shapes draw with.
//
// A graphic keeps the bytes of its file (a .bmp, a .png ...) exactly as it was given them, so a form
// file written back carries the same data, and decodes what it can into 32-bit pixels that widgetsets
// draw: BMP (1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed or bit fields) and PNG (every colour
// type at 8 bits or less per sample and 16-bit samples, not interlaced). Other formats (JPEG, icons)
// are kept and written back, with no pixels.
//
// Most graphics that a form file holds are never drawn (a program that converts, lists or designs
// forms draws nothing), so a graphic is checked when it is given its bytes and decoded when its pixels
// are first asked for. The check finds everything that could make the decoding fail (and the size);
// the decoding cannot fail on bytes that passed it.
//
// Form files store a graphic as a binary property:
//
// - a bitmap's own "Data" (Glyph.Data, Bitmap.Data): the file's size as 4 bytes, then the file;
// - a picture's "Data" (Picture.Data): the graphic's class name as a short string (a length byte, then
//   the name: "TBitmap", "TPngImage", "TPortableNetworkGraphic", "TJPEGImage", "TIcon" ...), then the
//   graphic's bytes, with or without the 4-byte size before them, as the class writes them.
//
// Malformed data raise EInvalidGraphic naming what is wrong; the graphic is left as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <vcl/Classes.h>
#include <vcl/Graphics.h>
#include <vcl/Streaming.h>

namespace vcl {

VCL_EXCEPTION(EInvalidGraphic, Exception);

// Decoded pixels, 0xAARRGGBB, rows top first.
struct TRasterImage {
    Integer Width = 0;
    Integer Height = 0;
    std::vector<std::uint32_t> Pixels;

    bool Empty() const { return Pixels.empty(); }
    std::uint32_t Pixel(Integer x, Integer y) const {
        return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                      static_cast<std::size_t>(x)];
    }
    // The part at (x, y) of the given size, clipped to the image.
    TRasterImage Crop(Integer x, Integer y, Integer width, Integer height) const;
};

// A picture's size, as its file gives it.
struct TGraphicSize {
    Integer Width = 0;
    Integer Height = 0;
};

// The file decoders; EInvalidGraphic for malformed data. source names the data in messages.
TRasterImage DecodeBmp(std::string_view file, std::string_view source);
TRasterImage DecodePng(std::string_view file, std::string_view source);
// What the decoders find wrong, found without decoding: nothing of the pixels' size is allocated (a PNG
// file's data are inflated through a small window). Raises what the decoder would; else the size.
TGraphicSize CheckBmp(std::string_view file, std::string_view source);
TGraphicSize CheckPng(std::string_view file, std::string_view source);
// A 32-bit BMP file of the pixels (alpha kept), for graphics made in code.
RawByteString EncodeBmp(const TRasterImage& image);

class TGraphic : public TPersistent {
    VCL_CLASS(TGraphic, TPersistent)
public:
    TGraphic() = default;

    bool Empty() const { return FFile.empty(); }
    Integer GetWidth() const { return FWidth; }
    Integer GetHeight() const { return FHeight; }
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool value);

    // The file's bytes as given; empty for an empty graphic.
    const RawByteString& FileBytes() const { return FFile; }
    // The decoded pixels, decoded on the first call and kept; empty when the format is not decoded
    // here.
    const TRasterImage& Image() const;

    // Takes a file's bytes (empty: the graphic becomes empty) and checks them; Width and Height are
    // the file's at once, the pixels are decoded when Image() is first called. EInvalidGraphic for
    // malformed bytes.
    void LoadFromBytes(std::string_view file, std::string_view source = "graphic");
    // Takes pixels (an EncodeBmp file for a bitmap).
    virtual void SetImage(const TRasterImage& image);

    // What a picture's Data carries after the class name, and back.
    virtual RawByteString SaveData() const;
    virtual void LoadData(std::string_view data, std::string_view source);

    void Assign(TPersistent* source) override;

    TNotifyEvent GetOnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = value; }

protected:
    // Checks a file's bytes (EInvalidGraphic) and gives its size. The default, for formats not
    // decoded here, takes any bytes and gives no size.
    virtual TGraphicSize CheckFile(std::string_view file, std::string_view source) const;
    // The pixels of bytes that CheckFile passed; no pixels by default.
    virtual TRasterImage DecodeFile(std::string_view file) const;
    void Changed();

    RawByteString FFile;
    // Graphics are used from one thread, as the component model is: Image() fills these in place.
    mutable TRasterImage FImage;
    mutable bool FDecoded = true; // FImage holds the pixels of FFile (or of SetImage)
    Integer FWidth = 0;
    Integer FHeight = 0;
    bool FTransparent = false;
    bool FSized = true; // SaveData puts the 4-byte size before the file
    TNotifyEvent FOnChange;
};

// A .bmp file. Published as a property (Glyph, Bitmap) it stores itself as "Data".
class TBitmap : public TGraphic {
    VCL_CLASS(TBitmap, TGraphic)
public:
    TBitmap() = default;
    void SetImage(const TRasterImage& image) override;
    void DefineProperties(TFiler& filer) override;

protected:
    TGraphicSize CheckFile(std::string_view file, std::string_view source) const override;
    TRasterImage DecodeFile(std::string_view file) const override;
};

// A .png file.
class TPngImage : public TGraphic {
    VCL_CLASS(TPngImage, TGraphic)
public:
    TPngImage() = default;

protected:
    TGraphicSize CheckFile(std::string_view file, std::string_view source) const override;
    TRasterImage DecodeFile(std::string_view file) const override;
};

// A graphic of a class that the platform does not decode (JPEG, icons, metafiles): kept under its class
// name and written back as read.
class TKeptGraphic : public TGraphic {
    VCL_CLASS(TKeptGraphic, TGraphic)
public:
    TKeptGraphic() = default;
    const AnsiString& GraphicClassName() const { return FClassName; }
    void SetGraphicClassName(const AnsiString& name) { FClassName = name; }
    void Assign(TPersistent* source) override;

protected:
    // The size from the file's header for the kept formats that say it plainly (JPEG, icons and
    // cursors, GIF); 0 x 0 for others. Kept data are not checked.
    TGraphicSize CheckFile(std::string_view file, std::string_view source) const override;

private:
    AnsiString FClassName;
};

// Holds one graphic of any class (or none) and stores it as "Data".
class TPicture : public TPersistent {
    VCL_CLASS(TPicture, TPersistent)
public:
    TPicture();
    ~TPicture() override;

    // Nil when empty.
    TGraphic* GetGraphic() const { return FGraphic.get(); }
    // Copies the graphic (nil empties the picture).
    void SetGraphic(TGraphic* value);
    // The graphic when it is a bitmap; nil otherwise.
    TBitmap* GetBitmap() const;
    Integer GetWidth() const { return FGraphic ? FGraphic->GetWidth() : 0; }
    Integer GetHeight() const { return FGraphic ? FGraphic->GetHeight() : 0; }
    // The class name the graphic is stored under, empty when there is none.
    AnsiString GraphicClassName() const;

    // A picture's Data: the class name, then the graphic's data. An empty name empties the picture.
    void LoadData(std::string_view data, std::string_view source);
    RawByteString SaveData() const;

    void Assign(TPersistent* source) override;
    void DefineProperties(TFiler& filer) override;

    TNotifyEvent GetOnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = value; }

private:
    void GraphicChanged(TObject* sender);
    void Take(std::unique_ptr<TGraphic> graphic);

    std::unique_ptr<TGraphic> FGraphic;
    AnsiString FClassName; // as the form file named it: one class reads several names
    TNotifyEvent FOnChange;
};

// ---------------------------------------------------------------------------------------------------
// Pen and brush: every change fires OnChange.

VCL_ENUM(TPenStyle, psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame)
VCL_ENUM(TPenMode, pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
         pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor)
VCL_ENUM(TBrushStyle, bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross,
         bsDiagCross)

class TPen : public TPersistent {
    VCL_CLASS(TPen, TPersistent)
public:
    TPen() = default;
    TColor GetColor() const { return FColor; }
    void SetColor(TColor value);
    TPenMode GetMode() const { return FMode; }
    void SetMode(TPenMode value);
    TPenStyle GetStyle() const { return FStyle; }
    void SetStyle(TPenStyle value);
    Integer GetWidth() const { return FWidth; }
    void SetWidth(Integer value);
    TNotifyEvent GetOnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = value; }
    void Assign(TPersistent* source) override;

private:
    TColor FColor = clBlack;
    TPenMode FMode = pmCopy;
    TPenStyle FStyle = psSolid;
    Integer FWidth = 1;
    TNotifyEvent FOnChange;
};

class TBrush : public TPersistent {
    VCL_CLASS(TBrush, TPersistent)
public:
    TBrush() = default;
    TColor GetColor() const { return FColor; }
    void SetColor(TColor value);
    TBrushStyle GetStyle() const { return FStyle; }
    void SetStyle(TBrushStyle value);
    TNotifyEvent GetOnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = value; }
    void Assign(TPersistent* source) override;

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
    TNotifyEvent FOnChange;
};

} // namespace vcl
