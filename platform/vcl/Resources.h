// Modules and their resources.
//
// A module is the program or a shared object (a package) together with the resources that it carries.
// Each module's build writes its resources as a standard 32-bit resource file and embeds exactly those
// bytes; a static initializer in the module (a TModuleRegistration made by the resource build) hands
// them to RegisterModuleResources when the module is loaded, so a module's resources are there as soon
// as it is linked into a program or opened with LoadPackage.
//
// Resource data are returned as std::span<const Byte>. The bytes belong to the module's entry in the
// registry and stay valid until the module is unregistered (when a package is unloaded for good).
//
// The registry is the one piece of global state here. Like the rest of the platform it is meant for the
// GUI thread; it is guarded by a lock only so that a module loaded by another thread cannot corrupt it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <vcl/ResFile.h>
#include <vcl/SysUtils.h>
#include <vcl/System.h>

namespace vcl {

class TModule;
// A module handle. nullptr stands for the program's own module wherever a handle is taken.
using HMODULE = TModule*;
using HINSTANCE = HMODULE;

class TModule {
public:
    TModule(const TModule&) = delete;
    TModule& operator=(const TModule&) = delete;

    // The module's name: the name under which it registered its resources (for a package, the package
    // name), or for a module without resources the file name without "lib" and ".so".
    const AnsiString& Name() const { return FName; }
    // The file that holds the module's code, when known; empty otherwise.
    const AnsiString& FileName() const { return FFileName; }
    // The resource file that the module registered, byte for byte; empty when it registered none.
    std::span<const Byte> ResFileBytes() const { return FResFile; }
    const std::vector<TResourceEntry>& Resources() const { return FResources; }
    // True while the module holds a load of LoadPackage.
    bool IsLoadedPackage() const { return !FHandles.empty(); }

private:
    friend class TModuleList;
    TModule() = default;

    AnsiString FName;
    AnsiString FFileName;
    std::vector<Byte> FResFile;
    std::vector<TResourceEntry> FResources;
    const void* FLinkMap = nullptr; // the dynamic linker's record of the shared object, when known
    std::vector<void*> FHandles;    // one per LoadPackage not yet undone by UnloadPackage
    bool FMadeByLoader = false;     // created by LoadPackage for a module that registered nothing
    bool FHeldElsewhere = false;    // in the process before its first LoadPackage (linked by the program)
    bool FDormant = false;          // unloaded, but the system kept the object mapped; revived by a load
    AnsiString FInitFault;          // why its static initializers failed: a later load fails alike
    std::uint64_t FSerial = 0;      // order of registration, never reused
};

// The program's own module, named after the program's file.
HMODULE MainInstance();
// The first registered module of that name (without regard to case); nullptr when there is none.
HMODULE FindModule(std::string_view name) noexcept;
// The registered module whose code or data holds the address (for a package's own code: the package);
// nullptr when the address lies in no registered module.
HMODULE FindHInstance(const void* address) noexcept;
// Every registered module, the program's first, then in the order of registration.
std::vector<HMODULE> EnumModules();

// Parses a resource file and registers its entries as a new module named moduleName. When the bytes lie
// inside a shared object, the module learns that object's file. Raises EReadError for malformed bytes
// (registering nothing). Two modules may carry the same name; FindModule returns the first.
HMODULE RegisterModuleResources(std::string_view moduleName, std::span<const Byte> resFile);
// Removes a module and frees its resources. Does nothing for the program's module or a handle that is
// not registered.
void UnregisterModule(HMODULE module) noexcept;

// Registers a module's resources for as long as the object lives. The resource build places one of
// these, at namespace scope, in each module that carries resources. It runs in a static initializer, so
// it raises nothing: malformed bytes register no module, and the fault is reported to the LoadPackage
// that is opening the module (which then fails with it), or on standard error for a module that the
// program links.
class TModuleRegistration {
public:
    TModuleRegistration(std::string_view moduleName, std::span<const Byte> resFile) noexcept;
    ~TModuleRegistration() { UnregisterModule(FModule); }
    TModuleRegistration(const TModuleRegistration&) = delete;
    TModuleRegistration& operator=(const TModuleRegistration&) = delete;
    HMODULE Module() const { return FModule; }

private:
    HMODULE FModule;
};

// The data of the first resource of that type and name, in file order, of any language. Raises
// EResNotFound ("Resource TFOO of type RCDATA not found in module VemlaControls") when there is none,
// and EPackageError for a handle that is not a registered module.
std::span<const Byte> FindResource(HMODULE module, const TResId& type, const TResId& name);
// The entry itself, or nullptr when the module has no such resource or is not registered.
const TResourceEntry* FindResourceEntry(HMODULE module, const TResId& type, const TResId& name) noexcept;
const TResourceEntry* FindResourceEntry(HMODULE module, const TResId& type, const TResId& name,
                                        Word languageId) noexcept;
// The module's resources in file order. Raises EPackageError for a handle that is not registered.
const std::vector<TResourceEntry>& EnumResources(HMODULE module);

// Opens a package module (dlopen with RTLD_NOW | RTLD_GLOBAL). Its static initializers register its
// resources and its classes; nothing else is run: the host calls the package's Register when it wants
// the design-time registrations. Loading a module that is already in the process (linked by the
// program, or loaded before) returns its existing handle and counts one more load. Raises EPackageError
// naming the path and the dynamic linker's reason when the module cannot be loaded, and naming the
// module and the fault when one of its static initializers reports one (malformed resources, a class
// whose name is taken); the module is then unloaded again and keeps no registration.
HMODULE LoadPackage(const std::string& path);
// Undoes one LoadPackage. The last one of a package that LoadPackage brought into the process first
// drops everything that lies in the module: its classes in the class registry, its palette entries, its
// property editors (every registry's unload procedure runs) and its resources; then the system unloads
// the object. Raises EPackageError for a module that holds no load, and refuses (EPackageError, nothing
// changed) while something still needs the module's code: an in-use procedure names it, e.g. a
// component of one of its classes that the application still owns.
void UnloadPackage(HMODULE module);

// Procedures that the registries add to drop what a module registered; each runs, on the thread that
// unloads, before the module's code goes away. A procedure must not raise.
using TModuleUnloadProc = void (*)(HMODULE module);
void AddModuleUnloadProc(TModuleUnloadProc proc);
void RemoveModuleUnloadProc(TModuleUnloadProc proc);
// Procedures asked before a package's last unload: an empty answer lets it go, otherwise the answer
// says what still uses the module ("component Plugged1 of class TPlugged") and the unload is refused.
using TModuleInUseProc = std::string (*)(HMODULE module);
void AddModuleInUseProc(TModuleInUseProc proc);
void RemoveModuleInUseProc(TModuleInUseProc proc);
// True when the address lies in the code or data of the module's shared object (or program file); false
// for nil, for an address elsewhere and for a module that is not one of a file (heap-registered bytes).
bool IsAddressInModule(const void* address, HMODULE module) noexcept;

namespace detail {
// A static initializer of a module reports a fault that it cannot raise (see TModuleRegistration).
void ReportModuleInitFault(std::string message) noexcept;
// Registers again the classes that a module's VCL_REGISTER_CLASSES made, for a module that the system
// kept mapped after its last unload and that is loaded again (its static initializers do not run again).
void RegisterModuleClassesAgain(HMODULE module);
} // namespace detail

// The address of a symbol that the module exports with C linkage; nullptr when it has none.
void* GetProcAddress(HMODULE module, std::string_view name) noexcept;
// A package's procedures (Register) take no arguments.
using TPackageProc = void (*)();
TPackageProc GetPackageProc(HMODULE module, std::string_view name) noexcept;

} // namespace vcl
