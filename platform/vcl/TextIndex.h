// An index of named entries found by name without regard to ASCII letter case: open addressing over
// a power-of-two array of (hash, entry) pairs, so a lookup touches one or two cache lines and compares
// names only where the full hashes agree, and adding an entry allocates nothing but the array's
// growth. For the fixed name lists of class records (made once, then only read) and for names that
// come and go (the named components of an owner).
#pragma once

#include <vcl/SysUtils.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vcl {

// Entries are pointers, never null; an entry's name must not change while it is in the index (take it
// out, rename, put it back).
template <class T, std::string_view (*Name)(const T*)>
class TTextIndex {
public:
    TTextIndex() = default;
    // Sized for the entries at once (a list that will not grow); of a repeated name the first stays.
    explicit TTextIndex(const std::vector<T*>& entries) {
        if (entries.empty()) return; // finds nothing without hashing the name
        std::size_t size = 16;
        while (size < entries.size() * 2 + 2) size *= 2;
        FSlots.assign(size, TSlot{});
        FMask = size - 1;
        for (T* e : entries) Insert(e);
    }

    // Adds entry unless one of the same name is there already (the first one stays).
    void Insert(T* entry) {
        if ((FUsed + FGone + 1) * 2 > FSlots.size()) Grow();
        const std::size_t h = TextHash(Name(entry));
        std::size_t free = FSlots.size();
        std::size_t i = h & FMask;
        for (; FSlots[i].Entry != nullptr; i = (i + 1) & FMask) {
            if (FSlots[i].Entry == Gone()) {
                if (free == FSlots.size()) free = i;
            } else if (FSlots[i].Hash == h && SameText(Name(FSlots[i].Entry), Name(entry))) {
                return;
            }
        }
        if (free == FSlots.size()) {
            free = i;
        } else {
            --FGone;
        }
        FSlots[free] = TSlot{h, entry};
        ++FUsed;
    }
    // Takes entry out when it is the one indexed under its name.
    void Erase(const T* entry) {
        if (FSlots.empty()) return;
        const std::size_t h = TextHash(Name(entry));
        for (std::size_t i = h & FMask; FSlots[i].Entry != nullptr; i = (i + 1) & FMask)
            if (FSlots[i].Entry == entry) {
                FSlots[i].Entry = Gone();
                --FUsed;
                ++FGone;
                return;
            }
    }
    T* Find(std::string_view name) const {
        if (FSlots.empty()) return nullptr;
        const std::size_t h = TextHash(name);
        for (std::size_t i = h & FMask; FSlots[i].Entry != nullptr; i = (i + 1) & FMask)
            if (FSlots[i].Entry != Gone() && FSlots[i].Hash == h && SameText(Name(FSlots[i].Entry), name))
                return FSlots[i].Entry;
        return nullptr;
    }
    std::size_t Count() const { return FUsed; }

private:
    struct TSlot {
        std::size_t Hash = 0;
        T* Entry = nullptr; // nullptr: never used; Gone(): taken out (the probe goes on past it)
    };
    static T* Gone() { return reinterpret_cast<T*>(alignof(T)); }
    void Grow() {
        std::vector<TSlot> old;
        old.swap(FSlots);
        std::size_t size = 16;
        while (size < (FUsed + 1) * 4) size *= 2;
        FSlots.assign(size, TSlot{});
        FMask = size - 1;
        FGone = 0;
        for (const TSlot& s : old) {
            if (s.Entry == nullptr || s.Entry == Gone()) continue;
            std::size_t i = s.Hash & FMask;
            while (FSlots[i].Entry != nullptr) i = (i + 1) & FMask;
            FSlots[i] = s;
        }
    }
    std::vector<TSlot> FSlots; // at most half full, counting the taken-out ones
    std::size_t FMask = 0;
    std::size_t FUsed = 0;
    std::size_t FGone = 0;
};

} // namespace vcl
