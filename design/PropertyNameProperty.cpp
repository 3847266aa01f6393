#include "PropertyNameProperty.h"

#include "controls/VemlaControlClasses.h"

namespace vemla {

VCL_PUBLISHED(TPropertyNameProperty)

namespace {

// The bound component of a control of one of the seven classes; nil for an unbound control or one of
// another class.
vcl::TComponent* BoundComponentOf(vcl::TPersistent* control) {
    vcl::TComponent* bound = nullptr;
    TVemlaControls::ForEach([&]<class T>() {
        if (auto* c = dynamic_cast<T*>(control)) bound = c->GetComponent();
    });
    return bound;
}

using TExtraTest = bool (*)(vcl::PTypeInfo);

bool LowestIsFalse(vcl::PTypeInfo type) {
    return vcl::GetEnumName(type, vcl::GetTypeData(type)->MinValue) == "False";
}

bool SetOfEnumeration(vcl::PTypeInfo type) {
    vcl::PTypeInfo element = vcl::GetTypeData(type)->CompType;
    return element != nullptr && element->Kind == vcl::tkEnumeration;
}

struct TFilter {
    vcl::TClass Class;
    vcl::TTypeKinds Kinds;
    TExtraTest Extra;
};

// A control's row: the kinds of its own lookup, narrowed for two of them by an extra test.
template <class T>
TFilter Row(TExtraTest extra = nullptr) {
    return {T::StaticClass(), T::AcceptedKinds, extra};
}

// The rows in the order they are tested; the first row whose class the control belongs to applies.
using TRowOrder = TControlClassList<TVemlaRadioGroup, TVemlaComboBox, TVemlaCheckListBox, TVemlaListBox,
                                    TVemlaCheckBox, TVemlaEdit, TVemlaSpinEdit>;
static_assert(TVemlaControls::SameClassesAs<TRowOrder>, "one filter row for each bound control");

const TFilter* FilterFor(vcl::TPersistent* control) {
    static const TFilter rows[] = {
        Row<TVemlaRadioGroup>(),
        Row<TVemlaComboBox>(),
        Row<TVemlaCheckListBox>(&SetOfEnumeration),
        Row<TVemlaListBox>(),
        Row<TVemlaCheckBox>(&LowestIsFalse),
        Row<TVemlaEdit>(),
        Row<TVemlaSpinEdit>(),
    };
    for (const auto& row : rows)
        if (control->InheritsFrom(row.Class)) return &row;
    return nullptr;
}

} // namespace

vcl::TPropertyAttributes TPropertyNameProperty::GetAttributes() {
    vcl::TPropertyAttributes attributes = vcl::TStringProperty::GetAttributes();
    attributes.Exclude(vcl::paMultiSelect);
    attributes.Include(vcl::paValueList).Include(vcl::paSortList);
    return attributes;
}

void TPropertyNameProperty::GetValues(vcl::TGetStrProc Proc) {
    vcl::TPersistent* control = GetComponent(0);
    vcl::TComponent* bound = BoundComponentOf(control);
    if (bound == nullptr) return;
    const TFilter* filter = FilterFor(control);
    if (filter == nullptr) return;
    // The list is released on every path, also when Proc raises.
    for (vcl::PPropInfo prop : PropertiesOfKinds(bound->ClassInfo(), filter->Kinds)) {
        if (filter->Extra != nullptr && !filter->Extra(prop->PropType)) continue;
        Proc(prop->Name.Str());
    }
}

} // namespace vemla
