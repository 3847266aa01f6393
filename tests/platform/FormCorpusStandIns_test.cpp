// Every real form file of the corpus opens as a program without its classes opens it (stand-ins for
// the root, placeholders for unknown classes, kept properties and values), and writing it again
// without changes gives the file back: the same text as the converters' own round trip makes of it
// (line breaks and string pieces are the writer's), the same bytes for a binary file. Shown, its
// placeholders are frames where the file puts them.
#include <gtest/gtest.h>

#include <headless/HeadlessWidgetSet.h>
#include <vcl/Filer.h>
#include <vcl/Forms.h>
#include <vcl/StandIns.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FormObjects.h"

namespace {

using namespace vcl;
namespace fs = std::filesystem;

using form_objects::CorpusFiles;
using form_objects::ReadCorpusFile;

struct TFree {
    void operator()(TComponent* c) const { Free(c); }
};
using TRootPtr = std::unique_ptr<TComponent, TFree>;

// The first line where two texts differ, for a message that shows the fault rather than two files.
std::string FirstDifference(const std::string& want, const std::string& got) {
    std::istringstream a(want), b(got);
    std::string la, lb;
    for (int line = 1;; ++line) {
        const bool ha = static_cast<bool>(std::getline(a, la));
        const bool hb = static_cast<bool>(std::getline(b, lb));
        if (!ha && !hb) return "no difference";
        if (!ha || !hb || la != lb)
            return "line " + std::to_string(line) + ": want '" + (ha ? la : "<end>") + "', got '" +
                   (hb ? lb : "<end>") + "'";
    }
}

class FormCorpusStandIns : public testing::TestWithParam<std::size_t> {};

TEST_P(FormCorpusStandIns, OpensAndWritesTheFileBack) {
    static const std::vector<std::string> files = CorpusFiles();
    ASSERT_LT(GetParam(), files.size());
    const std::string path = (fs::path(VEMLA_CORPUS_DIR) / files[GetParam()]).string();
    SCOPED_TRACE(files[GetParam()]);
    const std::string data = ReadCorpusFile(files[GetParam()]);
    const bool binary = TestStreamFormat(data) == sofBinary;

    TReadOptions options;
    options.FileName = files[GetParam()];
    options.KeepUnknown = true;
    int standIns = 0;
    options.OnStandIn = [&](const TStandInNote&) { ++standIns; };
    TRootPtr root(ReadComponentResFile(path, nullptr, options));
    ASSERT_NE(root, nullptr);
    // as the demo opens it: a form
    EXPECT_NE(dynamic_cast<TCustomForm*>(root.get()), nullptr);
    EXPECT_GT(standIns, 0); // no corpus root class is registered

    if (binary) {
        const std::string_view stream = FormResourceStream(data);
        EXPECT_EQ(WriteComponentToBinary(root.get()), stream);
    } else {
        const std::string want = ObjectBinaryToText(ObjectTextToBinary(data, path));
        const std::string got = WriteComponentToText(root.get());
        EXPECT_EQ(got, want) << FirstDifference(want, got);
    }

    // Shown on the headless widgetset, every placeholder of the window is a labelled frame at its
    // bounds.
    auto* form = dynamic_cast<TCustomForm*>(root.get());
    ASSERT_NE(form, nullptr);
    headless::THeadlessWidgetSet widgetSet;
    SetWidgetSet(&widgetSet);
    form->Show();
    int frames = 0;
    for (TComponent* c : root->ComponentList()) {
        auto* p = dynamic_cast<TPlaceholderControl*>(c);
        if (p == nullptr || p->GetTopParent() != form) continue;
        auto* peer = headless::PeerOf(*p);
        ASSERT_NE(peer, nullptr) << p->Label();
        EXPECT_EQ(peer->Kind(), "Placeholder");
        EXPECT_EQ(peer->Label, p->Label());
        EXPECT_EQ(peer->Bounds, p->GetBoundsRect()) << p->Label();
        ++frames;
    }
    root.reset();
    SetWidgetSet(nullptr);
    RecordProperty("frames", frames);
}

INSTANTIATE_TEST_SUITE_P(All, FormCorpusStandIns, testing::Range<std::size_t>(0, CorpusFiles().size()),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                             return "File" + std::to_string(info.param);
                         });

} // namespace
