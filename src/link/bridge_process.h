// The link bridge (linkbridge/) as a child process, spoken to over its standard input and
// output. A call is synchronous: the request goes out and the bridge's answers are read until
// it reports the routine done, without running window events meanwhile, so nothing can call
// the link again in the middle of a call. Callbacks that come between calls are handed on
// from the event loop. Every failure is told in words the host can act on, naming the file.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "linkbridge/protocol.h"

namespace kq {

class BridgeProcess {
public:
    BridgeProcess();
    ~BridgeProcess();

    BridgeProcess(const BridgeProcess&) = delete;
    BridgeProcess& operator=(const BridgeProcess&) = delete;

    // Starts `program` with `arguments` and then `library`, and waits for its greeting: the
    // library is loaded with all its routines. False with Error() when that fails.
    bool Start(const QString& program, const QStringList& arguments, const QString& library,
               int timeoutMs);

    // Sends `request` and returns once the bridge reports the routine done, after handing
    // each callback the library made meanwhile to `onCallback`. False with Error() when the
    // bridge failed, ended or took longer than `timeoutMs`; it is stopped then.
    bool Call(const linkbridge::Message& request, int timeoutMs);

    // Closes the bridge's input, so that it ends, and makes sure it has.
    void Stop();

    bool Running() const { return running_; }
    const QString& Error() const { return error_; }

    std::function<void(const linkbridge::Message&)> onCallback;
    // The bridge failed between calls; Error() says how.
    std::function<void()> onLost;

private:
    enum class Outcome { Pending, Done, Failed };

    // Waits until the bridge sends `answer` (Hello or Done), handing on callbacks meanwhile.
    bool Await(linkbridge::Type answer, int timeoutMs);
    // Handles the frames that have arrived, up to `answer` (none between calls).
    Outcome ReadFrames(std::optional<linkbridge::Type> answer);
    // Why the bridge could not be started and what the host can check, from the file itself.
    QString StartFailure() const;
    QString FailureText(const linkbridge::Message& failure) const;
    void Fail(const QString& error);
    QString Ended() const;
    void OnReadyRead();
    void OnFinished();

    QProcess process_;
    linkbridge::FrameReader reader_;
    QString program_;
    QString library_;
    QString routine_;  // the routine of the call in progress, for the messages
    QByteArray errorOutput_;
    QString error_;
    bool running_ = false;
    bool inCall_ = false;
    bool greeted_ = false;
};

}  // namespace kq
