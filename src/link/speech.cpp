#include "link/speech.h"

#include <QFileInfo>

#include "core/app_info.h"
#include "core/file_text.h"
#include "core/text_rules.h"

namespace kq {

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

Speech::Speech(WorldLink& link, Waiter& waiter, QString spoolPath)
    : link_(link), waiter_(waiter), spoolPath_(std::move(spoolPath)) {}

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
    LinkStatus = StatusNumber(status);
}

void Speech::OnLinkText(const QString&, qint32, const QString&) {}

void Speech::OnAllText(const QString& allText) {
    WorldsAwayText = allText;
}

void Speech::Say(const QString& line) {
    const QString busy = PlainDecimal(static_cast<long long>(kStatusBusy));
    const qint64 started = waiter_.SteadyMs();
    bool hinted = false;
    for (;;) {
        link_.DapiCommunicate(ApplicationTitle(), 0, QString(), line);
        if (LinkStatus != busy) {
            return;
        }
        if (shouldStop && shouldStop()) {
            return;
        }
        if (!hinted && waiter_.SteadyMs() - started >= kBusyHintMs) {
            Hint(QStringLiteral("The chat client is not accepting lines (it reports itself "
                                "busy). Still trying to say: ") +
                 line);
            hinted = true;
        }
        waiter_.PumpEvents();
    }
}

void Speech::WACapture() {
    link_.DapiGetAllText(ApplicationTitle());
    const QString spooled = WorldsAwayText + QStringLiteral("\r\n");
    // The spool file is left for the host to look at; the lines are taken from the same text
    // in memory, so a folder that cannot be written costs nothing but the file.
    const FileResult spool = WriteTextFile(spoolPath_, spooled);
    if (!spool.ok && !spoolHintShown_) {
        Hint(QStringLiteral("The chat could not be copied to \"%1\" (%2); answers are read "
                            "from memory instead.")
                 .arg(QFileInfo(spoolPath_).fileName(), spool.error));
        spoolHintShown_ = true;
    }
    WAList = SplitTranscriptLines(spooled);
}

void Speech::GetHostName(const QString& banner, QString& hostName) {
    WACapture();
    const QString leading = banner.left(banner.size() - 9);
    for (qsizetype i = WAList.size() - 1; i >= 0; --i) {
        if (WAList[i].contains(leading)) {
            if (const auto name = NameBefore(WAList[i], leading)) {
                hostName = *name;
            }
            return;
        }
    }
}

void Speech::Hint(const QString& text) {
    if (showHint) {
        showHint(text);
    }
}

}  // namespace kq
