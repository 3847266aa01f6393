// What the demo stood in for while it read a form file: the classes, properties, values and event
// handlers that the program lacks (vcl::TReadOptions::KeepUnknown), told on standard error.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <tuple>

#include <vcl/Filer.h>

namespace vemla::demo {

class TStandInReport {
public:
    // Makes the reader of options keep what the program lacks and tell this report of it; with
    // strict, the reader is left to fail on the first such thing instead.
    void Attach(vcl::TReadOptions& options, bool strict);
    // One line per kind and class, with the count and where the first one is:
    // "placeholder for TStringGrid (3, first at Unit1.dfm:120)".
    void Print(std::ostream& out) const;
    bool Empty() const { return FLines.empty(); }

private:
    struct TLine {
        int Count = 0;
        std::string FirstAt;
    };
    void Add(const vcl::TStandInNote& note);

    // By kind, then class name.
    std::map<std::tuple<int, std::string>, TLine> FLines;
};

} // namespace vemla::demo
