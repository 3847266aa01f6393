// Reading the objects of a form's text back out, to compare what two texts store for the same object.
#pragma once

#include <gtest/gtest.h>

#include <vcl/Filer.h>
#include <vcl/Forms.h>
#include <vcl/Streaming.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace form_objects {

inline std::string ReadCorpusFile(const std::string& relative) {
    std::ifstream in(std::filesystem::path(VEMLA_CORPUS_DIR) / relative, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The form files of the corpus folder, relative to it and in the order of their paths, read at run time.
inline std::vector<std::string> CorpusFiles() {
    namespace fs = std::filesystem;
    const fs::path root(VEMLA_CORPUS_DIR);
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const auto ext = it->path().extension().string();
        if (it->is_regular_file() && ext != ".tsv" && ext != ".md")
            files.push_back(fs::relative(it->path(), root).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The first corpus file, in the order of their paths, that holds every one of the markers (object
// heads, values); empty when none does. Tests pick their files by what is in them.
inline std::string CorpusFileContaining(std::initializer_list<std::string_view> markers) {
    for (const auto& file : CorpusFiles()) {
        const std::string text = ReadCorpusFile(file);
        if (std::all_of(markers.begin(), markers.end(),
                        [&](std::string_view m) { return text.find(m) != std::string::npos; }))
            return file;
    }
    return {};
}

// The text as the platform writes it (text -> binary -> text), so two texts compare line by line.
inline std::string Canonical(const std::string& text) {
    return vcl::ObjectBinaryToText(vcl::ObjectTextToBinary(text));
}

// What the text stores for the object of that name: each property with its whole value (the lines of
// a list or collection included), without the object's children. Empty when there is no such object.
inline std::map<std::string, std::string> StoredProperties(const std::string& text, const std::string& name) {
    std::istringstream in(text);
    std::string line;
    std::size_t indent = std::string::npos;
    std::map<std::string, std::string> props;
    std::string current;
    int nested = 0;
    while (std::getline(in, line)) {
        const std::size_t lead = line.find_first_not_of(' ');
        if (lead == std::string::npos) continue;
        const std::string body = line.substr(lead);
        const bool head = body.rfind("object ", 0) == 0 || body.rfind("inherited ", 0) == 0 ||
                          body.rfind("inline ", 0) == 0;
        if (indent == std::string::npos) {
            if (head) {
                const std::size_t space = body.find(' ');
                const std::size_t colon = body.find(':');
                if (colon != std::string::npos && body.substr(space + 1, colon - space - 1) == name)
                    indent = lead;
            }
            continue;
        }
        if (nested > 0) {
            if (head) ++nested;
            if (body == "end") --nested;
            continue;
        }
        if (lead == indent && body == "end") break;
        if (lead == indent + 2 && head) {
            nested = 1;
            current.clear();
            continue;
        }
        if (lead == indent + 2) {
            const std::size_t eq = body.find(" = ");
            current = body.substr(0, eq);
            props[current] = eq == std::string::npos ? std::string() : body.substr(eq + 3);
        } else if (!current.empty()) {
            props[current] += "\n" + body;
        }
    }
    return props;
}

// The corpus form read into a plain form, stepping over the classes and properties that the platform
// does not have, then written back.
struct TCorpusRoundTrip {
    // The corpus file that holds the markers (see CorpusFileContaining).
    explicit TCorpusRoundTrip(std::initializer_list<std::string_view> markers) {
        const std::string relative = CorpusFileContaining(markers);
        if (relative.empty()) throw std::runtime_error("no corpus file holds the markers");
        Original = Canonical(ReadCorpusFile(relative));
        vcl::TReadOptions options;
        options.FileName = relative;
        options.OnError = [](const vcl::TReadProblem&) { return true; };
        vcl::ReadComponentFromText(Original, Form.get(), options);
        Written = vcl::WriteComponentToText(Form.get());
    }

    // The component's stored properties that its class publishes or stores itself, as the original
    // stores them, against what the platform wrote for it. Left out: events (the plain form has none of the
    // original's methods), references to components that were stepped over, and the properties named in
    // `decidedByTheForm` (bounds of aligned controls, tab orders among stepped-over siblings).
    void ExpectSameStoredProperties(const std::string& name,
                                    std::initializer_list<std::string> decidedByTheForm = {}) const {
        SCOPED_TRACE(name);
        auto* component = Form->FindComponent(name);
        ASSERT_NE(component, nullptr);
        auto original = StoredProperties(Original, name);
        auto written = StoredProperties(Written, name);
        ASSERT_FALSE(original.empty());
        for (auto it = original.begin(); it != original.end();) {
            const std::string base = it->first.substr(0, it->first.find('.'));
            vcl::PPropInfo p = vcl::GetPropInfo(component->ClassInfo(), base);
            const bool dangling = p != nullptr && p->PropType->Kind == vcl::tkClass &&
                                  Form->FindComponent(it->second) == nullptr && !written.count(it->first);
            // Not published: compared only when the class stores it itself (a grid's ColWidths).
            const bool unknown = p == nullptr && !written.count(it->first);
            const bool skip =
                unknown || (p != nullptr && p->PropType->Kind == vcl::tkMethod) || dangling ||
                std::find(decidedByTheForm.begin(), decidedByTheForm.end(), base) != decidedByTheForm.end();
            it = skip ? original.erase(it) : std::next(it);
        }
        for (const auto& decided : decidedByTheForm) written.erase(decided);
        EXPECT_EQ(written, original);
    }

    std::unique_ptr<vcl::TForm> Form = std::make_unique<vcl::TForm>(nullptr);
    std::string Original;
    std::string Written;
};

} // namespace form_objects
