#include "ui/control_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>

namespace kq {

namespace {

Qt::Alignment ToQtAlignment(TextAlign align) {
    switch (align) {
        case TextAlign::Centre:
            return Qt::AlignHCenter | Qt::AlignTop;
        case TextAlign::Right:
            return Qt::AlignRight | Qt::AlignTop;
        case TextAlign::Left:
            break;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}

void ApplyColours(const Control& control, QWidget* widget) {
    QPalette palette = widget->palette();
    if (control.backColour) {
        palette.setColor(QPalette::Window, ToQColor(*control.backColour));
        widget->setAutoFillBackground(true);
    }
    if (control.foreColour) {
        palette.setColor(QPalette::WindowText, ToQColor(*control.foreColour));
        palette.setColor(QPalette::Text, ToQColor(*control.foreColour));
        palette.setColor(QPalette::ButtonText, ToQColor(*control.foreColour));
    }
    widget->setPalette(palette);
}

void ApplyItems(const QStringList& items, QListWidget* list) {
    bool same = list->count() == items.size();
    for (int i = 0; same && i < items.size(); ++i) {
        same = list->item(i)->text() == items[i];
    }
    if (!same) {
        list->clear();
        list->addItems(items);
    }
}

void ApplyItems(const QStringList& items, QComboBox* combo) {
    bool same = combo->count() == items.size();
    for (int i = 0; same && i < items.size(); ++i) {
        same = combo->itemText(i) == items[i];
    }
    if (!same) {
        const QString text = combo->currentText();
        combo->clear();
        combo->addItems(items);
        combo->setEditText(text);
    }
}

// Reports mouse presses and releases on a list, after the list has seen them (so that a left
// press has already selected the entry under the pointer).
class MouseForwarder : public QObject {
public:
    using Report = std::function<void(ControlWidgets::Event, Qt::MouseButton)>;
    MouseForwarder(QObject* parent, Report report) : QObject(parent), report_(std::move(report)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const auto kind = event->type() == QEvent::MouseButtonPress
                                  ? ControlWidgets::Event::MouseDown
                                  : ControlWidgets::Event::MouseUp;
            const Qt::MouseButton button = mouse->button();
            QMetaObject::invokeMethod(
                this, [this, kind, button] { report_(kind, button); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Report report_;
};

}  // namespace

QColor ToQColor(BgrColour colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

ControlWidgets::ControlWidgets(QWidget* canvas, Handler handler)
    : canvas_(canvas), handler_(std::move(handler)) {}

void ControlWidgets::Build(const QList<Control*>& controls) {
    for (Control* control : controls) {
        QWidget* widget = Create(*control);
        widget->setObjectName(control->name);
        entries_.append({control, widget});
        ApplyColours(*control, widget);
        QFont font = widget->font();
        font.setPointSizeF(control->pointSize);
        font.setBold(control->bold);
        widget->setFont(font);
    }
    ApplyAll();
}

QWidget* ControlWidgets::Create(Control& control) {
    switch (control.kind) {
        case ControlKind::Panel: {
            auto* frame = new QFrame(canvas_);
            frame->setFrameShape(QFrame::NoFrame);
            return frame;
        }
        case ControlKind::Label: {
            auto* label = new QLabel(canvas_);
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(control.wordWrap);
            label->setAlignment(ToQtAlignment(control.align));
            return label;
        }
        case ControlKind::Button: {
            auto* button = new QPushButton(canvas_);
            if (control.wordWrap) {
                // A push button cannot wrap its caption; a label inside it can.
                auto* label = new QLabel(button);
                label->setObjectName(QStringLiteral("caption"));
                label->setTextFormat(Qt::PlainText);
                label->setWordWrap(true);
                label->setAlignment(Qt::AlignCenter);
                label->setAttribute(Qt::WA_TransparentForMouseEvents);
                auto* layout = new QHBoxLayout(button);
                layout->setContentsMargins(4, 2, 4, 2);
                layout->addWidget(label);
            }
            QObject::connect(button, &QPushButton::clicked, button,
                             [this, &control] { Fire(control, Event::Click); });
            return button;
        }
        case ControlKind::CheckBox: {
            auto* box = new QCheckBox(canvas_);
            QObject::connect(box, &QCheckBox::clicked, box, [this, &control](bool checked) {
                control.checked = checked;
                Fire(control, Event::Click);
            });
            return box;
        }
        case ControlKind::TextBox: {
            auto* edit = new QLineEdit(canvas_);
            QObject::connect(edit, &QLineEdit::textEdited, edit,
                             [this, &control](const QString& text) {
                                 control.caption = text;
                                 Fire(control, Event::Change);
                             });
            return edit;
        }
        case ControlKind::ComboBox: {
            auto* combo = new QComboBox(canvas_);
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            QObject::connect(combo, &QComboBox::editTextChanged, combo,
                             [this, &control](const QString& text) {
                                 if (applying_) {
                                     return;
                                 }
                                 control.caption = text;
                                 Fire(control, Event::Change);
                             });
            QObject::connect(combo, &QComboBox::activated, combo, [this, &control, combo](int) {
                control.caption = combo->currentText();
                Fire(control, Event::Click);
            });
            return combo;
        }
        case ControlKind::ListBox: {
            auto* list = new QListWidget(canvas_);
            list->setUniformItemSizes(true);
            QObject::connect(list, &QListWidget::currentRowChanged, list,
                             [this, &control](int row) {
                                 control.selected = row;
                                 Fire(control, Event::Click);
                             });
            QObject::connect(
                list, &QListWidget::itemDoubleClicked, list,
                [this, &control](QListWidgetItem*) { Fire(control, Event::DoubleClick); });
            return list;
        }
    }
    return new QWidget(canvas_);
}

void ControlWidgets::Fire(Control& control, Event event) {
    if (applying_) {
        return;
    }
    handler_(control, event);
    ApplyAll();
}

void ControlWidgets::ApplyAll() {
    applying_ = true;
    for (const auto& [control, widget] : entries_) {
        Apply(*control, widget);
    }
    applying_ = false;
}

QWidget* ControlWidgets::WidgetFor(const Control& control) const {
    for (const auto& [c, widget] : entries_) {
        if (c == &control) {
            return widget;
        }
    }
    return nullptr;
}

void ControlWidgets::Apply(const Control& control, QWidget* widget) {
    const QSignalBlocker blocker(widget);
    widget->setGeometry(TwipsToPixels(control.place.left), TwipsToPixels(control.place.top),
                        TwipsToPixels(control.place.width), TwipsToPixels(control.place.height));
    widget->setToolTip(control.tooltip);
    widget->setEnabled(control.enabled);
    widget->setVisible(control.visible);

    if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(control.caption);
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        if (auto* caption = button->findChild<QLabel*>(QStringLiteral("caption"))) {
            caption->setText(control.caption);
        } else {
            button->setText(control.caption);
        }
    } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        box->setText(control.caption);
        box->setChecked(control.checked);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        if (edit->text() != control.caption) {
            edit->setText(control.caption);
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        ApplyItems(control.items, combo);
        if (combo->currentText() != control.caption) {
            combo->setEditText(control.caption);
        }
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        ApplyItems(control.items, list);
        if (list->currentRow() != control.selected) {
            list->setCurrentRow(control.selected);
        }
    }
}

}  // namespace kq
