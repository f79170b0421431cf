#include "ui/app_style.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

namespace kq {

void ApplyApplicationStyle() {
    QFont font = QApplication::font();
    const QStringList families = QFontDatabase::families();
    for (const char* family : {"Liberation Sans", "Arial", "DejaVu Sans Condensed"}) {
        if (families.contains(QString::fromLatin1(family))) {
            font.setFamily(QString::fromLatin1(family));
            break;
        }
    }
    font.setPointSizeF(8.25);
    QApplication::setFont(font);
}

}  // namespace kq
