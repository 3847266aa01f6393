// Form-file conversion. Printed: text -> binary and binary -> text throughput on a generated form of
// 10,000 components (each with an integer, a string, a Boolean, an enumeration, a set and a reference
// to an earlier component) and on the text forms of the corpus, in MB of text per second, as ratios
// to the target of 100 MB/s and to the physical limit of any conversion of that buffer: copying it into
// a fresh buffer of the same size (memory bandwidth of a read and a write), measured in the same run.
#include "BenchRatio.h"
#include "GeneratedForm.h"

#include <vcl/Streaming.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace vcl;

constexpr double TargetMBps = 100;

std::string GeneratedForm() {
    return vemla_bench::GeneratedForm(10000, "TBenchForm", "Form-file conversion benchmark");
}

// The text forms of the corpus, as they are (the corpus test checks that every one converts).
std::vector<std::string> CorpusForms() {
    std::vector<std::string> forms;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(VEMLA_CORPUS_DIR, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const auto ext = it->path().extension();
        if (!it->is_regular_file() || ext == ".tsv" || ext == ".md") continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::ostringstream data;
        data << in.rdbuf();
        const std::string s = data.str();
        if (TestStreamFormat(s) != sofBinary) forms.push_back(s);
    }
    return forms;
}

const std::string& Form() {
    static const std::string form = GeneratedForm();
    return form;
}
const RawByteString& FormBinary() {
    static const RawByteString binary = ObjectTextToBinary(Form());
    return binary;
}
const std::vector<std::string>& Corpus() {
    static const std::vector<std::string> corpus = CorpusForms();
    return corpus;
}
std::size_t CorpusBytes() {
    std::size_t n = 0;
    for (const auto& f : Corpus()) n += f.size();
    return n;
}

// The ceiling of any conversion: every byte read once and a result of the same size written once, that
// is a copy into a buffer allocated for it, as a conversion allocates its output.
void Copy(benchmark::State& state) {
    const std::string& text = Form();
    for (auto _ : state) {
        std::string copy(text.size(), '\0');
        std::memcpy(copy.data(), text.data(), text.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void TextToBinary(benchmark::State& state) {
    const std::string& text = Form();
    for (auto _ : state) {
        RawByteString b = ObjectTextToBinary(text);
        benchmark::DoNotOptimize(b.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BinaryToText(benchmark::State& state) {
    const RawByteString& binary = FormBinary();
    for (auto _ : state) {
        AnsiString t = ObjectBinaryToText(binary);
        benchmark::DoNotOptimize(t.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Form().size()));
}

void CorpusTextToBinary(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& f : Corpus()) {
            RawByteString b = ObjectTextToBinary(f);
            benchmark::DoNotOptimize(b.data());
        }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * CorpusBytes()));
}

BENCHMARK(Copy);
BENCHMARK(TextToBinary);
BENCHMARK(BinaryToText);
BENCHMARK(CorpusTextToBinary);

} // namespace

int main(int argc, char** argv) {
    vemla_bench::TRecordingReporter r;
    if (int rc = vemla_bench::RunAll(argc, argv, r)) return rc;
    auto mbps = [&](const char* name, std::size_t bytes) {
        const double ns = r.Ns(name);
        return ns > 0 ? static_cast<double>(bytes) / ns * 1e3 : 0.0; // bytes per ns = GB/s; * 1e3 = MB/s
    };
    const double copy = mbps("Copy", Form().size());
    const double toBinary = mbps("TextToBinary", Form().size());
    const double toText = mbps("BinaryToText", Form().size());
    const double corpus = mbps("CorpusTextToBinary", CorpusBytes());
    if (copy == 0 || toBinary == 0 || toText == 0) return 0; // filtered out
    std::printf("\nGenerated form: 10,000 components, %.2f MB of text, %.2f MB of binary\n",
                Form().size() / 1e6, FormBinary().size() / 1e6);
    std::printf("  text -> binary %7.1f MB/s = %5.2fx the target of %.0f MB/s; %.1f%% of a plain copy of the "
                "text (%.0f MB/s: the copy bandwidth of the same buffer, which no conversion can pass)\n",
                toBinary, toBinary / TargetMBps, TargetMBps, toBinary / copy * 100.0, copy);
    std::printf("  binary -> text %7.1f MB/s of text written (%.1f MB/s of binary read) = %5.2fx the target; "
                "%.1f%% of the copy\n",
                toText,
                toText * static_cast<double>(FormBinary().size()) / static_cast<double>(Form().size()),
                toText / TargetMBps, toText / copy * 100.0);
    if (corpus > 0) {
        std::printf("Corpus: %zu text forms, %.2f MB: text -> binary %.1f MB/s = %.2fx the target\n",
                    Corpus().size(), CorpusBytes() / 1e6, corpus, corpus / TargetMBps);
    }
    return 0;
}
