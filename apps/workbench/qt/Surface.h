// The form surface: the designed form's own Qt widgets, embedded in a scroll area, under a glass
// pane that takes every click and key. The controls never see the mouse, so a click selects instead
// of operating the control; the pane draws the grid, the selection handles, the non-visual icons and
// what a drag would do, and turns the person's gestures into the designer's steps.
#pragma once

#include <QPointer>
#include <QScrollArea>

#include <functional>

#include "model/Designer.h"

namespace workbench::qt {

class TPaletteBar;
class TGlass;

class TSurface final : public QScrollArea {
public:
    TSurface(TDesigner& designer, TPaletteBar& palette, QWidget* parent = nullptr);
    ~TSurface() override;

    // Shows the designer's form (again, after Open or New); nothing when it has none.
    void Attach();
    // Takes the form off the surface before it is freed: hidden first, its thousands of widgets go
    // without each one asking Qt to repaint what it covered.
    void Detach();
    // Keeps the pane over the form and redraws it: where the selection was and is, or everything
    // (icons, after components came or went).
    void Update(bool everything = false);
    // The pane, for tests that click on the surface.
    QWidget* Glass() const;
    // The form's widget on the surface.
    QWidget* FormWidget() const { return FFormWidget; }

private:
    TDesigner& FDesigner;
    TPaletteBar& FPalette;
    QWidget* FHost;
    QPointer<QWidget> FFormWidget;
    TGlass* FGlass = nullptr;
};

} // namespace workbench::qt
