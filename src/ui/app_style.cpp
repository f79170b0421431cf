#include "ui/app_style.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

namespace kq {

QFont FirstInstalledFont(const QFont& base, std::initializer_list<const char*> families,
                         double pointSize) {
    QFont font = base;
    const QStringList installed = QFontDatabase::families();
    for (const char* family : families) {
        if (installed.contains(QString::fromLatin1(family))) {
            font.setFamily(QString::fromLatin1(family));
            break;
        }
    }
    font.setPointSizeF(pointSize);
    return font;
}

void ApplyApplicationStyle() {
    QApplication::setFont(FirstInstalledFont(
        QApplication::font(), {"Liberation Sans", "Arial", "DejaVu Sans Condensed"}, 8.25));
}

}  // namespace kq
