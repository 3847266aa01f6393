// The editors of integer types whose values have names: those the type names (colours, cursors,
// character sets, any type with Idents), modal results and shortcuts. The Object Inspector shows
// clBtnFace, crHandPoint, mrOk and Ctrl+S where a plain integer editor shows -2147483633, -21, 1 and
// 16467, and offers the names.
#include <vcl/ActnList.h>
#include <vcl/Controls.h>
#include <vcl/DsgnIntf.h>
#include <vcl/Graphics.h>
#include <vcl/Menus.h>
#include <vcl/SysUtils.h>
#include <vcl/TypInfo.h>

#include <array>

namespace vcl {

// Turns stored integers into names and typed text back into integers. The general editor uses one
// table, from Names(), for reading, listing and writing, and leaves whatever the table lacks to
// TIntegerProperty. Modal results bring a table of their own, while colours and shortcuts convert
// through library functions and answer unreadable text with EPropertyError.
VCL_PUBLISHED(TNamedIntegerProperty)
VCL_PUBLISHED(TColorProperty)
VCL_PUBLISHED(TCursorProperty)
VCL_PUBLISHED(TFontCharsetProperty)
VCL_PUBLISHED(TModalResultProperty)
VCL_PUBLISHED(TShortCutProperty)

namespace {

constexpr const char* NoShortCut = "(None)";

// A result outside 0 to 8 has no entry here, so it is shown as a plain number.
constexpr std::array<TIdentMapEntry, 9> ModalResults{{{0, "mrNone"},
                                                      {1, "mrOk"},
                                                      {2, "mrCancel"},
                                                      {3, "mrAbort"},
                                                      {4, "mrRetry"},
                                                      {5, "mrIgnore"},
                                                      {6, "mrYes"},
                                                      {7, "mrNo"},
                                                      {8, "mrAll"}}};

} // namespace

TPropertyAttributes TNamedIntegerProperty::GetAttributes() {
    return TIntegerProperty::GetAttributes() + TPropertyAttributes{paValueList};
}

std::span<const TIdentMapEntry> TNamedIntegerProperty::Names() {
    return GetPropType()->Data.Idents;
}

// The first entry with the value wins, so where two names share a value the earlier one is shown.
// With the modal table 2 gives mrCancel, while 12 matches nothing and comes out as the number.
AnsiString TNamedIntegerProperty::GetValue() {
    const Integer value = GetOrdValue();
    for (const TIdentMapEntry& e : Names())
        if (e.Value == value) return e.Name;
    return TIntegerProperty::GetValue();
}

void TNamedIntegerProperty::GetValues(TGetStrProc Proc) {
    for (const TIdentMapEntry& e : Names()) Proc(e.Name);
}

void TNamedIntegerProperty::SetValue(const AnsiString& Value) {
    const AnsiString text = Trim(Value);
    // Case and outer spaces don't matter: " mrok " stores 1. Text that is no name goes on to the
    // base editor as it was typed.
    for (const TIdentMapEntry& e : Names())
        if (SameText(e.Name, text)) {
            SetOrdValue(e.Value);
            return;
        }
    TIntegerProperty::SetValue(Value);
}

AnsiString TColorProperty::GetValue() {
    return ColorToString(static_cast<TColor>(GetOrdValue()));
}

void TColorProperty::SetValue(const AnsiString& Value) {
    TColor color{};
    try {
        color = StringToColor(Trim(Value));
    } catch (const EConvertError&) {
        throw EPropertyError("'" + Value + "' is not a colour name or number for property " + Describe());
    }
    // Stored outside the try block, so that an error raised while storing is not reported as a bad
    // colour name.
    SetOrdValue(color);
}

TPropertyAttributes TCursorProperty::GetAttributes() {
    return TNamedIntegerProperty::GetAttributes() + TPropertyAttributes{paSortList};
}

std::span<const TIdentMapEntry> TModalResultProperty::Names() {
    return ModalResults;
}

TPropertyAttributes TShortCutProperty::GetAttributes() {
    return TIntegerProperty::GetAttributes() + TPropertyAttributes{paValueList};
}

AnsiString TShortCutProperty::GetValue() {
    const TShortCut key = GetOrdValue();
    if (key == 0) return NoShortCut;
    const AnsiString text = ShortCutToText(key);
    // A key without a text is shown as its number and not as a blank, which SetValue would read as
    // no shortcut.
    return text.empty() ? TIntegerProperty::GetValue() : text;
}

void TShortCutProperty::GetValues(TGetStrProc Proc) {
    // The keys menus are usually given, as the platform's own list has them.
    Proc(NoShortCut);
    for (char c = 'A'; c <= 'Z'; ++c) Proc(AnsiString("Ctrl+") + c);
    // The empty prefix gives the bare keys, so this adds 4 x 12 = 48 entries, from F1 to
    // Shift+Ctrl+F12.
    for (const char* mods : {"", "Ctrl+", "Shift+", "Shift+Ctrl+"})
        for (int f = 1; f <= 12; ++f) Proc(mods + AnsiString("F") + IntToStr(f));
    for (const char* key :
         {"Ins", "Shift+Ins", "Ctrl+Ins", "Del", "Shift+Del", "Ctrl+Del", "Alt+BkSp", "Shift+Alt+BkSp"})
        Proc(key);
}

void TShortCutProperty::SetValue(const AnsiString& Value) {
    const AnsiString text = Trim(Value);
    if (text.empty() || SameText(text, NoShortCut)) {
        SetOrdValue(0);
        return;
    }
    // Zero here means that the text named no key, since the ways to ask for no shortcut were dealt
    // with above.
    if (const TShortCut key = TextToShortCut(text); key != 0) {
        SetOrdValue(key);
        return;
    }
    // Parsed only to decide whether to raise the error; the base editor reads the text again and
    // stores it.
    Integer number = 0;
    if (!TryStrToInt(text, number))
        throw EPropertyError("'" + Value + "' is not a key for property " + Describe());
    TIntegerProperty::SetValue(text);
}

} // namespace vcl
