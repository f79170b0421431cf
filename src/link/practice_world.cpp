#include "link/practice_world.h"

#include <algorithm>

#include "core/text_rules.h"

namespace kq {

namespace {

const QStringList kNames = {
    QStringLiteral("Blue Fox"),
    QStringLiteral("Merry Wanderer"),
    QStringLiteral("Sam"),
    QStringLiteral("Lady Jade"),
    QStringLiteral("Old Tom Tinker"),
    QStringLiteral("Samwise"),
    QStringLiteral("Quiet Owl"),
    QStringLiteral("Rosa"),
    QStringLiteral("Captain Kip"),
    QStringLiteral("Night Moth"),
    QStringLiteral("Pip"),
    QStringLiteral("Bramble Bee"),
};

const QStringList kChat = {
    QStringLiteral("hi everyone!"),  QStringLiteral("ooh I know this one"),
    QStringLiteral("good luck all"), QStringLiteral("is it too late to join?"),
    QStringLiteral("that was hard"), QStringLiteral("lol"),
};

// Simulated players answer between these many milliseconds after the prompt.
constexpr qint64 kEarliestAnswerMs = 1500;
constexpr qint64 kLatestAnswerMs = 14000;

}  // namespace

std::optional<int> AskedQuestionNumber(QStringView line) {
    constexpr QStringView mark = u" Question Number ";
    // The mark's last blank may be the first of the mark again, so the search goes on from the
    // next character.
    for (qsizetype at = line.indexOf(mark); at >= 0; at = line.indexOf(mark, at + 1)) {
        const qsizetype digits = at + mark.size();
        qsizetype end = digits;
        while (end < line.size() && line[end] >= u'0' && line[end] <= u'9') {
            ++end;
        }
        if (end > digits && end < line.size() && line[end] == u' ') {
            return line.sliced(digits, end - digits).toInt();  // 0 when it does not fit
        }
    }
    return std::nullopt;
}

QStringList PracticePlayerNames(int count) {
    QStringList names;
    for (int i = 0; i < count; ++i) {
        const QString& base = kNames[i % kNames.size()];
        names << (i < kNames.size() ? base
                                    : base + QStringLiteral(" %1").arg(i / kNames.size() + 1));
    }
    return names;
}

PracticeWorld::PracticeWorld(PracticeOptions options, Waiter& time, Random& random)
    : options_(std::move(options)),
      time_(time),
      random_(random),
      prompt_(QStringLiteral("ESP your answer to ") + options_.avatar + QStringLiteral(" NOW!")) {
    players_ = PracticePlayerNames(std::max(0, options_.players));
}

bool PracticeWorld::InitDDE(const QString&, LinkCallbacks callbacks) {
    if (closed) {
        lastError_ = QStringLiteral("The practice world is closed.");
        return false;
    }
    callbacks_ = std::move(callbacks);
    lastError_.clear();
    return true;
}

void PracticeWorld::DapiRegister(const QString&) {
    linked_ = true;
    NotifyStateChanged();
}

LinkState PracticeWorld::State() const {
    LinkState state;
    state.phase = linked_ ? LinkPhase::Joined : LinkPhase::Closed;
    state.reason = linked_ ? QString() : QStringLiteral("no host console is linked");
    state.ownName = options_.avatar;
    return state;
}

void PracticeWorld::DapiCommunicate(const QString&, qint32 kind, const QString&,
                                    const QString& second) {
    Advance();
    const bool busy = alwaysBusy || (busyChance > 0 && random_.Chance(busyChance));
    if (!linked_ || kind != 0 || busy) {
        if (callbacks_.onStatus) {
            callbacks_.onStatus(busy ? QStringLiteral("6 busy") : QStringLiteral("1 refused"));
        }
        return;
    }
    Append(options_.avatar + QStringLiteral(": ") + second);
    NoteHostLine(second);
    if (callbacks_.onStatus) {
        callbacks_.onStatus(QStringLiteral("0 ok"));
    }
}

void PracticeWorld::DapiGetAllText(const QString&) {
    Advance();
    if (!callbacks_.onAllText) {
        return;
    }
    // The lines joined by CR LF into one string, as a client hands its transcript over: sized
    // once and copied line by line, for a read of the whole chat at every close of a round.
    // Two buffers take turns: the reader still holds the text it was handed last time, and has
    // let go of the one before, which is filled again in place. Megabytes of fresh memory at
    // every read would cost more to map in than to copy.
    qsizetype size = 0;
    for (const QString& line : transcript_) {
        size += line.size() + 2;
    }
    QString& text = handedOver_[nextHandOver_];
    nextHandOver_ = 1 - nextHandOver_;
    size = std::max<qsizetype>(size - 2, 0);
    if (!text.isDetached() || text.capacity() < size) {
        // Still held, or too small: a fresh buffer with room to grow, the old text not copied.
        text = QString();
        text.reserve(size + size / 8);
    }
    text.resize(size);
    QChar* out = text.data();
    for (qsizetype i = 0; i < transcript_.size(); ++i) {
        if (i > 0) {
            *out++ = u'\r';
            *out++ = u'\n';
        }
        out = std::copy(transcript_[i].cbegin(), transcript_[i].cend(), out);
    }
    callbacks_.onAllText(text);
}

void PracticeWorld::DapiUnregister(const QString&) {
    linked_ = false;
    pending_.clear();
    NotifyStateChanged();
}

void PracticeWorld::KillDDE() {
    callbacks_ = LinkCallbacks();
}

void PracticeWorld::SetQuiz(Answerer answerer) {
    answerer_ = std::move(answerer);
    questionNumber_ = 0;
}

void PracticeWorld::PostPublic(const QString& name, const QString& text) {
    Append(name + QStringLiteral(": ") + text);
}

void PracticeWorld::PostEsp(const QString& name, const QString& text) {
    Append(QStringLiteral("ESP from ") + name + QStringLiteral(": ") + text);
}

void PracticeWorld::Advance() {
    const qint64 now = time_.SteadyMs();
    // Every line the host says comes by here, with thousands of answers waiting in a big room:
    // they are sorted again only when new ones have come.
    if (!pendingSorted_) {
        std::stable_sort(pending_.begin(), pending_.end(),
                         [](const PendingLine& a, const PendingLine& b) { return a.at < b.at; });
        pendingSorted_ = true;
    }
    std::size_t due = 0;
    while (due < pending_.size() && pending_[due].at <= now) {
        Append(pending_[due].line);
        ++due;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(due));
}

void PracticeWorld::Append(const QString& line) {
    transcript_.append(line);
    while (transcript_.size() > kTranscriptLimit) {
        transcript_.removeFirst();
    }
    NotifyLineAdded(line);
}

void PracticeWorld::NoteHostLine(const QString& line) {
    if (const std::optional<int> number = AskedQuestionNumber(line)) {
        questionNumber_ = *number;
    }
    if (line.contains(prompt_)) {
        SchedulePlayers();
    }
}

void PracticeWorld::SchedulePlayers() {
    const qint64 now = time_.SteadyMs();
    for (const QString& player : players_) {
        if (random_.Chance(0.15)) {
            const QString chat = ChatLine();
            const qint64 at = now + random_.Between(500, 8000);
            Schedule(at, random_.Chance(0.5)
                             ? player + QStringLiteral(": ") + chat
                             : QStringLiteral("ESP from ") + player + QStringLiteral(": ") + chat);
        }
        if (!random_.Chance(0.9)) {
            continue;
        }
        const qint64 at = now + random_.Between(kEarliestAnswerMs, kLatestAnswerMs);
        const bool correct = random_.Chance(options_.skill);
        Schedule(at,
                 QStringLiteral("ESP from ") + player + QStringLiteral(": ") + AnswerFor(correct));
        if (random_.Chance(0.15)) {
            // A second thought, right or wrong.
            Schedule(at + random_.Between(500, 4000),
                     QStringLiteral("ESP from ") + player + QStringLiteral(": ") +
                         AnswerFor(random_.Chance(options_.skill)));
        }
    }
}

void PracticeWorld::Schedule(qint64 at, const QString& line) {
    pending_.push_back({at, line});
    pendingSorted_ = false;
}

QString PracticeWorld::AnswerFor(bool correct) {
    if (answerer_) {
        if (std::optional<QString> answer = answerer_(questionNumber_, correct, random_)) {
            return *std::move(answer);
        }
    }
    return PlainDecimal(static_cast<long long>(random_.Between(1, 4)));
}

QString PracticeWorld::ChatLine() {
    return kChat[random_.Between(0, static_cast<int>(kChat.size()) - 1)];
}

}  // namespace kq
