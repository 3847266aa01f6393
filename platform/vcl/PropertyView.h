// The Object Inspector's model: the rows of the published properties and events of the selected
// components, each driven by its property editor.
//
// A host (the workbench, a test) selects components and reads the rows; a row shows its editor's name,
// value text and value list and takes new values as text. The model keeps no widgets: a workbench draws
// VisibleRows() and forwards what the user does to the row.
//
//     vcl::TFormDesigner designer(form);
//     vcl::TObjectInspector inspector;
//     inspector.SetDesigner(&designer);
//     inspector.Select({edit1, edit2});
//     inspector.FindRow("Font.Name")->SetValue("Arial");   // both edits, designer modified
//
// Errors of the editors (a value that does not convert, a setter that refuses) reach the caller as
// exceptions; the host shows them. The inspector hears when a selected component is freed and drops it
// from the selection.
#pragma once

#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include <vcl/DsgnIntf.h>

namespace vcl {

class TObjectInspector;

enum class TInspectorTab { Properties, Events };

// One row: a property (or a sub-property) of the selection and its editor.
class TInspectorRow {
public:
    TInspectorRow(TObjectInspector& inspector, TInspectorRow* parent,
                  std::unique_ptr<TPropertyEditor> editor);
    TInspectorRow(const TInspectorRow&) = delete;
    TInspectorRow& operator=(const TInspectorRow&) = delete;

    TPropertyEditor& Editor() const { return *FEditor; }
    // The editor's name, taken when the row was made.
    const AnsiString& Name() const { return FName; }
    // The names from the top row down, joined with dots: "Font.Name".
    AnsiString Path() const;
    // 0 for a top row, 1 for its sub-rows and so on.
    int Level() const;
    TInspectorRow* Parent() const { return FParent; }

    TPropertyAttributes Attributes() const { return FEditor->GetAttributes(); }
    // The value column: the editor's value, or empty when the selected components differ.
    AnsiString Value() const;
    // The drop-down list: the editor's values when it has paValueList (else none), sorted without
    // regard to case when it has paSortList.
    std::vector<AnsiString> Values() const;
    // The text typed in or picked: through the editor, which sets it on every selected component and
    // tells the designer. EPropertyError for a read-only row (paReadOnly).
    void SetValue(const AnsiString& text);
    // The ellipsis button (paDialog) or a double click: the editor's Edit.
    void Edit();
    // The row became the current one.
    void Activate();

    // Sub-rows, for paSubProperties. Expand makes them (once) from the editor's GetProperties; Collapse
    // frees them, so references to them do not outlive it.
    bool HasSubRows() const { return Attributes().Contains(paSubProperties); }
    bool Expanded() const { return FExpanded; }
    void Expand();
    void Collapse();
    const std::vector<std::unique_ptr<TInspectorRow>>& SubRows() const { return FSubRows; }
    // The sub-row of that name (case-insensitive), expanding this row; nil when there is none.
    TInspectorRow* FindSubRow(std::string_view name);

private:
    TObjectInspector& FInspector;
    TInspectorRow* FParent;
    std::unique_ptr<TPropertyEditor> FEditor;
    AnsiString FName;
    bool FExpanded = false;
    std::vector<std::unique_ptr<TInspectorRow>> FSubRows;
};

class TObjectInspector : public TComponent {
    VCL_CLASS(TObjectInspector, TComponent)
public:
    explicit TObjectInspector(TComponent* AOwner = nullptr);
    ~TObjectInspector() override;

    // The designer that the editors tell of modifications and ask for names. Remakes the rows.
    TFormDesigner* GetDesigner() const { return FDesigner; }
    void SetDesigner(TFormDesigner* designer);

    // The selection, in order; duplicates count once. Raises EInvalidOperation for a nil component
    // (keeping the former selection). Remakes the rows: references to former rows are invalid.
    void Select(std::initializer_list<TComponent*> components);
    void Select(const std::vector<TComponent*>& components);
    void ClearSelection() { Select(std::vector<TComponent*>{}); }
    const std::vector<TComponent*>& Selection() const { return FSelection; }

    // The top rows of a tab: the published properties (Properties) or events (Events, the properties of
    // kind tkMethod) common to the selection, in the first component's order; with more than one
    // component selected, only those whose editor has paMultiSelect.
    const std::vector<std::unique_ptr<TInspectorRow>>&
    Rows(TInspectorTab tab = TInspectorTab::Properties) const;
    int RowCount(TInspectorTab tab = TInspectorTab::Properties) const;
    TInspectorRow& Row(int index, TInspectorTab tab = TInspectorTab::Properties) const;
    // The rows as drawn: each top row followed by its sub-rows while it is expanded.
    std::vector<TInspectorRow*> VisibleRows(TInspectorTab tab = TInspectorTab::Properties) const;
    // The row of a path ("Caption", "Font.Name", "Options.goEditing"), matched without regard to case,
    // expanding the rows on the way; nil when there is none.
    TInspectorRow* FindRow(std::string_view path, TInspectorTab tab = TInspectorTab::Properties);
    TInspectorRow* FindEvent(std::string_view name) { return FindRow(name, TInspectorTab::Events); }

    // Remakes every row from the selection (after the host changed something the rows depend on).
    void Refresh();

    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TInspectorRow;
    // Row operations run through this. A selected component freed meanwhile leaves the selection at
    // once, but the rows are remade only when the outermost operation has ended, not under the row
    // that is still running.
    template <class Fn>
    void RunRowOperation(Fn&& operation);
    void Rebuild();
    void Unwatch();

    TFormDesigner* FDesigner = nullptr;
    std::vector<TComponent*> FSelection;
    std::vector<std::unique_ptr<TInspectorRow>> FProperties;
    std::vector<std::unique_ptr<TInspectorRow>> FEvents;
    int FBusy = 0;
    bool FRebuildPending = false;
};

} // namespace vcl
