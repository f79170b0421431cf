/*
 * Runs the link bridge as a child process and talks to it in framed messages over its standard
 * input and output. Start launches it and waits for a Hello carrying the protocol version; Call
 * writes one request and waits for Done, handing Status and Text frames to onCallback along the
 * way. Await and ReadFrames share the FrameReader and the greeted_, routine_ and inCall_ state. A
 * protocol breach, Failure frame, timeout or exit during a wait goes through Fail, which records
 * error_ and kills the process. Between calls, OnReadyRead and OnFinished handle output and exit
 * and report losses to onLost.
 */
#include "link/bridge_process.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <optional>

#include "core/file_text.h"

#if defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace kq {
namespace {

using linkbridge::Message;
using linkbridge::Type;

// Only the tail of the bridge's standard error is kept, enough for Ended to quote its last line.
constexpr qsizetype kErrorOutputKept = 4096;
// Milliseconds that Stop and Fail allow at each wait for the process to end.
constexpr int kStopWaitMs = 3000;

// Milliseconds as seconds for messages: 2500 gives "2.5", 3000 gives "3".
QString Seconds(int ms) {
    return QString::number(static_cast<double>(ms) / 1000.0);
}

// The bridge's own words (a path, the system's reason) come in the system's code page.
QString BridgeText(const std::string& bytes) {
    return DecodeFileText(QByteArray::fromStdString(bytes)).trimmed();
}

}  // namespace

BridgeProcess::BridgeProcess() {
    // Standard error is read apart from standard output, so its text never reaches the
    // FrameReader.
    process_.setProcessChannelMode(QProcess::SeparateChannels);
#if defined(Q_OS_WIN)
    // The bridge is a console program; started from a window it must not open a console.
    process_.setCreateProcessArgumentsModifier(
        [](QProcess::CreateProcessArguments* args) { args->flags |= CREATE_NO_WINDOW; });
#endif
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] { OnReadyRead(); });
    QObject::connect(&process_, &QProcess::readyReadStandardError, [this] {
        errorOutput_ += process_.readAllStandardError();
        errorOutput_ = errorOutput_.right(kErrorOutputKept);
    });
    QObject::connect(&process_, &QProcess::finished, [this] { OnFinished(); });
}

BridgeProcess::~BridgeProcess() {
    Stop();
}

bool BridgeProcess::Start(const QString& program, const QStringList& arguments,
                          const QString& library, int timeoutMs) {
    // Ends any earlier bridge and resets all per-run state, so a restart never reads a previous
    // process's frames, errors or greeting.
    Stop();
    program_ = QDir::toNativeSeparators(program);
    library_ = QDir::toNativeSeparators(library);
    reader_ = linkbridge::FrameReader();
    errorOutput_.clear();
    error_.clear();
    greeted_ = false;
    process_.setProgram(program);
    // The library path always goes after the caller's arguments.
    process_.setArguments(arguments + QStringList{library});
    process_.start();
    // The reason is taken before the kill, and the process is then reaped so no half-started child
    // stays behind.
    if (!process_.waitForStarted(timeoutMs)) {
        error_ = StartFailure();
        process_.kill();
        process_.waitForFinished(kStopWaitMs);
        return false;
    }
    running_ = true;
    // An empty routine_ tells Await's messages that the bridge is still starting rather than
    // running a request.
    routine_.clear();
    return Await(Type::Hello, timeoutMs);
}

// Refused once Fail or Stop has cleared running_, so nothing is written to a bridge that has
// ended.
bool BridgeProcess::Call(const Message& request, int timeoutMs) {
    if (!running_) {
        return false;
    }
    // Named before writing, so that a timeout or exit during this wait names the routine.
    routine_ = QString::fromStdString(linkbridge::RoutineName(request.type));
    process_.write(QByteArray::fromStdString(linkbridge::Encode(request)));
    return Await(Type::Done, timeoutMs);
}

bool BridgeProcess::Await(Type answer, int timeoutMs) {
    // While set, OnReadyRead and OnFinished leave the frames and the exit to this loop.
    inCall_ = true;
    const QDeadlineTimer deadline(timeoutMs);
    // Frames already buffered may answer at once, before any wait.
    Outcome outcome = ReadFrames(answer);
    while (outcome == Outcome::Pending) {
        if (process_.state() == QProcess::NotRunning) {
            Fail(routine_.isEmpty()
                     ? QStringLiteral("The link bridge \"%1\" stopped before it was ready%2.")
                           .arg(program_, Ended())
                     : QStringLiteral("The link bridge stopped while %1 was running%2.")
                           .arg(routine_, Ended()));
            break;
        }
        // The deadline covers the whole wait, so each pass waits only what is left: with 5000 ms
        // given and 3000 spent, the next wait gets at most 2000.
        if (deadline.hasExpired()) {
            Fail(routine_.isEmpty()
                     ? QStringLiteral("The link bridge \"%1\" did not answer within %2 seconds.")
                           .arg(program_, Seconds(timeoutMs))
                     : QStringLiteral("The chat client's link did not finish %1 within %2 "
                                      "seconds.")
                           .arg(routine_, Seconds(timeoutMs)));
            break;
        }
        // A request still queued is flushed first, since no answer can come before the bridge has
        // read it.
        if (process_.bytesToWrite() > 0) {
            process_.waitForBytesWritten(static_cast<int>(deadline.remainingTime()));
        }
        process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
        outcome = ReadFrames(answer);
    }
    inCall_ = false;
    return outcome == Outcome::Done;
}

// Reads every complete frame available. Callback frames are handed on and the loop goes on; the
// first frame that decides the wait ends it. With no answer awaited (nullopt), only callback
// frames after the greeting are in turn, so any other frame fails.
BridgeProcess::Outcome BridgeProcess::ReadFrames(std::optional<Type> answer) {
    const QByteArray bytes = process_.readAllStandardOutput();
    reader_.Append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    for (;;) {
        Message message;
        const auto result = reader_.Next(message);
        if (result == linkbridge::FrameReader::Result::NeedMore) {
            return Outcome::Pending;
        }
        if (result == linkbridge::FrameReader::Result::Bad) {
            Fail(QStringLiteral("The link bridge sent something that is not part of its "
                                "protocol (%1).")
                     .arg(QString::fromStdString(reader_.Error())));
            return Outcome::Failed;
        }
        switch (message.type) {
            case Type::Hello:
                // A second Hello, or one arriving during a call, falls through to the out-of-turn
                // failure.
                if (greeted_ || answer != Type::Hello) {
                    break;
                }
                if (message.number != linkbridge::kProtocolVersion) {
                    Fail(QStringLiteral("The link bridge \"%1\" speaks version %2 of its "
                                        "protocol and this program version %3: install the two "
                                        "together.")
                             .arg(program_)
                             .arg(message.number)
                             .arg(linkbridge::kProtocolVersion));
                    return Outcome::Failed;
                }
                greeted_ = true;
                return Outcome::Done;
            case Type::Failure:
                Fail(FailureText(message));
                return Outcome::Failed;
            case Type::Status:
            case Type::Text:
            case Type::AllText:
                // Callback frames before the greeting are out of turn.
                if (!greeted_) {
                    break;
                }
                if (onCallback) {
                    onCallback(message);
                }
                // Keeps draining the buffer toward the awaited frame.
                continue;
            case Type::Done:
                if (answer != Type::Done) {
                    break;
                }
                return Outcome::Done;
            default:
                break;
        }
        // Reached from each break above: a frame the current wait does not accept.
        Fail(QStringLiteral("The link bridge sent something that is not part of its protocol "
                            "(a frame %1 out of turn).")
                 .arg(QString::fromStdString(linkbridge::RoutineName(message.type))));
        return Outcome::Failed;
    }
}

// Picks the explanation by checking the program file: missing, not a runnable file, or present but
// refused by the system with its reason.
QString BridgeProcess::StartFailure() const {
    const QFileInfo file(process_.program());
    QString why;
    QString check;
    if (!file.exists()) {
        why = QStringLiteral("there is no such file");
        check = QStringLiteral(
            "Check that the program was installed whole: the bridge comes with "
            "it, in the program's folder.");
    } else if (!file.isFile() || !file.isExecutable()) {
        why = QStringLiteral("the file may not be run");
        check = QStringLiteral("Check that it is the link bridge and that it may be run.");
    } else {
        why = QStringLiteral("the system did not run it (%1)").arg(FileResult::ReasonOf(process_));
#if defined(Q_OS_WIN)
        // The bridge is a 32-bit program, as the chat client's link library is a 32-bit one.
        check = QStringLiteral(
            "It is a 32-bit program: check that this system runs 32-bit "
            "programs (under wine, that its 32-bit support is installed) and "
            "that the file is whole.");
#else
        check = QStringLiteral(
            "Check that it is a program for this system and that the file "
            "is whole.");
#endif
    }
    return QStringLiteral("The link bridge \"%1\" could not be started: %2. %3")
        .arg(program_, why, check);
}

QString BridgeProcess::FailureText(const Message& failure) const {
    const QString detail = BridgeText(failure.first);
    // A reason number outside the cases below falls past the switch to the generic message.
    switch (static_cast<linkbridge::FailureReason>(failure.number)) {
        case linkbridge::FailureReason::LibraryNotLoaded:
            return QStringLiteral("The chat client's link library \"%1\" could not be loaded: %2.")
                .arg(library_, detail);
        case linkbridge::FailureReason::RoutinesMissing:
            // A comma in the detail means several routine names, so the wording turns plural.
            return QStringLiteral(
                       "The file \"%1\" is not the chat client's link library: it "
                       "lacks %2 %3.")
                .arg(library_,
                     detail.contains(u',') ? QStringLiteral("the routines")
                                           : QStringLiteral("the routine"),
                     detail);
        case linkbridge::FailureReason::BadRequest:
            return QStringLiteral("The link bridge did not understand a request (%1).").arg(detail);
    }
    return QStringLiteral("The link bridge gave up (%1).").arg(detail);
}

// running_ is cleared first so OnFinished ignores this exit. Closing standard input lets the
// bridge end on its own; it is killed only if it is still running after kStopWaitMs.
void BridgeProcess::Stop() {
    running_ = false;
    if (process_.state() == QProcess::NotRunning) {
        return;
    }
    process_.closeWriteChannel();
    if (!process_.waitForFinished(kStopWaitMs)) {
        process_.kill();
        process_.waitForFinished(kStopWaitMs);
    }
}

// Clearing running_ also keeps OnFinished from reporting this kill as a further loss.
void BridgeProcess::Fail(const QString& error) {
    error_ = error;
    running_ = false;
    // A bridge that failed is in no state to end in order.
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(kStopWaitMs);
    }
}

// Exit code 1 with a last error line "no library" gives " (exit code 1): no library"; with no
// error output only the parenthesis remains.
QString BridgeProcess::Ended() const {
    QString how = process_.exitStatus() == QProcess::CrashExit
                      ? QStringLiteral(" (it crashed)")
                      : QStringLiteral(" (exit code %1)").arg(process_.exitCode());
    const QStringList said =
        BridgeText(errorOutput_.toStdString()).split(u'\n', Qt::SkipEmptyParts);
    if (!said.isEmpty()) {
        how += QStringLiteral(": ") + said.last().trimmed();
    }
    return how;
}

// Output between calls is read at once, so callbacks reach onCallback without waiting for the next
// Call; a bad or unexpected frame counts as losing the bridge.
void BridgeProcess::OnReadyRead() {
    if (inCall_ || !running_) {
        return;
    }
    if (ReadFrames(std::nullopt) == Outcome::Failed && onLost) {
        onLost();
    }
}

// An exit outside a call always reaches onLost. Frames left in the buffer are read first, and only
// if they did not already fail does the exit itself become the error.
void BridgeProcess::OnFinished() {
    if (inCall_ || !running_) {
        return;
    }
    if (ReadFrames(std::nullopt) != Outcome::Failed) {
        Fail(QStringLiteral("The link bridge stopped%1.").arg(Ended()));
    }
    if (onLost) {
        onLost();
    }
}

}  // namespace kq
