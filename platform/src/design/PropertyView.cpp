/*
 * Turns the selected components into trees of editable rows, properties on one tab and events on
 * the other. Select stores the selection and asks its components for free notifications; Rebuild
 * then makes the top-level rows from property editors, and deeper rows come into being when their
 * parent is expanded. Edits pass from a row through RunRowOperation, which puts off the rebuild
 * caused by a component freed meanwhile until the outermost operation ends. A rebuild destroys the
 * rows of both tabs, so row pointers handed out earlier do not outlive it.
 */
#include <vcl/PropertyView.h>

#include <algorithm>
#include <cctype>

namespace vcl {

// clang-format off
VCL_PUBLISHED(TObjectInspector)
// clang-format on

// ---------------------------------------------------------------------------------------------------
// TInspectorRow

TInspectorRow::TInspectorRow(TObjectInspector& inspector, TInspectorRow* parent,
                             std::unique_ptr<TPropertyEditor> editor)
    : FInspector(inspector), FParent(parent), FEditor(std::move(editor)), FName(FEditor->GetName()) {}

// Builds the dotted name from the root down, the form FindRow takes: row "Size" under row "Font"
// gives "Font.Size".
AnsiString TInspectorRow::Path() const {
    return FParent ? FParent->Path() + "." + FName : FName;
}

int TInspectorRow::Level() const {
    return FParent ? FParent->Level() + 1 : 0;
}

AnsiString TInspectorRow::Value() const {
    // Several objects whose values differ show as an empty text; with one object there is nothing
    // to compare.
    if (FEditor->PropCount() > 1 && !FEditor->AllEqual()) return {};
    return FEditor->GetValue();
}

std::vector<AnsiString> TInspectorRow::Values() const {
    std::vector<AnsiString> values;
    const TPropertyAttributes attributes = Attributes();
    if (!attributes.Contains(paValueList)) return values;
    FEditor->GetValues([&](const AnsiString& s) { values.push_back(s); });
    // The stable sort keeps the editor's order among texts that CompareText finds equal, such as
    // two that differ only in case.
    if (attributes.Contains(paSortList))
        std::stable_sort(values.begin(), values.end(),
                         [](const AnsiString& a, const AnsiString& b) { return CompareText(a, b) < 0; });
    return values;
}

void TInspectorRow::SetValue(const AnsiString& text) {
    if (Attributes().Contains(paReadOnly))
        throw EPropertyError("Property " + Path() + " is read-only in the Object Inspector");
    FInspector.RunRowOperation([&] { FEditor->SetValue(text); });
}

void TInspectorRow::Edit() {
    FInspector.RunRowOperation([&] { FEditor->Edit(); });
}

void TInspectorRow::Activate() {
    FInspector.RunRowOperation([&] { FEditor->Activate(); });
}

void TInspectorRow::Expand() {
    // An expanded row keeps its present sub-rows, so pointers to them survive a second call.
    if (FExpanded || !HasSubRows()) return;
    const bool multi = FEditor->PropCount() > 1;
    // Rows are gathered aside first: if an editor throws halfway, the row stays collapsed and
    // without a partial list.
    std::vector<std::unique_ptr<TInspectorRow>> rows;
    FEditor->GetProperties([&](std::unique_ptr<TPropertyEditor> editor) {
        if (!editor) return;
        // With several objects selected, a sub-property shows only if its editor can serve them
        // all at once.
        if (multi && !editor->GetAttributes().Contains(paMultiSelect)) return;
        rows.push_back(std::make_unique<TInspectorRow>(FInspector, this, std::move(editor)));
    });
    FSubRows = std::move(rows);
    FExpanded = true;
}

// Destroys the whole subtree with its editors; a later Expand makes new rows, so pointers to the
// old ones must not be kept.
void TInspectorRow::Collapse() {
    FSubRows.clear();
    FExpanded = false;
}

TInspectorRow* TInspectorRow::FindSubRow(std::string_view name) {
    // The search leaves this row expanded, so its sub-rows then also appear in VisibleRows.
    Expand();
    for (const auto& row : FSubRows)
        if (SameText(row->Name(), name)) return row.get();
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------
// TObjectInspector

TObjectInspector::TObjectInspector(TComponent* AOwner) : TComponent(AOwner) {}

TObjectInspector::~TObjectInspector() {
    // The rows go first: their editors refer to the selection. The free-notification links are undone by
    // the component's own destruction, also for selected components that are already gone.
    FEvents.clear();
    FProperties.clear();
}

void TObjectInspector::SetDesigner(TFormDesigner* designer) {
    // The editors are created with the designer, hence a rebuild for a new one and none for the
    // same one.
    if (designer == FDesigner) return;
    FDesigner = designer;
    Rebuild();
}

void TObjectInspector::Select(std::initializer_list<TComponent*> components) {
    Select(std::vector<TComponent*>(components));
}

void TObjectInspector::Select(const std::vector<TComponent*>& components) {
    // Checked in full before anything changes: a nil component throws with the old selection and
    // its links intact.
    std::vector<TComponent*> selection;
    for (TComponent* c : components) {
        if (c == nullptr) throw EInvalidOperation("The Object Inspector cannot select a nil component");
        // Duplicates are dropped, so A, B, A becomes A, B. Notification erases a single match, and
        // a second copy would be left pointing at a freed component.
        if (std::find(selection.begin(), selection.end(), c) == selection.end()) selection.push_back(c);
    }
    // Must come before the assignment, since it walks the old selection.
    Unwatch();
    FSelection = std::move(selection);
    for (TComponent* c : FSelection) c->FreeNotification(this);
    Rebuild();
}

void TObjectInspector::Unwatch() {
    for (TComponent* c : FSelection) c->RemoveFreeNotification(this);
}

const std::vector<std::unique_ptr<TInspectorRow>>& TObjectInspector::Rows(TInspectorTab tab) const {
    return tab == TInspectorTab::Events ? FEvents : FProperties;
}

int TObjectInspector::RowCount(TInspectorTab tab) const {
    return static_cast<int>(Rows(tab).size());
}

TInspectorRow& TObjectInspector::Row(int index, TInspectorTab tab) const {
    const auto& rows = Rows(tab);
    if (index < 0 || static_cast<std::size_t>(index) >= rows.size())
        throw EListError("The Object Inspector has no row " + IntToStr(index) + " (it shows " +
                         IntToStr(static_cast<Int64>(rows.size())) + ")");
    return *rows[static_cast<std::size_t>(index)];
}

namespace {
// Adds each row directly before its own sub-rows, which gives the order from top to bottom on
// display.
void AddVisible(const TInspectorRow& row, std::vector<TInspectorRow*>& out) {
    for (const auto& sub : row.SubRows()) {
        out.push_back(sub.get());
        if (sub->Expanded()) AddVisible(*sub, out);
    }
}
} // namespace

std::vector<TInspectorRow*> TObjectInspector::VisibleRows(TInspectorTab tab) const {
    std::vector<TInspectorRow*> out;
    for (const auto& row : Rows(tab)) {
        out.push_back(row.get());
        if (row->Expanded()) AddVisible(*row, out);
    }
    return out;
}

TInspectorRow* TObjectInspector::FindRow(std::string_view path, TInspectorTab tab) {
    // A kept property of a held object is one row under its dotted name ("Font.Quality").
    for (const auto& r : Rows(tab))
        if (SameText(r->Name(), path)) return r.get();
    std::size_t dot = path.find('.');
    const std::string_view head = path.substr(0, dot);
    TInspectorRow* row = nullptr;
    for (const auto& r : Rows(tab))
        if (SameText(r->Name(), head)) {
            row = r.get();
            break;
        }
    // For "A.B.C" the head is "A"; the first pass looks up "B" below it, the second "C", where no
    // dot is left and the loop ends. A name not found ends it with null.
    while (row != nullptr && dot != std::string_view::npos) {
        path.remove_prefix(dot + 1);
        dot = path.find('.');
        row = row->FindSubRow(path.substr(0, dot));
    }
    return row;
}

void TObjectInspector::Refresh() {
    Rebuild();
}

void TObjectInspector::Rebuild() {
    // Cleared first, so a rebuild that throws is not still marked as pending.
    FRebuildPending = false;
    FProperties.clear();
    FEvents.clear();
    if (FSelection.empty()) return;
    const std::vector<TPersistent*> objects(FSelection.begin(), FSelection.end());
    GetComponentProperties(objects, tkProperties, FDesigner, [&](std::unique_ptr<TPropertyEditor> editor) {
        FProperties.push_back(std::make_unique<TInspectorRow>(*this, nullptr, std::move(editor)));
    });
    GetComponentProperties(objects, tkMethods, FDesigner, [&](std::unique_ptr<TPropertyEditor> editor) {
        FEvents.push_back(std::make_unique<TInspectorRow>(*this, nullptr, std::move(editor)));
    });
    // What the file said that the class does not have, for one component: an event by the name the
    // platform gives events, anything else a property.
    if (FSelection.size() != 1) return;
    TKeptPropertyEditor::GetEditors(
        FSelection.front(), FDesigner, [&](std::unique_ptr<TPropertyEditor> editor) {
            const AnsiString name = editor->GetName();
            // "OnClick" counts as an event; "Once" (lower-case third letter), "On" (too short) and
            // "Font.OnChange" (dotted) go to the properties. The length test also guards the
            // reading of the third character.
            const bool event = name.size() > 2 && (name[0] == 'O' || name[0] == 'o') && name[1] == 'n' &&
                               std::isupper(static_cast<unsigned char>(name[2])) &&
                               name.find('.') == AnsiString::npos;
            (event ? FEvents : FProperties)
                .push_back(std::make_unique<TInspectorRow>(*this, nullptr, std::move(editor)));
        });
}

template <class Fn>
void TObjectInspector::RunRowOperation(Fn&& operation) {
    // Counts nested operations: an inner one takes the count from 2 to 1 and leaves the pending
    // rebuild to the outer one, which reaches 0.
    ++FBusy;
    try {
        operation();
    } catch (...) {
        if (--FBusy == 0 && FRebuildPending) {
            // The editor's error is the one the host must see; a failure to remake the rows after it
            // leaves them empty until the next Select or Refresh.
            try {
                Rebuild();
            } catch (...) {
                FProperties.clear();
                FEvents.clear();
            }
        }
        throw;
    }
    // Outside the try block, so an error from this rebuild reaches the caller without lowering the
    // count a second time.
    if (--FBusy == 0 && FRebuildPending) Rebuild();
}

void TObjectInspector::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    auto it = std::find(FSelection.begin(), FSelection.end(), AComponent);
    if (it == FSelection.end()) return;
    // Dropped at once even during an operation, so the later rebuild does not meet the freed
    // component.
    FSelection.erase(it);
    if (FBusy > 0) {
        // An editor of these rows may still be running further up the call stack, so the rows have
        // to stay until it returns.
        FRebuildPending = true;
        return;
    }
    // This runs inside the freed component's destruction, where an exception has nowhere to go.
    try {
        Rebuild();
    } catch (...) {
        // A failed rebuild may have made some rows already; both tabs are emptied rather than left
        // half filled.
        FProperties.clear();
        FEvents.clear();
    }
}

} // namespace vcl
