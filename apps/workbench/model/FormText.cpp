/*
 * Cuts objects out of form text and rewrites binary form streams without creating a component.
 * Text is handled line by line, going by the indentation of object and end lines. Streams go
 * through one TStreamWalk, which reads each object's header, properties and children in order and
 * writes an equivalent stream as it goes. Callers set the walk's fields before Run and take the
 * one result they want: names, events or the rewritten bytes.
 */
#include "FormText.h"

#include <algorithm>
#include <sstream>

#include <vcl/SysUtils.h>
#include <vcl/TypInfo.h>

namespace workbench {

namespace {

// "  object Panel1: TPanel" -> indent 2, name Panel1; false for other lines.
bool ObjectLine(const std::string& line, std::size_t& indent, std::string& name) {
    indent = line.find_first_not_of(' ');
    if (indent == std::string::npos) return false;
    for (const char* keyword : {"object ", "inherited ", "inline "}) {
        const std::string k = keyword;
        if (line.compare(indent, k.size(), k) != 0) continue;
        const std::size_t start = indent + k.size();
        // The name ends at a colon, a bracket or a blank: "object Panel1: TPanel" has start 7 and
        // end 13. A line without a name, "object TPanel", gives the class as the name.
        const std::size_t end = line.find_first_of(":[ ", start);
        name = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
        return true;
    }
    return false;
}

bool Listed(const std::vector<std::string>& names, const std::string& name) {
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& n) { return vcl::CompareText(n, name) == 0; });
}

// Data and Reader cover the same bytes, so a reader position is also an offset into Data; Copy
// depends on that. Renames, Events and EventRoot are each optional, and null switches their part
// off.
struct TStreamWalk {
    std::string_view Data;
    vcl::TValueReader Reader;
    const std::map<std::string, std::string>* Renames = nullptr;
    std::string RootClass;
    const std::vector<TKeptEvent>* Events = nullptr;
    vcl::TClass EventRoot = nullptr; // collecting events: the class the root is taken as
    std::vector<TKeptEvent> Found;
    vcl::RawByteString Out;
    TStreamNames Names;

    bool IsEvent(vcl::TClass cls, std::string_view prop) const {
        if (cls == nullptr) return false;
        vcl::PPropInfo info = vcl::GetPropInfo(cls->TypeInfo(), prop);
        return info != nullptr && info->PropType->Kind == vcl::tkMethod;
    }

    explicit TStreamWalk(std::string_view data) : Data(data), Reader(data, 0) {}

    std::string Renamed(std::string_view name) const {
        if (Renames == nullptr) return std::string(name);
        auto it = Renames->find(std::string(name));
        return it == Renames->end() ? std::string(name) : it->second;
    }

    void Copy(std::size_t from) { Out.append(Data.substr(from, Reader.GetPosition() - from)); }

    // Handles one object and, by recursion, its children: depth 0 is the root, 1 its direct
    // children. The stream's order is header, properties, end mark, children, end mark, and the
    // output has to keep it.
    void Object(int depth) {
        const vcl::TObjectHeader h = Reader.ReadObjectHeader();
        if (depth == 1) Names.TopLevel.emplace_back(h.ObjectName);
        if (depth >= 1) Names.All.emplace_back(h.ObjectName);
        vcl::TValueWriter w;
        vcl::TObjectHeader renamed = h;
        // The root keeps its name even when the renames list it; only the objects below it change.
        const std::string name = depth == 0 ? std::string(h.ObjectName) : Renamed(h.ObjectName);
        renamed.ObjectName = name;
        if (depth == 0 && !RootClass.empty()) renamed.ClassName = RootClass;
        w.WriteObjectHeader(renamed);
        Out += w.GetData();
        const std::string object = depth == 0 ? std::string() : std::string(h.ObjectName);
        // The root's class comes from the caller, because the stream may name a class that exists
        // only in the form's own code. Without a class, IsEvent is false and the object's events
        // are not collected.
        vcl::TClass cls = depth == 0 ? EventRoot : vcl::GetClass(h.ClassName);
        while (!Reader.EndOfList()) {
            const std::size_t at = Reader.GetPosition();
            const std::string_view prop = Reader.ReadStr();
            // Identifiers are decoded and written again, since a new name may differ in length.
            // Every other value is copied byte for byte from where its property name began.
            if (Reader.NextValue() == vcl::vaIdent) {
                const vcl::AnsiString ident = Reader.ReadIdent();
                // An identifier may also be an enumeration value or a component reference, so the
                // property's declared type decides whether it is an event.
                if (EventRoot != nullptr && IsEvent(cls, prop))
                    Found.push_back({object, std::string(prop), ident});
                vcl::TValueWriter v;
                v.WriteStr(prop);
                v.WriteIdent(Renamed(ident));
                Out += v.GetData();
            } else {
                Reader.SkipValue();
                Copy(at);
            }
        }
        Reader.ReadListEnd();
        // Kept events must go in before the mark that ends the property list, as children follow
        // it. They are matched by the object's name in the source stream, before renaming.
        if (Events != nullptr)
            for (const TKeptEvent& e : *Events)
                if (e.Object == object) {
                    vcl::TValueWriter v;
                    v.WriteStr(e.Property);
                    v.WriteIdent(e.Method);
                    Out += v.GetData();
                }
        // Reading an end mark copies nothing, so the zero byte is written here by hand, and again
        // after the children.
        Out.push_back('\0');
        while (!Reader.EndOfList()) Object(depth + 1);
        Reader.ReadListEnd();
        Out.push_back('\0');
    }

    void Run() {
        const std::size_t start = Reader.GetPosition();
        Reader.ReadSignature();
        Copy(start);
        Object(0);
    }
};

} // namespace

std::string ExtractObjects(const std::string& formText, const std::vector<std::string>& names) {
    std::istringstream in(formText);
    std::string out, line, name;
    // taking is the indent of the object being copied, or npos between objects.
    std::size_t indent = 0, taking = std::string::npos;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (taking == std::string::npos) {
            if (ObjectLine(line, indent, name) && Listed(names, name))
                taking = indent;
            else
                continue;
        }
        // Strips the object's own indent: with taking 2, four blanks before a property become two.
        // The min keeps substr in range for a line shorter than the indent.
        out += line.substr(std::min(taking, line.size())) + "\n";
        // Only an "end" at exactly the object's indent closes it; those of nested objects stand
        // deeper.
        if (line.size() == taking + 3 && line.compare(taking, 3, "end") == 0 &&
            line.find_first_not_of(' ') == taking)
            taking = std::string::npos;
    }
    return out;
}

TStreamNames StreamObjectNames(std::string_view stream) {
    TStreamWalk walk(vcl::FormResourceStream(stream));
    walk.Run();
    return walk.Names;
}

std::vector<TKeptEvent> StreamEvents(std::string_view stream, vcl::TClass rootClass) {
    TStreamWalk walk(vcl::FormResourceStream(stream));
    // Setting EventRoot is what turns collecting on, so a null rootClass gives an empty list.
    walk.EventRoot = rootClass;
    walk.Run();
    return walk.Found;
}

vcl::RawByteString RenameObjects(std::string_view stream, const std::map<std::string, std::string>& renames,
                                 const std::string& rootClass, const std::vector<TKeptEvent>* events) {
    TStreamWalk walk(vcl::FormResourceStream(stream));
    walk.Renames = &renames;
    walk.RootClass = rootClass;
    walk.Events = events;
    walk.Run();
    return walk.Out;
}

TRootHeader RootHeader(std::string_view data) {
    vcl::TValueReader r(vcl::FormResourceStream(data), 0);
    r.ReadSignature();
    const vcl::TObjectHeader h = r.ReadObjectHeader();
    return {std::string(h.ClassName), std::string(h.ObjectName)};
}

} // namespace workbench
