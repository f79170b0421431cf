// The seam through which the window models ask the host for a file to open or to write. The Qt
// layer shows the desktop's file dialogs; tests queue the answers and read what was asked.
#pragma once

#include <QString>
#include <QStringList>

namespace kq {

class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    // The file the host chose to read, or an empty text when the host cancelled. `filters` are
    // such as "GIFT files (*.gift *.txt)".
    virtual QString OpenFile(const QString& title, const QStringList& filters) = 0;

    // The file the host chose to write, starting from `suggested`, or an empty text when the
    // host cancelled; `filter` receives the index of the filter chosen.
    virtual QString SaveFile(const QString& title, const QString& suggested,
                             const QStringList& filters, int* filter) = 0;
};

}  // namespace kq
