/*
 * Shows the designer's inspector rows in two trees, with one live editor widget in the value
 * column of the current row. Reload refreshes the component selector and then calls Fill, which
 * rebuilds only the tab that shows and reopens the editor on the row named by FCurrentPath. A
 * typed or picked value goes through Commit to the designer, whose change notice brings the
 * refill. Tree items hold row paths instead of row pointers, so handlers look each row up again.
 * FFilling mutes the tree handlers while code is changing the widgets.
 */
#include "PropertyPane.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace workbench::qt {

namespace {

// Column 0 of each real row holds its path under this role. A placeholder child has no data here,
// which is how the expand handler tells the two apart.
constexpr int PathRole = Qt::UserRole + 1;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Gives an empty path for no item and for a placeholder.
std::string PathOf(const QTreeWidgetItem* item) {
    return item ? item->data(0, PathRole).toString().toStdString() : std::string();
}

} // namespace

TInspectorView::TInspectorView(TDesigner& designer, QWidget* parent)
    : QWidget(parent), FDesigner(designer), FSelector(new QComboBox), FTabs(new QTabWidget),
      FProperties(new QTreeWidget), FEvents(new QTreeWidget) {
    setObjectName("Inspector");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    FSelector->setObjectName("ComponentSelector");
    layout->addWidget(FSelector);
    layout->addWidget(FTabs);
    for (QTreeWidget* tree : {FProperties, FEvents}) {
        tree->setColumnCount(3);
        tree->setHeaderLabels({"Property", "Value", ""});
        tree->header()->setSectionResizeMode(0, QHeaderView::Interactive);
        tree->setColumnWidth(0, 118);
        tree->setColumnWidth(1, 132);
        tree->setRootIsDecorated(true);
        tree->setUniformRowHeights(true);
        tree->setAlternatingRowColors(true);
        // While Fill rebuilds the tree, changes of the current item are not the user's; Fill opens
        // the editor itself once the rows are in place.
        connect(tree, &QTreeWidget::currentItemChanged, this,
                [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
                    if (!FFilling) OpenEditor(item);
                });
        connect(tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
            // Copied out first, because Reload clears the tree and deletes the item.
            const std::string path = PathOf(item);
            vcl::TInspectorRow* row = FDesigner.Inspector().FindRow(path, CurrentTab());
            if (row == nullptr ||
                (row->Attributes().Contains(vcl::paReadOnly) && !row->Attributes().Contains(vcl::paDialog)))
                return;
            FDesigner.EditRow(path, CurrentTab());
            Reload();
        });
        connect(tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
            // Acts only on a lone child without a path, so a row whose single sub-row is already
            // loaded stays as it is. Fill adds the sub-rows before it expands an item, hence the
            // FFilling test.
            if (FFilling || item->childCount() != 1 || !item->child(0)->data(0, PathRole).isNull()) return;
            vcl::TInspectorRow* row = FDesigner.Inspector().FindRow(PathOf(item), CurrentTab());
            if (row == nullptr) return;
            delete item->takeChild(0);
            row->Expand();
            QTreeWidget* tree = item->treeWidget();
            for (const auto& sub : row->SubRows()) AddRow(tree, item, *sub);
        });
    }
    FProperties->setObjectName("Properties");
    FEvents->setObjectName("Events");
    FTabs->addTab(FProperties, "Properties");
    FTabs->addTab(FEvents, "Events");
    // Only the visible tab is kept filled, so the other one is brought up to date when it comes to
    // the front.
    connect(FTabs, &QTabWidget::currentChanged, this, [this](int) { Reload(); });
    // The activated signal comes from a user's choice only, so Reload can set the index without
    // selecting anything here. Entry 0 is the form, and entry n is component n - 1.
    connect(FSelector, &QComboBox::activated, this, [this](int index) {
        const std::vector<vcl::TComponent*> all = FDesigner.Components();
        if (index == 0)
            FDesigner.Select(FDesigner.Form());
        else if (index - 1 < static_cast<int>(all.size()))
            FDesigner.Select(all[static_cast<std::size_t>(index - 1)]);
    });
}

// Relies on the constructor adding Events as the second tab.
vcl::TInspectorTab TInspectorView::CurrentTab() const {
    return FTabs->currentIndex() == 1 ? vcl::TInspectorTab::Events : vcl::TInspectorTab::Properties;
}

QTreeWidget* TInspectorView::Tree(vcl::TInspectorTab tab) const {
    return tab == vcl::TInspectorTab::Events ? FEvents : FProperties;
}

void TInspectorView::Reload(bool components) {
    FFilling = true;
    const std::vector<vcl::TComponent*> all = FDesigner.Components();
    const int count = FDesigner.Form() ? static_cast<int>(all.size()) + 1 : 0;
    // With an unchanged count the list is kept, and only the selected component's entry is
    // rewritten below, which is enough after a rename. With three components the count is 4, and
    // the component at index 2 has entry 3.
    if (components || FSelector->count() != count) {
        FSelector->clear();
        for (const std::string& entry : FDesigner.ComponentSelectorEntries()) FSelector->addItem(Q(entry));
    }
    int current = -1;
    if (FDesigner.Selection().size() == 1) {
        vcl::TComponent* c = FDesigner.Selection().front();
        if (c == FDesigner.Form()) {
            current = 0;
        } else {
            // Components keep their order: the position among them is the entry's.
            const int i = c->ComponentIndex();
            if (i >= 0 && i + 1 < count) current = i + 1;
        }
        if (current >= 0) FSelector->setItemText(current, Q(FDesigner.ComponentSelectorEntry(*c)));
    }
    // With several components selected, or none, current is still -1 and the selector shows no
    // entry.
    FSelector->setCurrentIndex(current);
    FFilling = false;
    Fill(CurrentTab());
}

void TInspectorView::AddRow(QTreeWidget* tree, QTreeWidgetItem* parent, vcl::TInspectorRow& row) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    const std::string path = row.Path();
    item->setData(0, PathRole, Q(path));
    item->setText(0, Q(row.Name()));
    item->setText(1, Q(row.Value()));
    std::string note = FDesigner.RowError(path);
    QColor colour(190, 0, 0);
    // An error from the last attempt to set the row hides any warning, so the note column carries
    // one message in one colour.
    if (note.empty()) {
        note = FDesigner.RowWarning(row);
        colour = QColor(170, 90, 0);
    }
    if (!note.empty()) {
        item->setText(2, Q(note));
        item->setToolTip(1, Q(note));
        item->setToolTip(2, Q(note));
        item->setForeground(2, colour);
        item->setForeground(1, colour);
    }
    // Comes after the note's colouring, so a read-only value is grey even when its note is
    // coloured.
    if (row.Attributes().Contains(vcl::paReadOnly) && !row.Attributes().Contains(vcl::paDialog))
        item->setForeground(1, tree->palette().color(QPalette::Disabled, QPalette::Text));
    // What the file said that the program has no property for: its name in italics.
    if (dynamic_cast<const vcl::TKeptPropertyEditor*>(&row.Editor()) != nullptr) {
        QFont italic = item->font(0);
        italic.setItalic(true);
        item->setFont(0, italic);
        // A row with a note keeps the note as the value's tooltip.
        if (note.empty()) {
            item->setToolTip(
                0, QStringLiteral("Kept as the form file has it: the program has no such property"));
            item->setToolTip(1, Q(row.Value())); // a list is longer than the column
        }
    }
    if (row.HasSubRows()) {
        // A placeholder child until the row is expanded.
        new QTreeWidgetItem(item);
    }
}

void TInspectorView::Fill(vcl::TInspectorTab tab) {
    QTreeWidget* tree = Tree(tab);
    const std::string keep = FCurrentPath;
    FFilling = true;
    // Clearing the tree takes the editor widget with it, so the pointer is dropped first.
    FEditor = nullptr;
    tree->clear();
    QTreeWidgetItem* again = nullptr;
    for (vcl::TInspectorRow* row : FDesigner.Rows(tab)) {
        AddRow(tree, nullptr, *row);
        QTreeWidgetItem* item = tree->topLevelItem(tree->topLevelItemCount() - 1);
        // The inspector remembers which rows are open, so expansion survives the rebuild. The
        // placeholder goes before the real sub-rows are added.
        if (row->Expanded()) {
            delete item->takeChild(0);
            for (const auto& sub : row->SubRows()) AddRow(tree, item, *sub);
            tree->expandItem(item);
        }
        if (keep.empty()) continue;
        if (PathOf(item) == keep) again = item;
        for (int i = 0; i < item->childCount(); ++i)
            if (PathOf(item->child(i)) == keep) again = item->child(i);
    }
    FFilling = false;
    // When no row matches, FCurrentPath is left alone, so selecting a component without the
    // property and then one with it returns to the same row.
    if (again != nullptr) {
        tree->setCurrentItem(again);
        tree->scrollToItem(again);
        OpenEditor(again);
    }
}

void TInspectorView::Commit(const std::string& path, const std::string& text) {
    vcl::TInspectorRow* row = FDesigner.Inspector().FindRow(path, CurrentTab());
    // Pressing Enter and then leaving the field finishes editing twice; the second time the value
    // is already stored and nothing is set.
    if (row == nullptr || row->Value() == text) return;
    // Set before the value, since the change notice may refill the tree at once and Fill reads
    // this path.
    FCurrentPath = path;
    FDesigner.SetRowValue(path, text, CurrentTab());
    // The designer tells the window, which reloads the rows.
}

void TInspectorView::OpenEditor(QTreeWidgetItem* item) {
    QTreeWidget* tree = Tree(CurrentTab());
    // FEditor does not tell which item holds it, so the value column of every item is cleared.
    if (FEditor != nullptr) {
        for (QTreeWidgetItemIterator it(tree); *it; ++it) tree->removeItemWidget(*it, 1);
        FEditor = nullptr;
    }
    if (item == nullptr) return;
    const std::string path = PathOf(item);
    // Remembered even for a row that gets no editor, so a refill selects it again.
    FCurrentPath = path;
    vcl::TInspectorRow* row = FDesigner.Inspector().FindRow(path, CurrentTab());
    if (row == nullptr) return;
    const vcl::TPropertyAttributes a = row->Attributes();
    const bool readOnly = a.Contains(vcl::paReadOnly);
    if (readOnly && !a.Contains(vcl::paDialog)) return;

    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QWidget* field = nullptr;
    if (a.Contains(vcl::paValueList)) {
        auto* combo = new QComboBox;
        combo->setObjectName("ValueList");
        combo->setEditable(!readOnly);
        for (const std::string& v : FDesigner.RowValues(*row)) combo->addItem(Q(v));
        // A value outside the list gives index -1, which empties the field; setting the edit text
        // afterwards shows the value all the same.
        combo->setCurrentIndex(combo->findText(Q(row->Value())));
        combo->setEditText(Q(row->Value()));
        connect(combo, &QComboBox::activated, this,
                [this, path, combo](int i) { Commit(path, combo->itemText(i).toStdString()); });
        // A read-only list is not editable and has no line edit, so values can only be picked
        // there.
        if (QLineEdit* line = combo->lineEdit())
            connect(line, &QLineEdit::returnPressed, this,
                    [this, path, line] { Commit(path, line->text().toStdString()); });
        field = combo;
    } else if (!readOnly) {
        auto* line = new QLineEdit(Q(row->Value()));
        line->setObjectName("ValueText");
        line->setFrame(false);
        connect(line, &QLineEdit::editingFinished, this,
                [this, path, line] { Commit(path, line->text().toStdString()); });
        field = line;
    } else {
        // Reached by read-only rows with a dialog: the text can be read and copied, and only the
        // button changes the value.
        auto* label = new QLineEdit(Q(row->Value()));
        label->setReadOnly(true);
        label->setFrame(false);
        field = label;
    }
    layout->addWidget(field, 1);
    if (a.Contains(vcl::paDialog)) {
        auto* more = new QToolButton;
        more->setObjectName("Ellipsis");
        more->setText("...");
        connect(more, &QToolButton::clicked, this, [this, path] {
            FDesigner.EditRow(path, CurrentTab());
            Reload();
        });
        layout->addWidget(more);
    }
    tree->setItemWidget(item, 1, box);
    // The inner field is kept, not the box around it, so that Inspect and OpenList can recognise a
    // drop-down by its type.
    FEditor = field;
}

bool TInspectorView::Inspect(const std::string& path, bool dropDown) {
    // On the tab that shows, else on the other (an event's row is on Events).
    vcl::TInspectorTab tab = CurrentTab();
    vcl::TInspectorRow* row = FDesigner.Inspector().FindRow(path, tab);
    if (row == nullptr) {
        tab = tab == vcl::TInspectorTab::Events ? vcl::TInspectorTab::Properties : vcl::TInspectorTab::Events;
        row = FDesigner.Inspector().FindRow(path, tab);
        if (row == nullptr) return false;
        // Switching tabs runs Reload, which may reopen the row edited before; the wanted path is
        // therefore set afterwards and the tab filled again.
        FTabs->setCurrentIndex(tab == vcl::TInspectorTab::Events ? 1 : 0);
    }
    FCurrentPath = row->Path();
    Fill(tab);
    if (dropDown)
        if (auto* combo = dynamic_cast<QComboBox*>(FEditor)) combo->showPopup();
    return true;
}

QWidget* TInspectorView::OpenList() const {
    auto* combo = dynamic_cast<QComboBox*>(FEditor);
    if (combo == nullptr || combo->view() == nullptr) return nullptr;
    QWidget* popup = combo->view()->window();
    // A view that has no popup of its own may report the inspector's window, which must not pass
    // for an open list.
    return popup != nullptr && popup->isVisible() && popup != window() ? popup : nullptr;
}

} // namespace workbench::qt
