// What a form file held for an object beyond what its class reads: the order of its properties, the
// values that were kept rather than read, and the flags of its head. Made by a reader told to keep the
// unknown; the writer follows it. Internal to the platform library.
#pragma once

#include <vcl/Classes.h>
#include <vcl/Streaming.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace vcl {

// Properties as stream bytes: each one's name and its value's bytes, and whether the reader kept the
// value rather than took it. The bytes lie in the stream the object was read from, shared by every
// object of that read, or, for values given otherwise, in a buffer of its own.
//
// An object's properties read in one go from the shared stream are only the place of their list in
// it (and which of them were kept): a read makes thousands of objects whose properties nobody looks at
// again, so they are taken apart into names and values only when first asked for.
class TPropertyBytes {
public:
    struct TSpan {
        std::uint32_t NameStart, NameLength, ValueStart, ValueLength;
        bool Kept;
        bool NameShared, ValueShared; // in Source rather than in Bytes
    };

    std::shared_ptr<const RawByteString> Source;
    RawByteString Bytes;

    std::size_t Count() const { return FBlockStart != NoBlock ? FBlockCount : FSpans.size(); }
    std::string_view Name(std::size_t i) const {
        const TSpan& s = Spans()[i];
        return Of(s.NameShared).substr(s.NameStart, s.NameLength);
    }
    std::string_view Value(std::size_t i) const {
        const TSpan& s = Spans()[i];
        return Of(s.ValueShared).substr(s.ValueStart, s.ValueLength);
    }
    bool Kept(std::size_t i) const { return Spans()[i].Kept; }
    // The first property of that name (letter case aside), -1 when there is none.
    std::ptrdiff_t Find(std::string_view name) const {
        const std::vector<TSpan>& spans = Spans();
        for (std::size_t i = 0; i < spans.size(); ++i)
            if (SameText(Name(i), name)) return static_cast<std::ptrdiff_t>(i);
        return -1;
    }

    // Calls f(name, value, kept) for each property in order, without taking a block apart.
    template <class F>
    void ForEach(F&& f) const {
        if (!InBlock()) {
            for (std::size_t i = 0; i < FSpans.size(); ++i) f(Name(i), Value(i), FSpans[i].Kept);
            return;
        }
        const std::string_view all(*Source);
        Walk(all, FBlockStart, FBlockCount, [&](std::size_t i, const TSpan& s) {
            f(all.substr(s.NameStart, s.NameLength), all.substr(s.ValueStart, s.ValueLength),
              IsKept(static_cast<std::uint32_t>(i)));
        });
    }

    // The list of properties that starts at start in source (the stream being read), for an object
    // that has none yet: the reader calls AddToBlock for each property it reads there, a name and a
    // value, and says whether it kept the value. Without a shared stream, or when the object has
    // properties already, they are added one by one (false).
    bool BeginBlock(const std::shared_ptr<const RawByteString>& source, std::size_t start) {
        if (source == nullptr || Count() != 0 || !Bytes.empty() || start > 0xFFFFFFFFu ||
            source->size() > 0xFFFFFFFFu) {
            TakenApart();
            return false;
        }
        Source = source;
        FBlockStart = static_cast<std::uint32_t>(start);
        FBlockCount = 0;
        FKeptLow = 0;
        FKeptHigh.clear();
        return true;
    }
    bool InBlock() const { return FBlockStart != NoBlock && FSpans.empty(); }
    // One more property of the block, kept or taken.
    void AddToBlock(bool kept) {
        const std::size_t i = FBlockCount++;
        if (!kept) return;
        if (i < 64)
            FKeptLow |= std::uint64_t{1} << i;
        else
            FKeptHigh.push_back(static_cast<std::uint32_t>(i));
    }

    // A property whose name and value are views into source (the stream being read) is kept as their
    // places in it; anything else is copied.
    void Add(const std::shared_ptr<const RawByteString>& source, std::string_view name,
             std::string_view value, bool kept) {
        std::vector<TSpan>& spans = TakenApart();
        if (source != nullptr && (Source == nullptr || Source == source) && Within(*source, name) &&
            Within(*source, value)) {
            if (Source == nullptr) Source = source;
            spans.push_back({Offset(*source, name), static_cast<std::uint32_t>(name.size()),
                             Offset(*source, value), static_cast<std::uint32_t>(value.size()), kept, true,
                             true});
            return;
        }
        Add(name, value, kept);
    }
    void Add(std::string_view name, std::string_view value, bool kept) {
        std::vector<TSpan>& spans = TakenApart();
        TSpan s{At(), static_cast<std::uint32_t>(name.size()),
                0,    static_cast<std::uint32_t>(value.size()),
                kept, false,
                false};
        Bytes.append(name.data(), name.size());
        s.ValueStart = At();
        Bytes.append(value.data(), value.size());
        spans.push_back(s);
    }
    // A later form of the same read gives the property again.
    void Replace(std::size_t i, std::string_view value, bool kept) {
        std::vector<TSpan>& spans = TakenApart();
        spans[i].ValueStart = At();
        spans[i].ValueLength = static_cast<std::uint32_t>(value.size());
        spans[i].ValueShared = false;
        spans[i].Kept = kept;
        Bytes.append(value.data(), value.size());
    }
    // Bytes as the writer writes properties: a short string (length, name), then the value; each
    // value's end is found by reading it.
    static TPropertyBytes FromStream(RawByteString bytes) {
        TPropertyBytes out;
        out.Bytes = std::move(bytes);
        out.FSpans.reserve(8);
        Walk(out.Bytes, 0, static_cast<std::size_t>(-1), [&](std::size_t, TSpan s) {
            s.NameShared = s.ValueShared = false;
            out.FSpans.push_back(s);
        });
        return out;
    }

private:
    static constexpr std::uint32_t NoBlock = 0xFFFFFFFFu;
    // A block's spans are made on first use; after that they are the properties, as for any other.
    mutable std::vector<TSpan> FSpans;
    std::uint32_t FBlockStart = NoBlock;
    std::uint32_t FBlockCount = 0;
    std::uint64_t FKeptLow = 0;           // kept properties among the block's first 64
    std::vector<std::uint32_t> FKeptHigh; // and beyond

    const std::vector<TSpan>& Spans() const {
        if (InBlock() && FBlockCount > 0) TakeApart();
        return FSpans;
    }
    std::vector<TSpan>& TakenApart() {
        Spans();
        FBlockStart = NoBlock;
        FBlockCount = 0;
        return FSpans;
    }
    bool IsKept(std::uint32_t i) const {
        return i < 64 ? ((FKeptLow >> i) & 1u) != 0
                      : std::find(FKeptHigh.begin(), FKeptHigh.end(), i) != FKeptHigh.end();
    }
    // The block's names and values, found by reading it again as the reader read it.
    void TakeApart() const {
        FSpans.reserve(FBlockCount);
        Walk(*Source, FBlockStart, FBlockCount, [&](std::size_t i, TSpan s) {
            s.Kept = IsKept(static_cast<std::uint32_t>(i));
            FSpans.push_back(s);
        });
    }
    // Reads count properties of all from start (or, with count -1, to its end): f(index, span), the
    // span's places in all, kept false, shared true.
    template <class F>
    static void Walk(std::string_view all, std::size_t start, std::size_t count, F&& f) {
        TValueReader r(all, start);
        for (std::size_t i = 0; i < count && r.GetPosition() < all.size(); ++i) {
            const std::size_t name = r.GetPosition() + 1;
            const std::size_t length = r.ReadStr().size();
            const std::size_t value = r.GetPosition();
            r.SkipValue();
            f(i, TSpan{static_cast<std::uint32_t>(name), static_cast<std::uint32_t>(length),
                       static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(r.GetPosition() - value),
                       false, true, true});
        }
    }
    std::uint32_t At() const { return static_cast<std::uint32_t>(Bytes.size()); }
    std::string_view Of(bool shared) const {
        return shared ? std::string_view(*Source) : std::string_view(Bytes);
    }
    static bool Within(const RawByteString& buffer, std::string_view part) {
        const auto begin = reinterpret_cast<std::uintptr_t>(buffer.data());
        const auto at = reinterpret_cast<std::uintptr_t>(part.data());
        return at >= begin && at + part.size() <= begin + buffer.size() && buffer.size() <= 0xFFFFFFFFu;
    }
    static std::uint32_t Offset(const RawByteString& buffer, std::string_view part) {
        return static_cast<std::uint32_t>(part.data() - buffer.data());
    }
};

class TStreamedData {
public:
    // The file's properties in its order, values as the file had them. A value the reader did not
    // take (no such property, a value the type lacks, a method the root lacks) is kept.
    TPropertyBytes Properties;
    TFilerFlags Flags = 0; // ffInherited, ffInline, ffChildPos of the object's head
    Integer ChildPos = -1;
    // The object's name in the file when the component could not take it: inside a frame whose form is
    // not at hand, names belong to the frame, and one may repeat a name of the form.
    AnsiString ObjectName;
    bool InFrame = false; // made inside such a frame: a name of the form itself takes precedence
    // The read that made it (a number of that read alone), the object's number in it (the root 1, the
    // others in the order of the file) and that of the object it is inside (0: none).
    std::uint64_t Session = 0;
    std::size_t Number = 0;
    std::size_t ParentNumber = 0;
    // What the writer made of the component's properties right after the read (after Loaded). A
    // property that still looks so when the component is written again has not been changed by the
    // program: it goes back as the file had it, or, when the file did not have it, not at all.
    // Kept as the writer wrote it, in a buffer that the objects of the read share; taken apart only
    // when the component is written again.
    bool HasAfter = false;
    std::shared_ptr<const RawByteString> AfterSource;
    std::uint32_t AfterStart = 0;
    std::uint32_t AfterLength = 0;

    std::string_view After() const {
        return AfterSource != nullptr ? std::string_view(*AfterSource).substr(AfterStart, AfterLength)
                                      : std::string_view();
    }

    bool Has(std::string_view name) const { return Properties.Find(name) >= 0; }
};

// Left, Top, Width or Height: the bounds that make a placeholder visual and that one drawn takes.
inline bool IsBoundsProperty(std::string_view name) {
    return SameText(name, "Left") || SameText(name, "Top") || SameText(name, "Width") ||
           SameText(name, "Height");
}

// The instance's data, made when it has none.
inline TStreamedData& StreamedDataFor(TPersistent& instance) {
    if (instance.StreamedData() == nullptr) {
        instance.SetStreamedData(std::unique_ptr<TStreamedData, TStreamedDataDeleter>(new TStreamedData));
    }
    return *instance.StreamedData();
}

} // namespace vcl
