// Start-up and shutdown of the host console, its window box and its "About" box.
#include <QDir>
#include <QFileInfo>

#include "core/app_info.h"
#include "core/text_rules.h"
#include "hosting/countdown_rules.h"
#include "hosting/host_console.h"
#include "hosting/recovery_rules.h"

namespace kq {

namespace {

const QString kSpoolFile = QStringLiteral("temp.tmp");

}  // namespace

HostConsole::HostConsole(SharedState& shared, Folders folders, WorldLink& link,
                         ConsoleServices services, ScreenSize screen)
    : shared_(shared),
      folders_(std::move(folders)),
      link_(link),
      services_(services),
      screen_(screen),
      speech_(std::make_unique<Speech>(link, services.waiter, folders_.WorkFile(kSpoolFile))),
      recoveryLog_(folders_.WorkFile(kRecoveryLogFile), QString(), Durability::Synced) {
    BuildLayout();
    BindEvents();
    speech_->shouldStop = [this] { return closed; };
    speech_->showHint = [this](const QString& hint) { ShowHint(hint); };
    recoveryLog_.onFailure = [this](const QString& reason) { RecoveryLogFailed(reason); };
}

void HostConsole::FinishWrites() {
    speech_->FinishSpool();
    recoveryLog_.Finish();
}

HostConsole::~HostConsole() = default;

QString HostConsole::Banner() {
    return QStringLiteral("~~~ Kestrine Quiz is open. Welcome, players! ~~~");
}

QString HostConsole::SecondGreeting() {
    return QStringLiteral("Send me your answers by ESP when I ask for them. Good luck!");
}

bool HostConsole::Form_Load() {
    bool loaded = false;
    RunSequence([&] { loaded = LoadSteps(); });
    return loaded && !closed;
}

bool HostConsole::LoadSteps() {
    ShowManager(false);
    windowWidth = 5750;
    Status.caption = QStringLiteral(
        "First order of business is to set up your scoring system. Click 'Set' when done.");
    for (int n = 1; n <= kMacroCount; ++n) {
        shared_.MacroText[n] = ConsoleSettings::DefaultMacro(n);
    }
    ReadSettings();
    // Shown once it knows where it stands, and before anything is said, so that the host can
    // leave even while a stuck chat client keeps refusing the greeting.
    visible = true;

    // The quiz is read before anything is said, so that a broken file never leaves a
    // half-loaded console greeting the world.
    QuestionTable questions;
    QuizHeader header;
    const QuizLoadResult loaded =
        ReadQuizFile(folders_.WorkFile(shared_.QuizFilePath), questions, header);
    if (!loaded.ok()) {
        Tell(loaded.Message(shared_.QuizFilePath));
        AbandonLoad();
        return false;
    }

    if (!link_.InitDDE(ApplicationTitle(), speech_->Callbacks())) {
        const QString reason = link_.LastError();
        Tell(QStringLiteral("The chat world could not be reached, so the quiz cannot be played.") +
             (reason.isEmpty() ? QString() : QStringLiteral("\r") + reason));
        AbandonLoad();
        return false;
    }
    link_.DapiRegister(ApplicationTitle());
    linkOpen_ = true;
    link_.SetHintHandler([this](const QString& hint) {
        // The host's name can change with what the link reports (a nick taken at a
        // reconnect); every later prompt names the host as players can reach it.
        speech_->FollowOwnName(shared_.HostName);
        ShowHint(hint);
    });

    speech_->MarkGreeting();
    Say(Banner());
    Say(SecondGreeting());
    FillChooserLists();

    QuestionNumber = 0;
    Questions = questions;
    Quiz_Title.caption = header.title;
    Quiz_Type.caption = header.type;
    quizType = ParseQuizType(header.type);
    Num_Rounds.caption = header.rounds;
    Num_TBs.caption = header.tieBreakers;
    link_.QuizLoaded(header.type, Questions);

    speech_->GetHostName(Banner(), shared_.HostName);
    Say(QStringLiteral("Your host today is ") + shared_.HostName);
    FillNumberWords();
    if (quizType == QuizType::FindThePhrase) {
        R1_Label.visible = true;
        R2_label.visible = true;
        R1_bonus.visible = true;
        R2_bonus.visible = true;
    }
    RunRecoveryCheck();
    return true;
}

void HostConsole::AbandonLoad() {
    closed = true;
    visible = false;
    ShowManager(true);
}

void HostConsole::ReadSettings() {
    ConsoleSettings settings;
    for (int n = 1; n <= kMacroCount; ++n) {
        settings.macros[n - 1] = shared_.MacroText[n];
    }
    ReadConsoleSettings(folders_.SettingsFile(kConsoleSettingsFile), screen_, settings);
    if (settings.position) {
        position = settings.position;
    }
    for (int n = 1; n <= kMacroCount; ++n) {
        shared_.MacroText[n] = settings.macros[n - 1];
    }
    cdown.caption = settings.cdown;
    chosenCount_ = settings.cdown;
    ppq.caption = settings.ppq;
    ppq_Change();
    speed_bonus.caption = settings.speedBonus;
    first.caption = settings.first;
    first_last.caption = settings.firstLast;
    R1_bonus.caption = settings.r1Bonus;
    R2_bonus.caption = settings.r2Bonus;
}

void HostConsole::WriteSettings() {
    ConsoleSettings settings;
    settings.position = position;
    for (int n = 1; n <= kMacroCount; ++n) {
        settings.macros[n - 1] = shared_.MacroText[n];
    }
    // Never the seconds left of a count, nor a count that would be refused.
    settings.cdown =
        counting_ || CountdownSeconds(cdown.caption) < 1 ? chosenCount_ : cdown.caption;
    settings.ppq = ppq.caption;
    settings.speedBonus = speed_bonus.caption;
    settings.first = first.caption;
    settings.firstLast = first_last.caption;
    settings.r1Bonus = R1_bonus.caption;
    settings.r2Bonus = R2_bonus.caption;
    const QString path = folders_.SettingsFile(kConsoleSettingsFile);
    const FileResult written = WriteConsoleSettings(path, settings);
    if (!written.ok) {
        Tell(SettingsNotSavedMessage(QStringLiteral("The host console's"), path, written));
    }
}

void HostConsole::FillNumberWords() {
    static const char* const kWords[] = {
        "",         "One",     "Two",     "Three",     "Four",     "Five",     "Six",
        "Seven",    "Eight",   "Nine",    "Ten",       "Eleven",   "Twelve",   "Thirteen",
        "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen", "Twenty"};
    for (QString& word : NumberWords) {
        word.clear();
    }
    for (int n = 1; n <= 20; ++n) {
        NumberWords[n] = QString::fromLatin1(kWords[n]);
    }
    NumberWords[25] = QStringLiteral("Twenty five");
    NumberWords[30] = QStringLiteral("Thirty");
}

void HostConsole::Byeee_Click() {
    Form_Unload();
}

void HostConsole::Form_Unload() {
    if (closed) {
        return;
    }
    closed = true;
    services_.waiter.Interrupt();  // a count in progress ends now, not at its next second
    visible = false;
    ShowManager(true);
    WriteSettings();
    if (linkOpen_) {
        link_.SetHintHandler(nullptr);
        link_.DapiUnregister(ApplicationTitle());
        link_.KillDDE();
        linkOpen_ = false;
    }
}

void HostConsole::StayOnTop_Click() {
    onTop = StayOnTop.checked;
}

void HostConsole::About_Click() {
    services_.boxes.ShowOk(AboutText(), ApplicationTitle());
}

void HostConsole::Say(const QString& line) {
    EnsureOpen();
    if (linkOpen_) {
        speech_->Say(line);
    }
    // The host may have pressed Exit while the client refused the line.
    EnsureOpen();
}

void HostConsole::ShowManager(bool show) {
    if (showManager) {
        showManager(show);
    }
}

void HostConsole::ShowHint(const QString& hint) {
    Status.caption = hint;
    // Hints arrive outside the window's own events (a client refusing lines, a lost
    // connection), so the window is told to show them now.
    if (stateChanged) {
        stateChanged();
    }
}

void HostConsole::Tell(const QString& message) {
    services_.boxes.ShowOk(message, ApplicationTitle());
}

}  // namespace kq
