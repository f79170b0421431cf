// The state of one window control as the host sees it: caption or text, tooltip, place in
// twips, shown, enabled, list items and selection, tick. The window models keep their state in
// these under the controls' own names; the Qt views copy it onto real widgets after every event,
// and the tests read it back exactly as the host would see it.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace kq {

enum class ControlKind {
    Label,
    Button,
    CheckBox,
    TextBox,
    ComboBox,  // editable text with a drop-down list
    ListBox,
    Panel,     // a coloured background shape
    MenuItem,  // an item of the window's menu bar, under the menu named by `menu`
    Picture,   // an image the model drew: `picture` holds it as PNG
};

enum class TextAlign { Left, Centre, Right };

// A colour as the windows' definitions write it: &H00BBGGRR&.
using BgrColour = std::uint32_t;

constexpr BgrColour Bgr(int red, int green, int blue) {
    return static_cast<BgrColour>(red) | (static_cast<BgrColour>(green) << 8) |
           (static_cast<BgrColour>(blue) << 16);
}

// Positions and sizes in twips: 1440 per logical inch, 15 per pixel on a 96 dpi screen.
struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

inline constexpr int kTwipsPerPixel = 15;

// A window's top and left edges in twips from the screen's top left corner.
struct WindowPosition {
    int top = 0;
    int left = 0;
    bool operator==(const WindowPosition&) const = default;
};

struct Control {
    QString name;
    ControlKind kind = ControlKind::Label;
    QString caption;  // a label's or button's caption, a text box's or combo box's text
    QString tooltip;
    // What a screen reader calls the control when its caption does not name it (a list, a box
    // the host types into); empty means the caption.
    QString accessibleName;
    QString menu;  // a menu item's menu, "Help" say
    TwipRect place;
    bool visible = true;
    bool enabled = true;
    bool bold = false;
    double pointSize = 8.25;
    TextAlign align = TextAlign::Left;
    bool wordWrap = false;
    std::optional<BgrColour> foreColour;
    std::optional<BgrColour> backColour;
    QStringList items;  // list box entries, or a combo box's drop-down list
    int selected = -1;  // index into items, -1 for none
    bool checked = false;
    QByteArray picture;  // a picture's PNG bytes

    QString SelectedText() const {
        return selected >= 0 && selected < items.size() ? items[selected] : QString();
    }
};

// Builds a control in one expression: Make(ControlKind::Button, "Select", "Select and Play")
// .At(6960, 540, 1455, 615).Tip("...").
struct ControlBuilder {
    Control control;

    ControlBuilder& At(int left, int top, int width, int height) {
        control.place = {left, top, width, height};
        return *this;
    }
    ControlBuilder& Tip(QString text) {
        control.tooltip = std::move(text);
        return *this;
    }
    ControlBuilder& Bold(double pointSize = 8.25) {
        control.bold = true;
        control.pointSize = pointSize;
        return *this;
    }
    ControlBuilder& Size(double pointSize) {
        control.pointSize = pointSize;
        return *this;
    }
    ControlBuilder& Align(TextAlign align) {
        control.align = align;
        return *this;
    }
    ControlBuilder& Wrap() {
        control.wordWrap = true;
        return *this;
    }
    ControlBuilder& Fore(BgrColour colour) {
        control.foreColour = colour;
        return *this;
    }
    ControlBuilder& Back(BgrColour colour) {
        control.backColour = colour;
        return *this;
    }
    ControlBuilder& Access(QString name) {
        control.accessibleName = std::move(name);
        return *this;
    }
    ControlBuilder& InMenu(QString menu) {
        control.menu = std::move(menu);
        return *this;
    }
    ControlBuilder& Hidden() {
        control.visible = false;
        return *this;
    }
    ControlBuilder& Disabled() {
        control.enabled = false;
        return *this;
    }
    operator Control() const { return control; }
};

inline ControlBuilder Make(ControlKind kind, QString name, QString caption = QString()) {
    ControlBuilder builder;
    builder.control.kind = kind;
    builder.control.name = std::move(name);
    builder.control.caption = std::move(caption);
    return builder;
}

}  // namespace kq
