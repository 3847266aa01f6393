/*
 * Keeps the process-wide registry of modules, each with its decoded resources, and loads and
 * unloads packages through the dynamic linker. A module's static initializers register its
 * resources while dlopen runs; LoadPackage then finds that record by its link map and attaches the
 * handle. Each load adds one handle to the record and UnloadPackage takes one off; the last unload
 * first asks the in-use procs, then runs the unload procs, then closes the object. One mutex
 * guards the registry and is released wherever module code or procs may run, because these call
 * back into it.
 */
#include <vcl/Resources.h>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>

namespace vcl {

// The registry of modules. It is made on first use and never destroyed, so that modules whose static
// destructors run late at exit can still unregister safely.
class TModuleList {
public:
    static TModuleList& Instance() {
        // Initialization of a local static is thread-safe, so the first caller builds the list,
        // with the program already in it, before another thread can see it.
        static TModuleList* list = new TModuleList;
        return *list;
    }

    // The list's own methods do not take it; the functions below hold it around their lookups and
    // changes. It is not recursive, so code that can re-enter the registry must run without it.
    std::mutex Lock;

    // The front element exists from construction on: the constructor adds the program first and
    // Remove refuses to take it out.
    TModule* Main() const { return FModules.front().get(); }

    // The registered module behind a handle (nullptr: the program), or nullptr when it is not one. A
    // dormant module (unloaded, still mapped) is no registered module until it is loaded again.
    TModule* Resolve(HMODULE handle) const {
        TModule* m = ResolveAny(handle);
        return m && !m->FDormant ? m : nullptr;
    }
    // The handle is only compared, not dereferenced, so passing one whose record is gone does no
    // harm here.
    TModule* ResolveAny(HMODULE handle) const {
        if (handle == nullptr) return Main();
        for (const auto& m : FModules)
            if (m.get() == handle) return m.get();
        return nullptr;
    }
    // Serials are not reused, so after a dlclose this tells whether the same record survived, even
    // if a newer one occupies its old address.
    TModule* BySerial(std::uint64_t serial) const {
        for (const auto& m : FModules)
            if (m->FSerial == serial) return m.get();
        return nullptr;
    }
    // A null link map matches nothing; otherwise it would match a record for which the linker gave
    // none.
    TModule* ByLinkMap(const void* linkMap, bool dormantToo = false) const {
        if (linkMap == nullptr) return nullptr;
        for (const auto& m : FModules)
            if (m->FLinkMap == linkMap && (dormantToo || !m->FDormant)) return m.get();
        return nullptr;
    }
    TModule* ByName(std::string_view name) const {
        for (const auto& m : FModules)
            if (!m->FDormant && SameText(m->FName, name)) return m.get();
        return nullptr;
    }
    std::vector<HMODULE> All() const {
        std::vector<HMODULE> out;
        for (const auto& m : FModules)
            if (!m->FDormant) out.push_back(m.get());
        return out;
    }

    static std::unique_ptr<TModule> Make() { return std::unique_ptr<TModule>(new TModule); }
    // Takes ownership and numbers the record; the program gets serial 1. The returned pointer
    // stays valid while the vector grows, because only the unique_ptrs move.
    TModule* Add(std::unique_ptr<TModule> m) {
        m->FSerial = ++FLastSerial;
        FModules.push_back(std::move(m));
        return FModules.back().get();
    }
    // Destroys the record, and with it whatever callers still reference inside it, such as
    // resource entries. The program is left in place, which Main relies on.
    void Remove(TModule* m) {
        if (m == Main()) return;
        std::erase_if(FModules, [m](const auto& p) { return p.get() == m; });
    }

    // Fills in what the dynamic linker knows of the object that holds `address`.
    static void LocateObject(TModule& m, const void* address) {
        Dl_info info{};
        link_map* lm = nullptr;
        // dladdr1 returns zero on failure, unlike most linker calls. The record then keeps its
        // link map and file name as they were.
        if (address && dladdr1(address, &info, reinterpret_cast<void**>(&lm), RTLD_DL_LINKMAP) != 0 && lm) {
            m.FLinkMap = lm;
            // The link map of the main program carries an empty name, so its path is read from
            // /proc instead.
            m.FFileName = (lm->l_name && *lm->l_name) ? lm->l_name : ProgramFile();
        }
    }
    static AnsiString ProgramFile() {
        char buf[4096];
        // readlink writes no terminator, so the string is built from the returned length. A
        // failure returns -1 and gives an empty name.
        const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
        return n > 0 ? AnsiString(buf, std::size_t(n)) : AnsiString();
    }

    // One handle is kept for each successful dlopen, so the size of FHandles is the number of
    // loads still to be undone.
    static void SetLoaded(TModule& m, void* handle) { m.FHandles.push_back(handle); }
    // Needs at least one recorded load, since back() on an empty vector is undefined. The caller
    // takes over the handle and must close it.
    static void* PopLoad(TModule& m) {
        void* h = m.FHandles.back();
        m.FHandles.pop_back();
        return h;
    }
    // Covers only records that LoadPackage made itself. A record made by a module's own
    // registration is left for that module to unregister.
    static bool ShouldForget(const TModule& m) { return m.FMadeByLoader && m.FHandles.empty(); }
    static std::size_t Loads(const TModule& m) { return m.FHandles.size(); }
    static bool HeldElsewhere(const TModule& m) { return m.FHeldElsewhere; }
    static void SetHeldElsewhere(TModule& m, bool held) { m.FHeldElsewhere = held; }
    static bool Dormant(const TModule& m) { return m.FDormant; }
    static void SetDormant(TModule& m, bool dormant) { m.FDormant = dormant; }
    static const AnsiString& File(const TModule& m) { return m.FFileName; }
    static const AnsiString& InitFault(const TModule& m) { return m.FInitFault; }
    static void SetInitFault(TModule& m, AnsiString fault) { m.FInitFault = std::move(fault); }
    static std::uint64_t Serial(const TModule& m) { return m.FSerial; }
    // The handle stays owned by the record, so the caller must not close it.
    static void* AnyLoad(const TModule& m) { return m.FHandles.empty() ? nullptr : m.FHandles.front(); }
    static const void* LinkMap(const TModule& m) { return m.FLinkMap; }

    static void Fill(TModule& m, std::string_view name, std::span<const Byte> bytes,
                     std::vector<TResourceEntry> entries) {
        m.FName = AnsiString(name);
        m.FResFile.assign(bytes.begin(), bytes.end());
        m.FResources = std::move(entries);
    }
    static void FillLoaded(TModule& m, std::string name, std::string file, const void* linkMap) {
        m.FName = std::move(name);
        m.FFileName = std::move(file);
        m.FLinkMap = linkMap;
        m.FMadeByLoader = true;
    }

private:
    TModuleList() {
        auto main = Make();
        const AnsiString file = ProgramFile();
        // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole string
        // becomes the name.
        main->FName = file.substr(file.find_last_of('/') + 1);
        main->FFileName = file;
        // A null file name yields a handle for the program itself. Closing it at once is fine,
        // because the program stays mapped and its link map with it.
        if (void* self = dlopen(nullptr, RTLD_NOW)) {
            link_map* lm = nullptr;
            if (dlinfo(self, RTLD_DI_LINKMAP, &lm) == 0) main->FLinkMap = lm;
            dlclose(self);
        }
        Add(std::move(main));
    }

    // In order of registration, the program first; where two records match a search, the older one
    // wins.
    std::vector<std::unique_ptr<TModule>> FModules;
    std::uint64_t FLastSerial = 0;
};

namespace {

// Call it with the list's lock held. A null handle gives the program; an unknown or dormant one
// throws.
TModule& Registered(TModuleList& list, HMODULE module) {
    TModule* m = list.Resolve(module);
    if (!m) throw EPackageError("The module handle given is not a registered module");
    return *m;
}

// "VemlaControls" of ".../VemlaControls.so" or ".../libVemlaControls.so.2".
AnsiString ModuleNameOfFile(std::string_view path) {
    std::string_view base = path.substr(path.find_last_of('/') + 1);
    // The test for so > 0 keeps a file called just ".so" from ending up with an empty name.
    if (const std::size_t so = base.find(".so"); so != std::string_view::npos && so > 0)
        base = base.substr(0, so);
    // Only names longer than the prefix lose it, so "lib.so" becomes "lib" and not an empty
    // string.
    if (base.size() > 3 && base.substr(0, 3) == "lib") base.remove_prefix(3);
    return AnsiString(base);
}

// The faults that the static initializers of the module being opened on this thread report.
thread_local std::vector<std::string>* LoadFaults = nullptr;

// Sends the fault reports of this thread into the given vector for as long as it lives. The
// previous target is restored afterwards, so a load started from within another load's static
// initializers keeps its faults apart.
class TLoadFaultScope {
public:
    explicit TLoadFaultScope(std::vector<std::string>& faults) : FOuter(LoadFaults) { LoadFaults = &faults; }
    ~TLoadFaultScope() { LoadFaults = FOuter; }
    TLoadFaultScope(const TLoadFaultScope&) = delete;
    TLoadFaultScope& operator=(const TLoadFaultScope&) = delete;

private:
    std::vector<std::string>* FOuter;
};

// The registries' procedures. Made on first use and never destroyed, like the module list.
template <class P>
struct TProcList {
    std::mutex Lock;
    std::vector<P> Procs;
    void Add(P p) {
        std::lock_guard guard(Lock);
        // A proc added twice is stored once, so it is called once per event and a single Remove is
        // enough.
        if (std::find(Procs.begin(), Procs.end(), p) == Procs.end()) Procs.push_back(p);
    }
    void Remove(P p) {
        std::lock_guard guard(Lock);
        std::erase(Procs, p);
    }
    // Callers iterate over this snapshot with the lock released, so a proc may add or remove procs
    // while it runs. One removed meanwhile is still called in that round.
    std::vector<P> Copy() {
        std::lock_guard guard(Lock);
        return Procs;
    }
};
TProcList<TModuleUnloadProc>& UnloadProcs() {
    static auto* list = new TProcList<TModuleUnloadProc>;
    return *list;
}
TProcList<TModuleInUseProc>& InUseProcs() {
    static auto* list = new TProcList<TModuleInUseProc>;
    return *list;
}

// Because this is noexcept, an exception that escapes a proc ends the program.
void DropRegistrationsOf(HMODULE module) noexcept {
    for (TModuleUnloadProc proc : UnloadProcs().Copy()) proc(module);
}

// Whether the system still has the object mapped (another holder, or one it never unmaps).
bool StillMapped(const AnsiString& file) {
    if (file.empty()) return false;
    // RTLD_NOLOAD gives a handle only for an object that is already resident. That handle counts
    // as a reference, so it has to be closed again or the probe itself would keep the object
    // mapped.
    void* h = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (h == nullptr) return false;
    dlclose(h);
    return true;
}

// Puts the separator only between entries: "a" and "b" give "a; b", and an empty list gives an
// empty string.
std::string Joined(const std::vector<std::string>& faults) {
    std::string out;
    for (const auto& f : faults) out += (out.empty() ? "" : "; ") + f;
    return out;
}

} // namespace

// An exception leaving a static initializer would end the program, so faults are reported instead
// of thrown. FModule then stays null, and a load in progress on this thread fails with the
// reported text.
TModuleRegistration::TModuleRegistration(std::string_view moduleName, std::span<const Byte> resFile) noexcept
    : FModule(nullptr) {
    try {
        FModule = RegisterModuleResources(moduleName, resFile);
    } catch (const Exception& e) {
        detail::ReportModuleInitFault(e.Message());
    } catch (const std::exception& e) {
        detail::ReportModuleInitFault("the resources of module " + std::string(moduleName) +
                                      " could not be registered: " + e.what());
    }
}

namespace detail {
void ReportModuleInitFault(std::string message) noexcept {
    try {
        // Set only while LoadPackage is collecting on this thread. Otherwise, as for modules
        // linked into the program, the message goes to stderr; it also does when push_back cannot
        // get memory.
        if (LoadFaults != nullptr) {
            LoadFaults->push_back(std::move(message));
            return;
        }
    } catch (...) {
    }
    std::fprintf(stderr, "%s\n", message.c_str());
}
} // namespace detail

void AddModuleUnloadProc(TModuleUnloadProc proc) {
    if (proc) UnloadProcs().Add(proc);
}
void RemoveModuleUnloadProc(TModuleUnloadProc proc) {
    UnloadProcs().Remove(proc);
}
// A proc vetoes the last unload of a package by returning a non-empty text that names the user; an
// empty text means no objection.
void AddModuleInUseProc(TModuleInUseProc proc) {
    if (proc) InUseProcs().Add(proc);
}
void RemoveModuleInUseProc(TModuleInUseProc proc) {
    InUseProcs().Remove(proc);
}

bool IsAddressInModule(const void* address, HMODULE module) noexcept {
    if (address == nullptr) return false;
    const void* linkMap = nullptr;
    {
        auto& list = TModuleList::Instance();
        std::lock_guard lock(list.Lock);
        // Dormant modules count here too, so the question can still be answered while a module is
        // being unloaded.
        const TModule* m = list.ResolveAny(module);
        if (!m) return false;
        linkMap = TModuleList::LinkMap(*m);
    }
    if (linkMap == nullptr) return false;
    Dl_info info{};
    link_map* owner = nullptr;
    return dladdr1(address, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) != 0 &&
           owner == linkMap;
}

HMODULE MainInstance() {
    auto& list = TModuleList::Instance();
    std::lock_guard lock(list.Lock);
    return list.Main();
}

HMODULE FindModule(std::string_view name) noexcept {
    auto& list = TModuleList::Instance();
    std::lock_guard lock(list.Lock);
    return list.ByName(name);
}

// Maps an address to the module whose object contains it. The result is nullptr when that object
// has no record or its record is dormant.
HMODULE FindHInstance(const void* address) noexcept {
    Dl_info info{};
    link_map* lm = nullptr;
    if (!address || dladdr1(address, &info, reinterpret_cast<void**>(&lm), RTLD_DL_LINKMAP) == 0 || !lm)
        return nullptr;
    auto& list = TModuleList::Instance();
    std::lock_guard lock(list.Lock);
    return list.ByLinkMap(lm);
}

std::vector<HMODULE> EnumModules() {
    auto& list = TModuleList::Instance();
    std::lock_guard lock(list.Lock);
    return list.All();
}

HMODULE RegisterModuleResources(std::string_view moduleName, std::span<const Byte> resFile) {
    // Decoding comes first and outside the lock, so a resource file that is refused leaves the
    // registry unchanged.
    auto entries = DecodeResFile(resFile, "the resources of module " + std::string(moduleName));
    auto m = TModuleList::Make();
    TModuleList::Fill(*m, moduleName, resFile, std::move(entries));
    // Uses the caller's bytes, not the copy in the record: they are embedded in the module, so
    // their address identifies its object, while a heap address belongs to none. With empty bytes
    // the link map and file name stay unset.
    TModuleList::LocateObject(*m, resFile.empty() ? nullptr : resFile.data());
    auto& list = TModuleList::Instance();
    std::lock_guard lock(list.Lock);
    return list.Add(std::move(m));
}

void UnregisterModule(HMODULE module) noexcept {
    // Null stands for the program elsewhere, and the program is not unregistered.
    if (module == nullptr) return;
    auto& list = TModuleList::Instance();
    std::lock_guard lock(list.Lock);
    // Dormant records must be found as well: on the last unload the module is marked dormant
    // before its static destructors get here.
    if (TModule* m = list.ResolveAny(module)) list.Remove(m);
}

// Ignores the language and returns the first match in entry order. The pointer leads into the
// record, so it is valid only while the module stays registered.
const TResourceEntry* FindResourceEntry(HMODULE module, const TResId& type, const TResId& name) noexcept {
    auto& list = TModuleList::Instance();
    std::lock_guard lock(list.Lock);
    const TModule* m = list.Resolve(module);
    if (!m) return nullptr;
    for (const auto& e : m->Resources())
        if (e.Type == type && e.Name == name) return &e;
    return nullptr;
}

// The language must match exactly; there is no fallback to another one.
const TResourceEntry* FindResourceEntry(HMODULE module, const TResId& type, const TResId& name,
                                        Word languageId) noexcept {
    auto& list = TModuleList::Instance();
    std::lock_guard lock(list.Lock);
    const TModule* m = list.Resolve(module);
    if (!m) return nullptr;
    for (const auto& e : m->Resources())
        if (e.Type == type && e.Name == name && e.LanguageId == languageId) return &e;
    return nullptr;
}

// Unlike FindResourceEntry, this throws, with one exception type for an unregistered module and
// another for a missing resource.
std::span<const Byte> FindResource(HMODULE module, const TResId& type, const TResId& name) {
    auto& list = TModuleList::Instance();
    std::lock_guard lock(list.Lock);
    const TModule& m = Registered(list, module);
    for (const auto& e : m.Resources())
        if (e.Type == type && e.Name == name) return e.Data;
    throw EResNotFound("Resource " + name.ToString() + " of type " + ResourceTypeName(type) +
                       " not found in module " + m.Name());
}

// The reference outlives the lock but not the record, so it must not be kept across an unload of
// the module.
const std::vector<TResourceEntry>& EnumResources(HMODULE module) {
    auto& list = TModuleList::Instance();
    std::lock_guard lock(list.Lock);
    return Registered(list, module).Resources();
}

// Loading the same package again returns the same module with one more handle, so every successful
// call needs its own UnloadPackage.
HMODULE LoadPackage(const std::string& path) {
    if (path.empty()) throw EPackageError("Cannot load a package without a file name");
    // In the process already? Then it is the program's or someone else's, unless it is one of ours that
    // the system kept mapped after its last unload.
    const void* residentMap = nullptr;
    // This probe loads nothing. Its extra reference is dropped at once, and the link map is used
    // afterwards only as an address to compare.
    if (void* before = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
        link_map* lm = nullptr;
        if (dlinfo(before, RTLD_DI_LINKMAP, &lm) == 0) residentMap = lm;
        dlclose(before);
    }
    auto& list = TModuleList::Instance();
    bool revive = false;
    if (residentMap) {
        std::lock_guard lock(list.Lock);
        const TModule* m = list.ByLinkMap(residentMap, true);
        revive = m && TModuleList::Dormant(*m);
    }

    std::vector<std::string> faults;
    void* handle = nullptr;
    link_map* lm = nullptr;
    {
        // The lock must not be held here: the module's static initializers register it during dlopen.
        const TLoadFaultScope collect(faults);
        // Clears any earlier error, so that the text read after a failure belongs to this dlopen.
        dlerror();
        // RTLD_NOW makes unresolved functions fail here instead of at their first call, and
        // RTLD_GLOBAL offers the package's symbols to those loaded later.
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (!handle) {
            const char* why = dlerror();
            throw EPackageError("Cannot load package " + path + ": " +
                                (why ? why : "the dynamic linker gives no reason"));
        }
        if (dlinfo(handle, RTLD_DI_LINKMAP, &lm) != 0) lm = nullptr;
        if (revive) {
            // Its static initializers ran at its first load and do not run again.
            std::lock_guard lock(list.Lock);
            // Must happen before the search below, which skips dormant records and would otherwise
            // lead to a second record for the same object.
            if (TModule* m = list.ByLinkMap(lm, true)) TModuleList::SetDormant(*m, false);
        }
    }
    HMODULE module = nullptr;
    {
        std::lock_guard lock(list.Lock);
        // Found when the static initializers registered the module, when it was loaded before, or
        // when it was just revived.
        TModule* m = list.ByLinkMap(lm);
        if (!m) {
            // A module without resources of its own (or whose resources were refused): known by its file.
            auto made = TModuleList::Make();
            const std::string file = (lm && lm->l_name && *lm->l_name) ? std::string(lm->l_name) : path;
            TModuleList::FillLoaded(*made, ModuleNameOfFile(file), file, lm);
            m = list.Add(std::move(made));
        }
        // Decided at the first load only. On a second load the object is resident through our own
        // handle, which says nothing about other holders. A module linked into the program is
        // resident before its first load and so counts as held elsewhere.
        if (TModuleList::Loads(*m) == 0) TModuleList::SetHeldElsewhere(*m, residentMap != nullptr && !revive);
        TModuleList::SetLoaded(*m, handle);
        module = m;
    }
    if (revive) {
        AnsiString earlier;
        {
            std::lock_guard lock(list.Lock);
            earlier = TModuleList::InitFault(*module);
        }
        const TLoadFaultScope collect(faults);
        // Static initializers that failed at the first load get no second chance while the object
        // stays mapped, so the stored fault is raised again.
        if (!earlier.empty()) {
            faults.push_back(earlier);
        } else {
            try {
                // The last unload ran the unload procs for this module, so its registrations have
                // to be made anew. This runs without the list's lock.
                detail::RegisterModuleClassesAgain(module);
            } catch (const Exception& e) {
                faults.push_back(e.Message());
            }
        }
    }
    if (!faults.empty()) {
        // What the module did register goes, and so does the module: a package loads whole or not at all.
        const AnsiString name = module->Name();
        {
            std::lock_guard lock(list.Lock);
            // Stored before the unload: if the system keeps the object mapped, the dormant record
            // carries the reason to the next load.
            TModuleList::SetInitFault(*module, Joined(faults));
        }
        try {
            UnloadPackage(module);
        } catch (const EPackageError&) {
            // The fault of the load is the one to report.
        }
        throw EPackageError("Cannot load package " + path + ": module " + name +
                            " failed to initialize: " + Joined(faults));
    }
    return module;
}

// Undoes one load. With two loads recorded, the first call only closes a handle; the second asks
// the in-use procs, drops the registrations and retires the module, unless it is held elsewhere.
void UnloadPackage(HMODULE module) {
    auto& list = TModuleList::Instance();
    AnsiString name;
    AnsiString file;
    bool last = false;
    {
        std::lock_guard lock(list.Lock);
        TModule& m = Registered(list, module);
        if (!m.IsLoadedPackage())
            throw EPackageError("Cannot unload module " + m.Name() + ": it was not loaded as a package");
        // The name and file are copied because the record may be gone by the time they are needed
        // after dlclose.
        name = m.Name();
        file = TModuleList::File(m);
        last = TModuleList::Loads(m) == 1 && !TModuleList::HeldElsewhere(m);
    }
    if (last) {
        // Asked before anything changes, so a refusal leaves the package loaded and its
        // registrations intact.
        for (TModuleInUseProc proc : InUseProcs().Copy()) {
            const std::string user = proc(module);
            if (!user.empty())
                throw EPackageError("Cannot unload package " + name + ": " + user + " still uses it");
        }
        // Before the code goes: nothing may keep a pointer into it.
        DropRegistrationsOf(module);
    }
    void* handle = nullptr;
    std::uint64_t serial = 0;
    {
        std::lock_guard lock(list.Lock);
        // Looked up again because the lock was released while the procs ran.
        TModule& m = Registered(list, module);
        handle = TModuleList::PopLoad(m);
        serial = TModuleList::Serial(m);
        if (last) TModuleList::SetDormant(m, true); // its resources are gone with it
    }
    // Unlocked again: when this is the last reference, the module's static destructors unregister it.
    dlerror();
    const int rc = dlclose(handle);
    const char* why = rc != 0 ? dlerror() : nullptr;
    // An object can outlast its last dlclose, for example when it is marked never to be unloaded
    // or another library depends on it.
    const bool mapped = last && StillMapped(file);
    {
        std::lock_guard lock(list.Lock);
        // The static destructors may have removed the record already, hence the search by serial.
        // After a load that was not the last, the record goes only if LoadPackage made it and no
        // handles remain, as for a module held elsewhere.
        if (TModule* m = list.BySerial(serial)) {
            // A module that the system keeps mapped stays dormant, for a later load to revive.
            if (last ? !mapped : TModuleList::ShouldForget(*m)) list.Remove(m);
        }
    }
    // Thrown at the end, so the registry is already settled when the caller sees the failure.
    if (rc != 0)
        throw EPackageError("Cannot unload package " + name + ": " +
                            (why ? why : "the dynamic linker gives no reason"));
}

void* GetProcAddress(HMODULE module, std::string_view name) noexcept {
    auto& list = TModuleList::Instance();
    void* handle = nullptr;
    bool close = false;
    const void* linkMap = nullptr;
    if (name.empty()) return nullptr;
    // dlsym needs a terminated string, which a string_view does not promise.
    const std::string symbol(name);
    {
        std::lock_guard lock(list.Lock);
        const TModule* m = list.Resolve(module);
        if (!m) return nullptr;
        linkMap = TModuleList::LinkMap(*m);
        // A loaded package already has a handle to search with. The other two cases open a
        // temporary one, which is closed after the search; a module with no handle and no link map
        // yields nullptr.
        if (void* loaded = TModuleList::AnyLoad(*m)) {
            handle = loaded;
        } else if (m == list.Main()) {
            handle = dlopen(nullptr, RTLD_NOW);
            close = true;
        } else if (linkMap) {
            // Linked into the program rather than loaded: reach it without loading anything.
            const auto* lm = static_cast<const link_map*>(linkMap);
            handle = dlopen(lm->l_name, RTLD_NOW | RTLD_NOLOAD);
            close = true;
        }
    }
    if (!handle) return nullptr;
    void* address = dlsym(handle, symbol.c_str());
    if (close) dlclose(handle);
    if (!address) return nullptr;
    // dlsym also searches the module's dependencies; only the module's own exports count.
    Dl_info info{};
    link_map* owner = nullptr;
    // Asking a package for "malloc" finds the C library's function; its owner is a different link
    // map, so the answer is nullptr.
    if (dladdr1(address, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) == 0 || owner != linkMap)
        return nullptr;
    return address;
}

TPackageProc GetPackageProc(HMODULE module, std::string_view name) noexcept {
    return reinterpret_cast<TPackageProc>(GetProcAddress(module, name));
}

} // namespace vcl
