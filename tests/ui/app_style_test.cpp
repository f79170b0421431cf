#include "ui/app_style.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFontInfo>

namespace kq {
namespace {

// The windows are drawn in the fonts built into the program, whatever fonts the machine has
// (the test also runs where fontconfig sees only the DejaVu fonts).
TEST(ApplicationStyle, WindowsAreDrawnInTheBuiltInFontsWhateverTheMachineHas) {
    QFont sans = QApplication::font();
    QFont serif = SerifFont(sans, 8.25);
    EXPECT_EQ(QFontInfo(sans).family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(QFontInfo(serif).family(), QStringLiteral("Liberation Serif"));
    EXPECT_DOUBLE_EQ(sans.pointSizeF(), 8.25);
    for (QFont* font : {&sans, &serif}) {
        font->setBold(true);
        EXPECT_TRUE(QFontInfo(*font).bold()) << font->family().toStdString();
    }
    EXPECT_EQ(QFontInfo(sans).family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(QFontInfo(serif).family(), QStringLiteral("Liberation Serif"));
}

}  // namespace
}  // namespace kq
