// The practice world's window: the live chat, and a way for the host to speak as any player,
// publicly or by ESP, and to make the world report itself busy now and then.
#pragma once

#include <QWidget>

#include "link/practice_world.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QLabel;

namespace kq {

class PracticeWindow : public QWidget {
public:
    explicit PracticeWindow(PracticeWorld& world, QWidget* parent = nullptr);
    ~PracticeWindow() override;

private:
    void Post(bool esp);
    void ShowLinkState();

    PracticeWorld& world_;
    QPlainTextEdit* chat_;
    QComboBox* player_;
    QLineEdit* message_;
    QCheckBox* busy_;
    QLabel* linkState_;
};

}  // namespace kq
