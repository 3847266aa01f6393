// Shared by the tests of the bound controls: a "bound component" that publishes a property of every
// kind the seven controls bind to, a form root to read them into, and a fixture on the headless
// widgetset and the manual clock.
//
// TBound records every write of its setters in Writes ("Level=2"), so a test can tell "nothing was
// written" from "the same value was written again". The Fragile... properties raise from their getter
// or setter on demand; Limited clamps what it is given to 0..100.
#pragma once

#include <gtest/gtest.h>

#include <vcl/CheckLst.h>
#include <vcl/Classes.h>
#include <vcl/Controls.h>
#include <vcl/ExtCtrls.h>
#include <vcl/Filer.h>
#include <vcl/Forms.h>
#include <vcl/Input.h>
#include <vcl/Spin.h>
#include <vcl/TypInfo.h>

#include <headless/HeadlessWidgetSet.h>

#include <controls/VemlaCheckBox.h>
#include <controls/VemlaCheckListBox.h>
#include <controls/VemlaComboBox.h>
#include <controls/VemlaEdit.h>
#include <controls/VemlaListBox.h>
#include <controls/VemlaRadioGroup.h>
#include <controls/VemlaSpinEdit.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace boundtest {

// Four elements; lvExtra (3) is the fourth button of a radio group.
VCL_ENUM(TLevel, lvLow, lvMiddle, lvHigh, lvExtra)
// Six elements whose names are not in alphabetical order.
VCL_ENUM(THue, hueRed, hueGreen, hueBlue, hueCyan, hueMagenta, hueYellow)
// A one-element enumeration: it has no ordinal 1.
VCL_ENUM(TSolo, soOnly)
VCL_ENUM(TPart, ptAlpha, ptBeta, ptGamma)
using TParts = vcl::TSet<TPart>;

// The subrange "TCoolHue" = hueBlue..hueYellow of THue (MinValue 2).
vcl::PTypeInfo TypeInfoCoolHue();
// "set of TCoolHue": item i of a check list box stands for bit 2 + i.
vcl::PTypeInfo TypeInfoCoolHues();
// "set of 0..7", a set whose element type is an integer range.
vcl::PTypeInfo TypeInfoSmallInts();
// "set of TWide", a 34-element enumeration w0..w33: elements 32 and 33 have no bit in 32 bits.
vcl::PTypeInfo TypeInfoWideSet();

class TBound : public vcl::TComponent {
    VCL_CLASS(TBound, vcl::TComponent)
public:
    explicit TBound(vcl::TComponent* AOwner);

    // --- strings of the three kinds
    vcl::AnsiString GetCaption() const { return FCaption; }
    void SetCaption(const vcl::AnsiString& v);
    vcl::ShortString GetShort() const { return FShort; }
    void SetShort(const vcl::ShortString& v);
    vcl::WideString GetWide() const { return FWide; }
    void SetWide(const vcl::WideString& v);
    // --- integers
    vcl::Integer GetCount() const { return FCount; }
    void SetCount(vcl::Integer v);
    vcl::Integer GetLimited() const { return FLimited; }
    void SetLimited(vcl::Integer v); // stores v clamped to 0..100
    // --- Booleans and enumerations
    bool GetActive() const { return FActive; }
    void SetActive(bool v);
    TLevel GetLevel() const { return FLevel; }
    void SetLevel(TLevel v);
    THue GetHue() const { return FHue; }
    void SetHue(THue v);
    THue GetCoolHue() const { return FCoolHue; }
    void SetCoolHue(THue v);
    TSolo GetSolo() const { return FSolo; }
    void SetSolo(TSolo v);
    // --- sets
    TParts GetParts() const { return FParts; }
    void SetParts(TParts v);
    vcl::Cardinal GetCoolHues() const { return FCoolHues; }
    void SetCoolHues(vcl::Cardinal v);
    vcl::Cardinal GetSmallInts() const { return FSmallInts; }
    void SetSmallInts(vcl::Cardinal v);
    vcl::Cardinal GetWideSet() const { return FWideSet; }
    void SetWideSet(vcl::Cardinal v);
    // --- kinds no control accepts
    double GetRatio() const { return FRatio; }
    void SetRatio(double v) { FRatio = v; }
    char GetLetter() const { return FLetter; }
    void SetLetter(char v) { FLetter = v; }
    // --- getters and setters that raise while FailGet / FailSet is set
    vcl::AnsiString GetFragileText() const;
    void SetFragileText(const vcl::AnsiString& v);
    TLevel GetFragileLevel() const;
    void SetFragileLevel(TLevel v);
    vcl::Integer GetFragileCount() const;
    void SetFragileCount(vcl::Integer v);
    TParts GetFragileParts() const;
    void SetFragileParts(TParts v);

    vcl::AnsiString FCaption;
    vcl::ShortString FShort;
    vcl::WideString FWide;
    vcl::Integer FCount = 0;
    vcl::Integer FLimited = 0;
    bool FActive = false;
    TLevel FLevel = lvLow;
    THue FHue = hueRed;
    THue FCoolHue = hueBlue;
    TSolo FSolo = soOnly;
    TParts FParts;
    vcl::Cardinal FCoolHues = 0;
    vcl::Cardinal FSmallInts = 0;
    vcl::Cardinal FWideSet = 0;
    double FRatio = 0;
    char FLetter = 'a';
    vcl::AnsiString FFragileText;
    TLevel FFragileLevel = lvLow;
    vcl::Integer FFragileCount = 0;
    TParts FFragileParts;

    bool FailGet = false;
    bool FailSet = false;
    // Every setter call, in order: "Level=2", "Caption=abc", "Parts=5".
    std::vector<std::string> Writes;
    // Every getter call of the Fragile... properties.
    int FragileReads = 0;
    // Runs inside every getter call of the Fragile... properties, before FailGet is looked at.
    std::function<void()> OnFragileRead;

protected:
    void Record(std::string_view name, const std::string& value) {
        Writes.push_back(std::string(name) + "=" + value);
    }
    void CheckGet(std::string_view name) const;
    void CheckSet(std::string_view name) const;
};

// A descendant that publishes one more property of each kind.
class TBoundPlus : public TBound {
    VCL_CLASS(TBoundPlus, TBound)
public:
    using TBound::TBound;
    vcl::AnsiString GetExtraText() const { return FExtraText; }
    void SetExtraText(const vcl::AnsiString& v);
    TLevel GetExtraLevel() const { return FExtraLevel; }
    void SetExtraLevel(TLevel v);
    bool GetExtraActive() const { return FExtraActive; }
    void SetExtraActive(bool v);
    vcl::Integer GetExtraCount() const { return FExtraCount; }
    void SetExtraCount(vcl::Integer v);
    TParts GetExtraParts() const { return FExtraParts; }
    void SetExtraParts(TParts v);

    vcl::AnsiString FExtraText;
    TLevel FExtraLevel = lvLow;
    bool FExtraActive = false;
    vcl::Integer FExtraCount = 0;
    TParts FExtraParts;
};

// The root the tests read their forms into: a windowed control, so the bound controls get a parent
// and a person can reach them.
class TBoundForm : public vcl::TWinControl {
    VCL_CLASS(TBoundForm, vcl::TWinControl)
public:
    explicit TBoundForm(vcl::TComponent* AOwner) : vcl::TWinControl(AOwner) {}
    // A published handler that form files can bind ("OnClick = CtlClick").
    void CtlClick(vcl::TObject*) { ++Clicks; }
    int Clicks = 0;
};

// A root of its own ("Data1", found by the form reader through FindGlobalComponent), to own bound
// components of another owner than the controls' form.
class TBoundData : public vcl::TComponent {
    VCL_CLASS(TBoundData, vcl::TComponent)
public:
    explicit TBoundData(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {}
};

// Receives what Application->HandleException reports, and the events of the controls.
class TRecorder : public vcl::TComponent {
    VCL_CLASS(TRecorder, vcl::TComponent)
public:
    explicit TRecorder(vcl::TComponent* AOwner = nullptr) : vcl::TComponent(AOwner) {}
    void HandleException(vcl::TObject*, const vcl::Exception& e) { Errors.push_back(e.Message()); }
    void Changed(vcl::TObject*) {
        ++Changes;
        if (OnEvent) OnEvent();
    }
    void Clicked(vcl::TObject*) {
        ++Clicks;
        if (OnEvent) OnEvent();
    }
    std::vector<std::string> Errors;
    int Changes = 0;
    int Clicks = 0;
    // Runs inside every change and click handler (to look at the bound property at that moment).
    std::function<void()> OnEvent;
};

// A published property of the component as text, through the type information: a string as it is, an
// integer in decimal, an enumeration or Boolean by its element name, a set as "a,b" (no brackets).
std::string ValueOf(vcl::TObject& instance, std::string_view property);
// The reverse of ValueOf, assigned through the type information (so it is recorded in Writes).
void PutValue(vcl::TObject& instance, std::string_view property, const std::string& value);

// The checked items of a check list box, joined by commas.
std::string CheckedItems(const vcl::TCheckListBox& list);
// The text of the selected item, "" when none.
std::string SelectedItem(vcl::TStrings& items, int index);

class TBoundTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Reads a form ("object Form1: TBoundForm ... end") into a new root and shows it, so every control
    // has its headless peer.
    TBoundForm& Load(std::string_view text);
    // A form made in code, shown; controls created on it are never loaded.
    TBoundForm& MakeForm();
    // The data module "Data1", found by name when a form refers to "Data1.Something".
    TBoundData& MakeData();

    template <class T>
    T& Find(std::string_view name, vcl::TComponent* owner = nullptr) {
        vcl::TComponent* c = (owner ? owner : static_cast<vcl::TComponent*>(FForm))->FindComponent(name);
        EXPECT_NE(c, nullptr) << "no component " << name;
        T* t = dynamic_cast<T*>(c);
        if (t == nullptr) throw std::runtime_error("component " + std::string(name) + " is of another class");
        return *t;
    }

    static void Tick(std::int64_t ms) { vcl::Application->AdvanceTime(ms); }

    vcl::headless::THeadlessWidgetSet FWidgetSet;
    TRecorder FRecorder;
    TBoundForm* FForm = nullptr;
    TBoundData* FData = nullptr;
};

// The one form text with the bound component Bound1 (class boundClass) and the given objects.
std::string FormText(std::string_view objects, std::string_view boundClass = "TBound",
                     std::string_view boundProperties = {});

} // namespace boundtest
