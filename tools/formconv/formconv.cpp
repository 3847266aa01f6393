// formconv: converts form files between the text and the binary format, or only checks them.
//
//   formconv [--to-text | --to-binary] [--bare] [--crlf] [-o OUTPUT] INPUT
//   formconv --check INPUT...
//
// The input's format is recognised from its first bytes. Without --to-text or --to-binary a text
// form becomes binary and a binary form becomes text; asking for the format that the input already
// has rewrites it in the canonical layout. Binary output carries the resource header of a binary form
// file unless --bare asks for the plain TPF0 stream. Output goes to standard output without -o; with
// -o it replaces OUTPUT only once all of it is written, so a failure leaves the old file as it was.
#include <vcl/Streaming.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace vcl;

const char* const Usage = "usage: formconv [--to-text | --to-binary] [--bare] [--crlf] [-o OUTPUT] INPUT\n"
                          "       formconv --check INPUT...\n"
                          "\n"
                          "  --to-text     write the text format (the default for a binary input)\n"
                          "  --to-binary   write the binary format (the default for a text input)\n"
                          "  --bare        binary output without the resource header of a form file\n"
                          "  --crlf        text output with CRLF line breaks (default LF)\n"
                          "  -o OUTPUT     write to OUTPUT instead of standard output\n"
                          "  --check       only read each INPUT and report the first fault, if any\n";

// The file's bytes, or nullopt after saying why not (a directory, a device, unreadable, too large).
std::optional<std::string> ReadFile(const std::string& path) {
    try {
        return ReadFormFile(path);
    } catch (const Exception& e) {
        std::cerr << "formconv: " << e.Message() << "\n";
        return std::nullopt;
    }
}

bool IsBinary(std::string_view data) {
    return TestStreamFormat(data) == sofBinary;
}

// Reads a form of either format; raises the converters' exceptions.
RawByteString ToStream(const std::string& data, const std::string& path) {
    if (IsBinary(data)) return RawByteString(FormResourceStream(data));
    return ObjectTextToBinary(data, path);
}

int Check(const std::vector<std::string>& inputs) {
    int failed = 0;
    for (const auto& path : inputs) {
        const auto data = ReadFile(path);
        if (!data) {
            ++failed;
            continue;
        }
        try {
            if (IsBinary(*data)) {
                ObjectBinaryToText(*data);
            } else {
                ObjectTextToBinary(*data, path);
            }
            std::cout << path << ": ok\n";
        } catch (const EParserError& e) {
            std::cerr << e.Message() << "\n"; // names the file itself
            ++failed;
        } catch (const Exception& e) {
            std::cerr << path << ": " << e.Message() << "\n";
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    enum { Auto, ToText, ToBinary } target = Auto;
    bool check = false, bare = false, crlf = false;
    std::string output;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--to-text") {
            target = ToText;
        } else if (a == "--to-binary") {
            target = ToBinary;
        } else if (a == "--check") {
            check = true;
        } else if (a == "--bare") {
            bare = true;
        } else if (a == "--crlf") {
            crlf = true;
        } else if (a == "-o" && i + 1 < argc) {
            output = argv[++i];
        } else if (a == "-h" || a == "--help") {
            std::cout << Usage;
            return 0;
        } else if (a.size() > 1 && a[0] == '-') {
            std::cerr << "formconv: unknown option " << a << "\n" << Usage;
            return 2;
        } else {
            inputs.push_back(a);
        }
    }
    if (inputs.empty() || (check && (target != Auto || !output.empty())) || (!check && inputs.size() != 1)) {
        std::cerr << Usage;
        return 2;
    }
    if (check) return Check(inputs);

    const std::string& path = inputs.front();
    const auto data = ReadFile(path);
    if (!data) return 1;
    std::string result;
    try {
        const bool toText = target == ToText || (target == Auto && IsBinary(*data));
        const RawByteString stream = ToStream(*data, path);
        if (toText) {
            result = ObjectBinaryToText(stream, crlf ? tlbsCRLF : tlbsLF);
        } else {
            result = bare ? stream : FormResourceHeader(stream) + stream;
        }
    } catch (const EParserError& e) {
        std::cerr << e.Message() << "\n";
        return 1;
    } catch (const Exception& e) {
        std::cerr << path << ": " << e.Message() << "\n";
        return 1;
    }
    if (output.empty()) {
        std::cout.write(result.data(), static_cast<std::streamsize>(result.size()));
        std::cout.flush();
        return std::cout ? 0 : 1;
    }
    // A size limit makes the system send SIGXFSZ, which would end the program before it can clean up;
    // ignored, the write fails with EFBIG and the old file stays.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        WriteFormFile(output, result);
    } catch (const Exception& e) {
        std::cerr << "formconv: " << e.Message() << "\n";
        return 1;
    }
    return 0;
}
