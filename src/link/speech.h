// Speaking into the world and reading it back. Every line the host console says goes through
// Say; every read of the chat goes through WACapture, which turns the whole transcript into the
// list of lines WAList. GetHostName learns the host's avatar name: from the link when it knows
// it, else from the console's greeting in the transcript. The three link callbacks land here too.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/background_file_writer.h"
#include "core/services.h"
#include "link/world_link.h"

namespace kq {

class Speech {
public:
    // `spoolPath` is the transcript spool file, "temp.tmp" in the working folder.
    Speech(WorldLink& link, Waiter& waiter, QString spoolPath);

    // The callbacks to hand to InitDDE.
    LinkCallbacks Callbacks();

    void OnLinkStatus(const QString& status);
    void OnLinkText(const QString& text, qint32 number, const QString& more);
    void OnAllText(const QString& allText);

    // Says one line in public chat. A line the client refuses as busy (status 6) is sent again
    // until it is accepted; meanwhile window events keep running, so the host can still leave.
    void Say(const QString& line);

    // Says lines one after another as Say does. Meanwhile the link knows how many are still
    // to come, so that the host sees how many wait for its pacing and about how long they take.
    void SayAll(const QStringList& lines);

    // Refreshes WorldsAwayText from the link and rebuilds WAList, one entry per transcript line.
    void WACapture();

    // The same capture without copying a line: WAList's lines as views of WorldsAwayText. They
    // are good only until WorldsAwayText changes: the next capture, and also anything that lets
    // window events run (Say, a message box), since a link may deliver a new transcript then.
    // WAList itself is left as it was. For the answer collection, which reads a whole
    // transcript at every close of a round and keeps only the answers.
    QList<QStringView> CaptureLineViews();

    // Waits until the spool file holds the last capture's transcript. Captures do not wait for
    // it: the spool is written on a thread of its own.
    void FinishSpool();

    // Notes where the transcript stands before the console greets the world, so that
    // GetHostName reads only what came after. Only a link that cannot tell the host's name
    // needs it; for the others it does nothing.
    void MarkGreeting();

    // Captures and sets `hostName`: the link's own name for the host when it has one, so that
    // nobody becomes the host by saying the banner. Otherwise the name before the banner's
    // leading text (the banner less its last nine characters) on the last transcript line that
    // holds it, among the lines since MarkGreeting (all lines without a mark). Not found:
    // `hostName` stays. The host's names start again from the result.
    void GetHostName(const QString& banner, QString& hostName);

    // Follows the link when the host's own name there has changed (an IRC nick taken at a
    // reconnect): `hostName` becomes the new name, and the old one stays among HostNames().
    // True when the name changed.
    bool FollowOwnName(QString& hostName);

    // Every name the host has had since GetHostName, oldest first: the host's earlier lines
    // are still the host's.
    const QStringList& HostNames() const { return hostNames_; }

    QString LinkStatus;      // the last status, in plain decimal ("0", "6", ...)
    QString WorldsAwayText;  // the transcript as last delivered
    QStringList WAList;      // the transcript's lines after the last capture

    // Asked between resends: true when the console is closing and Say should give up.
    std::function<bool()> shouldStop;
    // Shows the host a hint (the console's Status line).
    std::function<void(const QString&)> showHint;

    // How long the client may refuse lines before the host is told.
    static constexpr qint64 kBusyHintMs = 3000;

private:
    void Hint(const QString& text);
    bool Stopped() const { return shouldStop && shouldStop(); }
    void SayOne(const QString& line);

    WorldLink& link_;
    Waiter& waiter_;
    QString spoolPath_;
    BackgroundFileWriter spool_;
    bool spoolHintShown_ = false;
    QStringList beforeGreeting_;
    std::optional<QString> lastStatusText_;  // the status text LinkStatus was read from
    QStringList hostNames_;
};

// The status number a status text begins with, in plain decimal ("06 busy" gives "6").
QString StatusNumber(const QString& status);

// The host's name from a transcript line: the text before `leading` less the two separator
// characters, trimmed. Empty optional when fewer than two characters stand before it.
std::optional<QString> NameBefore(const QString& line, const QString& leading);

// Where the lines that are new in `after` begin, `before` being an earlier capture of the same
// transcript whose oldest lines may since have fallen off its front: the index just past the
// first place where `before`'s last lines (up to eight, fewer when the eight stand nowhere)
// stand together in `after`; 0 when even its last line stands nowhere, or `before` is empty.
qsizetype NewLinesStart(const QStringList& before, const QStringList& after);

}  // namespace kq
