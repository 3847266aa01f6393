// Form files on disk: only regular files are read, whatever else a path names is an error that says
// so, and a file is replaced only by a complete new one (formconv -o, WriteComponentResFile).
#include <gtest/gtest.h>

#include <vcl/Filer.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace vcl;
namespace fs = std::filesystem;

class FormFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "/vemla_files_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        Dir = pattern;
    }
    void TearDown() override { fs::remove_all(Dir); }

    std::string Path(const std::string& name) const { return (Dir / name).string(); }
    static void Write(const std::string& path, std::string_view data) {
        std::ofstream out(path, std::ios::binary);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The names in the folder, to see that nothing was left behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(Dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path Dir;
};

std::string ReadErrorOf(const std::string& path) {
    try {
        delete ReadComponentResFile(path);
    } catch (const EReadError& e) {
        return e.Message();
    }
    return "no EReadError";
}

TEST_F(FormFiles, WhatIsNoRegularFileIsAReadErrorThatNamesItAndSaysWhy) {
    fs::create_directory(Path("folder.dfm"));
    ASSERT_EQ(::mkfifo(Path("pipe.dfm").c_str(), 0600), 0);
    const struct {
        std::string Path;
        const char* Why;
    } cases[] = {
        {Path("folder.dfm"), "it is a directory"},
        // endless: it must be refused, not read until memory runs out
        {"/dev/zero", "it is not a regular file"},
        // nobody writes to it: refused at once rather than waited on
        {Path("pipe.dfm"), "it is not a regular file"},
        {Path("missing.dfm"), "No such file or directory"},
    };
    for (const auto& c : cases) {
        const std::string message = ReadErrorOf(c.Path);
        EXPECT_NE(message.find("form file " + c.Path + ": "), std::string::npos) << message;
        EXPECT_NE(message.find(c.Why), std::string::npos) << message;
    }
}

TEST_F(FormFiles, AFormFileIsReplacedWholeAndKeepsItsPermissions) {
    const std::string path = Path("form.dfm");
    Write(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    WriteFormFile(path, "new content");
    EXPECT_EQ(Read(path), "new content");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Names(), std::vector<std::string>{"form.dfm"});
    // a link is followed: the file it names is replaced, the link stays a link
    fs::create_symlink("form.dfm", Dir / "link.dfm");
    WriteFormFile(Path("link.dfm"), "through the link");
    EXPECT_TRUE(fs::is_symlink(Dir / "link.dfm"));
    EXPECT_EQ(Read(path), "through the link");
    // a folder is refused; a device is written directly, and its faults are reported
    fs::create_directory(Path("folder"));
    EXPECT_THROW(WriteFormFile(Path("folder"), "x"), EWriteError);
    EXPECT_THROW(WriteFormFile("/dev/full", "x"), EWriteError);
    EXPECT_EQ(Names(), (std::vector<std::string>{"folder", "form.dfm", "link.dfm"}));
}

#ifdef VEMLA_FORMCONV_EXE
struct TRun {
    int Status = -1;
    std::string Output;
};

// Runs a shell command line with formconv as $F.
TRun Shell(const std::string& line) {
    TRun run;
    const std::string command = "F='" VEMLA_FORMCONV_EXE "'; " + line + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer{};
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.Output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

TEST_F(FormFiles, FormconvLeavesTheOldOutputAsItWasWhenTheWriteFails) {
    // a form whose text is some 40 kB, beyond a file-size limit of 8 kB
    std::string text = "object Form1: TForm\n";
    for (int i = 0; i < 1000; ++i) text += "  Tag" + std::to_string(i) + " = 'a value of some length'\n";
    text += "end\n";
    Write(Path("big.dfm"), text);
    ASSERT_EQ(Shell("\"$F\" -o '" + Path("big.bin") + "' '" + Path("big.dfm") + "'").Status, 0);
    Write(Path("out.dfm"), "the good old file");

    const TRun limited =
        Shell("ulimit -f 8; \"$F\" --to-text -o '" + Path("out.dfm") + "' '" + Path("big.bin") + "'");
    EXPECT_NE(limited.Status, 0);
    EXPECT_NE(limited.Output.find("Cannot write the form file " + Path("out.dfm")), std::string::npos)
        << limited.Output;
    EXPECT_EQ(Read(Path("out.dfm")), "the good old file");
    EXPECT_EQ(Names(), (std::vector<std::string>{"big.bin", "big.dfm", "out.dfm"}));

    const TRun full = Shell("\"$F\" -o /dev/full '" + Path("big.dfm") + "'");
    EXPECT_EQ(full.Status, 1);
    EXPECT_NE(full.Output.find("/dev/full: No space left on device"), std::string::npos) << full.Output;

    // without a limit the same command replaces the file with the whole text
    ASSERT_EQ(Shell("\"$F\" --to-text -o '" + Path("out.dfm") + "' '" + Path("big.bin") + "'").Status, 0);
    EXPECT_EQ(Read(Path("out.dfm")), ObjectBinaryToText(Read(Path("big.bin"))));
}

TEST_F(FormFiles, FormconvNamesAnInputThatIsNoFormFile) {
    fs::create_directory(Path("folder.dfm"));
    for (const std::string& input : {Path("folder.dfm"), std::string("/dev/zero")}) {
        for (const char* options : {"", "--check "}) {
            const TRun run = Shell("\"$F\" " + std::string(options) + "'" + input + "'");
            EXPECT_EQ(run.Status, 1) << run.Output;
            EXPECT_NE(run.Output.find("Cannot read the form file " + input + ": "), std::string::npos)
                << run.Output;
        }
    }
}
#endif

} // namespace
