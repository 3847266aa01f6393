// The component palette: one tab per page, one button per class with its picture, and the arrow
// that chooses nothing (selecting instead of dropping).
#pragma once

#include <QPixmap>
#include <QTabWidget>

#include <functional>
#include <vector>

#include <vcl/Palette.h>

class QButtonGroup;
class QToolButton;

namespace workbench::qt {

// The class's palette picture, with the colour of its bottom-left pixel transparent; null when the
// class has none.
QPixmap PalettePicture(const vcl::TPaletteItem& item);

class TPaletteBar final : public QTabWidget {
public:
    explicit TPaletteBar(QWidget* parent = nullptr);

    void SetPages(const std::vector<const vcl::TPalettePage*>& pages);
    // The class chosen for the next drop; nil for the arrow.
    vcl::TClass Chosen() const { return FChosen; }
    // Back to the arrow (after a drop).
    void ChooseNone();
    // The button of a class, for tests.
    QToolButton* ButtonOf(vcl::TClass cls) const;

private:
    void Choose(vcl::TClass cls);
    struct TButton {
        vcl::TClass Class;
        QToolButton* Button;
    };
    std::vector<TButton> FButtons;
    std::vector<QToolButton*> FArrows;
    vcl::TClass FChosen = nullptr;
};

} // namespace workbench::qt
