// References between components that the component reader fixes up, and the list of those that wait
// for a root which does not exist yet. Internal to the platform library; the public side is in Filer.h.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <vcl/Filer.h>

namespace vcl::detail {

// The component that a path names below start: "Panel1.Button1" is start's Panel1's Button1. An empty
// path names start itself; nil when a part is not found.
TComponent* FindNestedComponent(TComponent* start, std::string_view path);

// A reference of a component that was read, waiting for the root that it names.
struct TGlobalFixup {
    TComponent* Root = nullptr;      // the root that was read
    TComponent* Holder = nullptr;    // the component read that Instance is, or belongs to
    TPersistent* Instance = nullptr; // the object whose property is waiting
    PPropInfo Prop = nullptr;
    AnsiString RootName;       // the root that the reference names
    AnsiString Path;           // the component below that root ("" for the root itself)
    std::uint64_t Session = 0; // the read that made it
};

// A number for the references of one read, so that a failed read can take its own back.
std::uint64_t NewFixupSession();
// Starts waiting. Each holder and root is watched: when one is freed, its references are dropped.
void AddGlobalFixups(std::vector<TGlobalFixup>& fixups);
void RemoveSessionFixups(std::uint64_t session);
// Fixes up the references that wait for a root of that name with root, which has just been read.
// Errors as in GlobalFixupReferences.
void FixupReferencesTo(TComponent* root, std::string_view name);

} // namespace vcl::detail
