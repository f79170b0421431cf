// The practice world: an in-process chat world for rehearsing a quiz without a real one. It
// keeps a transcript like a chat client's (the last 32,767 lines), lets the host post as any
// player, publicly or by ESP, and runs a handful of simulated players who answer after each
// prompt at random moments: mostly right with a set probability, sometimes twice, sometimes
// wrongly, sometimes with chat that is no answer. It can report itself busy now and then, so
// that the resend rule of Say gets exercised.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "core/services.h"
#include "link/world_link.h"
#include "quizdata/quiz_file.h"

namespace kq {

struct PracticeOptions {
    QString avatar = QStringLiteral("Quiz Host");
    int players = 5;
    double skill = 0.6;  // chance that a simulated player answers correctly
};

class PracticeWorld final : public WorldLink, public SimulatedPlayers {
public:
    static constexpr int kTranscriptLimit = 32767;

    PracticeWorld(PracticeOptions options, Waiter& time, Random& random);

    // --- WorldLink ---
    bool InitDDE(const QString& name, LinkCallbacks callbacks) override;
    void DapiRegister(const QString& name) override;
    void DapiCommunicate(const QString& name, qint32 kind, const QString& first,
                         const QString& second) override;
    void DapiGetAllText(const QString& name) override;
    void DapiUnregister(const QString& name) override;
    void KillDDE() override;
    QString LastError() const override { return lastError_; }
    QString OwnName() const override { return options_.avatar; }
    LinkState State() const override;
    const QStringList& Transcript() const override { return transcript_; }

    SimulatedPlayers* players() override { return this; }

    // --- SimulatedPlayers ---
    QStringList PlayerNames() const override { return players_; }
    void PostPublic(const QString& name, const QString& text) override;
    void PostEsp(const QString& name, const QString& text) override;
    void SetBusyChance(double chance) override { busyChance = chance; }
    // Lets the simulated players whose moment has come speak. Called by a timer and before
    // every transcript read.
    void Advance() override;
    void SetQuiz(Answerer answerer) override;

    const QString& Avatar() const { return options_.avatar; }
    bool Linked() const { return linked_; }

    double busyChance = 0.0;  // chance that a line is refused with status 6
    bool alwaysBusy = false;  // refuse every line (a client that is stuck)
    bool closed = false;      // refuse to open the link at all

private:
    struct PendingLine {
        qint64 at = 0;
        QString line;
    };

    void Append(const QString& line);
    void NoteHostLine(const QString& line);
    void SchedulePlayers();
    QString AnswerFor(bool correct);
    QString ChatLine();
    void Schedule(qint64 at, const QString& line);

    PracticeOptions options_;
    Waiter& time_;
    Random& random_;
    const QString prompt_;  // the host's call for answers
    LinkCallbacks callbacks_;
    bool linked_ = false;
    QString lastError_;
    QStringList transcript_;
    QStringList players_;
    std::vector<PendingLine> pending_;
    std::array<QString, 2> handedOver_;  // the transcript as handed to the reader, in turns
    std::size_t nextHandOver_ = 0;
    bool pendingSorted_ = true;

    Answerer answerer_;
    int questionNumber_ = 0;
};

// The number of the question a line of the host's asks: the digits after the first
// " Question Number " that are followed by a blank, 0 when they are too many for an int.
std::optional<int> AskedQuestionNumber(QStringView line);

// The names the simulated players go by: some with blanks, one the beginning of another.
QStringList PracticePlayerNames(int count);

}  // namespace kq
