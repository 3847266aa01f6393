// Inflating a zlib stream that a file holds in pieces (a PNG file's IDAT chunks, an image list's one
// block), into the caller's buffer a run at a time. Checking a picture when it is read inflates it
// through a small window and only counts and looks at what comes out; drawing it inflates into its
// pixels. zlib does the work; this hands it the pieces in order, so that many small runs come out
// exactly as one big call would, and checks the stream's Adler-32 when it reaches the end (sixteen
// bytes at a time, where zlib would take them one by one; a stream whose check differs is damaged,
// as zlib would say).
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vcl::pixels {

// The Adler-32 of bytes following the checksum adler (1 for none), as zlib's adler32 gives it.
inline std::uint32_t Adler32(std::uint32_t adler, const std::uint8_t* p, std::size_t n) {
    constexpr std::uint32_t Mod = 65521;
    // The most bytes whose sums cannot overflow 32 bits before they are reduced (zlib's NMAX).
    constexpr std::size_t Block = 5552;
    std::uint64_t s1 = adler & 0xFFFF, s2 = adler >> 16;
#if defined(__SSE2__)
    // Per sixteen bytes b0..b15 with s1 at the start: s1 grows by their sum, s2 by 16 * s1 and by
    // 16 * b0 + 15 * b1 + ... + 1 * b15. The lanes add up sums of bytes (vs1), the sums before each
    // run of sixteen (before), and the weighted bytes (vs2).
    const __m128i zero = _mm_setzero_si128();
    const __m128i weightsLow = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i weightsHigh = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    auto total = [](__m128i v) {
        alignas(16) std::uint32_t lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v);
        return std::uint64_t{lanes[0]} + lanes[1] + lanes[2] + lanes[3];
    };
    while (n >= 16) {
        const std::size_t block = (n < Block ? n : Block) / 16 * 16;
        n -= block;
        __m128i vs1 = zero, vs2 = zero, before = zero;
        for (std::size_t k = 0; k < block; k += 16, p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            before = _mm_add_epi32(before, vs1);
            vs1 = _mm_add_epi32(vs1, _mm_sad_epu8(v, zero));
            vs2 = _mm_add_epi32(vs2, _mm_madd_epi16(_mm_unpacklo_epi8(v, zero), weightsLow));
            vs2 = _mm_add_epi32(vs2, _mm_madd_epi16(_mm_unpackhi_epi8(v, zero), weightsHigh));
        }
        s2 = (s2 + s1 * block + 16 * total(before) + total(vs2)) % Mod;
        s1 = (s1 + total(vs1)) % Mod;
    }
#endif
    while (n > 0) {
        const std::size_t block = n < Block ? n : Block;
        n -= block;
        for (std::size_t k = 0; k < block; ++k) {
            s1 += *p++;
            s2 += s1;
        }
        s1 %= Mod;
        s2 %= Mod;
    }
    return static_cast<std::uint32_t>((s2 << 16) | s1);
}

class TInflater {
public:
    explicit TInflater(std::vector<std::string_view> pieces) : FPieces(std::move(pieces)) {
        // inflateInit fails only for want of memory
        if (inflateInit(&FStream) != Z_OK) throw std::bad_alloc();
#if ZLIB_VERNUM >= 0x1290
        FOwnCheck = inflateValidate(&FStream, 0) == Z_OK;
#endif
        NextPiece();
    }
    ~TInflater() {
        inflateEnd(&FStream);
    }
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
        if (FOwnCheck) {
            FAdler = Adler32(FAdler, out, produced);
            if (FEnded && !FChecked) CheckEnd();
        }
        return produced;
    }

    std::size_t Produced() const {
        return FProduced;
    }
    bool Ended() const {
        return FEnded;
    }
    bool Damaged() const {
        return FDamaged;
    }

private:
    void NextPiece() {
        while (FNext < FPieces.size() && FPieces[FNext].empty()) ++FNext;
        if (FNext == FPieces.size()) return;
        FCurrent = FNext;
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

    // The stream ended: its last four bytes (big-endian, maybe over two pieces) must be the checksum
    // of all that came out.
    void CheckEnd() {
        FChecked = true;
        std::uint32_t stored = 0;
        int got = 0;
        std::size_t used = static_cast<std::size_t>(reinterpret_cast<const char*>(FStream.next_in) -
                                                    FPieces[FCurrent].data());
        for (std::size_t i = FCurrent + 1; got < 4 && i-- > 0;) {
            const std::string_view piece = FPieces[i].substr(0, i == FCurrent ? used : FPieces[i].size());
            for (std::size_t k = piece.size(); got < 4 && k-- > 0; ++got)
                stored |= std::uint32_t{static_cast<unsigned char>(piece[k])} << (8 * got);
        }
        if (got < 4 || stored != FAdler) {
            FEnded = false;
            FDamaged = true;
        }
    }

    std::vector<std::string_view> FPieces;
    std::size_t FNext = 0;
    std::size_t FCurrent = 0; // the piece zlib reads from
    z_stream FStream{};
    std::size_t FProduced = 0;
    bool FEnded = false;
    bool FDamaged = false;
    bool FOwnCheck = false; // the Adler-32 is checked here rather than by zlib
    bool FChecked = false;
    std::uint32_t FAdler = 1;
};

// The runs a check looks at: inflated through this window, never all at once.
constexpr std::size_t InflateWindow = 32 * 1024;

} // namespace vcl::pixels
