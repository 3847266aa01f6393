// Forms in files and in module resources.
#include <vcl/Filer.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace vcl {

namespace {

RawByteString ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw EReadError("Cannot open the form file " + path + ": " + std::strerror(errno));
    RawByteString data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw EReadError("Cannot read the form file " + path);
    return data;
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

TComponent* ReadComponentResFile(const std::string& path, TComponent* root, const TReadOptions& options) {
    const RawByteString data = ReadWholeFile(path);
    TReadOptions named = options;
    if (named.FileName.empty()) named.FileName = path;
    TReader reader(named);
    const TFormSource form{data, named.FileName, sofUnknown};
    return reader.ReadRootComponents(std::span<const TFormSource>(&form, 1), root);
}

void WriteComponentResFile(const std::string& path, TComponent* root) {
    const RawByteString stream = WriteComponentToBinary(root);
    const RawByteString header = FormResourceHeader(stream);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw EWriteError("Cannot create the form file " + path + ": " + std::strerror(errno));
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    out.write(stream.data(), static_cast<std::streamsize>(stream.size()));
    out.close();
    if (!out) throw EWriteError("Cannot write the form file " + path);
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
