// Form text surgery for the designer: pieces of a form's text, and streams whose object names are
// changed before they are read into a form that already holds some of those names.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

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

// The stream with every object below the root renamed as renames says, component references among
// the properties (identifiers equal to an old name) following, and the root's class name replaced
// by rootClass when that is not empty.
vcl::RawByteString RenameObjects(std::string_view stream, const std::map<std::string, std::string>& renames,
                                 const std::string& rootClass = {});

// The class name and the object name of the root object of a TPF0 stream or form resource.
struct TRootHeader {
    std::string ClassName;
    std::string ObjectName;
};
TRootHeader RootHeader(std::string_view data);

} // namespace workbench
