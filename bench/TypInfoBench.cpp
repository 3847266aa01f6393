// The bound controls' property lookup: count the matching published properties, allocate exactly that
// many pointers, fill them, walk every entry with an exact name compare, free, then read the property.
// Printed: ns per lookup+read, and the ratio to a direct call of the getter (a call that is really made).
#include "BenchRatio.h"

#include <vcl/Classes.h>
#include <vcl/TypInfo.h>

#include <cstring>

namespace typinfo_bench {

using namespace vcl;

VCL_ENUM(TMood, mdCalm, mdBusy, mdAngry, mdSleepy)
using TMoods = TSet<TMood>;

// 40 published properties with TComponent's Name and Tag: 10 integers, 10 enumerations and Booleans,
// 11 strings, 5 sets and 4 of other kinds. The one looked up sits in the middle.
class TWide40 : public TComponent {
    VCL_CLASS(TWide40, TComponent)
public:
    using TComponent::TComponent;
    double F = 0;
    char C = 'a';
    TComponent* R = nullptr;
    TNotifyEvent Ev;
};

class TWide : public TWide40 {
    VCL_CLASS(TWide, TWide40)
public:
    using TWide40::TWide40;
    Integer I0 = 0, I1 = 0, I2 = 0, I3 = 0, I4 = 0, I5 = 0, I6 = 0, I7 = 0, I8 = 0;
    TMood E0 = mdCalm, E1 = mdCalm, E2 = mdCalm, E3 = mdCalm, E4 = mdCalm;
    bool B0 = false, B1 = false, B2 = false, B3 = false, B4 = false;
    AnsiString S0, S1, S2, S3, S4, S5, S6, S7, S8, S9;
    TMoods M0, M1, M2, M3, M4;
    // Real calls, as a getter with any work in it would be: inlined, the "direct call" below would be a
    // single load (the cost of an empty loop) and every ratio to it meaningless.
    [[gnu::noinline]] Integer GetI5() const { return I5; }
    void SetI5(Integer v) { I5 = v; }
    [[gnu::noinline]] AnsiString GetS5() const { return S5; }
    void SetS5(AnsiString v) { S5 = std::move(v); }
};

VCL_PUBLISHED(TWide40, Property("Alpha", &TWide40::F, &TWide40::F),
              Property("Letter", &TWide40::C, &TWide40::C), Property("Buddy", &TWide40::R, &TWide40::R),
              Event("OnPoke", &TWide40::Ev))

VCL_PUBLISHED(TWide, Property("Integer0", &TWide::I0, &TWide::I0),
              Property("Integer1", &TWide::I1, &TWide::I1), Property("Str0", &TWide::S0, &TWide::S0),
              Property("Mood0", &TWide::E0, &TWide::E0), Property("Integer2", &TWide::I2, &TWide::I2),
              Property("Str1", &TWide::S1, &TWide::S1), Property("Flag0", &TWide::B0, &TWide::B0),
              Property("Moods0", &TWide::M0, &TWide::M0), Property("Integer3", &TWide::I3, &TWide::I3),
              Property("Str2", &TWide::S2, &TWide::S2), Property("Mood1", &TWide::E1, &TWide::E1),
              Property("Integer4", &TWide::I4, &TWide::I4), Property("Str3", &TWide::S3, &TWide::S3),
              Property("Flag1", &TWide::B1, &TWide::B1), Property("Moods1", &TWide::M1, &TWide::M1),
              Property("Str4", &TWide::S4, &TWide::S4), Property("Middle", &TWide::GetI5, &TWide::SetI5),
              Property("MiddleText", &TWide::GetS5, &TWide::SetS5), Property("Mood2", &TWide::E2, &TWide::E2),
              Property("Integer6", &TWide::I6, &TWide::I6), Property("Str6", &TWide::S6, &TWide::S6),
              Property("Flag2", &TWide::B2, &TWide::B2), Property("Moods2", &TWide::M2, &TWide::M2),
              Property("Integer7", &TWide::I7, &TWide::I7), Property("Str7", &TWide::S7, &TWide::S7),
              Property("Mood3", &TWide::E3, &TWide::E3), Property("Flag3", &TWide::B3, &TWide::B3),
              Property("Integer8", &TWide::I8, &TWide::I8), Property("Str8", &TWide::S8, &TWide::S8),
              Property("Moods3", &TWide::M3, &TWide::M3), Property("Mood4", &TWide::E4, &TWide::E4),
              Property("Str9", &TWide::S9, &TWide::S9), Property("Flag4", &TWide::B4, &TWide::B4),
              Property("Moods4", &TWide::M4, &TWide::M4))

} // namespace typinfo_bench

using namespace typinfo_bench;
namespace {

// Exactly the steps the bound controls take.
PPropInfo Lookup(TObject* component, TTypeKinds filter, const AnsiString& name) {
    PTypeInfo info = component->ClassInfo();
    const auto count = static_cast<Word>(GetPropList(info, filter, nullptr));
    PPropInfo* list = new PPropInfo[count];
    GetPropList(component->ClassInfo(), filter, list);
    PPropInfo result = nullptr;
    for (Word i = 0; i < count; ++i) {
        const std::string_view candidate = list[i]->Name.View();
        if (candidate.size() == name.size() && std::memcmp(candidate.data(), name.data(), name.size()) == 0)
            result = list[i];
    }
    delete[] list;
    return result;
}

TWide& Subject() {
    static TWide w(nullptr);
    static bool once = [] {
        w.SetI5(42);
        w.SetS5("middle");
        return true;
    }();
    (void)once;
    return w;
}

void LookupAndReadInteger(benchmark::State& state) {
    TWide& w = Subject();
    const AnsiString name = "Middle";
    for (auto _ : state) {
        PPropInfo p = Lookup(&w, TTypeKinds{tkInteger}, name);
        benchmark::DoNotOptimize(GetOrdProp(&w, p));
    }
}
BENCHMARK(LookupAndReadInteger);

void LookupAndReadString(benchmark::State& state) {
    TWide& w = Subject();
    const AnsiString name = "MiddleText";
    for (auto _ : state) {
        PPropInfo p = Lookup(&w, TTypeKinds{tkString, tkLString, tkWString}, name);
        benchmark::DoNotOptimize(GetStrProp(&w, p));
    }
}
BENCHMARK(LookupAndReadString);

void DirectGetterInteger(benchmark::State& state) {
    TWide& w = Subject();
    TWide* volatile p = &w;
    for (auto _ : state) benchmark::DoNotOptimize(p->GetI5());
}
BENCHMARK(DirectGetterInteger);

void DirectGetterString(benchmark::State& state) {
    TWide& w = Subject();
    TWide* volatile p = &w;
    for (auto _ : state) benchmark::DoNotOptimize(p->GetS5());
}
BENCHMARK(DirectGetterString);

void ByNameRead(benchmark::State& state) {
    TWide& w = Subject();
    for (auto _ : state) benchmark::DoNotOptimize(GetOrdProp(&w, "Middle"));
}
BENCHMARK(ByNameRead);

} // namespace

int main(int argc, char** argv) {
    vemla_bench::TRecordingReporter r;
    if (int rc = vemla_bench::RunAll(argc, argv, r)) return rc;
    const int props = GetPropList(TWide::StaticClassInfo(), tkAny, nullptr);
    std::printf("\nclass with %d published properties (Name and Tag of TComponent included)\n", props);
    std::printf("lookup+GetOrdProp: %.1f ns (target <= 80), %.1fx a direct getter call\n",
                r.Ns("LookupAndReadInteger"), r.Ns("LookupAndReadInteger") / r.Ns("DirectGetterInteger"));
    std::printf("lookup+GetStrProp: %.1f ns (target <= 80), %.1fx a direct getter call\n",
                r.Ns("LookupAndReadString"), r.Ns("LookupAndReadString") / r.Ns("DirectGetterString"));
    std::printf("single by-name read: %.1f ns\n", r.Ns("ByNameRead"));
    return 0;
}
