#include <vcl/Palette.h>
#include <vcl/Resources.h>

#include <algorithm>

namespace vcl {

namespace {

std::vector<TPalettePage>& Pages() {
    static std::vector<TPalettePage> pages;
    return pages;
}

// The class's own module first (the package that registers it carries its pictures), then every module,
// so that a picture registered apart from the code (a test's resources, a resource-only module) is found
// as well.
TPaletteItem MakeItem(TClass cls) {
    TPaletteItem item;
    item.ComponentClass = cls;
    const TResId name(UpperCase(cls->ClassName().View()));
    std::vector<HMODULE> modules;
    if (HMODULE own = FindHInstance(static_cast<const void*>(cls))) modules.push_back(own);
    for (HMODULE m : EnumModules())
        if (std::find(modules.begin(), modules.end(), m) == modules.end()) modules.push_back(m);
    for (HMODULE m : modules) {
        if (const TResourceEntry* e = FindResourceEntry(m, RT_BITMAP, name)) {
            item.Bitmap = e->Data;
            item.BitmapModule = m->Name();
            break;
        }
    }
    return item;
}

// A package's entries go before its code does; a page left empty goes with them. Only addresses are
// compared: a class record is not read.
void DropModuleEntries(HMODULE module) {
    auto& pages = Pages();
    for (auto& p : pages)
        std::erase_if(
            p.Items, [module](const TPaletteItem& i) { return IsAddressInModule(i.ComponentClass, module); });
    std::erase_if(pages, [](const TPalettePage& p) { return p.Items.empty(); });
}
[[maybe_unused]] const bool EntriesGoWithTheirModule = (AddModuleUnloadProc(&DropModuleEntries), true);

} // namespace

void RegisterComponents(std::string_view page, std::span<const TClass> classes) {
    if (Trim(page).empty()) throw EComponentError("A palette page needs a name");
    for (TClass c : classes) {
        if (c == nullptr)
            throw EComponentError("A nil class cannot be registered on palette page " + std::string(page));
        if (!c->IsComponentClass())
            throw EComponentError("Class " + c->ClassName().Str() +
                                  " is no component class and cannot go on palette page " +
                                  std::string(page));
    }
    auto& pages = Pages();
    auto it = std::find_if(pages.begin(), pages.end(),
                           [&](const TPalettePage& p) { return SameText(p.Name, page); });
    if (it == pages.end()) {
        pages.push_back(TPalettePage{AnsiString(page), {}});
        it = pages.end() - 1;
    }
    TPalettePage& target = *it;
    for (TClass c : classes) {
        RegisterClass(c);
        if (FindPaletteItem(c) != nullptr) continue;
        target.Items.push_back(MakeItem(c));
    }
}

void RegisterComponents(std::string_view page, std::initializer_list<TClass> classes) {
    RegisterComponents(page, std::span<const TClass>(classes.begin(), classes.size()));
}

const std::vector<TPalettePage>& PalettePages() {
    return Pages();
}

const TPalettePage* FindPalettePage(std::string_view name) {
    for (const auto& p : Pages())
        if (SameText(p.Name, name)) return &p;
    return nullptr;
}

const TPaletteItem* FindPaletteItem(TClass componentClass) {
    for (const auto& p : Pages())
        for (const auto& item : p.Items)
            if (item.ComponentClass == componentClass) return &item;
    return nullptr;
}

void ResetPaletteForTests() {
    Pages().clear();
}

} // namespace vcl
