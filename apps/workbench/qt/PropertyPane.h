// The Object Inspector's window: the component selector, the Properties and Events pages, and the
// value column's editors chosen by each row's attributes (a drop-down for a value list, "..." for a
// dialog, nothing for a read-only row). Errors and a binding that finds nothing show in the note
// column beside their row; nothing here opens a message box.
#pragma once

#include <QWidget>

#include <string>

#include "model/Designer.h"

class QComboBox;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace workbench::qt {

class TInspectorView final : public QWidget {
public:
    explicit TInspectorView(TDesigner& designer, QWidget* parent = nullptr);

    // Fills the selector and the rows from the designer. The selector's list is made anew only when
    // components came or went (components), else only its current entry follows the selection.
    void Reload(bool components = true);
    // Makes the row of that path current, with its editor open, on the tab that shows or else on the
    // other (an event's row is on Events); with dropDown, its value list shows. False when the
    // selection has no such row.
    bool Inspect(const std::string& path, bool dropDown);
    // The editor of the current row's value, for tests: a QComboBox, a QLineEdit, or nil.
    QWidget* CurrentEditor() const { return FEditor; }
    QTreeWidget* Tree(vcl::TInspectorTab tab) const;
    QComboBox* Selector() const { return FSelector; }
    // The open value list of the current row, nil when none is open.
    QWidget* OpenList() const;

private:
    void Fill(vcl::TInspectorTab tab);
    void AddRow(QTreeWidget* tree, QTreeWidgetItem* parent, vcl::TInspectorRow& row);
    void OpenEditor(QTreeWidgetItem* item);
    void Commit(const std::string& path, const std::string& text);
    vcl::TInspectorTab CurrentTab() const;

    TDesigner& FDesigner;
    QComboBox* FSelector;
    QTabWidget* FTabs;
    QTreeWidget* FProperties;
    QTreeWidget* FEvents;
    QWidget* FEditor = nullptr;
    std::string FCurrentPath;
    bool FFilling = false;
};

} // namespace workbench::qt
