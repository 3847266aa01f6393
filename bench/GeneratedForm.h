// The generated form of the form-file benchmarks: count components, each with an integer, a string, a
// Boolean, an enumeration, a set and a reference to an earlier component.
#pragma once

#include <string>
#include <string_view>

namespace vemla_bench {

inline std::string GeneratedForm(int count, std::string_view rootClass, std::string_view caption) {
    static const char* const aligns[] = {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"};
    static const char* const anchors[] = {"[akLeft, akTop]", "[akLeft, akTop, akRight]", "[]",
                                          "[akLeft, akTop, akRight, akBottom]"};
    std::string s =
        "object BenchForm: " + std::string(rootClass) + "\n  Caption = '" + std::string(caption) + "'\n";
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        s += "  object Component" + n + ": TBenchComponent\n";
        s += "    Tag = " + std::to_string((i * 7919) % 100000 - 50000) + "\n";
        s += "    Caption = 'Component " + n + " of the benchmark form'\n";
        s += std::string("    Enabled = ") + (i % 3 != 0 ? "True" : "False") + "\n";
        s += std::string("    Align = ") + aligns[i % 6] + "\n";
        s += std::string("    Anchors = ") + anchors[i % 4] + "\n";
        s += "    Link = " + (i == 1 ? std::string("BenchForm") : "Component" + std::to_string(i / 2)) + "\n";
        s += "  end\n";
    }
    return s + "end\n";
}

} // namespace vemla_bench
