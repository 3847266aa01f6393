// Components for the tests of the component reader and writer: a form, a control that can hold other
// controls, a timer, a font-like sub-object and a collection item, with a property of every kind that
// form files store. Their setters, SetParentComponent and Loaded write what they see into Log().
#pragma once

#include <vcl/Classes.h>
#include <vcl/Collections.h>
#include <vcl/Filer.h>

#include <string>
#include <vector>

namespace streamtest {

using namespace vcl;

VCL_ENUM(TStAlign, alNone, alTop, alBottom, alLeft, alRight, alClient)
VCL_ENUM(TStAnchorKind, akLeft, akTop, akRight, akBottom)
using TStAnchors = TSet<TStAnchorKind>;
VCL_ENUM(TStFontStyle, fsBold, fsItalic, fsUnderline)
using TStFontStyles = TSet<TStFontStyle>;
} // namespace streamtest

namespace vcl {
// Event types are declared in the platform's namespace; the arguments make it one of a kind.
VCL_EVENT_TYPE(TStKeyEvent, TObject*, Integer, const AnsiString&);
} // namespace vcl

namespace streamtest {
using vcl::TStKeyEvent;

// Integer types with names for some of their values, and a subrange.
inline constexpr Integer clBlack = 0;
inline constexpr Integer clRed = 0xFF;
inline constexpr Integer clWindow = static_cast<Integer>(0x80000005);
inline constexpr Integer clBtnFace = static_cast<Integer>(0x8000000F);
inline constexpr Integer crDefault = 0;
inline constexpr Integer crDrag = -12;
inline constexpr Integer DEFAULT_CHARSET = 1;
PTypeInfo TypeInfoStColor();   // TColor
PTypeInfo TypeInfoStCursor();  // TCursor, -32768..32767
PTypeInfo TypeInfoStCharset(); // TFontCharset, 0..255
PTypeInfo TypeInfoStLength();  // TMaxLength, 0..255

// What the components saw, in order; cleared by each test's fixture.
std::vector<std::string>& Log();
// "L" for csLoading, "R" for csReading, "-" for neither.
std::string StateText(const TComponent* c);
// How many TStControl, TStTimer and TStForm objects exist: a failed read must bring it back.
int& Live();
// Roots that FindTestRoot finds by name (register it with RegisterFindGlobalComponent).
std::vector<TComponent*>& TestRoots();
TComponent* FindTestRoot(std::string_view name);

class TStFont : public TPersistent {
    VCL_CLASS(TStFont, TPersistent)
public:
    AnsiString FName;
    Integer FSize = 8;
    Integer FCharset = DEFAULT_CHARSET;
    Integer FColor = clBlack;
    TStFontStyles FStyle;
    void Assign(TPersistent* source) override;
};

class TStColumn : public TCollectionItem {
    VCL_CLASS(TStColumn, TCollectionItem)
public:
    explicit TStColumn(TCollection* collection = nullptr) : TCollectionItem(collection) {}
    Integer FWidth = 64;
    AnsiString FTitle;
    TComponent* FBuddy = nullptr;
    void Assign(TPersistent* source) override;
};

// A component without parent, like a timer.
class TStTimer : public TComponent {
    VCL_CLASS(TStTimer, TComponent)
public:
    explicit TStTimer(TComponent* AOwner) : TComponent(AOwner) { ++Live(); }
    ~TStTimer() override { --Live(); }
    Cardinal FInterval = 1000;
    bool FEnabled = true;
    TNotifyEvent FOnTimer;
    void Loaded() override;
};

// A control: a parent of other controls, with a property of every kind.
class TStControl : public TComponent {
    VCL_CLASS(TStControl, TComponent)
public:
    explicit TStControl(TComponent* AOwner);
    ~TStControl() override;

    AnsiString GetCaption() const { return FCaption; }
    void SetCaption(AnsiString value);
    Integer GetMaxLength() const { return FMaxLength; }
    void SetMaxLength(Integer value);
    TStFont* GetFont() const { return FFont.get(); }
    TStrings* GetItems() const { return FItems.get(); }
    void SetItems(TStrings* value) { FItems->Assign(value); }
    TCollection* GetColumns() const { return FColumns.get(); }
    TComponent* GetBuddy() const { return FBuddy; }
    void SetBuddy(TComponent* value);
    bool IsTagStored() const;

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override { return FParent; }
    void SetParentComponent(TComponent* parent) override;
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    const std::vector<TStControl*>& Children() const { return FChildren; }

    AnsiString FCaption;
    Integer FMaxLength = 0;
    bool FEnabled = true;
    TStAlign FAlign = alNone;
    TStAnchors FAnchors{akLeft, akTop};
    Integer FColor = clWindow;
    Integer FCursor = crDefault;
    double FRatio = 0;
    float FScale = 0;
    char FLetter = '\0';
    char16_t FWideLetter = u'\0';
    WideString FWideText;
    ShortString FShort;
    Int64 FBig = 0;
    Cardinal FInterval = 0;
    TStTimer* FClock = nullptr; // a reference of a narrower class than TComponent
    TNotifyEvent FOnClick;
    TStKeyEvent FOnKey;
    RawByteString FBlob; // stored with DefineBinaryProperty as "Blob"

    void DefineProperties(TFiler& filer) override;

private:
    std::unique_ptr<TStFont> FFont = std::make_unique<TStFont>();
    std::unique_ptr<TStringList> FItems = std::make_unique<TStringList>();
    std::unique_ptr<TCollection> FColumns;
    TComponent* FBuddy = nullptr;
    TComponent* FParent = nullptr;
    std::vector<TStControl*> FChildren;
};

// The root: published fields for some components, handlers to bind events to.
class TStForm : public TComponent {
    VCL_CLASS(TStForm, TComponent)
public:
    explicit TStForm(TComponent* AOwner = nullptr) : TComponent(AOwner) { ++Live(); }
    ~TStForm() override { --Live(); }
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    void ButtonClick(TObject*) { ++FClicks; }
    void OtherClick(TObject*) { FClicks += 100; }
    void KeyHit(TObject*, Integer key, const AnsiString&) { FLastKey = key; }

    AnsiString FCaption;
    Integer FColor = clBtnFace;
    TStControl* Edit1 = nullptr;
    TStControl* Panel1 = nullptr;
    TStTimer* Timer1 = nullptr;
    int FClicks = 0;
    Integer FLastKey = 0;
    bool FLogNotifications = false;
};

// A descendant form, for forms read from the resources of a class and its ancestors.
class TStForm2 : public TStForm {
    VCL_CLASS(TStForm2, TStForm)
public:
    using TStForm::TStForm;
    TStControl* Button2 = nullptr;
};

// A component whose constructor raises, and one whose Loaded does.
class TStBroken : public TComponent {
    VCL_CLASS(TStBroken, TComponent)
public:
    explicit TStBroken(TComponent* AOwner);
};
class TStBadLoad : public TComponent {
    VCL_CLASS(TStBadLoad, TComponent)
public:
    using TComponent::TComponent;
    void Loaded() override;
};

} // namespace streamtest
