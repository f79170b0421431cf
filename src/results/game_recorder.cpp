#include "results/game_recorder.h"

#include <QUuid>
#include <utility>

namespace kq {

void StoreRecorder::BeginGame(const QDateTime& started, const QString& quizFile,
                              const QString& quizTitle, const QString& host,
                              int resumedAfterRound) {
    // What an earlier game left waiting goes first, so that its rounds are in the store before
    // the resumed game is looked for there.
    Retry();
    std::optional<QString> resumed;
    if (resumedAfterRound > 0 && waiting_.empty()) {
        resumed = store_.ResumableGame(quizFile, resumedAfterRound);
    } else if (resumedAfterRound > 0 && !game_.key.isEmpty() && game_.quizFile == quizFile) {
        resumed = game_.key;  // the store is away, but this run knows the game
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
    Add([game = game_, round](ResultsStore& store) { return store.RecordRound(game, round); });
}

void StoreRecorder::RoundIgnored(int number) {
    if (game_.key.isEmpty()) {
        return;
    }
    Add([key = game_.key, number](ResultsStore& store) { return store.IgnoreRound(key, number); });
}

void StoreRecorder::PlayerDeleted(const QString& player, int upToRound) {
    if (game_.key.isEmpty()) {
        return;
    }
    Add([key = game_.key, player, upToRound](ResultsStore& store) {
        return store.DeletePlayer(key, player, upToRound);
    });
}

void StoreRecorder::GameOver(GameEnd end) {
    if (game_.key.isEmpty()) {
        return;
    }
    Add([key = game_.key, end](ResultsStore& store) { return store.EndGame(key, end); });
}

void StoreRecorder::Add(Write write) {
    waiting_.push_back(std::move(write));
    Retry();
}

bool StoreRecorder::Retry() {
    const std::size_t before = waiting_.size();
    const auto tell = [&] {
        if (waiting_.size() < before && written) {
            written();
        }
    };
    while (!waiting_.empty()) {
        const StoreResult result = waiting_.front()(store_);
        if (!result.ok) {
            if (!failing_) {
                news_ = QStringLiteral(
                            "The results could not be recorded (%1). The game goes on; "
                            "its rounds are kept and recorded once the results store "
                            "can be written again.")
                            .arg(result.error);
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

}  // namespace kq
