// A table of named entries found by name without regard to ASCII letter case, made once and then only
// read: open addressing over a power-of-two array of (hash, entry) pairs, so a lookup touches one or
// two cache lines and compares names only where the full hashes agree. For the fixed name lists of
// class records; names that come and go (components of an owner) use a hash map.
#pragma once

#include <vcl/SysUtils.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vcl {

// Name(entry) gives the entry's name, which must live as long as the table.
template <class T, std::string_view (*Name)(const T&)>
class TTextTable {
public:
    TTextTable() = default;
    // The first entry of each name wins (names are unique in the lists it is made for).
    explicit TTextTable(const std::vector<T>& entries) {
        std::size_t size = 8;
        while (size < entries.size() * 2) size *= 2;
        FSlots.assign(size, TSlot{});
        FMask = size - 1;
        for (const T& e : entries) {
            const std::size_t h = TextHash(Name(e));
            std::size_t i = h & FMask;
            bool present = false;
            for (; FSlots[i].Used; i = (i + 1) & FMask)
                if (FSlots[i].Hash == h && SameText(Name(FSlots[i].Entry), Name(e))) {
                    present = true;
                    break;
                }
            if (!present) FSlots[i] = TSlot{h, e, true};
        }
    }

    // The entry of that name, or a value-initialised T when there is none.
    T Find(std::string_view name) const {
        if (FSlots.empty()) return T{};
        const std::size_t h = TextHash(name);
        for (std::size_t i = h & FMask; FSlots[i].Used; i = (i + 1) & FMask)
            if (FSlots[i].Hash == h && SameText(Name(FSlots[i].Entry), name)) return FSlots[i].Entry;
        return T{};
    }

private:
    struct TSlot {
        std::size_t Hash = 0;
        T Entry{};
        bool Used = false;
    };
    std::vector<TSlot> FSlots; // at most half full, so every probe ends at an empty slot
    std::size_t FMask = 0;
};

} // namespace vcl
