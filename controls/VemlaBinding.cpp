#include "VemlaBinding.h"

namespace vemla {

std::vector<vcl::PPropInfo> PropertiesOfKinds(vcl::PTypeInfo type, vcl::TTypeKinds kinds) {
    const auto count = static_cast<vcl::Word>(vcl::GetPropList(type, kinds, nullptr));
    std::vector<vcl::PPropInfo> list(count);
    vcl::GetPropList(type, kinds, list.data());
    return list;
}

void AddEnumerationNames(vcl::PPropInfo prop, vcl::TStrings& items) {
    if (prop == nullptr) return;
    vcl::PTypeInfo type = prop->PropType;
    const vcl::TTypeData* data = vcl::GetTypeData(type);
    // 64-bit counter: a type that ends at the largest ordinal must not wrap around.
    for (vcl::Int64 ordinal = data->MinValue; ordinal <= data->MaxValue; ++ordinal)
        items.Add(vcl::GetEnumName(type, static_cast<vcl::Integer>(ordinal)));
}

} // namespace vemla
