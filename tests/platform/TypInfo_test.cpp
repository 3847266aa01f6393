/*
 * Declares small classes with published properties and checks the type records built from them:
 * what is listed and in which order, how values are read and written by name, and how enumerations
 * and sets turn into text. The usual path goes from a class's type info through GetPropList or
 * GetPropInfo to a property record, which is then applied to an instance. The class registry is
 * shared by the whole process, so the test that registers a class also removes it. Further tests
 * cover classes that refer to each other, filtered lists first read by several threads, name
 * comparison without case, and casts by class record.
 */
#include <gtest/gtest.h>

#include <vcl/Classes.h>
#include <vcl/TypInfo.h>

#include <atomic>
#include <set>
#include <thread>

namespace rtti_test {

using namespace vcl;

// The ordinals run from shRed = 0 to shMagenta = 4, and the tests use them both as values and as
// bit positions in sets, so a change of order changes many expected numbers.
VCL_ENUM(TShade, shRed, shGreen, shBlue, shCyan, shMagenta)
VCL_ENUM(TLower, lowFalse, lowTrue)
using TShades = TSet<TShade>;

// The static local builds the record on the first call, and later calls return the same pointer.
// The range shGreen to shCyan covers ordinals 1 to 3 of TShade.
PTypeInfo TypeInfoColorRange() {
    static const PTypeInfo t = MakeSubrangeType("TColdShades", TypeInfoOf<TShade>(), shGreen, shCyan);
    return t;
}

// A class with a property of every kind the platform knows.
class TSample : public TComponent {
    VCL_CLASS(TSample, TComponent)
public:
    using TComponent::TComponent;
    // The initial values of FCount, FActive, FShade and FShades equal the defaults published for
    // them below, so a new instance holds default values. The stored and default tests depend on
    // that match.
    Integer FCount = 7;
    bool FActive = false;
    TShade FShade = shGreen;
    // The C++ type is the same as FShade's. The narrower range comes from the Type() call where
    // the property is published.
    TShade FCold = shGreen;
    TShades FShades{shRed, shBlue};
    AnsiString FCaption = "caption";
    ShortString FShort = "short";
    WideString FWide = u"wide \u00e9";
    char FLetter = 'x';
    double FRatio = 0.5;
    TNotifyEvent FOnPing;
    TComponent* FBuddy = nullptr;
    Integer FHidden = 3;
    int FPings = 0;

    Integer GetCount() const { return FCount; }
    void SetCount(Integer v) { FCount = v; }
    // 99 serves as a switch: a test sets FCount to it to make the property report itself as not
    // stored.
    bool IsCountStored() const { return FCount != 99; }
    // Counts its calls, so a test can tell on which instance an event ran.
    void Ping(TObject*) { ++FPings; }
};

// clang-format off
VCL_PUBLISHED(TSample,
    Property("Count",   &TSample::GetCount, &TSample::SetCount).Default(7).Stored(&TSample::IsCountStored),
    Property("Active",  &TSample::FActive,  &TSample::FActive).Default(false),
    Property("Shade",   &TSample::FShade,   &TSample::FShade).Default(shGreen),
    Property("Cold",    &TSample::FCold,    &TSample::FCold).Type(TypeInfoColorRange()),
    Property("Shades",  &TSample::FShades,  &TSample::FShades).Default(TShades{shRed, shBlue}),
    Property("Caption", &TSample::FCaption, &TSample::FCaption),
    Property("Short",   &TSample::FShort,   &TSample::FShort),
    Property("Wide",    &TSample::FWide,    &TSample::FWide),
    Property("Letter",  &TSample::FLetter,  &TSample::FLetter),
    Property("Ratio",   &TSample::FRatio,   &TSample::FRatio),
    Property("Buddy",   &TSample::FBuddy,   &TSample::FBuddy),
    Property("Hidden",  &TSample::FHidden,  &TSample::FHidden).Public(),
    Property("Constant", &TSample::GetCount).Stored(false),
    Event("OnPing",     &TSample::FOnPing),
    Method("Ping",      &TSample::Ping))
// clang-format on

// A descendant adds a property and publishes its ancestor's hidden one with a new default.
class TDerived : public TSample {
    VCL_CLASS(TDerived, TSample)
public:
    using TSample::TSample;
    AnsiString FExtra;
};

// clang-format off
VCL_PUBLISHED(TDerived,
    Property("Extra", &TDerived::FExtra, &TDerived::FExtra),
    Publish("Hidden").Default(3),
    Publish("Count").Default(8))
// clang-format on

std::vector<std::string> Names(PTypeInfo t, TTypeKinds filter) {
    // With a null list GetPropList just returns the count, which sizes the buffer for the second
    // call. That call gets no buffer size, so both must use the same type and filter. When nothing
    // matches, the count is 0 and the result is empty.
    const int n = GetPropList(t, filter, nullptr);
    std::vector<PPropInfo> list(static_cast<std::size_t>(n));
    EXPECT_EQ(GetPropList(t, filter, list.data()), n);
    std::vector<std::string> names;
    for (auto p : list) names.push_back(p->Name.Str());
    return names;
}

TEST(TypInfo, KindFiltersHaveThePlatformBits) {
    // Each kind sets the bit of its ordinal: tkString is 5, tkLString 10 and tkWString 11, so the
    // mask is 0x20 + 0x400 + 0x800 = 0x0C20.
    EXPECT_EQ((TTypeKinds{tkString, tkLString, tkWString}).Bits(), 0x0C20);
    EXPECT_EQ(TTypeKinds{tkEnumeration}.Bits(), 0x0008);
    EXPECT_EQ(TTypeKinds{tkInteger}.Bits(), 0x0002);
    EXPECT_EQ(TTypeKinds{tkSet}.Bits(), 0x0040);
    EXPECT_EQ(static_cast<int>(tkWString), 11);
    EXPECT_EQ(static_cast<int>(tkVariant), 12);
}

TEST(TypInfo, PropListFiltersCountAndOrder) {
    // Hidden is missing from the expected lists because it is declared Public(), and OnPing is
    // missing from the first because tkProperties leaves out events.
    PTypeInfo t = TSample::StaticClassInfo();
    // Name and Tag come from TComponent, first.
    EXPECT_EQ(Names(t, tkProperties),
              (std::vector<std::string>{"Name", "Tag", "Count", "Active", "Shade", "Cold", "Shades",
                                        "Caption", "Short", "Wide", "Letter", "Ratio", "Buddy", "Constant"}));
    EXPECT_EQ(Names(t, TTypeKinds{tkString, tkLString, tkWString}),
              (std::vector<std::string>{"Name", "Caption", "Short", "Wide"}));
    // A bool property has an enumeration type, so Active is found here together with the shades.
    EXPECT_EQ(Names(t, TTypeKinds{tkEnumeration}), (std::vector<std::string>{"Active", "Shade", "Cold"}));
    EXPECT_EQ(Names(t, TTypeKinds{tkInteger}), (std::vector<std::string>{"Tag", "Count", "Constant"}));
    EXPECT_EQ(Names(t, TTypeKinds{tkSet}), (std::vector<std::string>{"Shades"}));
    EXPECT_EQ(Names(t, tkMethods), (std::vector<std::string>{"OnPing"}));
    EXPECT_EQ(Names(t, TTypeKinds{tkVariant}), std::vector<std::string>{});
    // The 14 names listed for tkProperties plus the event OnPing make 15. Hidden and the method
    // Ping are not counted.
    EXPECT_EQ(GetTypeData(t)->PropCount, 15);
}

TEST(TypInfo, DescendantListIncludesAncestorsAndRepublishedKeepTheirPlace) {
    auto names = Names(TDerived::StaticClassInfo(), tkProperties);
    // TSample contributes 14 entries, and Extra and the now published Hidden make 16. The check
    // also guards the indexing below.
    ASSERT_GE(names.size(), 16u);
    // Count is published again but keeps the place its ancestor gave it, after Name and Tag.
    // Hidden had no place in TSample's list, so it comes at the end, behind Extra.
    EXPECT_EQ(names[2], "Count");
    EXPECT_EQ(names[names.size() - 2], "Extra");
    EXPECT_EQ(names.back(), "Hidden");
    // Publishing again gives the descendant its own record: the default is 8 there, while
    // TSample's record keeps 7.
    EXPECT_EQ(GetPropInfo(TDerived::StaticClassInfo(), "Count")->Default, 8);
    EXPECT_EQ(GetPropInfo(TSample::StaticClassInfo(), "Count")->Default, 7);
    EXPECT_EQ(GetPropInfo(TSample::StaticClassInfo(), "Hidden"), nullptr);

    // Through a pointer of the base type the run-time class's list is found.
    TDerived d(nullptr);
    TComponent* asBase = &d;
    EXPECT_NE(GetPropInfo(asBase->ClassInfo(), "Extra"), nullptr);
    EXPECT_EQ(asBase->ClassName(), "TDerived");
    EXPECT_TRUE(asBase->InheritsFrom(TSample::StaticClass()));
    EXPECT_FALSE(TSample::StaticClass()->InheritsFrom(TDerived::StaticClass()));
    EXPECT_EQ(GetTypeData(TDerived::StaticClassInfo())->ParentInfo, TSample::StaticClassInfo());
}

TEST(TypInfo, OrdinalStringFloatObjectAndMethodAccess) {
    TSample s(nullptr);
    TComponent buddy(nullptr);
    SetOrdProp(&s, "Count", 42);
    EXPECT_EQ(s.FCount, 42);
    EXPECT_EQ(GetOrdProp(&s, "Active"), 0);
    SetOrdProp(&s, "Active", 1);
    EXPECT_TRUE(s.FActive);
    SetOrdProp(&s, "Shade", shCyan);
    EXPECT_EQ(s.FShade, shCyan);
    // A set is read and written as a bit mask, one bit for each ordinal: shRed and shBlue give 1 +
    // 4 = 5.
    EXPECT_EQ(GetOrdProp(&s, "Shades"), (1 << shRed) | (1 << shBlue));
    SetOrdProp(&s, "Shades", 1 << shMagenta);
    EXPECT_TRUE(s.FShades.Contains(shMagenta));
    EXPECT_EQ(GetOrdProp(&s, "Letter"), 'x');
    SetOrdProp(&s, "Letter", 0xE9); // a code above 127 reads back as itself, not negative
    EXPECT_EQ(GetOrdProp(&s, "Letter"), 0xE9);

    for (const char* name : {"Caption", "Short", "Wide"}) {
        // The bytes C3 A9 are the UTF-8 form of one accented letter. The same text goes through
        // three string types, and for Wide it is held as UTF-16, which the check after the loop
        // confirms.
        SetStrProp(&s, name, "h\xc3\xa9llo");
        EXPECT_EQ(GetStrProp(&s, name), "h\xc3\xa9llo") << name;
    }
    EXPECT_EQ(s.FWide, u"h\u00e9llo");
    // A ShortString holds at most 255 characters, so the 300 given are cut to 255 and no exception
    // is raised.
    SetStrProp(&s, "Short", std::string(300, 'a'));
    EXPECT_EQ(s.FShort.Length(), 255u);

    SetFloatProp(&s, GetPropInfo(&s, "Ratio"), 2.25L);
    EXPECT_EQ(s.FRatio, 2.25);
    SetObjectProp(&s, GetPropInfo(&s, "Buddy"), &buddy);
    EXPECT_EQ(GetObjectProp(&s, GetPropInfo(&s, "Buddy")), &buddy);

    // The lookup ignores case, and the returned TMethod carries the instance as well as the code.
    // Assigning it to OnPing and calling the event therefore raises FPings on s itself. Going back
    // from the method to its name gives the declared spelling "Ping".
    TMethod handler = s.MethodAddress("ping");
    ASSERT_TRUE(handler.Assigned());
    SetMethodProp(&s, GetPropInfo(&s, "OnPing"), handler);
    s.FOnPing(&s);
    EXPECT_EQ(s.FPings, 1);
    EXPECT_EQ(s.MethodName(GetMethodProp(&s, GetPropInfo(&s, "OnPing"))), "Ping");
}

TEST(TypInfo, WrongKindsAndMissingAccessorsRaiseNamingTheProperty) {
    TSample s(nullptr);
    // Returns the text of the EPropertyError, or "no exception", which contains none of the words
    // searched for, so a call that fails to raise fails the check. An exception of another type is
    // not caught and ends the test.
    auto message = [](auto&& f) {
        try {
            f();
        } catch (const EPropertyError& e) {
            return e.Message();
        }
        return std::string("no exception");
    };
    EXPECT_NE(message([&] { GetOrdProp(&s, GetPropInfo(&s, "Caption")); }).find("Caption"),
              std::string::npos);
    EXPECT_NE(message([&] { GetStrProp(&s, GetPropInfo(&s, "Count")); }).find("Count"), std::string::npos);
    // Constant is published with a getter alone, so writing it must be refused.
    EXPECT_NE(message([&] { SetOrdProp(&s, GetPropInfo(&s, "Constant"), 1); }).find("read-only"),
              std::string::npos);
    EXPECT_NE(message([&] { GetOrdProp(&s, "Nope"); }).find("Nope"), std::string::npos);
    // A TStringList is an object but not a component, so it cannot go into Buddy. The message
    // names the class that was offered.
    TStringList notAComponent;
    EXPECT_NE(
        message([&] { SetObjectProp(&s, GetPropInfo(&s, "Buddy"), &notAComponent); }).find("TStringList"),
        std::string::npos);
}

TEST(TypInfo, EnumerationSubrangeAndBooleanTypeData) {
    PTypeInfo shade = TypeInfoOf<TShade>();
    EXPECT_EQ(shade->Kind, tkEnumeration);
    EXPECT_EQ(GetTypeData(shade)->MinValue, 0);
    EXPECT_EQ(GetTypeData(shade)->MaxValue, 4);
    EXPECT_EQ(GetEnumName(shade, 2), "shBlue");
    // An ordinal outside the range gives an empty name, and an unknown name gives -1; neither
    // raises.
    EXPECT_EQ(GetEnumName(shade, 5), "");
    EXPECT_EQ(GetEnumName(shade, -1), "");
    EXPECT_EQ(GetEnumValue(shade, "SHBLUE"), 2);
    EXPECT_EQ(GetEnumValue(shade, "shPurple"), -1);

    // A subrange keeps the ordinals of its base type: shGreen is still 1 and does not become 0.
    // Values outside the range have no name here even where the base type has one, so ordinal 0 is
    // empty and shRed is not found.
    PTypeInfo cold = TypeInfoColorRange();
    EXPECT_EQ(GetTypeData(cold)->MinValue, 1);
    EXPECT_EQ(GetTypeData(cold)->MaxValue, 3);
    EXPECT_EQ(GetTypeData(cold)->BaseType, shade);
    EXPECT_EQ(GetEnumName(cold, 1), "shGreen");
    EXPECT_EQ(GetEnumName(cold, 0), "");
    EXPECT_EQ(GetEnumValue(cold, "shRed"), -1);

    PTypeInfo boolean = TypeInfoOf<bool>();
    EXPECT_EQ(boolean->Kind, tkEnumeration);
    EXPECT_EQ(GetEnumName(boolean, 0), "False");
    EXPECT_EQ(GetEnumName(boolean, 1), "True");
    // An ordinary enumeration of two values keeps its own names and is not taken for a boolean.
    EXPECT_EQ(GetEnumName(TypeInfoOf<TLower>(), 0), "lowFalse");

    PTypeInfo shades = GetPropInfo(TSample::StaticClassInfo(), "Shades")->PropType;
    EXPECT_EQ(shades->Kind, tkSet);
    EXPECT_EQ(GetTypeData(shades)->CompType, shade);
    EXPECT_EQ(SetToString(shades, (1 << shRed) | (1 << shCyan), true), "[shRed,shCyan]");
    // Reading a set accepts a space after the comma and any letter case, and gives 1 + 8 = 9 here.
    // An unknown element raises instead of being skipped.
    EXPECT_EQ(StringToSet(shades, "[shCyan, shred]"), (1 << shRed) | (1 << shCyan));
    EXPECT_THROW(StringToSet(shades, "[shPink]"), EPropertyError);
}

TEST(TypInfo, StoredRulesAndDefaults) {
    TSample s(nullptr);
    PPropInfo count = GetPropInfo(&s, "Count");
    // Being stored and having the default value are separate questions: a new Count is 7, so its
    // stored rule says yes although the value equals the default.
    EXPECT_TRUE(IsStoredProp(&s, count));
    EXPECT_TRUE(IsDefaultPropValue(&s, count));
    s.FCount = 99;
    EXPECT_FALSE(IsStoredProp(&s, count));
    EXPECT_FALSE(IsStoredProp(&s, GetPropInfo(&s, "Constant")));
    EXPECT_FALSE(IsStoredProp(&s, GetPropInfo(&s, "Name")));
    EXPECT_TRUE(IsDefaultPropValue(&s, GetPropInfo(&s, "Shades")));
    // A property published without Default() carries the marker NoDefault.
    EXPECT_EQ(GetPropInfo(&s, "Caption")->Default, NoDefault);
}

TEST(TypInfo, PropertyNamesLongerThan255AreRefused) {
    // The length is checked when the property is described, before it is attached to a class: 255
    // characters are the longest accepted name.
    EXPECT_THROW(dsl::Property(std::string(256, 'P'), &TSample::FCount, &TSample::FCount), EPropertyError);
    EXPECT_NO_THROW(dsl::Property(std::string(255, 'P'), &TSample::FCount, &TSample::FCount));
}

TEST(TypInfo, ClassRegistryFindsByNameIgnoringCaseAndUnit) {
    RegisterClass(TSample::StaticClass());
    EXPECT_EQ(FindClass("tsample"), TSample::StaticClass());
    // The part up to the last dot is ignored. GetClass returns null for a name it does not find,
    // while FindClass raises EClassNotFound.
    EXPECT_EQ(GetClass("Tests.Units.TSample"), TSample::StaticClass());
    try {
        FindClass("TFoo");
        FAIL() << "no exception";
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), "Class TFoo not found");
    }
    TComponent owner(nullptr);
    // The instance is made from the class record alone and belongs to owner, which frees it, so
    // made is not deleted here.
    TObject* made = TSample::StaticClass()->CreateInstance(&owner);
    EXPECT_EQ(made->ClassType(), TSample::StaticClass());
    EXPECT_EQ(owner.ComponentCount(), 1);
    EXPECT_THROW(TStrings::StaticClass()->CreateInstance(nullptr), EInvalidOperation);
    // The registry outlives this test, so the class is taken out again.
    UnRegisterClass(TSample::StaticClass());
    EXPECT_EQ(GetClass("TSample"), nullptr);
}

TEST(TypInfo, EventsCompareByObjectAndMethod) {
    TSample a(nullptr), b(nullptr);
    TNotifyEvent e1(&a, &TSample::Ping), e2(&a, &TSample::Ping), e3(&b, &TSample::Ping);
    EXPECT_TRUE(e1 == e2);
    // The method is the same but the object differs, which is enough to make the events unequal.
    EXPECT_FALSE(e1 == e3);
    EXPECT_FALSE(TNotifyEvent() == e1);
    TNotifyEvent none;
    none(&a); // an unassigned event does nothing
    // The argument is just the sender. The call runs on b, the object bound in the event, so b's
    // count goes up and not a's.
    e3(&a);
    EXPECT_EQ(b.FPings, 1);
}

} // namespace rtti_test

namespace rtti_test {

// A class may publish properties of its own type and of a descendant's: the class records are built
// one after the other instead of inside each other.
class TNode : public TComponent {
    VCL_CLASS(TNode, TComponent)
public:
    using TComponent::TComponent;
    TNode* FNext = nullptr;
    // TLeaf is not defined yet, and writing class here declares it in the namespace. A pointer
    // needs no more than that.
    class TLeaf* FFirstLeaf = nullptr;
};
// Deriving from TNode needs its full definition, so this class comes second. The published lists
// follow both, when each type is complete.
class TLeaf : public TNode {
    VCL_CLASS(TLeaf, TNode)
public:
    using TNode::TNode;
};
// clang-format off
VCL_PUBLISHED(TNode,
    Property("Next",      &TNode::FNext,      &TNode::FNext),
    Property("FirstLeaf", &TNode::FFirstLeaf, &TNode::FFirstLeaf))
VCL_PUBLISHED(TLeaf)
// clang-format on

TEST(TypInfo, AClassMayPublishPropertiesOfItsOwnAndItsDescendantsTypes) {
    PPropInfo next = GetPropInfo(TNode::StaticClassInfo(), "Next");
    PPropInfo leaf = GetPropInfo(TNode::StaticClassInfo(), "FirstLeaf");
    ASSERT_NE(next, nullptr);
    ASSERT_NE(leaf, nullptr);
    // Type records are compared by address: the property's type must be the very record of the
    // class, not an equal copy.
    EXPECT_EQ(next->PropType, TNode::StaticClassInfo());
    EXPECT_EQ(leaf->PropType, TLeaf::StaticClassInfo());
    EXPECT_EQ(GetTypeData(leaf->PropType)->ClassType, TLeaf::StaticClass());
    EXPECT_EQ(GetTypeData(leaf->PropType)->ParentInfo, TNode::StaticClassInfo());
    TNode a(nullptr);
    TLeaf b(nullptr);
    SetObjectProp(&a, leaf, &b);
    EXPECT_EQ(a.FFirstLeaf, &b);
    EXPECT_THROW(SetObjectProp(&a, leaf, &a), EPropertyError); // a node is not a leaf
}

} // namespace rtti_test

namespace rtti_test {

// The filtered lists a class hands out stay where they are while more filters are asked for, also
// when several threads ask for the first time at once.
class TFiltered : public TComponent {
    // The threads test needs a class whose filtered lists nobody has asked for yet, so the other
    // tests here do not use this one.
    VCL_CLASS(TFiltered, TComponent)
public:
    using TComponent::TComponent;
    Integer FCount = 0;
    AnsiString FCaption;
    bool FOn = false;
    double FRatio = 0;
};
// clang-format off
VCL_PUBLISHED(TFiltered,
    Property("Count",   &TFiltered::FCount,   &TFiltered::FCount),
    Property("Caption", &TFiltered::FCaption, &TFiltered::FCaption),
    Property("On",      &TFiltered::FOn,      &TFiltered::FOn),
    Property("Ratio",   &TFiltered::FRatio,   &TFiltered::FRatio))
// clang-format on

// Every filter over the first eight kinds: 256 lists, each asked for the first time.
std::size_t ExpectedCount(TClass cls, Word bits) {
    // Counts from the unfiltered list, so the result can be compared with a filtered list without
    // relying on it.
    std::size_t n = 0;
    for (PPropInfo p : cls->Properties())
        if (TTypeKinds::FromBits(bits).Contains(p->PropType->Kind)) ++n;
    return n;
}

TEST(TypInfo, AFilteredListStaysValidWhileOtherFiltersAreAdded) {
    TClass cls = TSample::StaticClass();
    // The reference shows whether the list itself moves, and the copy keeps its contents for
    // comparison. The filter's mask 0x0C20 is above 255, so the loop below asks for 256 other
    // filters.
    const std::vector<PPropInfo>& strings = cls->Properties(TTypeKinds{tkString, tkLString, tkWString});
    const std::vector<PPropInfo> copy = strings;
    for (unsigned bits = 0; bits < 256; ++bits)
        cls->Properties(TTypeKinds::FromBits(static_cast<Word>(bits)));
    // Callers may hold on to the list, so both its address and the pointers inside must be
    // unchanged after the additions.
    EXPECT_EQ(&cls->Properties(TTypeKinds{tkString, tkLString, tkWString}), &strings);
    EXPECT_EQ(strings, copy);
}

TEST(TypInfo, SeveralThreadsMayReadTheSameClassForTheFirstTime) {
    TClass cls = TFiltered::StaticClass();
    constexpr int threads = 8;
    std::vector<std::thread> pool;
    // The threads count their mismatches here, and the main thread checks the sum after joining
    // them.
    std::atomic<int> wrong{0};
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            for (unsigned i = 0; i < 256; ++i) {
                // 7 has no common factor with 256, so each thread meets every mask once. The term
                // t * 31 shifts the start, so thread 0 begins with mask 0 and thread 1 with 31,
                // and first requests for different masks overlap.
                const auto bits = static_cast<Word>((i * 7 + static_cast<unsigned>(t) * 31) % 256);
                // GetPropList is not told the size. TFiltered has four properties and inherits
                // Name and Tag, so 16 entries are enough.
                PPropInfo list[16];
                const int n = GetPropList(cls->TypeInfo(), TTypeKinds::FromBits(bits), list);
                if (static_cast<std::size_t>(n) != ExpectedCount(cls, bits)) ++wrong;
                for (int k = 0; k < n; ++k)
                    if (!TTypeKinds::FromBits(bits).Contains(list[k]->PropType->Kind)) ++wrong;
            }
        });
    // The threads use cls and wrong by reference, so they must end before the count is read and
    // the locals go away.
    for (auto& th : pool) th.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace rtti_test

namespace rtti_test {

// Names are compared and hashed eight bytes at a time: every length around a word, the characters
// next to the letters (which must not fold), bytes above 127 (left alone), and a name lookup by any
// spelling.
TEST(TypInfo, NamesCompareAndHashWithoutCaseAtEveryLength) {
    // Lengths 0 to 20 cover the empty text, less than one word, exactly one and two words, and
    // words with a remainder.
    for (std::size_t n = 0; n <= 20; ++n) {
        std::string lower, upper;
        for (std::size_t i = 0; i < n; ++i) {
            lower.push_back(static_cast<char>('a' + (i * 7) % 26));
            upper.push_back(static_cast<char>('A' + (i * 7) % 26));
        }
        SCOPED_TRACE(lower);
        EXPECT_TRUE(SameText(lower, upper));
        EXPECT_EQ(TextHash(lower), TextHash(upper));
        // One character is replaced at a time, so a difference must be noticed at every position
        // in a word. '@', '[', '`' and '{' stand directly beside the letter ranges, and 0xE1 and
        // 0xC1 are 'a' and 'A' with the top bit set.
        for (std::size_t at = 0; at < n; ++at)
            for (const char other : {'@', '[', '`', '{', '0', '\xE1', '\xC1'}) {
                std::string changed = lower;
                changed[at] = other;
                EXPECT_FALSE(SameText(changed, upper)) << at << " " << other;
            }
        if (n > 0) {
            EXPECT_FALSE(SameText(lower, upper.substr(1)));
        }
    }
    EXPECT_TRUE(SameText("Caf\xE9", "CAF\xE9"));
    EXPECT_FALSE(SameText("Caf\xE9", "CAF\xC9")); // only ASCII letters fold
    TSample s(nullptr);
    for (const char* name : {"Caption", "CAPTION", "caption", "cApTiOn"})
        EXPECT_NE(GetPropInfo(&s, name), nullptr);
    // A prefix of the name or a trailing space is not a match.
    EXPECT_EQ(GetPropInfo(&s, "Captio"), nullptr);
    EXPECT_EQ(GetPropInfo(&s, "Caption "), nullptr);
}

// ObjectAs answers as dynamic_cast does, by the class records.
TEST(TypInfo, ObjectAsFollowsTheClassRecords) {
    TSample sample(nullptr);
    TComponent component(nullptr);
    TObject* asObject = &sample;
    EXPECT_EQ(ObjectAs<TSample>(asObject), &sample);
    EXPECT_EQ(ObjectAs<TComponent>(asObject), static_cast<TComponent*>(&sample));
    EXPECT_EQ(ObjectAs<TPersistent>(asObject), static_cast<TPersistent*>(&sample));
    // The object is a plain TComponent, so asking for the descendant gives null. A null pointer
    // also gives null.
    EXPECT_EQ(ObjectAs<TSample>(static_cast<TObject*>(&component)), nullptr);
    EXPECT_EQ(ObjectAs<TSample>(static_cast<TObject*>(nullptr)), nullptr);
    const TObject* constObject = &sample;
    EXPECT_EQ(ObjectAs<TSample>(constObject), &sample);
}

} // namespace rtti_test
