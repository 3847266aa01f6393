// Stand-ins: what a reader that keeps the unknown (TReadOptions::KeepUnknown) makes of the objects of a
// form file whose classes the program does not have.
//
// - A root of a class that is not registered becomes a TStandInForm, or a TStandInFrame when the file's
//   root looks like a frame (a tab order and none of a form's own properties). Both are forms, so a
//   program can show them; the published members of TForm are read as usual.
// - Any other object of an unknown class becomes a placeholder: a TPlaceholderControl when the file
//   gives it bounds (Left, Top, Width and Height), drawn as a labelled frame there, else a TPlaceholder.
//   A placeholder keeps every property as the file had it and the children that the file put inside
//   it, in their order.
//
// Each stand-in remembers the class name of the file and is written back under it.
#pragma once

#include <vector>

#include <vcl/Classes.h>
#include <vcl/Controls.h>
#include <vcl/Forms.h>

namespace vcl {

// What every stand-in has: the class name that the form file gave it.
class TStandIn {
public:
    TStandIn() = default;
    TStandIn(const TStandIn&) = delete;
    TStandIn& operator=(const TStandIn&) = delete;
    virtual ~TStandIn() = default;

    const AnsiString& FileClassName() const { return FFileClassName; }
    void SetFileClassName(AnsiString name) { FFileClassName = std::move(name); }

private:
    AnsiString FFileClassName;
};

// The class name under which a component goes into a form file: the file's for a stand-in, its own
// class's otherwise.
AnsiString StreamedClassName(const TComponent& component);
// The stand-in behind a component, nil for an object of a class of the program.
const TStandIn* AsStandIn(const TComponent& component);

// An event that names a method its root lacks, kept as that name (so read from a form file, or so set
// by a designer) and written back as it is: the name, empty when the event keeps none.
AnsiString KeptMethodName(const TPersistent& instance, std::string_view event);
// Keeps name for the event (empty: none, and the event names no method when written). The caller
// checks the name (an identifier).
void SetKeptMethodName(TPersistent& instance, std::string_view event, const AnsiString& name);

// A property that an object read from a form file holds as the file had it because the program does
// not read it: its class (a placeholder's, or that of an object a property holds, as in "Font.Quality")
// has no such property. Values the type lacks and events naming methods the root lacks are not among
// them: their properties are the class's own.
struct TKeptProperty {
    AnsiString Name;  // as the file spelled it, dotted for a property of a held object
    AnsiString Value; // on one line, in the form text's syntax; binary data as its size
    bool Single;      // a single value (a number, a string, an identifier, a set): SetKeptProperty takes one
};
// The kept properties of instance, in the file's order; none for an object not read so.
std::vector<TKeptProperty> KeptProperties(const TPersistent& instance);
// Gives the kept property of that name a new value, written as in a form text: 12, 'text', alTop,
// [akLeft, akTop], 1.5. Written back so. EPropertyError when instance keeps no such property, when its
// value is no single one (a list, a collection, binary data), or when text is not one such value. A
// placeholder takes a new Align or Visible as it took the file's. Returns the property as now kept.
TKeptProperty SetKeptProperty(TPersistent& instance, std::string_view name, std::string_view text);

// The children that a placeholder holds in a form file, in the file's order; they are owned by the
// root, as every component of a form is. A child that is freed leaves the list.
class TPlaceholderChildren {
public:
    void Adopt(TComponent& self, TComponent* child);
    void Forget(TComponent* child);
    // The children owned by root, in order.
    void List(const std::function<void(TComponent*)>& proc, TComponent* root) const;
    bool Holds(const TComponent* child) const;
    const std::vector<TComponent*>& Items() const { return FItems; }

private:
    std::vector<TComponent*> FItems;
};

// A non-visual object of an unknown class.
class TPlaceholder : public TComponent, public TStandIn {
    VCL_CLASS(TPlaceholder, TComponent)
public:
    explicit TPlaceholder(TComponent* AOwner);

    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;
    // A placeholder inside another object of the file (a menu item, a field of a data set) has that
    // object as its parent; one at the top of the form has none.
    bool HasParent() const override { return FParentComponent != nullptr; }
    TComponent* GetParentComponent() const override { return FParentComponent; }
    void SetParentComponent(TComponent* value) override;
    TPlaceholderChildren& Children() { return FChildren; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TComponent* FParentComponent = nullptr;
    TPlaceholderChildren FChildren;
};

// A visual object of an unknown class: a windowed control at the file's bounds, shown as a frame
// labelled "Grid1: TStringGrid", with the controls the file put inside it.
class TPlaceholderControl : public TWinControl, public TStandIn {
    VCL_CLASS(TPlaceholderControl, TWinControl)
public:
    explicit TPlaceholderControl(TComponent* AOwner);

    // "Grid1: TStringGrid"; the class alone for an object without a name.
    AnsiString Label() const;
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;
    // Inside a parent that is no windowed control (another non-visual placeholder), the parent is
    // remembered for writing, and the control is not shown.
    void SetParentComponent(TComponent* value) override;
    TComponent* GetParentComponent() const override;
    TPlaceholderChildren& Children() { return FChildren; }
    void Loaded() override;
    // Places and hides the frame as the kept Align and Visible say, as they would the control.
    void ApplyKeptLayout();

protected:
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void InitializePeer() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void ApplyLayout(std::string_view alignValue, std::string_view visibleValue);

    TComponent* FOtherParent = nullptr;
    TPlaceholderChildren FChildren;
};

// The root of a form file whose class is not registered.
class TStandInForm : public TForm, public TStandIn {
    VCL_CLASS(TStandInForm, TForm)
public:
    using TForm::TForm;
    // The file's root looks like a frame rather than a window of its own.
    virtual bool IsFrame() const { return false; }
};

class TStandInFrame : public TStandInForm {
    VCL_CLASS(TStandInFrame, TStandInForm)
public:
    using TStandInForm::TStandInForm;
    bool IsFrame() const override { return true; }
};

} // namespace vcl
