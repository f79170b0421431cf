#include "ui/app_style.h"

#include <QApplication>
#include <QFontDatabase>

// The fonts live in a static library: the resource is registered by hand, or the linker would
// drop it because nothing refers to it. Q_INIT_RESOURCE declares a global function, so this
// stays outside every namespace.
static void RegisterFontResource() {
    Q_INIT_RESOURCE(fonts);
}

namespace kq {

namespace {

const QString kSansFamily = QStringLiteral("Liberation Sans");
const QString kSerifFamily = QStringLiteral("Liberation Serif");

void RegisterShippedFonts() {
    static const bool registered = [] {
        RegisterFontResource();
        for (const char* file : {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
                                 "LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf"}) {
            if (QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/") +
                                                  QLatin1String(file)) < 0) {
                qWarning("The built-in font %s could not be loaded", file);
            }
        }
        return true;
    }();
    Q_UNUSED(registered);
}

QFont InFamily(const QFont& base, const QString& family, double pointSize) {
    QFont font = base;
    font.setFamilies({family});
    font.setPointSizeF(pointSize);
    return font;
}

}  // namespace

void ApplyApplicationStyle() {
    RegisterShippedFonts();
    QApplication::setFont(InFamily(QApplication::font(), kSansFamily, 8.25));
}

QFont SerifFont(const QFont& base, double pointSize) {
    RegisterShippedFonts();
    return InFamily(base, kSerifFamily, pointSize);
}

}  // namespace kq
