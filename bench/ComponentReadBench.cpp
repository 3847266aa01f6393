// Reading a form into live components: creation through the class registry, property assignment
// through the type information, fix-up of references and Loaded, on a generated form whose every
// component has an integer, a string, a Boolean, an enumeration, a set and a reference to an earlier
// component. Printed: microseconds per component at 2,000, 10,000 and 20,000 components, read from
// text and from binary, against the target of 2 us, and the ratio of the per-component cost at 20,000
// to that at 2,000 (target: at most 1.3, that is linear). Beside it: the real form files of the corpus
// read as a program without their classes reads them (stand-in roots, placeholders, kept properties),
// and the generated form read so, per component against the same target.
#include "BenchRatio.h"
#include "GeneratedForm.h"

#include <vcl/Classes.h>
#include <vcl/Filer.h>
#include <vcl/Forms.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace component_read_bench {

using namespace vcl;

VCL_ENUM(TBenchAlign, alNone, alTop, alBottom, alLeft, alRight, alClient)
VCL_ENUM(TBenchAnchorKind, akLeft, akTop, akRight, akBottom)
using TBenchAnchors = TSet<TBenchAnchorKind>;

class TBenchComponent : public TComponent {
    VCL_CLASS(TBenchComponent, TComponent)
public:
    using TComponent::TComponent;
    AnsiString GetCaption() const { return FCaption; }
    void SetCaption(AnsiString value) { FCaption = std::move(value); }
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }
    AnsiString FCaption;
    bool FEnabled = true;
    TBenchAlign FAlign = alNone;
    TBenchAnchors FAnchors{akLeft, akTop};
    TComponent* FLink = nullptr;
    int FLoaded = 0;
    void Loaded() override {
        TComponent::Loaded();
        ++FLoaded;
    }
};

// A form-like root: its children are the components it owns.
class TBenchForm : public TComponent {
    VCL_CLASS(TBenchForm, TComponent)
public:
    explicit TBenchForm(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
    AnsiString FCaption;
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent*) override {
        for (TComponent* c : ComponentList()) proc(c);
    }
};

// clang-format off
VCL_PUBLISHED(TBenchComponent,
    Property("Caption", &TBenchComponent::GetCaption, &TBenchComponent::SetCaption),
    Property("Enabled", &TBenchComponent::GetEnabled, &TBenchComponent::SetEnabled).Default(true),
    Property("Align",   &TBenchComponent::FAlign,     &TBenchComponent::FAlign).Default(alNone),
    Property("Anchors", &TBenchComponent::FAnchors,   &TBenchComponent::FAnchors).Default(TBenchAnchors{akLeft, akTop}),
    Property("Link",    &TBenchComponent::FLink,      &TBenchComponent::FLink))
VCL_PUBLISHED(TBenchForm,
    Property("Caption", &TBenchForm::FCaption, &TBenchForm::FCaption))
// clang-format on

VCL_REGISTER_CLASSES(TBenchComponent, TBenchForm)

} // namespace component_read_bench

namespace {

using namespace vcl;
using namespace component_read_bench;

constexpr double TargetUs = 2.0;
constexpr double TargetRatio = 1.3;
const int Sizes[] = {2000, 10000, 20000};

std::string GeneratedForm(int count, const char* rootClass) {
    return vemla_bench::GeneratedForm(count, rootClass, "Component reading benchmark");
}

// The forms by size.
const std::string& Text(int count) {
    static std::map<int, std::string> forms;
    auto& f = forms[count];
    if (f.empty()) f = GeneratedForm(count, "TBenchForm");
    return f;
}
const RawByteString& Binary(int count) {
    static std::map<int, RawByteString> forms;
    auto& f = forms[count];
    if (f.empty()) f = ObjectTextToBinary(Text(count));
    return f;
}

// Checks once that the read did what the figure claims: every component made, linked and loaded.
void Verify(TComponent* root, int count) {
    if (root->ComponentCount() != count) std::abort();
    auto* last = dynamic_cast<TBenchComponent*>(root->Components(count - 1));
    if (last == nullptr || last->FLink == nullptr || last->FLoaded != 1 || last->Is(csLoading)) std::abort();
}

template <bool FromText>
void Read(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string& text = Text(count);
    const RawByteString& binary = Binary(count);
    bool verified = false;
    for (auto _ : state) {
        TComponent* root = FromText ? ReadComponentFromText(text) : ReadComponentFromBinary(binary);
        state.PauseTiming();
        if (!verified) {
            Verify(root, count);
            verified = true;
        }
        delete root;
        state.ResumeTiming();
    }
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

TReadOptions Keeping() {
    TReadOptions o;
    o.KeepUnknown = true;
    return o;
}

// The generated form (known classes only) read keeping the file: what remembering the file's order
// and its picture after the read costs.
template <bool FromText>
void ReadKeeping(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string& text = Text(count);
    const RawByteString& binary = Binary(count);
    for (auto _ : state) {
        TComponent* root = FromText ? ReadComponentFromText(text, nullptr, Keeping())
                                    : ReadComponentFromBinary(binary, nullptr, Keeping());
        state.PauseTiming();
        delete root;
        state.ResumeTiming();
    }
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The text corpus forms, read once to count their components (the root included).
struct TCorpus {
    std::vector<std::string> Texts;
    std::vector<RawByteString> Streams; // the same, converted to binary beforehand
    long Components = 0;
};
const TCorpus& Corpus() {
    static const TCorpus corpus = [] {
        TCorpus c;
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(VEMLA_CORPUS_DIR, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            const auto ext = it->path().extension().string();
            if (!it->is_regular_file() || ext == ".tsv" || ext == ".md") continue;
            std::ifstream in(it->path(), std::ios::binary);
            std::ostringstream data;
            data << in.rdbuf();
            if (TestStreamFormat(data.str()) == sofBinary) continue;
            TComponent* root = ReadComponentFromText(data.str(), nullptr, Keeping());
            c.Components += root->ComponentCount() + 1;
            Free(root);
            c.Texts.push_back(data.str());
            c.Streams.push_back(ObjectTextToBinary(data.str()));
        }
        Application->ProcessMessages();
        return c;
    }();
    return corpus;
}

template <bool FromText>
void ReadCorpus(benchmark::State& state) {
    const TCorpus& corpus = Corpus();
    for (auto _ : state) {
        for (std::size_t i = 0; i < corpus.Texts.size(); ++i) {
            TComponent* root = FromText ? ReadComponentFromText(corpus.Texts[i], nullptr, Keeping())
                                        : ReadComponentFromBinary(corpus.Streams[i], nullptr, Keeping());
            state.PauseTiming();
            Free(root);
            state.ResumeTiming();
        }
        state.PauseTiming();
        Application->ProcessMessages(); // forms that the files make visible post their showing
        state.ResumeTiming();
    }
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(corpus.Components),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void ReadTextKeeping(benchmark::State& state) {
    ReadKeeping<true>(state);
}
void ReadBinaryKeeping(benchmark::State& state) {
    ReadKeeping<false>(state);
}

void ReadCorpusWithPlaceholders(benchmark::State& state) {
    ReadCorpus<true>(state);
}
void ReadCorpusBinaryWithPlaceholders(benchmark::State& state) {
    ReadCorpus<false>(state);
}
void CorpusTextToBinary(benchmark::State& state) {
    const TCorpus& corpus = Corpus();
    for (auto _ : state)
        for (const std::string& text : corpus.Texts) {
            RawByteString b = ObjectTextToBinary(text);
            benchmark::DoNotOptimize(b.data());
        }
}

void TextToBinary(benchmark::State& state) {
    const std::string& text = Text(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        RawByteString b = ObjectTextToBinary(text);
        benchmark::DoNotOptimize(b.data());
    }
}

void ReadText(benchmark::State& state) {
    Read<true>(state);
}
void ReadBinary(benchmark::State& state) {
    Read<false>(state);
}

BENCHMARK(ReadText)->Arg(2000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadBinary)->Arg(2000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(TextToBinary)->Arg(2000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadTextKeeping)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadBinaryKeeping)->Arg(2000)->Unit(benchmark::kMillisecond);
// The corpus lines are the figures against the target: each is taken as the fastest of five runs.
BENCHMARK(ReadCorpusWithPlaceholders)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(ReadCorpusBinaryWithPlaceholders)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(CorpusTextToBinary)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
    vemla_bench::TRecordingReporter r;
    if (int rc = vemla_bench::RunAll(argc, argv, r)) return rc;
    // Times are recorded in the benchmarks' unit, milliseconds per read.
    auto usPer = [&](const char* name, int count) {
        return r.Ns(std::string(name) + "/" + std::to_string(count)) * 1e3 / count;
    };
    std::printf("\nReading a generated form into live components (microseconds per component; target %.1f)\n",
                TargetUs);
    std::printf("  %-12s %12s %12s %14s\n", "components", "from text", "from binary", "text->binary");
    for (int n : Sizes)
        std::printf("  %-12d %12.3f %12.3f %14.3f\n", n, usPer("ReadText", n), usPer("ReadBinary", n),
                    usPer("TextToBinary", n));
    for (const char* name : {"ReadText", "ReadBinary"}) {
        const double small = usPer(name, Sizes[0]);
        const double large = usPer(name, Sizes[2]);
        if (small <= 0 || large <= 0) continue; // filtered out
        std::printf(
            "  %-20s %7.3f us per component at 20,000 = %5.2fx the target; per component 20,000 / 2,000 "
            "= %.3f (target <= %.1f)\n",
            name, large, large / TargetUs, large / small, TargetRatio);
    }
    const double components = static_cast<double>(Corpus().Components);
    const double corpusText = r.Ns("ReadCorpusWithPlaceholders") * 1e3 / components;
    const double corpusBinary = r.Ns("ReadCorpusBinaryWithPlaceholders") * 1e3 / components;
    const double corpusConvert = r.Ns("CorpusTextToBinary") * 1e3 / components;
    if (corpusText > 0 || corpusBinary > 0) {
        std::printf("\nKeeping what the program lacks (microseconds per component; target %.1f)\n", TargetUs);
        std::printf("  %-62s %8.3f\n", "known classes, generated form (2,000), from binary",
                    usPer("ReadBinary", 2000));
        std::printf("  %-62s %8.3f\n", "known classes, the same, keeping the file, from binary",
                    usPer("ReadBinaryKeeping", 2000));
        std::printf("  %-62s %8.3f\n", "known classes, generated form (2,000), from text",
                    usPer("ReadText", 2000));
        std::printf("  %-62s %8.3f\n", "known classes, the same, keeping the file, from text",
                    usPer("ReadTextKeeping", 2000));
        std::printf("  %-62s %8.3f = %4.2fx the target\n",
                    "corpus with stand-ins and placeholders, from binary", corpusBinary,
                    corpusBinary / TargetUs);
        std::printf("  %-62s %8.3f = %4.2fx the target\n",
                    "corpus with stand-ins and placeholders, from text", corpusText, corpusText / TargetUs);
        std::printf("  %-62s %8.3f\n", "  of which text -> binary (the corpus holds much binary data)",
                    corpusConvert);
        std::printf("  (%zu text files of the corpus, %ld components)\n", Corpus().Texts.size(),
                    Corpus().Components);
    }
    return 0;
}
