// Reading real form files of the corpus for the control model tests: into a plain TForm, stepping over
// what the platform lacks (the forms' own classes and handlers), then writing them back.
#pragma once

#include <gtest/gtest.h>

#include <vcl/Filer.h>
#include <vcl/Forms.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace corpus_forms {

inline std::string ReadCorpusFile(const std::string& relative) {
    const std::filesystem::path path = std::filesystem::path(VEMLA_CORPUS_DIR) / relative;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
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
