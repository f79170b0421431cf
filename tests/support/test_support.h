// Helpers shared by the tests: a scratch folder with real files, and message boxes that record
// what was shown and answer from a queue.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <ostream>

#include "core/file_dialogs.h"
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

// Points the desktop's trash into a scratch folder for as long as it lives (HOME and
// XDG_DATA_HOME, which QFile::moveToTrash goes by), so that no test fills the user's own trash.
// With `usable` false the trash cannot be made there, as on a system without one.
class ScratchTrash {
public:
    explicit ScratchTrash(bool usable = true)
        : savedHome_(qgetenv("HOME")), savedDataHome_(qgetenv("XDG_DATA_HOME")) {
        qputenv("HOME", QFile::encodeName(home_.path()));
        if (usable) {
            qputenv("XDG_DATA_HOME", QFile::encodeName(home_.filePath(QStringLiteral("share"))));
        } else {
            // A plain file where the data folder should be: no trash can be made in it.
            QFile blocker(home_.filePath(QStringLiteral("share")));
            blocker.open(QIODevice::WriteOnly);
            qputenv("XDG_DATA_HOME", QFile::encodeName(blocker.fileName()));
        }
    }
    ~ScratchTrash() {
        Restore("HOME", savedHome_);
        Restore("XDG_DATA_HOME", savedDataHome_);
    }
    ScratchTrash(const ScratchTrash&) = delete;
    ScratchTrash& operator=(const ScratchTrash&) = delete;

    // A file in the trash, by its name there.
    QString File(const QString& name) const {
        return home_.filePath(QStringLiteral("share/Trash/files/") + name);
    }
    QString Info(const QString& name) const {
        return home_.filePath(QStringLiteral("share/Trash/info/") + name +
                              QStringLiteral(".trashinfo"));
    }

private:
    static void Restore(const char* name, const QByteArray& value) {
        if (value.isNull()) {
            qunsetenv(name);
        } else {
            qputenv(name, value);
        }
    }

    QTemporaryDir home_;
    QByteArray savedHome_;
    QByteArray savedDataHome_;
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

// File dialogs answered from queues: each dialog takes the next path queued (none: the host
// cancelled), and what was asked is recorded.
class QueuedFileDialogs : public FileDialogs {
public:
    QString OpenFile(const QString& title, const QStringList&) override {
        asked << title;
        return toOpen.isEmpty() ? QString() : toOpen.takeFirst();
    }
    QString SaveFile(const QString& title, const QString& suggestedName, const QStringList&,
                     int* filter) override {
        asked << title;
        suggested = suggestedName;
        *filter = saveFilter;
        return toSave.isEmpty() ? QString() : toSave.takeFirst();
    }

    QStringList toOpen;
    QStringList toSave;
    int saveFilter = 0;
    QStringList asked;
    QString suggested;
};

// Runs the event loop until `condition` holds or `timeoutMs` have passed; whether it holds. Use
// it under ASSERT_TRUE: QtTest's QTRY_ macros report a timeout to QtTest, not to GoogleTest,
// and the test would pass.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// Joins lines with CR LF after each, as the program writes files.
inline QByteArray CrLf(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8() + "\r\n";
    }
    return bytes;
}

}  // namespace kq::test
