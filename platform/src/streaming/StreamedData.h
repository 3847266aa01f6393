// What a form file held for an object beyond what its class reads: the order of its properties, the
// values that were kept rather than read, and the flags of its head. Made by a reader told to keep the
// unknown; the writer follows it. Internal to the platform library.
#pragma once

#include <vcl/Classes.h>
#include <vcl/Streaming.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace vcl {

// One property as the file had it.
struct TStreamedProperty {
    AnsiString Name; // as spelled in the file, dotted ("Font.Height")
    // The value's stream bytes as the file had them.
    RawByteString Value;
    // The reader did not take the value (no such property, a value the type lacks, a method the root
    // lacks).
    bool Kept = false;
};

// A property's value as the writer writes it.
struct TWrittenValue {
    AnsiString Name;
    RawByteString Value;
};

class TStreamedData {
public:
    std::vector<TStreamedProperty> Properties;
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
    bool HasAfter = false;
    std::vector<TWrittenValue> After;

    TStreamedProperty* Find(std::string_view name) {
        for (auto& p : Properties)
            if (SameText(p.Name, name)) return &p;
        return nullptr;
    }
    const TStreamedProperty* Find(std::string_view name) const {
        return const_cast<TStreamedData*>(this)->Find(name);
    }
};

inline const TWrittenValue* FindWritten(const std::vector<TWrittenValue>& values, std::string_view name) {
    for (const auto& v : values)
        if (SameText(v.Name, name)) return &v;
    return nullptr;
}

// The instance's data, made when it has none.
inline TStreamedData& StreamedDataFor(TPersistent& instance) {
    if (instance.StreamedData() == nullptr)
        instance.SetStreamedData(std::unique_ptr<TStreamedData, TStreamedDataDeleter>(new TStreamedData));
    return *instance.StreamedData();
}

} // namespace vcl
