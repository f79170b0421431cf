// Finds captions that a window shows cut off: a single-line caption wider than its control, or
// a wrapped one taller than its control. Measured with the widgets' own fonts.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

namespace kq::test {

// Listing a cut caption only when `measured` is above zero guards against a window that showed
// none of these controls.
struct CaptionReport {
    int measured = 0;  // captions measured: a check that measured nothing proves nothing
    QStringList cut;
};

// Looks at each visible label, push button and check box in `window`. It compares the room a
// caption needs, from the widget's own font, with the room it has.
inline CaptionReport MeasureCaptions(QWidget& window) {
    CaptionReport result;
    QStringList& cut = result.cut;
    auto report = [&cut](const QWidget* widget, const QString& text, QSize need) {
        // An inner widget named "caption" is reported under its parent's name, so the report names
        // the control it belongs to.
        const QWidget* named =
            widget->objectName() == QStringLiteral("caption") ? widget->parentWidget() : widget;
        cut << QStringLiteral("%1 \"%2\" needs %3x%4, has %5x%6")
                   .arg(named->objectName(), text)
                   .arg(need.width())
                   .arg(need.height())
                   .arg(widget->width())
                   .arg(widget->height());
    };
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window)) {
            continue;
        }
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            const QString text = label->text();
            const QRect room = label->contentsRect();
            if (text.isEmpty()) {
                continue;
            }
            ++result.measured;
            if (label->wordWrap()) {
                // A wrapping label is measured by the height it needs at its content width. For
                // example, 40 needed against 20 available is reported as cut.
                const int height = label->heightForWidth(room.width());
                if (height > room.height()) {
                    report(label, text, {room.width(), height});
                }
            } else {
                const int width = label->fontMetrics().horizontalAdvance(text);
                if (width > room.width()) {
                    report(label, text, {width, room.height()});
                }
            }
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            const QString text = button->text();
            // A little room for the frame on either side.
            const int width = button->fontMetrics().horizontalAdvance(text) + 6;
            // Buttons without text, such as icon-only ones, are neither counted nor checked.
            result.measured += text.isEmpty() ? 0 : 1;
            if (!text.isEmpty() && width > button->width()) {
                report(button, text, {width, button->height()});
            }
        } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            // A check box is counted even with empty text, and its size hint width is compared
            // with its actual width.
            ++result.measured;
            if (box->sizeHint().width() > box->width()) {
                report(box, box->text(), box->sizeHint());
            }
        }
    }
    return result;
}

inline QStringList CutCaptions(QWidget& window) {
    return MeasureCaptions(window).cut;
}

}  // namespace kq::test
