#include <gtest/gtest.h>

#include <vcl/TextIndex.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace textindex_test {

using namespace vcl;

struct TNamed {
    std::string Name;
};
std::string_view NameOf(const TNamed* n) {
    return n->Name;
}

TEST(TextIndex, AFixedListFindsEveryNameWithoutCaseAndNothingElse) {
    std::vector<std::unique_ptr<TNamed>> owned;
    std::vector<const TNamed*> entries;
    for (int i = 0; i < 300; ++i) {
        owned.push_back(std::make_unique<TNamed>(TNamed{"Prop" + std::to_string(i)}));
        entries.push_back(owned.back().get());
    }
    // A repeated name: the first one stays.
    owned.push_back(std::make_unique<TNamed>(TNamed{"PROP7"}));
    entries.push_back(owned.back().get());
    const TTextIndex<const TNamed, &NameOf> table(entries);
    for (int i = 0; i < 300; ++i) EXPECT_EQ(table.Find("prop" + std::to_string(i)), entries[i]);
    EXPECT_EQ(table.Find("Prop7"), entries[7]);
    for (const char* missing : {"", "Prop", "Prop300", "Prop07", "Prop1 "})
        EXPECT_EQ(table.Find(missing), nullptr);
    EXPECT_EQ((TTextIndex<const TNamed, &NameOf>().Find("Prop1")), nullptr);
}

// Entries come and go in a random order, far more of them over time than the index ever holds at
// once: what it finds must agree with a plain map after every step (taken-out slots are passed over
// and reused, growth keeps everything).
TEST(TextIndex, EntriesThatComeAndGoAgreeWithAMap) {
    std::vector<std::unique_ptr<TNamed>> pool;
    for (int i = 0; i < 200; ++i)
        pool.push_back(std::make_unique<TNamed>(TNamed{"Comp" + std::to_string(i)}));
    TTextIndex<TNamed, &NameOf> index;
    std::map<std::string, TNamed*> expected; // by upper-case name
    auto key = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    std::mt19937 random(7);
    for (int step = 0; step < 20000; ++step) {
        TNamed* n = pool[random() % pool.size()].get();
        if (expected.count(key(n->Name)) != 0) {
            index.Erase(n);
            expected.erase(key(n->Name));
        } else {
            index.Insert(n);
            expected[key(n->Name)] = n;
        }
        ASSERT_EQ(index.Count(), expected.size());
        const std::string probe = "COMP" + std::to_string(random() % 220);
        const auto it = expected.find(probe);
        ASSERT_EQ(index.Find(probe), it == expected.end() ? nullptr : it->second) << probe << " at " << step;
    }
    // A second entry of a name already there is not taken; taking out one that is not indexed changes
    // nothing.
    TNamed twin{expected.begin()->second->Name};
    index.Insert(&twin);
    EXPECT_EQ(index.Find(twin.Name), expected.begin()->second);
    index.Erase(&twin);
    EXPECT_EQ(index.Find(twin.Name), expected.begin()->second);
    EXPECT_EQ(index.Count(), expected.size());
}

} // namespace textindex_test
