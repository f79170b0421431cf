// The seam through which the window models ask the host something or tell the host something.
// The Qt layer shows real modal boxes; tests queue the answers and read what was shown.
#pragma once

#include <QString>

namespace kq {

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;

    // A box with an OK button. `text` may hold CR characters as line breaks.
    virtual void ShowOk(const QString& text, const QString& title) = 0;

    // A box with Yes and No buttons and a question-mark icon; true for Yes.
    virtual bool AskYesNo(const QString& text, const QString& title) = 0;
};

}  // namespace kq
