#include "hosting/answers.h"

#include <QSet>

#include "hosting/answer_rules.h"
#include "link/speech.h"

namespace kq {

void CollectionArea::Build() {
    c_.controls
        .Put(Get_Answers,
             Make(ControlKind::Button, QStringLiteral("Get_Answers"), QStringLiteral("Get Answers"))
                 .At(2400, 4140, 1095, 315)
                 .Disabled()
                 .Tip(QStringLiteral(
                     "Gather the answers without starting a countdown. Only necessary if the "
                     "screen is very busy and there is a danger of some answers scrolling off "
                     "before the countdown ends.")))
        .OnClick([this] { Get_Answers_Click(); });
}

void CollectionArea::CollectAnswers() {
    c_.voice.EnsureOpen();  // the capture rewrites the spool file
    c_.voice.Hint(
        QStringLiteral("When you want to close out, set timeout time and click 'Close in'"));
    GameState& game = c_.game;
    // The lines are views of the captured transcript: only the answers are copied out of it.
    const QList<QStringView> lines = speech_.CaptureLineViews();
    const qsizetype start = FirstLineAfterPrompt(lines, game.PromptMarker, speech_.HostNames());

    QSet<QString> banned(game.Banned.begin(), game.Banned.end());
    banned.unite(QSet<QString>(game.OutOfRound.begin(), game.OutOfRound.end()));
    QStringList found;
    for (qsizetype i = start; i < lines.size(); ++i) {
        if (const auto entry = AnswerEntryFromLine(lines[i], *game.kind, banned)) {
            found.append(*entry);
        }
    }
    // Filing this run's answers on top of the lists gives the same lists as filing every run's
    // answers again: a first answer stays first, and a newest answer ends up last either way.
    FileAnswers(found, *game.kind, game.FirstAnswer, game.LastAnswer);
}

}  // namespace kq
