#include "ui/app_icon.h"

#include <gtest/gtest.h>

#include <QImage>

namespace kq {
namespace {

// The icon comes from a resource linked in from a static library: a dropped resource or a
// missing size shows here as an empty icon rather than as a blank title bar.
TEST(ApplicationIconTest, OffersEverySizeDrawnAndIsNotBlank) {
    const QIcon icon = ApplicationIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(sizes.contains(QSize(size, size)));
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        ASSERT_EQ(image.size(), QSize(size, size));
        // The middle of the icon is the question bubble: opaque, not the transparent backdrop.
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 3)), 255);
    }
}

}  // namespace
}  // namespace kq
