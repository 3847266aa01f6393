// The image list references of the common controls: held with a free notification, forgotten when
// their component goes. Internal to the controls' sources.
#pragma once

#include <initializer_list>

#include <vcl/Classes.h>

namespace vcl::detail {

// Points field at value, moving holder's free notification from the old component to the new one.
// False when it pointed there already.
inline bool SetImageReference(TComponent& holder, TComponent*& field, TComponent* value) {
    if (value == field) return false;
    if (field != nullptr) field->RemoveFreeNotification(&holder);
    field = value;
    if (field != nullptr) field->FreeNotification(&holder);
    return true;
}

// Clears the fields that point at gone; true when one did.
inline bool ForgetImageReference(const TComponent* gone, std::initializer_list<TComponent**> fields) {
    bool forgot = false;
    for (TComponent** field : fields)
        if (*field == gone) {
            *field = nullptr;
            forgot = true;
        }
    return forgot;
}

} // namespace vcl::detail
