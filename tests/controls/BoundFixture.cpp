/*
 * Supplies the published test component, the form texts and the fixture that the bound-control
 * tests run on. Plain setters pass each write to Record and then store it, while the fragile
 * properties first go through CheckGet or CheckSet, so a test can make a read or write fail.
 * ValueOf and PutValue reach the same properties by name through the type information and spell
 * values as text. The fixture owns one form and one data module, and GData lets the global
 * component lookup find the latter, so SetUp and TearDown must bracket every use.
 */
#include "BoundFixture.h"

namespace boundtest {

using namespace vcl;

// The static is built on the first call and returned ever after, so every user shares one type
// record. The subrange keeps the element ordinals of THue, and only hueBlue to hueYellow belong to
// it.
PTypeInfo TypeInfoCoolHue() {
    static const PTypeInfo info = MakeSubrangeType("TCoolHue", TypeInfoOf<THue>(), hueBlue, hueYellow);
    return info;
}
PTypeInfo TypeInfoCoolHues() {
    static const PTypeInfo info = MakeSetType("TCoolHues", TypeInfoCoolHue());
    return info;
}
// A set whose elements are the integers 0 to 7, so its elements have no enumeration names.
PTypeInfo TypeInfoSmallInts() {
    static const PTypeInfo info = MakeSetType("TSmallInts", MakeIntegerType("TSmallInt", 0, 7, otUByte));
    return info;
}
PTypeInfo TypeInfoWideSet() {
    static const PTypeInfo info = [] {
        std::vector<std::string> names;
        // Gives w0 to w33, 34 elements, while the property's Cardinal has 32 bits: w32 and w33
        // have no bit in it.
        for (int i = 0; i < 34; ++i) names.push_back('w' + std::to_string(i));
        return MakeSetType("TWideSet", MakeEnumType("TWide", std::move(names)));
    }();
    return info;
}

// clang-format off
VCL_PUBLISHED(TBound,
    Property("Caption",      &TBound::GetCaption,      &TBound::SetCaption),
    Property("Short",        &TBound::GetShort,        &TBound::SetShort),
    Property("Wide",         &TBound::GetWide,         &TBound::SetWide),
    Property("Count",        &TBound::GetCount,        &TBound::SetCount).Default(0),
    Property("Limited",      &TBound::GetLimited,      &TBound::SetLimited).Default(0),
    Property("Active",       &TBound::GetActive,       &TBound::SetActive).Default(false),
    Property("Level",        &TBound::GetLevel,        &TBound::SetLevel).Default(lvLow),
    Property("Hue",          &TBound::GetHue,          &TBound::SetHue).Default(hueRed),
    Property("CoolHue",      &TBound::GetCoolHue,      &TBound::SetCoolHue).Type(TypeInfoCoolHue()),
    Property("Solo",         &TBound::GetSolo,         &TBound::SetSolo),
    Property("Parts",        &TBound::GetParts,        &TBound::SetParts),
    Property("CoolHues",     &TBound::GetCoolHues,     &TBound::SetCoolHues).Type(TypeInfoCoolHues()),
    Property("SmallInts",    &TBound::GetSmallInts,    &TBound::SetSmallInts).Type(TypeInfoSmallInts()),
    Property("WideSet",      &TBound::GetWideSet,      &TBound::SetWideSet).Type(TypeInfoWideSet()),
    Property("Ratio",        &TBound::GetRatio,        &TBound::SetRatio),
    Property("Letter",       &TBound::GetLetter,       &TBound::SetLetter),
    Property("FragileText",  &TBound::GetFragileText,  &TBound::SetFragileText),
    Property("FragileLevel", &TBound::GetFragileLevel, &TBound::SetFragileLevel),
    Property("FragileCount", &TBound::GetFragileCount, &TBound::SetFragileCount),
    Property("FragileParts", &TBound::GetFragileParts, &TBound::SetFragileParts))

VCL_PUBLISHED(TBoundPlus,
    Property("ExtraText",  &TBoundPlus::GetExtraText,  &TBoundPlus::SetExtraText),
    Property("ExtraLevel", &TBoundPlus::GetExtraLevel, &TBoundPlus::SetExtraLevel),
    Property("ExtraActive", &TBoundPlus::GetExtraActive, &TBoundPlus::SetExtraActive),
    Property("ExtraCount", &TBoundPlus::GetExtraCount, &TBoundPlus::SetExtraCount),
    Property("ExtraParts", &TBoundPlus::GetExtraParts, &TBoundPlus::SetExtraParts))

VCL_PUBLISHED(TBoundForm,
    Method("CtlClick", &TBoundForm::CtlClick))
VCL_PUBLISHED(TBoundData)
VCL_PUBLISHED(TRecorder)
// clang-format on

VCL_REGISTER_CLASSES(TBound, TBoundPlus, TBoundForm, TBoundData)

TBound::TBound(TComponent* AOwner) : TComponent(AOwner) {}

// There is no comparison with the old value, here or in the other setters, so writing an equal
// value again still reaches Record.
void TBound::SetCaption(const AnsiString& v) {
    Record("Caption", v);
    FCaption = v;
}
void TBound::SetShort(const ShortString& v) {
    Record("Short", v.Str());
    FShort = v;
}
void TBound::SetWide(const WideString& v) {
    Record("Wide", WideToAnsi(v));
    FWide = v;
}
void TBound::SetCount(Integer v) {
    Record("Count", std::to_string(v));
    FCount = v;
}
void TBound::SetLimited(Integer v) {
    Record("Limited", std::to_string(v));
    // Record has already received the value as written, and only the field is clamped to 0..100.
    // Writing 150 records "150" but reads back as 100, and -5 reads back as 0.
    FLimited = v < 0 ? 0 : v > 100 ? 100 : v;
}
void TBound::SetActive(bool v) {
    Record("Active", v ? "1" : "0");
    FActive = v;
}
void TBound::SetLevel(TLevel v) {
    // Enumerations are recorded by ordinal and sets by their bits, not by the element names that
    // ValueOf returns.
    Record("Level", std::to_string(v));
    FLevel = v;
}
void TBound::SetHue(THue v) {
    Record("Hue", std::to_string(v));
    FHue = v;
}
void TBound::SetCoolHue(THue v) {
    Record("CoolHue", std::to_string(v));
    FCoolHue = v;
}
void TBound::SetSolo(TSolo v) {
    Record("Solo", std::to_string(v));
    FSolo = v;
}
void TBound::SetParts(TParts v) {
    Record("Parts", std::to_string(v.Bits()));
    FParts = v;
}
void TBound::SetCoolHues(Cardinal v) {
    Record("CoolHues", std::to_string(v));
    FCoolHues = v;
}
void TBound::SetSmallInts(Cardinal v) {
    Record("SmallInts", std::to_string(v));
    FSmallInts = v;
}
void TBound::SetWideSet(Cardinal v) {
    Record("WideSet", std::to_string(v));
    FWideSet = v;
}

void TBound::CheckGet(std::string_view name) const {
    // The hook runs before FailGet is tested, so a hook that sets FailGet makes this very read
    // fail. A hook that throws ends the read as well.
    if (OnFragileRead) OnFragileRead();
    if (FailGet) throw EPropertyError("Reading " + std::string(name) + " of " + GetName() + " failed");
}
void TBound::CheckSet(std::string_view name) const {
    if (FailSet) throw EPropertyError("Writing " + std::string(name) + " of " + GetName() + " failed");
}

AnsiString TBound::GetFragileText() const {
    // Counted before the check, so failed reads count too and the hook already sees the current
    // one. The cast is needed because the getter is const.
    const_cast<TBound*>(this)->FragileReads++;
    CheckGet("FragileText");
    return FFragileText;
}
void TBound::SetFragileText(const AnsiString& v) {
    // Checked first, so a refused write leaves neither a record nor a changed field. The other
    // fragile setters keep this order.
    CheckSet("FragileText");
    Record("FragileText", v);
    FFragileText = v;
}
TLevel TBound::GetFragileLevel() const {
    const_cast<TBound*>(this)->FragileReads++;
    CheckGet("FragileLevel");
    return FFragileLevel;
}
void TBound::SetFragileLevel(TLevel v) {
    CheckSet("FragileLevel");
    Record("FragileLevel", std::to_string(v));
    FFragileLevel = v;
}
Integer TBound::GetFragileCount() const {
    const_cast<TBound*>(this)->FragileReads++;
    CheckGet("FragileCount");
    return FFragileCount;
}
void TBound::SetFragileCount(Integer v) {
    CheckSet("FragileCount");
    Record("FragileCount", std::to_string(v));
    FFragileCount = v;
}
TParts TBound::GetFragileParts() const {
    const_cast<TBound*>(this)->FragileReads++;
    CheckGet("FragileParts");
    return FFragileParts;
}
void TBound::SetFragileParts(TParts v) {
    CheckSet("FragileParts");
    Record("FragileParts", std::to_string(v.Bits()));
    FFragileParts = v;
}

void TBoundPlus::SetExtraText(const AnsiString& v) {
    Record("ExtraText", v);
    FExtraText = v;
}
void TBoundPlus::SetExtraLevel(TLevel v) {
    Record("ExtraLevel", std::to_string(v));
    FExtraLevel = v;
}
void TBoundPlus::SetExtraActive(bool v) {
    Record("ExtraActive", v ? "1" : "0");
    FExtraActive = v;
}
void TBoundPlus::SetExtraCount(Integer v) {
    Record("ExtraCount", std::to_string(v));
    FExtraCount = v;
}
void TBoundPlus::SetExtraParts(TParts v) {
    Record("ExtraParts", std::to_string(v.Bits()));
    FExtraParts = v;
}

// The read goes through the published getter, so asking for a fragile property raises FragileReads
// and throws while FailGet is set. Kinds without a case here throw instead of giving a made-up
// text.
std::string ValueOf(TObject& instance, std::string_view property) {
    PPropInfo p = FindPropInfo(&instance, property);
    switch (p->PropType->Kind) {
    case tkString:
    case tkLString:
    case tkWString:
        return GetStrProp(&instance, p);
    case tkInteger:
        return std::to_string(GetOrdProp(&instance, p));
    case tkEnumeration:
        return GetEnumName(p->PropType, GetOrdProp(&instance, p));
    case tkSet:
        return SetToString(p->PropType, GetOrdProp(&instance, p));
    default:
        throw std::runtime_error("ValueOf: unexpected kind of " + std::string(property));
    }
}

// The reverse of ValueOf: it takes the same spelling and writes through the published setter, so
// the write is recorded like any other.
void PutValue(TObject& instance, std::string_view property, const std::string& value) {
    PPropInfo p = FindPropInfo(&instance, property);
    switch (p->PropType->Kind) {
    case tkString:
    case tkLString:
    case tkWString:
        SetStrProp(&instance, p, value);
        return;
    case tkInteger:
        SetOrdProp(&instance, p, StrToInt(value));
        return;
    case tkEnumeration: {
        const Integer ordinal = GetEnumValue(p->PropType, value);
        // An unknown name yields a negative ordinal, which must not reach the setter as if it were
        // an element.
        if (ordinal < 0) throw std::runtime_error("PutValue: no element " + value);
        SetOrdProp(&instance, p, ordinal);
        return;
    }
    case tkSet:
        SetOrdProp(&instance, p, StringToSet(p->PropType, value));
        return;
    default:
        throw std::runtime_error("PutValue: unexpected kind of " + std::string(property));
    }
}

// Joins the checked items in list order, whatever order they were clicked in, with commas and no
// spaces, as in "ptAlpha,ptGamma". No check mark gives an empty string.
std::string CheckedItems(const TCheckListBox& list) {
    std::string out;
    TStrings& items = *list.GetItems();
    for (int i = 0; i < items.Count(); ++i)
        if (list.GetChecked(i)) {
            if (!out.empty()) out += ',';
            out += items.Get(i);
        }
    return out;
}

// An index of -1, meaning no selection, or one past the end gives an empty string instead of an
// access outside the list.
std::string SelectedItem(TStrings& items, int index) {
    return index >= 0 && index < items.Count() ? items.Get(index) : std::string();
}

namespace {

// Does not own the object; it mirrors the fixture's FData because the lookup below is a plain
// function with no access to the fixture.
TBoundData* GData = nullptr;

TComponent* FindData(std::string_view name) {
    // SameText ignores case, so "DATA1" finds Data1. Null means this lookup knows no such
    // component.
    return GData != nullptr && SameText(GData->GetName(), name) ? GData : nullptr;
}

} // namespace

void TBoundTest::SetUp() {
    // The reset comes before the manual clock and the exception handler are installed, so it
    // cannot undo them.
    Application->ResetForTests();
    Application->UseManualClock();
    ResetGlobalFixups();
    RegisterFindGlobalComponent(&FindData);
    SetWidgetSet(&FWidgetSet);
    Application->SetOnException(TExceptionEvent(&FRecorder, &TRecorder::HandleException));
}

void TBoundTest::TearDown() {
    // The form goes first, while the data module its controls may be bound to and the widget set
    // still exist.
    Free(FForm);
    FForm = nullptr;
    Free(FData);
    FData = nullptr;
    GData = nullptr;
    // The widget set is a member of the fixture, so the global pointer to it must be dropped
    // before the fixture dies.
    SetWidgetSet(nullptr);
    ResetGlobalFixups();
    Application->ResetForTests();
}

// Reads into a new form and replaces the current one only on success. If reading throws, the
// partly read form is freed, the exception passes on and the earlier form stays. After a success,
// references from earlier calls are dangling.
TBoundForm& TBoundTest::Load(std::string_view text) {
    auto* form = new TBoundForm(nullptr);
    try {
        ReadComponentFromText(text, form);
    } catch (...) {
        Free(form);
        throw;
    }
    Free(FForm);
    FForm = form;
    // Called once FForm owns the form, so TearDown still frees it if creating the handle throws.
    FForm->HandleNeeded();
    return *FForm;
}

// An empty form without streaming, named Form1 as in FormText. It replaces any earlier form, whose
// references become invalid.
TBoundForm& TBoundTest::MakeForm() {
    Free(FForm);
    FForm = new TBoundForm(nullptr);
    FForm->SetName("Form1");
    FForm->HandleNeeded();
    return *FForm;
}

TBoundData& TBoundTest::MakeData() {
    Free(FData);
    FData = new TBoundData(nullptr);
    FData->SetName("Data1");
    // From here on FindData can resolve the name Data1, for instance when a form text refers to
    // it.
    GData = FData;
    return *FData;
}

// Bound1 is written ahead of the other objects, so it has been read before a control that names it
// in its Component line.
std::string FormText(std::string_view objects, std::string_view boundClass,
                     std::string_view boundProperties) {
    std::string text = "object Form1: TBoundForm\n  object Bound1: " + std::string(boundClass) + "\n";
    if (!boundProperties.empty()) text += std::string(boundProperties) + "\n";
    text += "  end\n";
    text += std::string(objects);
    // A line break is added only where it is missing; text from ControlObject already ends with
    // one.
    if (!objects.empty() && objects.back() != '\n') text += "\n";
    text += "end\n";
    return text;
}

} // namespace boundtest
