#include "results/game_recorder.h"

#include <QFile>
#include <QUuid>
#include <optional>
#include <utility>

#include "core/file_text.h"
#include "results/results_journal.h"

namespace kq {

namespace {

// The store's reason as one sentence: on one line (a server's message comes over several,
// indented with tabs), with a capital and one stop.
QString OneSentence(QString reason) {
    reason = reason.simplified();
    while (reason.endsWith(u'.')) {
        reason.chop(1);
    }
    if (reason.isEmpty()) {
        return QString();
    }
    reason[0] = reason[0].toUpper();
    return reason + u'.';
}

}  // namespace

FileResult PendingWrite::ApplyTo(ResultsStore& store) const {
    switch (kind) {
        case Kind::Round:
            return store.RecordRound(game, round);
        case Kind::Ignore:
            return store.IgnoreRound(game.key, number);
        case Kind::DeletePlayer:
            return store.DeletePlayer(game.key, player, number);
        case Kind::End:
            return store.EndGame(game.key, end);
    }
    return FileResult::Failure(QStringLiteral("unknown write"));
}

StoreRecorder::StoreRecorder(ResultsStore& store, QString world, QString journal)
    : store_(store), world_(std::move(world)), journal_(std::move(journal)) {
    LoadJournal();
}

void StoreRecorder::BeginGame(const QDateTime& started, const QString& quizFile,
                              const QString& quizTitle, const QString& host,
                              int resumedAfterRound) {
    // What an earlier game left waiting goes first, so that its rounds are in the store before
    // the resumed game is looked for there.
    if (!holding_) {
        Retry();
    }
    std::optional<QString> resumed;
    if (resumedAfterRound > 0 && waiting_.empty()) {
        resumed = store_.ResumableGame(quizFile, resumedAfterRound);
    } else if (resumedAfterRound > 0 && !game_.key.isEmpty() && game_.quizFile == quizFile) {
        resumed = game_.key;  // the store is away, but this run (or the journal) knows the game
    }
    game_ = GameFacts{resumed.value_or(QUuid::createUuid().toString(QUuid::WithoutBraces)),
                      started,
                      quizFile,
                      quizTitle,
                      host,
                      world_};
}

void StoreRecorder::RoundScored(const RoundRecord& round) {
    if (game_.key.isEmpty()) {
        return;
    }
    PendingWrite write;
    write.kind = PendingWrite::Kind::Round;
    write.game = game_;
    write.round = round;
    Add(std::move(write));
}

void StoreRecorder::RoundIgnored(int number) {
    if (std::optional<PendingWrite> write = AboutTheGame(PendingWrite::Kind::Ignore)) {
        write->number = number;
        Add(std::move(*write));
    }
}

void StoreRecorder::PlayerDeleted(const QString& player, int upToRound) {
    if (std::optional<PendingWrite> write = AboutTheGame(PendingWrite::Kind::DeletePlayer)) {
        write->player = player;
        write->number = upToRound;
        Add(std::move(*write));
    }
}

void StoreRecorder::GameOver(GameEnd end) {
    if (std::optional<PendingWrite> write = AboutTheGame(PendingWrite::Kind::End)) {
        write->end = end;
        Add(std::move(*write));
    }
}

std::optional<PendingWrite> StoreRecorder::AboutTheGame(PendingWrite::Kind kind) const {
    if (game_.key.isEmpty()) {
        return std::nullopt;  // no game begun: nothing to say of it
    }
    PendingWrite write;
    write.kind = kind;
    write.game.key = game_.key;
    return write;
}

void StoreRecorder::Add(PendingWrite write) {
    waiting_.push_back(std::move(write));
    journalled_ = false;
    if (holding_) {
        KeepJournal();
    } else {
        Retry();
    }
}

bool StoreRecorder::Retry() {
    const std::size_t before = waiting_.size();
    const auto tell = [&] {
        if (waiting_.size() < before) {
            journalled_ = false;
            if (written) {
                written();
            }
        }
        KeepJournal();
    };
    while (!waiting_.empty()) {
        const FileResult result = waiting_.front().ApplyTo(store_);
        if (!result.ok) {
            if (!failing_) {
                news_ = QStringLiteral(
                            "The results could not be recorded. %1 The game goes on; "
                            "its rounds are kept and recorded once the results store "
                            "can be written again.")
                            .arg(OneSentence(result.error));
            }
            failing_ = true;
            tell();
            return false;
        }
        waiting_.pop_front();
    }
    failing_ = false;
    tell();
    return true;
}

QString StoreRecorder::TakeNews() {
    return std::exchange(news_, QString());
}

// A journal that cannot be read is left where it is, for the host to look at; nothing of it is
// written, and the host hears why.
void StoreRecorder::LoadJournal() {
    if (journal_.isEmpty() || !QFile::exists(journal_)) {
        return;
    }
    QFile file(journal_);
    QString error;
    std::optional<std::deque<PendingWrite>> kept;
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
    } else {
        kept = ReadJournal(file.readAll(), error);
    }
    if (!kept) {
        news_ = QStringLiteral(
                    "The results kept from an earlier run in %1 could not be read (%2); they "
                    "are left in that file.")
                    .arg(journal_, error);
        journal_.clear();
        return;
    }
    waiting_ = std::move(*kept);
    journalled_ = true;
    // A game resumed while the store is still away goes on as the journal's last game.
    for (auto write = waiting_.rbegin(); write != waiting_.rend(); ++write) {
        if (write->kind == PendingWrite::Kind::Round) {
            game_ = write->game;
            break;
        }
    }
}

// The journal is rewritten whole, atomically, whenever what waits has changed, and removed once
// nothing waits: a run that ends at any moment leaves either the old list or the new one.
void StoreRecorder::KeepJournal() {
    if (journal_.isEmpty() || journalled_) {
        return;
    }
    const FileResult result =
        waiting_.empty() ? DeleteFile(journal_) : WriteFileBytes(journal_, JournalBytes(waiting_));
    journalled_ = result.ok;
    const bool toldBefore = std::exchange(journalFailing_, !result.ok);
    if (!result.ok && !toldBefore) {
        news_ = QStringLiteral(
                    "The results waiting for the results store could not be kept in %1 (%2); "
                    "they are lost if the program ends before the store is back.")
                    .arg(journal_, result.error);
    }
}

}  // namespace kq
