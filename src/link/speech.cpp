#include "link/speech.h"

#include <QFileInfo>
#include <algorithm>

#include "core/app_info.h"
#include "core/file_text.h"
#include "core/text_rules.h"

namespace kq {

namespace {

// The line break the spool file ends with, after the transcript.
constexpr QStringView kSpoolEnding = u"\r\n";

}  // namespace

QString StatusNumber(const QString& status) {
    return PlainDecimal(static_cast<long long>(RoundHalfEven(NumericValue(status))));
}

std::optional<QString> NameBefore(const QString& line, const QString& leading) {
    const int p = InStr(line, leading);
    if (p < 3) {
        return std::nullopt;
    }
    return TrimSpaces(line.left(p - 3));
}

qsizetype NewLinesStart(const QStringList& before, const QStringList& after) {
    if (before.isEmpty()) {
        return 0;
    }
    // Usually nothing fell off: `after` begins with the whole of `before`.
    if (after.size() >= before.size() && std::equal(before.begin(), before.end(), after.begin())) {
        return before.size();
    }
    // Lines fell off the front: find where `before` ended by its last lines, the more the
    // surer. The first place they stand is never later than the true one, so at worst a few
    // old lines count as new.
    constexpr qsizetype kAnchorLines = 8;
    for (qsizetype anchor = std::min(kAnchorLines, before.size()); anchor >= 1; --anchor) {
        const auto tail = before.end() - anchor;
        for (qsizetype i = 0; i + anchor <= after.size(); ++i) {
            if (std::equal(tail, before.end(), after.begin() + i)) {
                return i + anchor;
            }
        }
    }
    return 0;
}

Speech::Speech(WorldLink& link, Waiter& waiter, QString spoolPath)
    : link_(link),
      waiter_(waiter),
      spoolPath_(std::move(spoolPath)),
      spool_(spoolPath_, kSpoolEnding.toString(), Durability::Scratch) {
    spool_.onFailure = [this](const QString& reason) {
        if (shouldStop && shouldStop()) {
            return;  // the console has closed
        }
        if (!spoolHintShown_) {
            Hint(QStringLiteral("The chat could not be copied to \"%1\" (%2); answers are read "
                                "from memory instead.")
                     .arg(QFileInfo(spoolPath_).fileName(), reason));
            spoolHintShown_ = true;
        }
    };
}

void Speech::FinishSpool() {
    spool_.Finish();
}

LinkCallbacks Speech::Callbacks() {
    LinkCallbacks callbacks;
    callbacks.onStatus = [this](const QString& status) { OnLinkStatus(status); };
    callbacks.onText = [this](const QString& text, qint32 number, const QString& more) {
        OnLinkText(text, number, more);
    };
    callbacks.onAllText = [this](const QString& allText) { OnAllText(allText); };
    return callbacks;
}

void Speech::OnLinkStatus(const QString& status) {
    // Every line said brings a status, nearly always the same one as the line before.
    if (!lastStatusText_ || status != *lastStatusText_) {
        lastStatusText_ = status;
        LinkStatus = StatusNumber(status);
    }
}

void Speech::OnLinkText(const QString&, qint32, const QString&) {}

void Speech::OnAllText(const QString& allText) {
    WorldsAwayText = allText;
}

void Speech::Say(const QString& line) {
    SayAll(QStringList{line});
}

void Speech::SayAll(const QStringList& lines) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        link_.SetLinesHeld(static_cast<int>(lines.size() - i));
        SayOne(lines[i]);
        if (Stopped()) {
            break;
        }
    }
    link_.SetLinesHeld(0);
}

void Speech::SayOne(const QString& line) {
    static const QString busy = PlainDecimal(static_cast<long long>(kStatusBusy));
    const qint64 started = waiter_.SteadyMs();
    bool hinted = false;
    for (;;) {
        link_.DapiCommunicate(ApplicationTitle(), 0, QString(), line);
        if (LinkStatus != busy) {
            return;
        }
        if (Stopped()) {
            return;
        }
        if (!hinted && waiter_.SteadyMs() - started >= kBusyHintMs) {
            const LinkState state = link_.State();
            const bool away =
                state.phase == LinkPhase::Connecting || state.phase == LinkPhase::Reconnecting;
            QString reason = state.reason;
            while (reason.endsWith(u'.')) {
                reason.chop(1);
            }
            Hint((away && !reason.isEmpty()
                      ? QStringLiteral("Waiting for the chat world: %1. Still to say: ").arg(reason)
                      : QStringLiteral("The chat client is not accepting lines (it reports "
                                       "itself busy). Still trying to say: ")) +
                 line);
            hinted = true;
        }
        waiter_.PumpEvents();
    }
}

void Speech::WACapture() {
    const QList<QStringView> lines = CaptureLineViews();
    WAList.clear();
    WAList.reserve(lines.size());
    for (const QStringView line : lines) {
        WAList.append(line.toString());
    }
}

QList<QStringView> Speech::CaptureLineViews() {
    link_.DapiGetAllText(ApplicationTitle());
    // The spool file is left for the host to look at: the transcript with a closing line break.
    // It is written on the spool's own thread: the lines are taken from the same text in
    // memory, so neither a slow disk nor a folder that cannot be written holds the capture up.
    spool_.Write(WorldsAwayText);
    // The spool's lines, without making the spool's text: its closing break adds an empty last
    // line where the transcript is empty or already ends with a break.
    QList<QStringView> lines = TranscriptLineViews(WorldsAwayText);
    if (WorldsAwayText.isEmpty() || WorldsAwayText.endsWith(u'\r') ||
        WorldsAwayText.endsWith(kSpoolEnding)) {
        lines.append(QStringView());
    }
    return lines;
}

void Speech::MarkGreeting() {
    beforeGreeting_.clear();
    if (!link_.OwnName().isEmpty()) {
        return;
    }
    WACapture();
    beforeGreeting_ = WAList;
    if (!beforeGreeting_.isEmpty() && beforeGreeting_.last().isEmpty()) {
        beforeGreeting_.removeLast();  // the capture's own closing line break
    }
}

void Speech::GetHostName(const QString& banner, QString& hostName) {
    WACapture();
    const QString own = link_.OwnName();
    if (!own.isEmpty()) {
        hostName = own;
    } else {
        const QString leading = banner.left(banner.size() - 9);
        const qsizetype first = NewLinesStart(beforeGreeting_, WAList);
        for (qsizetype i = WAList.size() - 1; i >= first; --i) {
            if (WAList[i].contains(leading)) {
                if (const auto name = NameBefore(WAList[i], leading)) {
                    hostName = *name;
                }
                break;
            }
        }
    }
    beforeGreeting_.clear();
    hostNames_ = QStringList{hostName};
}

bool Speech::FollowOwnName(QString& hostName) {
    const QString own = link_.OwnName();
    if (own.isEmpty() || own == hostName) {
        return false;
    }
    hostName = own;
    if (!hostNames_.contains(own)) {
        hostNames_ << own;
    }
    return true;
}

void Speech::Hint(const QString& text) {
    if (showHint) {
        showHint(text);
    }
}

}  // namespace kq
