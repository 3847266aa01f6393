// The published lists of the platform's TEdit, TComboBox and TListBox after what every windowed control
// publishes: name, kind, default, stored rule and (where form files depend on it) the type's name, then
// the events. The platform's tests check those classes against them, and the bound controls' tests the
// three controls that publish the same lists after their binding pair.
#pragma once

#include <vcl/TypInfo.h>

#include <string>
#include <vector>

namespace publishedlists {

// The literal does not fit a signed 32-bit Integer, so the cast wraps it: 0x80000005 is
// 2147483653, and less 4294967296 that is -2147483643. The Color rows below need the wrapped value
// because the Default of a row is an Integer too.
inline constexpr vcl::Integer clWindowValue = static_cast<vcl::Integer>(0x80000005); // -2147483643

// Rows are filled by position from braces, so the order of the fields is part of every table
// below: a field inserted in the middle would shift the values after it. A row may stop early, and
// the fields left out take the defaults given here. {"MaxLength", vcl::tkInteger, 0} thus means
// default 0, stored 'A' and no type name.
struct TRow {
    // A borrowed pointer, neither copied nor freed. The tables pass string literals, which last
    // for the whole program; a name built at run time would have to outlive its rows.
    const char* Name;
    vcl::TTypeKind Kind;
    // For an enumeration this is the ordinal, so a Boolean that is true by default has 1.
    // NoDefault is not the same as 0: MaxLength has the default 0, while ImeName declares none.
    vcl::Integer Default = vcl::NoDefault;
    char Stored = 'A'; // 'A' always, 'N' never, 'M' by the platform's stored method
    // Left out by many rows of the combo box and list box tables, while every property row of
    // EditRows gives it.
    const char* Type = "";
};

// Turns bare event names into rows, in the order given. The kind tkMethod is what NamesOf later
// uses to tell an event from a property.
inline std::vector<TRow> Events(std::initializer_list<const char*> names) {
    std::vector<TRow> rows;
    // Two values are given, so the rest come from TRow: no default, stored 'A' and no type name.
    for (const char* n : names) rows.push_back({n, vcl::tkMethod});
    return rows;
}

// Takes the properties by value and appends to that copy, so a caller's own list stays as it was.
// Nothing is sorted and no duplicate is removed.
inline std::vector<TRow> WithEvents(std::vector<TRow> properties, const std::vector<TRow>& events) {
    properties.insert(properties.end(), events.begin(), events.end());
    return properties;
}

// The names of the rows, of properties (events false) or of events.
inline std::vector<std::string> NamesOf(const std::vector<TRow>& rows, bool events) {
    std::vector<std::string> names;
    // A row is kept when its being a method agrees with the flag. For the rows Text (tkLString)
    // and OnChange (tkMethod), false gives Text and true gives OnChange. The order of the rows is
    // kept.
    for (const TRow& r : rows)
        if ((r.Kind == vcl::tkMethod) == events) names.push_back(r.Name);
    return names;
}

// Properties and events each stand in alphabetical order. The rows marked 'M' are Color, Ctl3D,
// Font and ShowHint, and of these four Color alone also has a default. ParentColor defaults to 0,
// while ParentCtl3D, ParentFont and ParentShowHint default to 1.
inline std::vector<TRow> EditRows() {
    return WithEvents({{"AutoSelect", vcl::tkEnumeration, 1, 'A', "Boolean"},
                       {"AutoSize", vcl::tkEnumeration, 1, 'A', "Boolean"},
                       {"BorderStyle", vcl::tkEnumeration, 1, 'A', "TBorderStyle"},
                       {"CharCase", vcl::tkEnumeration, 0, 'A', "TEditCharCase"},
                       {"Color", vcl::tkInteger, clWindowValue, 'M', "TColor"},
                       {"Ctl3D", vcl::tkEnumeration, vcl::NoDefault, 'M', "Boolean"},
                       {"DragCursor", vcl::tkInteger, -12, 'A', "TCursor"},
                       {"DragMode", vcl::tkEnumeration, 0, 'A', "TDragMode"},
                       {"Enabled", vcl::tkEnumeration, 1, 'A', "Boolean"},
                       {"Font", vcl::tkClass, vcl::NoDefault, 'M', "TFont"},
                       {"HideSelection", vcl::tkEnumeration, 1, 'A', "Boolean"},
                       {"ImeMode", vcl::tkEnumeration, 3, 'A', "TImeMode"},
                       {"ImeName", vcl::tkLString, vcl::NoDefault, 'A', "TImeName"},
                       {"MaxLength", vcl::tkInteger, 0, 'A', "Integer"},
                       {"OEMConvert", vcl::tkEnumeration, 0, 'A', "Boolean"},
                       {"ParentColor", vcl::tkEnumeration, 0, 'A', "Boolean"},
                       {"ParentCtl3D", vcl::tkEnumeration, 1, 'A', "Boolean"},
                       {"ParentFont", vcl::tkEnumeration, 1, 'A', "Boolean"},
                       {"ParentShowHint", vcl::tkEnumeration, 1, 'A', "Boolean"},
                       {"PasswordChar", vcl::tkChar, 0, 'A', "Char"},
                       {"PopupMenu", vcl::tkClass, vcl::NoDefault, 'A', "TPopupMenu"},
                       {"ReadOnly", vcl::tkEnumeration, 0, 'A', "Boolean"},
                       {"ShowHint", vcl::tkEnumeration, vcl::NoDefault, 'M', "Boolean"},
                       {"TabOrder", vcl::tkInteger, -1, 'A', "TTabOrder"},
                       {"TabStop", vcl::tkEnumeration, 1, 'A', "Boolean"},
                       {"Text", vcl::tkLString, vcl::NoDefault, 'A', "TCaption"},
                       {"Visible", vcl::tkEnumeration, 1, 'A', "Boolean"}},
                      Events({"OnChange", "OnClick", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag",
                              "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown",
                              "OnMouseMove", "OnMouseUp", "OnStartDrag"}));
}

// Not alphabetical like the edit's list: Style comes first and DragMode stands before DragCursor.
// WithEvents and NamesOf keep that order, so moving a row matters to any check that compares in
// order. The events include OnDrawItem, OnDropDown and OnMeasureItem, which the edit lacks, but no
// mouse button or move events.
inline std::vector<TRow> ComboBoxRows() {
    return WithEvents({{"Style", vcl::tkEnumeration, 0, 'A', "TComboBoxStyle"},
                       {"Color", vcl::tkInteger, clWindowValue, 'M', "TColor"},
                       {"Ctl3D", vcl::tkEnumeration, vcl::NoDefault, 'M'},
                       {"DragMode", vcl::tkEnumeration, 0},
                       {"DragCursor", vcl::tkInteger, -12, 'A', "TCursor"},
                       {"DropDownCount", vcl::tkInteger, 8},
                       {"Enabled", vcl::tkEnumeration, 1},
                       {"Font", vcl::tkClass, vcl::NoDefault, 'M', "TFont"},
                       {"ImeMode", vcl::tkEnumeration, 3},
                       {"ImeName", vcl::tkLString, vcl::NoDefault},
                       {"ItemHeight", vcl::tkInteger, vcl::NoDefault},
                       {"Items", vcl::tkClass, vcl::NoDefault, 'A', "TStrings"},
                       {"MaxLength", vcl::tkInteger, 0},
                       {"ParentColor", vcl::tkEnumeration, 0},
                       {"ParentCtl3D", vcl::tkEnumeration, 1},
                       {"ParentFont", vcl::tkEnumeration, 1},
                       {"ParentShowHint", vcl::tkEnumeration, 1},
                       {"PopupMenu", vcl::tkClass, vcl::NoDefault},
                       {"ShowHint", vcl::tkEnumeration, vcl::NoDefault, 'M'},
                       {"Sorted", vcl::tkEnumeration, 0},
                       {"TabOrder", vcl::tkInteger, -1},
                       {"TabStop", vcl::tkEnumeration, 1},
                       {"Text", vcl::tkLString, vcl::NoDefault, 'A', "TCaption"},
                       {"Visible", vcl::tkEnumeration, 1}},
                      Events({"OnChange", "OnClick", "OnDblClick", "OnDragDrop", "OnDragOver", "OnDrawItem",
                              "OnDropDown", "OnEndDrag", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress",
                              "OnKeyUp", "OnMeasureItem", "OnStartDrag"}));
}

// The one list of the three without Text and OnChange, so code that walks them must not expect
// either. ExtendedSelect is 1 by default although MultiSelect is 0. The mouse events that the
// combo box's list lacks are present here.
inline std::vector<TRow> ListBoxRows() {
    return WithEvents({{"Align", vcl::tkEnumeration, 0, 'A', "TAlign"},
                       {"BorderStyle", vcl::tkEnumeration, 1, 'A', "TBorderStyle"},
                       {"Color", vcl::tkInteger, clWindowValue, 'M', "TColor"},
                       {"Columns", vcl::tkInteger, 0},
                       {"Ctl3D", vcl::tkEnumeration, vcl::NoDefault, 'M'},
                       {"DragCursor", vcl::tkInteger, -12},
                       {"DragMode", vcl::tkEnumeration, 0},
                       {"Enabled", vcl::tkEnumeration, 1},
                       {"ExtendedSelect", vcl::tkEnumeration, 1},
                       {"Font", vcl::tkClass, vcl::NoDefault, 'M'},
                       {"ImeMode", vcl::tkEnumeration, 3},
                       {"ImeName", vcl::tkLString, vcl::NoDefault},
                       {"IntegralHeight", vcl::tkEnumeration, 0},
                       {"ItemHeight", vcl::tkInteger, vcl::NoDefault},
                       {"Items", vcl::tkClass, vcl::NoDefault, 'A', "TStrings"},
                       {"MultiSelect", vcl::tkEnumeration, 0},
                       {"ParentColor", vcl::tkEnumeration, 0},
                       {"ParentCtl3D", vcl::tkEnumeration, 1},
                       {"ParentFont", vcl::tkEnumeration, 1},
                       {"ParentShowHint", vcl::tkEnumeration, 1},
                       {"PopupMenu", vcl::tkClass, vcl::NoDefault},
                       {"ShowHint", vcl::tkEnumeration, vcl::NoDefault, 'M'},
                       {"Sorted", vcl::tkEnumeration, 0},
                       {"Style", vcl::tkEnumeration, 0, 'A', "TListBoxStyle"},
                       {"TabOrder", vcl::tkInteger, -1},
                       {"TabStop", vcl::tkEnumeration, 1},
                       {"TabWidth", vcl::tkInteger, 0},
                       {"Visible", vcl::tkEnumeration, 1}},
                      Events({"OnClick", "OnDblClick", "OnDragDrop", "OnDragOver", "OnDrawItem", "OnEndDrag",
                              "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMeasureItem",
                              "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnStartDrag"}));
}

} // namespace publishedlists
