#include "hosting/answer_rules.h"

#include <QHash>
#include <algorithm>
#include <vector>

#include "core/text_rules.h"

namespace kq {

namespace {

const QString kEspFrom = QStringLiteral("ESP from");

bool IsAsciiText(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

}  // namespace

QString PlayerName(const QString& sender) {
    return PlayerName(QStringView(sender));
}

QString PlayerName(QStringView sender) {
    if (!sender.contains(kNoBreakSpace)) {
        return TrimSpacesView(sender).toString();
    }
    QString name = sender.toString();
    name.replace(kNoBreakSpace, u' ');
    return TrimSpaces(name);
}

std::optional<QString> AnswerEntryFromLine(QStringView line, const QuizKind& kind,
                                           const QSet<QString>& banned) {
    // Most lines of a transcript are chat: they are turned away before anything is copied, and
    // an answer is copied once, into its entry.
    const QStringView trimmed = TrimSpacesView(line);
    if (!trimmed.startsWith(kEspFrom)) {
        return std::nullopt;
    }
    const QStringView message = TrimSpacesView(trimmed.sliced(kEspFrom.size()));
    const qsizetype colon = message.indexOf(u':');
    if (colon < 0) {
        return std::nullopt;
    }
    const QStringView reply = TrimSpacesView(message.sliced(colon + 1));
    const std::optional<ReplyReading> reading = kind.ReadReply(reply);
    if (!reading) {
        return std::nullopt;
    }
    const QStringView answer = reading->answer;

    const QStringView sender = message.first(colon);
    QString readName;  // made only where the sender is not already the name
    QStringView name = TrimSpacesView(sender);
    if (sender.contains(kNoBreakSpace)) {
        readName = PlayerName(sender);
        name = readName;
    }
    if (name.isEmpty() || (!banned.isEmpty() && banned.contains(name.toString()))) {
        return std::nullopt;
    }
    QString entry;
    entry.reserve(name.size() + 1 + answer.size());
    entry.append(name).append(reading->separator);
    if (!reading->upperCase) {
        entry.append(answer);
    } else if (IsAsciiText(answer)) {
        // What toUpper() gives for plain ASCII, without a string of its own.
        for (const QChar c : answer) {
            const char16_t u = c.unicode();
            entry.append(QChar(u >= u'a' && u <= u'z' ? u - (u'a' - u'A') : u));
        }
    } else {
        entry.append(answer.toString().toUpper());
    }
    return entry;
}

QString AnswerEntryName(const QString& entry, const QuizKind& kind) {
    return AnswerEntryNameView(entry, kind).toString();
}

QStringView AnswerEntryNameView(const QString& entry, const QuizKind& kind) {
    return kind.EntryName(entry);
}

void FileAnswers(const QStringList& answers, const QuizKind& kind, QStringList& first,
                 QStringList& last) {
    // Names are views of the entries that hold them: the answers, the first answers and the
    // latest ones all stay alive until the end, where `last` is made again.
    QSet<QStringView> hasFirst;
    hasFirst.reserve(first.size() + answers.size());
    for (const QString& entry : first) {
        hasFirst.insert(AnswerEntryNameView(entry, kind));
    }

    // The latest answers as a list with holes: a player's older entry is blanked out, the new
    // one goes to the end, and the holes are closed up once at the end.
    std::vector<std::optional<QString>> latest(last.begin(), last.end());
    QHash<QStringView, std::size_t> position;
    position.reserve(last.size() + answers.size());
    for (std::size_t i = 0; i < latest.size(); ++i) {
        position.insert(AnswerEntryNameView(last[static_cast<qsizetype>(i)], kind), i);
    }

    for (const QString& entry : answers) {
        const QStringView name = AnswerEntryNameView(entry, kind);
        if (!hasFirst.contains(name)) {
            hasFirst.insert(name);
            first.append(entry);
        }
        const auto found = position.find(name);
        if (found != position.end()) {
            latest[found.value()].reset();
            position.erase(found);
        }
        position.insert(name, latest.size());
        latest.push_back(entry);
    }

    last.clear();
    for (auto& entry : latest) {
        if (entry) {
            last.append(std::move(*entry));
        }
    }
}

bool IsHostPromptLine(QStringView line, const QString& marker, const QStringList& hostNames) {
    bool anyName = false;
    for (const QString& name : hostNames) {
        if (name.isEmpty()) {
            continue;
        }
        anyName = true;
        constexpr qsizetype kSeparator = 2;
        if (line.startsWith(name) && line.size() >= name.size() + kSeparator + marker.size() &&
            line.sliced(name.size() + kSeparator).startsWith(marker) &&
            TrimSpacesView(line.sliced(name.size() + kSeparator + marker.size())).isEmpty()) {
            return true;
        }
    }
    return !anyName && line.contains(marker);
}

qsizetype FirstLineAfterPrompt(const QList<QStringView>& lines, const QString& marker,
                               const QStringList& hostNames) {
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (IsHostPromptLine(lines[i], marker, hostNames)) {
            return i + 1;
        }
    }
    return 1;
}

qsizetype FirstLineAfterPrompt(const QStringList& lines, const QString& marker,
                               const QStringList& hostNames) {
    QList<QStringView> views;
    views.reserve(lines.size());
    for (const QString& line : lines) {
        views.append(line);
    }
    return FirstLineAfterPrompt(views, marker, hostNames);
}

}  // namespace kq
