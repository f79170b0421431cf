/*
 * Shows the desktop's open and save dialogs over the parent, starting in the home folder and
 * offering the filters joined with ";;".
 */
#include "ui/qt_file_dialogs.h"

#include <QDir>
#include <QFileDialog>

namespace kq {

QString QtFileDialogs::OpenFile(const QString& title, const QStringList& filters) {
    return QFileDialog::getOpenFileName(parent_, title, QDir::homePath(),
                                        filters.join(QStringLiteral(";;")));
}

QString QtFileDialogs::SaveFile(const QString& title, const QString& suggested,
                                const QStringList& filters, int* filter) {
    // Preselects the first filter, or an empty one when there are none; the dialog writes the
    // picked filter back, and its index is returned through `filter`, 0 when not found.
    QString chosen = filters.value(0);
    const QString path =
        QFileDialog::getSaveFileName(parent_, title, QDir::home().filePath(suggested),
                                     filters.join(QStringLiteral(";;")), &chosen);
    *filter = static_cast<int>(std::max<qsizetype>(0, filters.indexOf(chosen)));
    return path;
}

}  // namespace kq
