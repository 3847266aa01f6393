// Inflating a zlib stream that a file holds in pieces (a PNG file's IDAT chunks, an image list's one
// block), into the caller's buffer a run at a time. Checking a picture when it is read inflates it
// through a small window and only counts and looks at what comes out; drawing it inflates into its
// pixels. zlib does the work (and checks the stream's Adler-32 when it reaches the end); this only
// hands it the pieces in order, so that many small runs come out exactly as one big call would.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>
#include <vector>

namespace vcl::pixels {

class TInflater {
public:
    explicit TInflater(std::vector<std::string_view> pieces) : FPieces(std::move(pieces)) {
        // inflateInit fails only for want of memory
        if (inflateInit(&FStream) != Z_OK) throw std::bad_alloc();
        NextPiece();
    }
    ~TInflater() { inflateEnd(&FStream); }
    TInflater(const TInflater&) = delete;
    TInflater& operator=(const TInflater&) = delete;

    // Fills out with up to size bytes and returns how many came; fewer when the stream ended, is
    // damaged or its input ran out. With out full, zlib still goes on as far as it can without
    // producing more: to the end of the stream and its checksum, or to damage before the next byte.
    std::size_t Read(std::uint8_t* out, std::size_t size) {
        FStream.next_out = out;
        FStream.avail_out = static_cast<uInt>(size);
        Run();
        const std::size_t produced = size - FStream.avail_out;
        FProduced += produced;
        return produced;
    }

    std::size_t Produced() const { return FProduced; }
    bool Ended() const { return FEnded; }
    bool Damaged() const { return FDamaged; }

private:
    void NextPiece() {
        while (FNext < FPieces.size() && FPieces[FNext].empty()) ++FNext;
        if (FNext == FPieces.size()) return;
        const std::string_view piece = FPieces[FNext++];
        FStream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
        FStream.avail_in = static_cast<uInt>(piece.size());
    }

    void Run() {
        while (!FEnded && !FDamaged) {
            const int rc = inflate(&FStream, Z_NO_FLUSH);
            if (rc == Z_STREAM_END) {
                FEnded = true;
            } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
                FDamaged = true;
            } else if (FStream.avail_in == 0 && FNext < FPieces.size()) {
                NextPiece();
            } else {
                return; // the output is full, or the input is all used
            }
        }
    }

    std::vector<std::string_view> FPieces;
    std::size_t FNext = 0;
    z_stream FStream{};
    std::size_t FProduced = 0;
    bool FEnded = false;
    bool FDamaged = false;
};

// The runs a check looks at: inflated through this window, never all at once.
constexpr std::size_t InflateWindow = 32 * 1024;

} // namespace vcl::pixels
