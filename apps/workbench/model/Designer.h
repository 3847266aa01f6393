// The designer's model: one form being designed, and everything a person does to it, apart from any
// window. The Qt views draw what it holds and forward what the person does; the tests drive it
// directly on the headless widgetset and the manual clock.
//
//     workbench::TDesigner d;
//     d.NewForm();                                                  // Form1, a TForm, designing
//     auto* edit = d.Drop(vcl::GetClass("TVemlaEdit"), {16, 16});   // VemlaEdit1, selected
//     d.SetRowValue("Component", "Panel1");                         // through the Object Inspector
//     d.Undo();
//
// Coordinates are the form's client coordinates unless said otherwise. Components are identified by
// name in the undo history, so a step still applies after the component was deleted and restored.
//
// Components dropped or pasted are read from form text into the form, as the form reader makes them:
// they pass through Loaded like the components of a form read from a file, so a bound control shows
// its property from the moment it is bound, here as when the form runs.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <vcl/ComCtrls.h>
#include <vcl/Controls.h>
#include <vcl/DsgnIntf.h>
#include <vcl/Filer.h>
#include <vcl/Forms.h>
#include <vcl/Menus.h>
#include <vcl/PropertyView.h>

#include "Bindings.h"
#include "FormText.h"

namespace workbench {

enum class TFormFormat { Text, Binary };

// What changed, for the views.
enum class TDesignChange {
    Document,  // another form, a file name, the modified mark
    Structure, // components added or removed
    Bounds,    // positions or sizes
    Values,    // property values
    Selection,
    Closing, // the form is about to be freed (before another takes its place)
};

class TDesigner;

// The hook into the designed form that property editors use; marks the document modified.
class TWorkbenchFormDesigner final : public vcl::TFormDesigner {
public:
    explicit TWorkbenchFormDesigner(TDesigner& owner) : FOwner(owner) {}
    void Modified() override;
    // Events bound to methods of the form's code, which the workbench does not have, are kept by
    // name (TDesigner::KeptEvents) and written back with the form.
    vcl::AnsiString GetKeptMethodName(vcl::TPersistent* instance, std::string_view event) override;
    bool SetKeptMethodName(vcl::TPersistent* instance, std::string_view event,
                           const vcl::AnsiString& name) override;

private:
    TDesigner& FOwner;
};

struct TUndoStep {
    std::string Label;
    std::function<void()> Undo;
    std::function<void()> Redo;
};

class TDesigner {
public:
    static constexpr int Grid = 8;
    static constexpr std::size_t UndoLimit = 100;
    // The size of a non-visual component's icon on the surface.
    static constexpr int IconSize = 28;

    TDesigner();
    ~TDesigner();
    TDesigner(const TDesigner&) = delete;
    TDesigner& operator=(const TDesigner&) = delete;

    // --- the document
    // A new, unnamed document: a TForm named Form1.
    void NewForm();
    // Reads a form file, text or binary. Raises what the reader raises (its message names the file,
    // the line and the property); the open form stays as it was.
    void Open(const std::string& path);
    // Writes to the file it came from, in its format. EInvalidOperation for a document without a file.
    void Save();
    void SaveAs(const std::string& path, TFormFormat format);
    // The form file's text as Save would write it.
    std::string FormText() const;
    // Frees the form; no document is open.
    void Close();

    vcl::TCustomForm* Form() const { return FForm; }
    const std::string& FileName() const { return FFileName; }
    TFormFormat Format() const { return FFormat; }
    bool Modified() const { return FModified; }
    void MarkModified();
    // "Form1 - unit1.form *": the form, the file and the changed mark.
    std::string Title() const;
    // The class name the form file gives the form (TForm1), which the writer would otherwise lose.
    const std::string& FormClassName() const { return FFormClassName; }
    // The events of the file bound to methods of the form's own code, which the designer does not
    // have: kept as they are and written back.
    const std::vector<TKeptEvent>& KeptEvents() const { return FKeptEvents; }

    // --- looking at the surface
    std::vector<vcl::TComponent*> Components() const;
    vcl::TComponent* FindComponent(const std::string& name) const;
    // Where a control lies on the form, as it shows (inside scroll boxes, scrolled).
    vcl::TRect BoundsOnForm(const vcl::TControl& control) const;
    vcl::TPoint ChildOriginOnForm(const vcl::TWinControl& container) const;
    // The deepest control under the point, nil for the form itself.
    vcl::TControl* ControlAt(vcl::TPoint p) const;
    // The control or non-visual icon under the point; the form when there is none.
    vcl::TComponent* ComponentAt(vcl::TPoint p) const;
    // The container that a drop at the point goes into: the deepest panel, group box, tab sheet or
    // scroll box under it, else the form.
    vcl::TWinControl* ContainerAt(vcl::TPoint p) const;
    static bool IsContainer(const vcl::TControl* control);
    // Components that are no controls, but for those inside another component, show as icons; an
    // icon's top-left corner on the surface is the component's design position (Left and Top in the
    // file), and one without lines up along the bottom edge.
    bool HasIcon(const vcl::TComponent* c) const;
    vcl::TPoint IconPosition(const vcl::TComponent* c) const;

    // --- selection
    const std::vector<vcl::TComponent*>& Selection() const { return FSelection; }
    bool IsSelected(const vcl::TComponent* c) const;
    void Select(vcl::TComponent* c);
    void Select(const std::vector<vcl::TComponent*>& components);
    // Shift-click: adds the component or takes it out again.
    void ToggleSelection(vcl::TComponent* c);
    // Makes the page its page control's active page, and so the pages that it lies on, as a click on
    // its tab does; the form is then modified (ActivePage is written). Selecting a component brings
    // the pages it lies on forward the same way.
    void ShowPage(vcl::TTabSheet& page);
    // A new last page of the page control (TabSheet1, ..., captioned with its name), which becomes
    // the active page and the selection; undone as a drop is.
    vcl::TTabSheet* NewPage(vcl::TPageControl& pages);
    // A new last button of the tool bar (a separator 8 pixels wide), the selection; undone as a drop is.
    vcl::TToolButton* NewToolButton(vcl::TToolBar& bar, bool separator);
    // A new last item of the menu, or of the menu item (MenuItem1, ..., captioned with its name), the
    // selection; undone by deleting it. EComponentError for other components.
    vcl::TMenuItem* NewMenuItem(vcl::TComponent& under);
    // Rubber band: the controls and icons that the rectangle touches, among the children of the
    // container where the band started.
    void SelectInRect(vcl::TRect r);

    // --- editing; every step can be undone
    // A component of cls with a unique name (Panel1, VemlaEdit1), at the point snapped to the grid, in
    // the container under the point; size {0, 0} keeps the class's default size. It becomes the
    // selection. EComponentError for a class that is not a component class.
    vcl::TComponent* Drop(vcl::TClass cls, vcl::TPoint at, vcl::TPoint size = {});
    // Moves the selected controls (icons for non-visual components) by the offset; with snap the first
    // selected lands on the grid and the others keep their distance to it.
    void MoveSelection(int dx, int dy, bool snap);
    // New bounds for a control, in its parent's coordinates; with snap the edges land on the grid.
    void ResizeControl(vcl::TControl* control, vcl::TRect bounds, bool snap);
    // Deletes the selected components and the controls inside them; the form is never deleted.
    void DeleteSelection();

    // --- clipboard: form text
    // The selected components (with the controls inside them) as form text; empty for none.
    std::string CopySelection() const;
    std::string CutSelection();
    // Reads the components of a form text into the selected container (or the parent of the selected
    // control, or the form). Names that are taken get the next free one; references between pasted
    // components follow the renaming. Raises the reader's error for text that is no form text.
    std::vector<vcl::TComponent*> Paste(const std::string& text);

    // --- undo
    bool CanUndo() const { return FUndoPos > 0; }
    bool CanRedo() const { return FUndoPos < FUndo.size(); }
    std::string UndoLabel() const { return CanUndo() ? FUndo[FUndoPos - 1].Label : std::string(); }
    std::string RedoLabel() const { return CanRedo() ? FUndo[FUndoPos].Label : std::string(); }
    void Undo();
    void Redo();
    std::size_t UndoCount() const { return FUndoPos; }

    // --- the Object Inspector
    vcl::TObjectInspector& Inspector() { return *FInspector; }
    vcl::TFormDesigner& FormDesigner() { return FFormDesigner; }
    // The top rows of a tab as the Object Inspector lists them: by name, without regard to case.
    std::vector<vcl::TInspectorRow*> Rows(vcl::TInspectorTab tab = vcl::TInspectorTab::Properties);
    // A typed or picked value for the row of that path: through the row's editor. Returns the error
    // (EConvertError, EPropertyError ...) instead of raising it; the row then shows the stored value
    // and RowError gives the message until the row is set again or the selection changes.
    std::string SetRowValue(const std::string& path, const std::string& text,
                            vcl::TInspectorTab tab = vcl::TInspectorTab::Properties);
    std::string RowError(const std::string& path) const;
    // The row's drop-down as the designer offers it: the inspector's list, and for a bound control's
    // Component the components it can show something of first.
    std::vector<std::string> RowValues(vcl::TInspectorRow& row);
    // Why the row's value finds nothing (a bound control's PropertyName), else empty.
    std::string RowWarning(const vcl::TInspectorRow& row);
    // The "..." button or a double click: the editor's Edit (a dialog, the next value of the list).
    std::string EditRow(const std::string& path, vcl::TInspectorTab tab = vcl::TInspectorTab::Properties);
    // "VemlaEdit1: TVemlaEdit" for each component, the form first.
    std::vector<std::string> ComponentSelectorEntries() const;
    // The entry of one component in that list: "Name: Class", the form under its file's class name and
    // a stand-in under the file's class.
    std::string ComponentSelectorEntry(const vcl::TComponent& c) const;

    // --- the Bindings view
    std::vector<TBindingInfo> Bindings();

    // --- run
    // The designed form written to a stream and read into a new instance outside design mode, shown.
    // The instance belongs to the designer until StopRun or the next Run; closing its window stops it.
    vcl::TCustomForm* Run();
    vcl::TCustomForm* Running() const { return FRunning; }
    void StopRun();

    // Told after every change, with what changed.
    std::function<void(TDesignChange)> OnChange;
    // Asked, when a form is opened or pasted, about the reader's problems that the designer does not
    // step over itself (a class it does not have, say): true steps over, as TReadOptions::OnError.
    // Where a host offers stand-ins for unknown classes, this is where it plugs in.
    std::function<bool(const vcl::TReadProblem&)> OnReadProblem;
    // Opens forms keeping what the program lacks (placeholders for unknown classes, kept properties
    // and values); off, such a form fails to open with the reader's message.
    bool KeepUnknown = true;

private:
    friend class TWorkbenchFormDesigner;
    struct TRunWatch;

    void Notify(TDesignChange change);
    void SetForm(vcl::TCustomForm* form);
    // The kept event of the component (named so in FKeptEvents, the form as "") and its new name.
    TKeptEvent* FindKeptEvent(const vcl::TComponent& c, std::string_view event);
    void RenameKeptEvents(const std::string& from, const std::string& to);
    // A component of the class, named from it (ToolButton1), as the last child of parent, with the
    // lines of form text that lines gives for the name; it becomes the selection, undone as a drop is.
    vcl::TComponent* AddChild(vcl::TWinControl& parent, const std::string& className,
                              const std::function<std::string(const std::string&)>& lines);
    void Push(TUndoStep step);
    void Replay(const std::function<void()>& step);
    void SyncInspector();
    std::string UniqueName(const std::string& base) const;
    std::string WriteFormText() const;
    // The form text of the named components (with the controls inside them), in form order.
    std::string ObjectsText(const std::vector<std::string>& names) const;
    std::vector<std::string> TopLevelNames(const std::vector<vcl::TComponent*>& components) const;
    // Reads objects into the form under parent; returns the components made, top-level ones first.
    std::vector<vcl::TComponent*> InsertText(const std::string& text, vcl::TComponent* parent, bool rename);
    void DeleteNamed(const std::vector<std::string>& names);
    void PlaceIcon(vcl::TComponent* c);
    void SetIconPosition(vcl::TComponent* c, vcl::TPoint p);

    std::unique_ptr<vcl::TObjectInspector> FInspector;
    TWorkbenchFormDesigner FFormDesigner;
    vcl::TCustomForm* FForm = nullptr;
    std::string FFileName;
    TFormFormat FFormat = TFormFormat::Text;
    std::string FFormClassName = "TForm";
    bool FModified = false;
    std::vector<vcl::TComponent*> FSelection;
    std::map<std::string, std::string> FRowErrors;
    std::map<const vcl::TComponent*, vcl::TPoint> FIcons; // of non-visual components without a place
    std::vector<TKeptEvent> FKeptEvents;
    // The bound controls of the form, found again only when components came or went.
    std::vector<vcl::TComponent*> FBound;
    bool FBoundKnown = false;
    std::vector<TUndoStep> FUndo;
    std::size_t FUndoPos = 0;
    bool FReplaying = false; // running an undo or redo: record nothing
    vcl::TCustomForm* FRunning = nullptr;
    std::unique_ptr<TRunWatch> FRunWatch;
};

} // namespace workbench
