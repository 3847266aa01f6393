// Reading real form files of the corpus for the control model tests: into a plain TForm, stepping over
// what the platform lacks (the forms' own classes and handlers), then writing them back.
#pragma once

#include <gtest/gtest.h>

#include <vcl/Filer.h>
#include <vcl/Forms.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "FormObjects.h"

namespace corpus_forms {

inline std::string ReadCorpusFile(const std::string& relative) {
    const std::filesystem::path path = std::filesystem::path(VEMLA_CORPUS_DIR) / relative;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text of one object of a form file (from its "object Name: TClass" line to its "end"), inside a
// plain form: for objects that sit in containers the platform lacks.
inline std::string ObjectInForm(const std::string& text, const std::string& name) {
    const std::size_t head = text.find("object " + name + ":");
    if (head == std::string::npos) return {};
    const std::size_t lineStart = text.rfind('\n', head) + 1;
    const std::string indent = text.substr(lineStart, head - lineStart);
    const std::size_t end = text.find("\n" + indent + "end", head);
    if (end == std::string::npos) return {};
    return "object F: TForm\n" + text.substr(lineStart, end + 1 + indent.size() + 3 - lineStart) + "\nend\n";
}

// The hex digits of a binary property of the object (whitespace dropped), empty when it has none.
inline std::string BinaryOf(const std::string& text, const std::string& object, const std::string& property) {
    const std::size_t at = text.find("object " + object + ":");
    if (at == std::string::npos) return {};
    const std::size_t p = text.find(property + " = {", at);
    if (p == std::string::npos) return {};
    const std::size_t close = text.find('}', p);
    std::string hex;
    for (std::size_t i = text.find('{', p) + 1; i < close; ++i)
        if (!std::isspace(static_cast<unsigned char>(text[i]))) hex += text[i];
    return hex;
}

// A form read from text, with the problems the reader stepped over.
struct TReadForm {
    std::unique_ptr<vcl::TForm> Form = std::make_unique<vcl::TForm>(nullptr);
    std::vector<vcl::TReadProblem> Problems;

    vcl::TComponent* Find(const std::string& name) const { return Form->FindComponent(name); }
    template <class T>
    T* As(const std::string& name) const {
        return dynamic_cast<T*>(Find(name));
    }
    // The problems that name this path (an object or one of its properties).
    std::vector<std::string> ProblemsOf(const std::string& pathPrefix) const {
        std::vector<std::string> out;
        for (const auto& p : Problems)
            if (p.Path.rfind(pathPrefix, 0) == 0) out.push_back(p.Message);
        return out;
    }
};

inline TReadForm ReadForm(std::string_view text, const std::string& fileName = "form") {
    TReadForm r;
    vcl::TReadOptions options;
    options.FileName = fileName;
    options.OnError = [&r](const vcl::TReadProblem& p) {
        r.Problems.push_back(p);
        return true;
    };
    vcl::TReader reader(options);
    reader.ReadRootComponent(text, r.Form.get());
    return r;
}

// The first corpus file, in path order, that holds every one of the markers (object heads, values); empty
// when none does. Tests pick their files by what is in them, so no test names the projects they come from.
inline std::string CorpusFileWith(std::initializer_list<std::string_view> markers) {
    return form_objects::CorpusFileContaining(markers);
}

inline TReadForm ReadCorpusForm(const std::string& relative) {
    return ReadForm(ReadCorpusFile(relative), relative);
}

// The text without its first line (the root's name, which a second live copy changes to Name_1).
inline std::string Body(const std::string& text) {
    return text.substr(text.find('\n') + 1);
}

// Writing the form, reading what was written and writing again gives the same text.
inline void ExpectStableRoundTrip(const TReadForm& form) {
    const std::string first = vcl::WriteComponentToText(form.Form.get());
    TReadForm again = ReadForm(first, "written");
    EXPECT_TRUE(again.Problems.empty()) << again.Problems.front().Message;
    EXPECT_EQ(Body(vcl::WriteComponentToText(again.Form.get())), Body(first));
}

} // namespace corpus_forms
