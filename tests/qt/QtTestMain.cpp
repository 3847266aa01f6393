// The Qt tests run on the offscreen platform, with one QApplication for the whole program (each
// fixture installs the widgetset on it with a TQtApplication of its own).
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

#include <controls/VemlaEdit.h>

#include "apps/demo/TourForm.h"
#include "qt/QtWidgetSet.h"

int main(int argc, char** argv) {
    // Also when a display is there: the tests must not open windows on a person's screen.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    vcl::UsePrivateRuntimeDir();
    ::testing::InitGoogleTest(&argc, argv);
    // The package's classes and the tour's form class, registered before a form names them.
    (void)vemla::TVemlaEdit::StaticClass();
    (void)vemla::demo::TTourForm::StaticClass();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
