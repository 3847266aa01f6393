// Form text surgery for the designer: pieces of a form's text, and streams whose object names are
// changed before they are read into a form that already holds some of those names.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <vcl/Objects.h>
#include <vcl/Streaming.h>

namespace workbench {

// The objects of a form text whose names are in names (with everything nested in them), each
// unindented to the left margin, in text order. Objects nested in an object already taken are not
// repeated.
std::string ExtractObjects(const std::string& formText, const std::vector<std::string>& names);

// The names of the objects of a TPF0 stream at nesting depth 1 (the root's direct children), and of
// every object below the root.
struct TStreamNames {
    std::vector<std::string> TopLevel;
    std::vector<std::string> All;
};
TStreamNames StreamObjectNames(std::string_view stream);

// An event of an object bound to a method that the designed form's class does not have (the form's
// code is not in the designer). The designer keeps it as the file says and writes it back.
struct TKeptEvent {
    std::string Object; // empty for the root
    std::string Property;
    std::string Method;
};
// Every event property in the stream that names a method, as the classes of the objects declare
// their events (the root is taken as a rootClass).
std::vector<TKeptEvent> StreamEvents(std::string_view stream, vcl::TClass rootClass);

// The stream with every object below the root renamed as renames says, component references among
// the properties (identifiers equal to an old name) following, and the root's class name replaced
// by rootClass when that is not empty.
// With events, those are added to their objects' properties.
vcl::RawByteString RenameObjects(std::string_view stream, const std::map<std::string, std::string>& renames,
                                 const std::string& rootClass = {},
                                 const std::vector<TKeptEvent>* events = nullptr);

// The class name and the object name of the root object of a TPF0 stream or form resource.
struct TRootHeader {
    std::string ClassName;
    std::string ObjectName;
};
TRootHeader RootHeader(std::string_view data);

} // namespace workbench
