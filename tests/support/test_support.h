// Helpers shared by the tests: a scratch folder with real files, and message boxes that record
// what was shown and answer from a queue.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <ostream>

#include "core/message_boxes.h"

// Lets GoogleTest print QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '[';
    for (qsizetype i = 0; i < list.size(); ++i) {
        *os << (i ? ", " : "") << '"' << list[i].toStdString() << '"';
    }
    *os << ']';
}

namespace kq::test {

class ScratchFolder {
public:
    QString path() const { return dir_.path(); }
    QString File(const QString& name) const { return dir_.filePath(name); }

    void Write(const QString& name, const QByteArray& bytes) const {
        QFile file(File(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

    QByteArray Read(const QString& name) const {
        QFile file(File(name));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    bool Exists(const QString& name) const { return QFile::exists(File(name)); }

private:
    QTemporaryDir dir_;
};

// Saves a picture of `window` as NAME.png when KQ_SCREENSHOT_DIR names a folder. Defined for
// widgets only, so that logic tests need no QtWidgets.
template <typename Widget>
void MaybeSaveScreenshot(Widget& window, const QString& name) {
    const QString dir = qEnvironmentVariable("KQ_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        window.grab().save(dir + u'/' + name + QStringLiteral(".png"));
    }
}

struct ShownBox {
    QString text;
    QString title;
};

class RecordingMessageBoxes : public MessageBoxes {
public:
    void ShowOk(const QString& text, const QString& title) override { shown.append({text, title}); }
    bool AskYesNo(const QString& text, const QString& title) override {
        shown.append({text, title});
        return answers.isEmpty() ? false : answers.takeFirst();
    }

    QList<ShownBox> shown;
    QList<bool> answers;
};

// Joins lines with CR LF after each, as the program writes files.
inline QByteArray CrLf(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8() + "\r\n";
    }
    return bytes;
}

}  // namespace kq::test
