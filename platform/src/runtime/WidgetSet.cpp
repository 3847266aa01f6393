/*
 * Hands out one process-wide widget set through a plain pointer, falling back to a static default
 * object while that pointer is null.
 */
#include <vcl/WidgetSet.h>

namespace vcl {

namespace {

TWidgetSet& DefaultWidgetSet() {
    static TWidgetSet none;
    return none;
}

TWidgetSet* ActiveWidgetSet = nullptr;

} // namespace

TWidgetSet& WidgetSet() {
    return ActiveWidgetSet != nullptr ? *ActiveWidgetSet : DefaultWidgetSet();
}

TWidgetSet* SetWidgetSet(TWidgetSet* widgetSet) {
    TWidgetSet* previous = &WidgetSet();
    ActiveWidgetSet = widgetSet;
    return previous;
}

} // namespace vcl
