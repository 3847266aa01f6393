/*
 * Gathers the reader's notes on stood-in items into a summary. Attach puts a callback into the
 * read options that hands notes to Add, which counts them by kind and class name; Print writes the
 * totals in the map's order. The callback holds this, so the report has to outlive the reading.
 */
#include "StandIns.h"

#include <filesystem>

#include <vcl/SysUtils.h>

namespace vemla::demo {

namespace {

const char* KindText(vcl::TStandInKind kind) {
    switch (kind) {
    case vcl::TStandInKind::RootClass:
        return "form standing in for";
    case vcl::TStandInKind::Class:
        return "placeholder for";
    case vcl::TStandInKind::Inherited:
        return "inherited without its ancestor:";
    case vcl::TStandInKind::Property:
        return "unknown properties kept on";
    case vcl::TStandInKind::Value:
        return "unknown values kept on";
    case vcl::TStandInKind::Method:
        return "event handlers kept as names, not called, on";
    }
    return "stand-in for";
}

} // namespace

void TStandInReport::Attach(vcl::TReadOptions& options, bool strict) {
    // With strict the options stay untouched, so no note arrives and Print has nothing to write.
    if (strict) return;
    options.KeepUnknown = true;
    options.OnStandIn = [this](const vcl::TStandInNote& note) { Add(note); };
}

void TStandInReport::Add(const vcl::TStandInNote& note) {
    // The first note creates the line with Count 0 and goes on to set FirstAt; later notes of the
    // same key stop after raising the count.
    TLine& line = FLines[{static_cast<int>(note.Kind), note.ClassName}];
    if (line.Count++ > 0) return;
    // "Unit1.dfm:12 Form1.Edit1.Bogus" of a text; "Unit1.dfm, offset 240, Form1.Edit1.Bogus" of a
    // binary form, which has no lines.
    line.FirstAt = std::filesystem::path(note.FileName).filename().string();
    if (note.Line > 0)
        line.FirstAt += ':' + std::to_string(note.Line);
    else if (note.Offset > 0)
        line.FirstAt += ", offset " + std::to_string(note.Offset) + ",";
    // A class note leaves out the path and so drops the comma that the offset added: "Unit1.dfm,
    // offset 240".
    if (note.Kind != vcl::TStandInKind::Class && note.Kind != vcl::TStandInKind::RootClass)
        line.FirstAt += " " + note.Path;
    else if (line.FirstAt.back() == ',')
        line.FirstAt.pop_back();
}

void TStandInReport::Print(std::ostream& out) const {
    for (const auto& [key, line] : FLines) {
        // Names come from the file (a binary one may hold any bytes): its control characters are
        // shown, not printed.
        out << "vemla-demo: " << KindText(static_cast<vcl::TStandInKind>(std::get<0>(key))) << " "
            << vcl::PrintableText(std::get<1>(key)) << " (" << line.Count;
        if (!line.FirstAt.empty()) out << ", first at " << vcl::PrintableText(line.FirstAt);
        out << ")\n";
    }
}

} // namespace vemla::demo
