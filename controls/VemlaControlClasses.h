// The seven bound control classes, in the order of their palette page. Whatever names all of them (the
// registration with the designer, the design-time editors, the tests) takes them from this list.
#pragma once

#include <type_traits>
#include <vector>

#include "VemlaCheckBox.h"
#include "VemlaCheckListBox.h"
#include "VemlaComboBox.h"
#include "VemlaEdit.h"
#include "VemlaListBox.h"
#include "VemlaRadioGroup.h"
#include "VemlaSpinEdit.h"

namespace vemla {

template <class... TControls>
struct TControlClassList {
    static constexpr std::size_t Count = sizeof...(TControls);

    // Calls f.template operator()<T>() for each class, in order.
    template <class F>
    static void ForEach(F&& f) {
        (f.template operator()<TControls>(), ...);
    }
    // The class records, in order.
    static std::vector<vcl::TClass> Classes() { return {TControls::StaticClass()...}; }

    template <class T>
    static constexpr bool Contains = (std::is_same_v<T, TControls> || ...);
    // The same classes, each once, in any order.
    template <class TOther>
    static constexpr bool SameClassesAs = TOther::Count == Count &&
                                          (TOther::template Contains<TControls> && ...);
};

using TVemlaControls = TControlClassList<TVemlaEdit, TVemlaComboBox, TVemlaListBox, TVemlaCheckBox,
                                         TVemlaSpinEdit, TVemlaRadioGroup, TVemlaCheckListBox>;

// The list-type controls: their Items are filled from the bound property's type, and the designer shows
// them in the items viewer.
template <class T>
inline constexpr bool HasItems = requires(T& control) {
    control.GetItems();
};

} // namespace vemla
