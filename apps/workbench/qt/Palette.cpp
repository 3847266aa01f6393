/*
 * Shows the palette as tabs of checkable buttons and keeps the class chosen for the next drop.
 * SetPages builds the tabs anew, each starting with an arrow button. Clicks go through Choose,
 * which stores the class and sets the check marks on all tabs, so the buttons and FChosen agree. A
 * null class means the arrow.
 */
#include "Palette.h"

#include <QBitmap>
#include <QHBoxLayout>
#include <QImage>
#include <QToolButton>

#include <vcl/ResFile.h>

namespace workbench::qt {

QPixmap PalettePicture(const vcl::TPaletteItem& item) {
    if (!item.HasBitmap()) return {};
    const std::vector<vcl::Byte> bmp = vcl::MakeBmpFile(item.Bitmap);
    QImage image;
    // Data that cannot be read gives a null pixmap, which SetPages answers with a text button.
    if (!image.loadFromData(bmp.data(), static_cast<int>(bmp.size()), "BMP")) return {};
    // QImage counts rows from the top, so in a picture 24 high the bottom-left pixel is (0, 23).
    // MaskInColor makes the pixels of that colour transparent.
    QPixmap picture = QPixmap::fromImage(image);
    // The palette's convention: the colour of the bottom-left pixel is the background.
    picture.setMask(picture.createMaskFromColor(image.pixelColor(0, image.height() - 1), Qt::MaskInColor));
    return picture;
}

TPaletteBar::TPaletteBar(QWidget* parent) : QTabWidget(parent) {
    setDocumentMode(true);
    setObjectName("Palette");
}

void TPaletteBar::SetPages(const std::vector<const vcl::TPalettePage*>& pages) {
    clear();
    FButtons.clear();
    FArrows.clear();
    FChosen = nullptr;
    for (const vcl::TPalettePage* page : pages) {
        // Made without a parent: the layout and addTab take the widgets over.
        auto* tab = new QWidget;
        auto* row = new QHBoxLayout(tab);
        row->setContentsMargins(2, 2, 2, 2);
        row->setSpacing(1);
        auto* arrow = new QToolButton;
        arrow->setText(QString::fromUtf8("\xE2\x86\x96")); // the pointer
        arrow->setToolTip("Select");
        arrow->setCheckable(true);
        // Checked from the start, to match the null FChosen set above.
        arrow->setChecked(true);
        arrow->setFixedSize(30, 30);
        connect(arrow, &QToolButton::clicked, this, [this] { Choose(nullptr); });
        row->addWidget(arrow);
        FArrows.push_back(arrow);
        for (const vcl::TPaletteItem& item : page->Items) {
            auto* b = new QToolButton;
            const QString name = QString::fromStdString(item.ComponentClass->ClassName().Str());
            b->setObjectName(name);
            b->setToolTip(name);
            b->setCheckable(true);
            b->setFixedSize(30, 30);
            const QPixmap picture = PalettePicture(item);
            if (picture.isNull()) {
                // No picture: the class name without its T, short enough for the button.
                b->setText(name.mid(1, 4));
                // TVemlaEdit shows as "Veml", which needs more width than a picture.
                b->setFixedSize(44, 30);
            } else {
                b->setIcon(picture);
                b->setIconSize(picture.size());
            }
            // The handler captures its own copy of the class, so a later click does not reach back
            // into the page's item.
            vcl::TClass cls = item.ComponentClass;
            connect(b, &QToolButton::clicked, this, [this, cls] { Choose(cls); });
            row->addWidget(b);
            FButtons.push_back({cls, b});
        }
        row->addStretch(1);
        addTab(tab, QString::fromStdString(page->Name));
    }
}

void TPaletteBar::Choose(vcl::TClass cls) {
    FChosen = cls;
    // A checkable button flips itself when clicked. Setting every mark again keeps the chosen
    // button down on a second click and releases the others. setChecked does not emit clicked, so
    // this does not call itself.
    for (const TButton& b : FButtons) b.Button->setChecked(b.Class == cls);
    for (QToolButton* a : FArrows) a->setChecked(cls == nullptr);
}

void TPaletteBar::ChooseNone() {
    Choose(nullptr);
}

QToolButton* TPaletteBar::ButtonOf(vcl::TClass cls) const {
    for (const TButton& b : FButtons)
        if (b.Class == cls) return b.Button;
    return nullptr;
}

} // namespace workbench::qt
