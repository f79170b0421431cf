#include "ui/control_widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

#include "ui/text_rows.h"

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

// A picture the model drew, shown whole in its place (scaled down, its proportions kept, when
// the place is smaller).
class PictureWidget : public QWidget {
public:
    explicit PictureWidget(QWidget* parent) : QWidget(parent) {}

    void Show(const QByteArray& png) {
        if (png == bytes_) {
            return;
        }
        bytes_ = png;
        image_ = QImage::fromData(png, "PNG");
        update();
    }
    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (image_.isNull()) {
            return;
        }
        QPainter painter(this);
        const QSize shown = image_.size().scaled(size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(QPoint(0, 0), shown), image_);
    }

private:
    QByteArray bytes_;
    QImage image_;
};

// The entries of a list box: the model's own list, shared, each entry its own tooltip so that
// one wider than its list shows whole. A list box holds no item objects of its own: a leader
// board or a round of thousands of entries changes after every round, and making, rewriting and
// deleting an item per entry, with the view told of each, cost more than the round's close.
class EntryList : public TextRows {
public:
    // Takes `items` as the entries. The view hears of the rows that went or came in one step
    // each, and of the rewritten ones in one step. True when anything changed.
    bool Show(const QStringList& items) {
        if (items.isSharedWith(rows_)) {
            return false;
        }
        const int had = static_cast<int>(rows_.size());
        const int wanted = static_cast<int>(items.size());
        int firstRewritten = -1;
        int lastRewritten = -1;
        for (int row = 0; row < std::min(had, wanted); ++row) {
            if (rows_[row] != items[row]) {
                firstRewritten = firstRewritten < 0 ? row : firstRewritten;
                lastRewritten = row;
            }
        }
        // Rows that go, then the rows both lists have, then rows that come: at each step the
        // model holds what it has told.
        if (wanted < had) {
            beginRemoveRows(QModelIndex(), wanted, had - 1);
            rows_.resize(wanted);
            endRemoveRows();
        }
        if (firstRewritten >= 0) {
            rows_ = wanted > had ? items.first(had) : items;
            Q_EMIT dataChanged(index(firstRewritten), index(lastRewritten),
                               {Qt::DisplayRole, Qt::ToolTipRole, Qt::AccessibleTextRole});
        }
        if (wanted > had) {
            beginInsertRows(QModelIndex(), had, wanted - 1);
            rows_ = items;
            endInsertRows();
        } else {
            rows_ = items;  // shared with the control's own list from now on
        }
        return firstRewritten >= 0 || wanted != had;
    }
};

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

// A list that reports presses and releases with their button. A press of any button but the
// left leaves the selection as it was: a right click acts on the entry the host selected
// before (the leader board's "right click to delete"), so it must not move the selection.
class ListBoxWidget : public QListView {
public:
    using Report = std::function<void(EventKind, const QMouseEvent&)>;
    ListBoxWidget(QWidget* parent, Report report) : QListView(parent), report_(std::move(report)) {
        setModel(&entries_);
        setUniformItemSizes(true);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
    }

    // Brings the entries in line with `items`; true when anything changed.
    bool ShowEntries(const QStringList& items) { return entries_.Show(items); }

    int CurrentRow() const { return currentIndex().row(); }
    // True while the list takes the focus: what Qt makes current then is not the host's choice.
    bool TakingFocus() const { return takingFocus_; }
    // Selects the row alone, or nothing for -1.
    void SetCurrentRow(int row) {
        selectionModel()->setCurrentIndex(entries_.index(row), QItemSelectionModel::ClearAndSelect);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            QListView::mousePressEvent(event);  // selects the entry under the pointer first
        } else {
            event->accept();
        }
        report_(EventKind::MouseDown, *event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            QListView::mouseReleaseEvent(event);
        } else {
            event->accept();
        }
        report_(EventKind::MouseUp, *event);
    }
    // Only the left button double-clicks; another button's second click is one more click.
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            QListView::mouseDoubleClickEvent(event);
        } else {
            mousePressEvent(event);
        }
    }
    void contextMenuEvent(QContextMenuEvent* event) override { event->accept(); }
    // Qt makes the first entry current when a list with none takes the focus from the
    // keyboard. The host has chosen nothing: the model hears nothing, and nothing stays current,
    // so that the first arrow key chooses the first entry.
    void focusInEvent(QFocusEvent* event) override {
        const bool hadCurrent = currentIndex().isValid();
        takingFocus_ = true;
        QListView::focusInEvent(event);
        if (!hadCurrent && !selectionModel()->hasSelection()) {
            selectionModel()->clearCurrentIndex();
        }
        takingFocus_ = false;
    }

private:
    EntryList entries_;
    Report report_;
    bool takingFocus_ = false;
};

// A push button whose caption wraps: the caption stands in a label inside the button.
QPushButton* NewWrappingButton(QWidget* parent) {
    auto* button = new QPushButton(parent);
    auto* label = new QLabel(button);
    label->setObjectName(QStringLiteral("caption"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QHBoxLayout(button);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(label);
    return button;
}

QString ReadableName(const Control& control) {
    if (!control.accessibleName.isEmpty()) {
        return control.accessibleName;
    }
    switch (control.kind) {
        case ControlKind::Label:
        case ControlKind::Button:
        case ControlKind::CheckBox:
        case ControlKind::MenuItem:
            if (!control.caption.isEmpty()) {
                return control.caption;
            }
            break;
        default:
            break;
    }
    QString name = control.name;
    return name.replace(u'_', u' ');
}

}  // namespace

bool CanDeliver(ControlKind kind, EventKind event) {
    switch (kind) {
        case ControlKind::Button:
        case ControlKind::CheckBox:
        case ControlKind::MenuItem:
            return event == EventKind::Click;
        case ControlKind::ComboBox:
            return event == EventKind::Click || event == EventKind::Change;
        case ControlKind::TextBox:
            return event == EventKind::Change;
        case ControlKind::ListBox:
            return event != EventKind::Change;
        case ControlKind::Label:
        case ControlKind::Panel:
        case ControlKind::Picture:
            break;
    }
    return false;
}

MouseButton ToMouseButton(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return MouseButton::Left;
        case Qt::RightButton:
            return MouseButton::Right;
        case Qt::MiddleButton:
            return MouseButton::Middle;
        default:
            break;
    }
    return MouseButton::None;
}

int ToModifiers(Qt::KeyboardModifiers modifiers) {
    int flags = kNoModifier;
    if (modifiers & Qt::ShiftModifier) {
        flags |= kShift;
    }
    if (modifiers & Qt::ControlModifier) {
        flags |= kControlKey;
    }
    if (modifiers & Qt::AltModifier) {
        flags |= kAlt;
    }
    return flags;
}

QColor ToQColor(BgrColour colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

ControlWidgets::ControlWidgets(WindowModel& model, QWidget* canvas, QMenuBar* menus,
                               std::function<void()> afterEvent)
    : model_(model), canvas_(canvas), menus_(menus), afterEvent_(std::move(afterEvent)) {}

void ControlWidgets::Build() {
    const ControlSet& set = model_.controlSet();
    for (Control* control : set.all()) {
        for (EventKind kind : set.KindsFor(*control)) {
            if (!CanDeliver(control->kind, kind)) {
                qFatal("The control %s has a handler for an event its widget never delivers",
                       qPrintable(control->name));
            }
        }
        if (control->kind == ControlKind::MenuItem) {
            actions_.append({control, CreateMenuItem(*control)});
            continue;
        }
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

QAction* ControlWidgets::CreateMenuItem(Control& control) {
    QMenu* menu = nullptr;
    for (QAction* action : menus_->actions()) {
        if (action->menu() != nullptr && action->text() == control.menu) {
            menu = action->menu();
        }
    }
    if (menu == nullptr) {
        menu = menus_->addMenu(control.menu);
    }
    QAction* action = menu->addAction(control.caption);
    action->setObjectName(control.name);
    QObject::connect(action, &QAction::triggered, canvas_,
                     [this, &control] { Fire(control, Clicked()); });
    return action;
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
            auto* button = control.wordWrap ? NewWrappingButton(canvas_) : new QPushButton(canvas_);
            QObject::connect(button, &QPushButton::clicked, button, [this, &control] {
                Fire(control, {EventKind::Click, MouseButton::Left,
                               ToModifiers(QGuiApplication::keyboardModifiers())});
            });
            return button;
        }
        case ControlKind::CheckBox: {
            auto* box = new QCheckBox(canvas_);
            QObject::connect(box, &QCheckBox::clicked, box, [this, &control](bool checked) {
                control.checked = checked;
                Fire(control, {EventKind::Click, MouseButton::Left,
                               ToModifiers(QGuiApplication::keyboardModifiers())});
            });
            return box;
        }
        case ControlKind::TextBox: {
            auto* edit = new QLineEdit(canvas_);
            // Every change of the text but the window's own: key presses, and also a screen
            // reader, voice control or an automation tool setting the text, undo and redo.
            // Following only the host's key presses would lose such text at the next refresh.
            QObject::connect(edit, &QLineEdit::textChanged, edit,
                             [this, &control](const QString& text) {
                                 if (applying_) {
                                     return;
                                 }
                                 control.caption = text;
                                 Fire(control, {EventKind::Change});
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
                                 Fire(control, {EventKind::Change});
                             });
            QObject::connect(combo, &QComboBox::activated, combo, [this, &control, combo](int) {
                control.caption = combo->currentText();
                Fire(control, Clicked());
            });
            return combo;
        }
        case ControlKind::ListBox: {
            auto* list = new ListBoxWidget(
                canvas_, [this, &control](EventKind kind, const QMouseEvent& mouse) {
                    Fire(control,
                         {kind, ToMouseButton(mouse.button()), ToModifiers(mouse.modifiers())});
                });
            QObject::connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, list,
                             [this, &control, list](const QModelIndex& current) {
                                 if (applying_ || list->TakingFocus()) {
                                     return;  // the list following the model or Qt, not the host
                                 }
                                 control.selected = current.row();
                                 Fire(control, Clicked());
                             });
            QObject::connect(list, &QAbstractItemView::doubleClicked, list,
                             [this, &control](const QModelIndex&) {
                                 Fire(control, {EventKind::DoubleClick, MouseButton::Left});
                             });
            return list;
        }
        case ControlKind::Picture:
            return new PictureWidget(canvas_);
        case ControlKind::MenuItem:
            break;
    }
    return new QWidget(canvas_);
}

void ControlWidgets::Fire(Control& control, const ControlEvent& event) {
    if (applying_) {
        return;
    }
    model_.Handle(control, event);
    if (afterEvent_) {
        afterEvent_();
    } else {
        ApplyAll();
    }
}

bool ControlWidgets::Usable(const Control& control) const {
    if (!control.enabled) {
        return false;
    }
    switch (control.kind) {
        case ControlKind::Button:
        case ControlKind::CheckBox:
        case ControlKind::MenuItem:
            return model_.controlSet().Handles(control, EventKind::Click);
        default:
            return true;
    }
}

void ControlWidgets::ApplyAll() {
    applying_ = true;
    for (const auto& [control, widget] : entries_) {
        Apply(*control, widget);
    }
    for (const auto& [control, action] : actions_) {
        action->setText(control->caption);
        action->setEnabled(Usable(*control));
        action->setVisible(control->visible);
    }
    if (Control* focus = model_.TakeFocusRequest()) {
        if (QWidget* widget = WidgetFor(*focus)) {
            widget->setFocus(Qt::OtherFocusReason);
        }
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

QAction* ControlWidgets::ActionFor(const Control& control) const {
    for (const auto& [c, action] : actions_) {
        if (c == &control) {
            return action;
        }
    }
    return nullptr;
}

void ControlWidgets::Apply(const Control& control, QWidget* widget) {
    const QSignalBlocker blocker(widget);
    widget->setGeometry(TwipsToPixels(control.place.left), TwipsToPixels(control.place.top),
                        TwipsToPixels(control.place.width), TwipsToPixels(control.place.height));
    // Set only when changed: each one tells a screen reader, and the window is refreshed after
    // every event.
    if (widget->toolTip() != control.tooltip) {
        widget->setToolTip(control.tooltip);
    }
    if (const QString name = ReadableName(control); widget->accessibleName() != name) {
        widget->setAccessibleName(name);
    }
    if (widget->accessibleDescription() != control.tooltip) {
        widget->setAccessibleDescription(control.tooltip);
    }
    widget->setEnabled(Usable(control));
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
            // A text the model rewrites while the host types in it (in capitals, say) keeps the
            // caret where it was, as far as the new text reaches.
            const int caret = edit->cursorPosition();
            edit->setText(control.caption);
            edit->setCursorPosition(std::min(caret, static_cast<int>(control.caption.size())));
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        ApplyItems(control.items, combo);
        if (combo->currentText() != control.caption) {
            combo->setEditText(control.caption);
        }
    } else if (auto* picture = dynamic_cast<PictureWidget*>(widget)) {
        picture->Show(control.picture);
    } else if (auto* list = dynamic_cast<ListBoxWidget*>(widget)) {
        const bool reloaded = list->ShowEntries(control.items);
        if (reloaded || list->CurrentRow() != control.selected) {
            list->SetCurrentRow(control.selected);
            // New entries bring the selected one into view, wherever the host had scrolled.
            if (reloaded && list->currentIndex().isValid()) {
                list->scrollTo(list->currentIndex());
            }
        }
    }
}

}  // namespace kq
