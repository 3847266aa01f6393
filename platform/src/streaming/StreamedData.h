// What a form file held for an object beyond what its class reads: the order of its properties, the
// values that were kept rather than read, and the flags of its head. Made by a reader told to keep the
// unknown; the writer follows it. Internal to the platform library.
#pragma once

#include <vcl/Classes.h>
#include <vcl/Streaming.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace vcl {

// Properties as stream bytes: each one's name and its value's bytes, and whether the reader kept the
// value rather than took it. The bytes lie in the stream the object was read from, shared by every
// object of that read, or, for values given otherwise, in a buffer of its own.
class TPropertyBytes {
public:
    struct TSpan {
        std::uint32_t NameStart, NameLength, ValueStart, ValueLength;
        bool Kept;
        bool NameShared, ValueShared; // in Source rather than in Bytes
    };

    std::shared_ptr<const RawByteString> Source;
    RawByteString Bytes;
    std::vector<TSpan> Spans;

    std::size_t Count() const { return Spans.size(); }
    std::string_view Name(std::size_t i) const {
        return Of(Spans[i].NameShared).substr(Spans[i].NameStart, Spans[i].NameLength);
    }
    std::string_view Value(std::size_t i) const {
        return Of(Spans[i].ValueShared).substr(Spans[i].ValueStart, Spans[i].ValueLength);
    }
    bool Kept(std::size_t i) const { return Spans[i].Kept; }
    // The first property of that name (letter case aside), -1 when there is none.
    std::ptrdiff_t Find(std::string_view name) const {
        for (std::size_t i = 0; i < Spans.size(); ++i)
            if (SameText(Name(i), name)) return static_cast<std::ptrdiff_t>(i);
        return -1;
    }
    // A property whose name and value are views into source (the stream being read) is kept as their
    // places in it; anything else is copied.
    void Add(const std::shared_ptr<const RawByteString>& source, std::string_view name,
             std::string_view value, bool kept) {
        if (source != nullptr && (Source == nullptr || Source == source) && Within(*source, name) &&
            Within(*source, value)) {
            if (Source == nullptr) Source = source;
            Spans.push_back({Offset(*source, name), static_cast<std::uint32_t>(name.size()),
                             Offset(*source, value), static_cast<std::uint32_t>(value.size()), kept, true,
                             true});
            return;
        }
        Add(name, value, kept);
    }
    void Add(std::string_view name, std::string_view value, bool kept) {
        TSpan s{At(), static_cast<std::uint32_t>(name.size()),
                0,    static_cast<std::uint32_t>(value.size()),
                kept, false,
                false};
        Bytes.append(name.data(), name.size());
        s.ValueStart = At();
        Bytes.append(value.data(), value.size());
        Spans.push_back(s);
    }
    // A later form of the same read gives the property again.
    void Replace(std::size_t i, std::string_view value, bool kept) {
        Spans[i].ValueStart = At();
        Spans[i].ValueLength = static_cast<std::uint32_t>(value.size());
        Spans[i].ValueShared = false;
        Spans[i].Kept = kept;
        Bytes.append(value.data(), value.size());
    }
    // Bytes as the writer writes properties: a short string (length, name), then the value; each
    // value's end is found by reading it.
    static TPropertyBytes FromStream(RawByteString bytes) {
        TPropertyBytes out;
        out.Bytes = std::move(bytes);
        out.Spans.reserve(8);
        TValueReader r(out.Bytes);
        while (r.GetPosition() < out.Bytes.size()) {
            const std::size_t name = r.GetPosition() + 1;
            const std::size_t length = r.ReadStr().size();
            const std::size_t value = r.GetPosition();
            r.SkipValue();
            out.Spans.push_back({static_cast<std::uint32_t>(name), static_cast<std::uint32_t>(length),
                                 static_cast<std::uint32_t>(value),
                                 static_cast<std::uint32_t>(r.GetPosition() - value), false, false, false});
        }
        return out;
    }

private:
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
    // Kept as the writer wrote it; taken apart only when the component is written again.
    bool HasAfter = false;
    RawByteString After;

    bool Has(std::string_view name) const { return Properties.Find(name) >= 0; }
};

// The instance's data, made when it has none.
inline TStreamedData& StreamedDataFor(TPersistent& instance) {
    if (instance.StreamedData() == nullptr) {
        auto data = std::unique_ptr<TStreamedData, TStreamedDataDeleter>(new TStreamedData);
        // Room for the properties of a typical object at once, rather than growing to it.
        data->Properties.Spans.reserve(8);
        instance.SetStreamedData(std::move(data));
    }
    return *instance.StreamedData();
}

} // namespace vcl
