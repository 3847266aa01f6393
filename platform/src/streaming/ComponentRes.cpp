// Forms in files and in module resources.
#include <vcl/Filer.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace vcl {

namespace {

// Closes a file descriptor on every way out.
class TFileHandle {
public:
    explicit TFileHandle(int fd) : FFd(fd) {}
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;
    ~TFileHandle() {
        if (FFd >= 0) ::close(FFd);
    }
    int Get() const { return FFd; }
    // Closes now, for the caller that must know whether the last bytes reached the file.
    int Close() {
        const int r = ::close(FFd);
        FFd = -1;
        return r;
    }

private:
    int FFd;
};

std::string Reason() {
    return std::strerror(errno);
}

[[noreturn]] void CannotRead(const std::string& path, const std::string& why) {
    throw EReadError("Cannot read the form file " + path + ": " + why);
}

[[noreturn]] void CannotWrite(const std::string& path, const std::string& why) {
    throw EWriteError("Cannot write the form file " + path + ": " + why);
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Writes to a file that is no regular one (a device, a pipe): there is no old content to keep.
void WriteThrough(const std::string& path, std::string_view data) {
    TFileHandle fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (fd.Get() < 0) CannotWrite(path, Reason());
    if (!WriteAll(fd.Get(), data) || fd.Close() != 0) CannotWrite(path, Reason());
}

std::string_view AsChars(std::span<const Byte> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The form resource of a class: in the module that holds the class's code, else in any module.
const TResourceEntry* FindFormResource(TClass cls) {
    const TResId name(UpperCase(cls->ClassName().View()));
    if (HMODULE home = FindHInstance(cls)) {
        if (const TResourceEntry* e = FindResourceEntry(home, RT_RCDATA, name)) return e;
    }
    for (HMODULE module : EnumModules()) {
        if (const TResourceEntry* e = FindResourceEntry(module, RT_RCDATA, name)) return e;
    }
    return nullptr;
}

} // namespace

RawByteString ReadFormFile(const std::string& path) {
    // Not blocking: opening a pipe without a writer would wait for one; the check below refuses it.
    TFileHandle fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.Get() < 0) throw EReadError("Cannot open the form file " + path + ": " + Reason());
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) CannotRead(path, Reason());
    if (S_ISDIR(st.st_mode)) CannotRead(path, "it is a directory");
    if (!S_ISREG(st.st_mode)) CannotRead(path, "it is not a regular file but a device, a pipe or a socket");
    constexpr std::size_t cap = MaxFormFileSize;
    const std::string tooLarge =
        "it is larger than " + std::to_string(cap >> 20) + " MB, the most a form file may be";
    if (static_cast<std::uintmax_t>(st.st_size) > cap) CannotRead(path, tooLarge);
    // The size is a hint only: the file may change while it is read, so the cap holds for the bytes read.
    RawByteString data(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t size = 0;
    for (;;) {
        if (size == data.size()) {
            if (size > cap) CannotRead(path, tooLarge);
            data.resize(std::min(cap + 1, std::max<std::size_t>(2 * size, 65536)));
        }
        const ssize_t n = ::read(fd.Get(), data.data() + size, data.size() - size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) CannotRead(path, Reason());
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
    }
    if (size > cap) CannotRead(path, tooLarge);
    data.resize(size);
    return data;
}

void WriteFormFile(const std::string& path, std::string_view data) {
    // A link is followed, so that the file it names is replaced rather than the link.
    std::string target = path;
    if (char* resolved = ::realpath(path.c_str(), nullptr)) {
        target = resolved;
        std::free(resolved);
    }
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) CannotWrite(path, "it is a directory");
    if (exists && !S_ISREG(old.st_mode)) {
        WriteThrough(path, data);
        return;
    }
    // The new file beside the old one: a rename within one file system replaces it in one step. O_EXCL
    // with a name of its own makes sure the file is a new one, never one that someone put there.
    const std::filesystem::path p(target);
    const std::string dir = p.has_parent_path() ? p.parent_path().string() : std::string(".");
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int raw = -1;
    for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
        temp = dir + "/." + p.filename().string() + "." + std::to_string(::getpid()) + "." +
               std::to_string(counter++) + ".tmp";
        raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (raw < 0 && errno != EEXIST) break;
    }
    if (raw < 0) CannotWrite(path, "cannot create a file beside it (" + Reason() + ")");
    TFileHandle fd(raw);
    auto fail = [&](const std::string& why) {
        ::unlink(temp.c_str());
        CannotWrite(path, why);
    };
    // The replacement keeps the old file's permissions (a new file gets the default ones).
    if (exists && ::fchmod(fd.Get(), old.st_mode & 07777) != 0) fail(Reason());
    if (!WriteAll(fd.Get(), data)) fail(Reason());
    if (::fsync(fd.Get()) != 0) fail(Reason());
    if (fd.Close() != 0) fail(Reason());
    if (::rename(temp.c_str(), target.c_str()) != 0) fail(Reason());
}

TComponent* ReadComponentResFile(const std::string& path, TComponent* root, const TReadOptions& options) {
    const RawByteString data = ReadFormFile(path);
    TReadOptions named = options;
    if (named.FileName.empty()) named.FileName = path;
    TReader reader(named);
    const TFormSource form{data, named.FileName, sofUnknown};
    try {
        return reader.ReadRootComponents(std::span<const TFormSource>(&form, 1), root);
    } catch (const EReadError& e) {
        // A fault of the stream itself (a cut file, a bad header) comes from the value layer, which
        // knows offsets but no file; the reader's own problems already name it.
        if (e.Message().find(named.FileName) != std::string::npos) throw;
        throw EReadError(named.FileName + ": " + e.Message());
    }
}

void WriteComponentResFile(const std::string& path, TComponent* root) {
    const RawByteString stream = WriteComponentToBinary(root);
    WriteFormFile(path, FormResourceHeader(stream) + stream);
}

TComponent* ReadComponentRes(HMODULE module, std::string_view resName, TComponent* root,
                             const TReadOptions& options) {
    const std::span<const Byte> data = FindResource(module, RT_RCDATA, TResId(resName));
    TReader reader(options);
    const TFormSource form{AsChars(data),
                           options.FileName.empty() ? "resource " + UpperCase(resName) : options.FileName,
                           sofUnknown};
    return reader.ReadRootComponents(std::span<const TFormSource>(&form, 1), root);
}

bool InitInheritedComponent(TComponent* instance, TClass rootAncestor, const TReadOptions& options) {
    if (instance == nullptr) throw EInvalidOperation("InitInheritedComponent needs a component");
    // The classes below rootAncestor, the farthest first.
    std::vector<TClass> chain;
    for (TClass c = instance->ClassType(); c != nullptr && c != rootAncestor; c = c->ClassParent())
        chain.push_back(c);
    std::vector<TFormSource> forms;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (const TResourceEntry* e = FindFormResource(*it)) {
            forms.push_back({AsChars(e->Data), "resource " + e->Name.ToString(), sofUnknown});
        }
    }
    if (forms.empty()) return false;
    TReader reader(options);
    reader.ReadRootComponents(forms, instance);
    return true;
}

} // namespace vcl
