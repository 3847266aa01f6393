// The declaration DSL's checks that run when a class record is built, and PublishLike. What the
// compiler refuses is checked under tests/compile.
#include <gtest/gtest.h>

#include <vcl/StdCtrls.h>

#include <functional>
#include <string>
#include <vector>

namespace dsl_test {

using namespace vcl;

// Beside TEdit, derived from its parent: the same list without a copy of it.
class TEditTwin : public TCustomEdit {
    VCL_CLASS(TEditTwin, TCustomEdit)
public:
    using TCustomEdit::TCustomEdit;
};
VCL_PUBLISHED(TEditTwin, PublishLike<TEdit>())

class TMisspelt : public TComponent {
    VCL_CLASS(TMisspelt, TComponent)
public:
    using TComponent::TComponent;
};
constexpr int MisspeltLine = __LINE__ + 1;
VCL_PUBLISHED(TMisspelt, Publish("Colour"))

// What an edit publishes, on a class that derives from none of the edit's ancestors that declare it.
class TNotAnEdit : public TComponent {
    VCL_CLASS(TNotAnEdit, TComponent)
public:
    using TComponent::TComponent;
};
constexpr int NotAnEditLine = __LINE__ + 1;
VCL_PUBLISHED(TNotAnEdit, PublishLike<TEdit>())

namespace {

std::vector<std::string> Rows(PTypeInfo type) {
    std::vector<PPropInfo> list(static_cast<std::size_t>(GetPropList(type, tkAny, nullptr)));
    GetPropList(type, tkAny, list.data());
    std::vector<std::string> rows;
    for (PPropInfo p : list)
        rows.push_back(p->Name.Str() + " " + p->PropType->Name.Str() + " default=" +
                       std::to_string(p->Default) + " stored=" + std::to_string(static_cast<int>(p->Stored)));
    return rows;
}

TEST(DeclarationDsl, PublishLikeGivesTheOtherClasssListInItsOrderWithItsDefaultsAndStoredRules) {
    const std::vector<std::string> edit = Rows(TEdit::StaticClassInfo());
    ASSERT_GT(edit.size(), Rows(TCustomEdit::StaticClassInfo()).size())
        << "TEdit publishes a list of its own";
    EXPECT_EQ(Rows(TEditTwin::StaticClassInfo()), edit);
}

TEST(DeclarationDsl, PublishingWhatNoAncestorDeclaresNamesTheFileLineClassAndProperty) {
    const struct {
        std::function<TClass()> Build;
        std::string Message;
    } cases[] = {
        {&TMisspelt::StaticClass,
         "DeclarationDsl_test.cpp(" + std::to_string(MisspeltLine) +
             "): Class TMisspelt publishes Colour, which no ancestor of TMisspelt declares"},
        {&TNotAnEdit::StaticClass, "DeclarationDsl_test.cpp(" + std::to_string(NotAnEditLine) +
                                       "): Class TNotAnEdit publishes AutoSelect as TEdit does, which no "
                                       "ancestor of TNotAnEdit declares"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        try {
            c.Build();
            ADD_FAILURE() << "the class record was built";
        } catch (const EPropertyError& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
}

} // namespace
} // namespace dsl_test
