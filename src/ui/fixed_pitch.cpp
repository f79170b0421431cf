/*
 * Gives each named control on a window's canvas the system's fixed-pitch font, keeping the point
 * size its widget already had.
 */
#include "ui/fixed_pitch.h"

#include <QFontDatabase>

namespace kq {

void UseFixedPitch(ModelWindow& window, const QStringList& controls) {
    for (const QString& name : controls) {
        // A name with no matching widget on the canvas is skipped without notice.
        if (auto* widget = window.canvas()->findChild<QWidget*>(name)) {
            QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
            fixed.setPointSizeF(widget->font().pointSizeF());
            widget->setFont(fixed);
        }
    }
}

}  // namespace kq
