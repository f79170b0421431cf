// The console's frame: its controls, start-up and shutdown, its settings, the "About" box, and
// the voice through which every area speaks.
#include "core/app_info.h"
#include "core/text_rules.h"
#include "hosting/console_look.h"
#include "hosting/host_console.h"

namespace kq {

namespace {

const QString kSpoolFile = QStringLiteral("temp.tmp");

}  // namespace

HostConsole::HostConsole(SharedState& shared, Folders folders, WorldLink& link,
                         ConsoleServices services, ScreenSize screen)
    : ModelFrame(kDesignWidth, false),
      folders_(std::move(folders)),
      link_(link),
      services_(services),
      screen_(screen),
      speech_(std::make_unique<Speech>(link, services.waiter, folders_.WorkFile(kSpoolFile))),
      game_(shared),
      results_(game_, *this, services_.clock),
      context_{controls_, game_, services_, *this, results_},
      boards_(context_),
      spots_(context_, boards_),
      question_(context_, {boards_, spots_, collection_, countdown_, scheme_}),
      collection_(context_, *speech_),
      scheme_(context_, question_),
      scoring_(context_, {question_, scheme_, review_, boards_, spots_, recovery_}),
      countdown_(context_, question_, collection_, scoring_),
      review_(context_, folders_, question_, scheme_, scoring_),
      moderation_(context_, boards_, review_),
      recovery_(context_, folders_, boards_, question_),
      macros_(context_) {
    // Back to front, as the window stands: what is built later lies over what came before, and
    // the keyboard's Tab goes through the controls in this order.
    question_.BuildHeaderAndPanel();
    macros_.BuildEditor();
    question_.BuildButtons();
    collection_.Build();
    controls_
        .Put(Byeee, Make(ControlKind::Button, QStringLiteral("Byeee"), QStringLiteral("Exit"))
                        .At(3540, 4140, 435, 675)
                        .Tip(QStringLiteral("Exit the program")))
        .OnClick([this] { Byeee_Click(); });
    countdown_.Build();
    spots_.BuildButton();
    controls_
        .Put(StayOnTop,
             Make(ControlKind::CheckBox, QStringLiteral("StayOnTop"), QStringLiteral("On Top"))
                 .At(2460, 4500, 975, 315)
                 .Tip(QStringLiteral("Check the box to have this window stay on top of all "
                                     "other windows on your screen.")))
        .OnClick([this] { StayOnTop_Click(); });
    scheme_.Build();
    macros_.BuildBar();
    controls_.Put(Status, Make(ControlKind::Label, QStringLiteral("Status"))
                              .At(0, kMacroBarTop + 240, 5655, 495)
                              .Fore(kDarkRed)
                              .Back(kLightCyan)
                              .Wrap()
                              .Tip(QStringLiteral("These are some real time help hints")));
    boards_.Build();
    moderation_.Build();
    spots_.BuildWinners();
    review_.Build();
    controls_
        .Own(Make(ControlKind::MenuItem, QStringLiteral("About"), QStringLiteral("About"))
                 .InMenu(QStringLiteral("Help")))
        .OnClick([this] { About_Click(); });

    speech_->shouldStop = [this] { return closed_; };
    speech_->showHint = [this](const QString& hint) { ShowHint(hint); };
}

void HostConsole::FinishWrites() {
    speech_->FinishSpool();
    recovery_.Finish();
    results_.Finish();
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
    return loaded && !closed_;
}

bool HostConsole::LoadSteps() {
    ShowManager(false);
    windowWidth = 5750;
    Hint(QStringLiteral(
        "First order of business is to set up your scoring system. Click 'Set' when done."));
    SharedState& shared = game_.shared;
    for (int n = 1; n <= kMacroCount; ++n) {
        shared.MacroText[n] = ConsoleSettings::DefaultMacro(n);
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
        ReadQuizFile(folders_.WorkFile(shared.QuizFilePath), questions, header);
    if (!loaded.ok()) {
        Tell(loaded.Message(shared.QuizFilePath));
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
        speech_->FollowOwnName(game_.shared.HostName);
        ShowHint(hint);
    });
    link_.SetWaitingHandler([this](const QString& waiting) { ShowWaiting(waiting); });

    speech_->MarkGreeting();
    Say(Banner());
    Say(SecondGreeting());
    scheme_.FillChoosers();
    countdown_.FillChoices();
    macros_.NumberButtons();

    game_.QuestionNumber = 0;
    game_.Header = header;
    game_.Questions = questions;
    game_.kind = &QuizKindFor(header.quizType);
    question_.ShowQuiz();
    if (quizLoaded) {
        quizLoaded(*game_.kind, game_.Questions);
    }

    speech_->GetHostName(Banner(), shared.HostName);
    Say(QStringLiteral("Your host today is ") + shared.HostName);
    FillNumberWords();
    if (game_.kind->Stages() > 0) {
        scheme_.ShowStageMultiples();
    }
    const bool resumed = recovery_.RunRecoveryCheck();
    results_.BeginGame(resumed ? game_.QuestionNumber : 0);
    return true;
}

void HostConsole::AbandonLoad() {
    closed_ = true;
    visible = false;
    ShowManager(true);
}

void HostConsole::ReadSettings() {
    SharedState& shared = game_.shared;
    ConsoleSettings settings;
    for (int n = 1; n <= kMacroCount; ++n) {
        settings.macros[n - 1] = shared.MacroText[n];
    }
    ReadConsoleSettings(folders_.SettingsFile(kConsoleSettingsFile), screen_, settings);
    if (settings.position) {
        position = settings.position;
    }
    for (int n = 1; n <= kMacroCount; ++n) {
        shared.MacroText[n] = settings.macros[n - 1];
    }
    countdown_.ApplySettings(settings);
    scheme_.ApplySettings(settings);
}

void HostConsole::WriteSettings() {
    ConsoleSettings settings;
    settings.position = position;
    for (int n = 1; n <= kMacroCount; ++n) {
        settings.macros[n - 1] = game_.shared.MacroText[n];
    }
    settings.cdown = countdown_.CountToSave();
    scheme_.SaveSettings(settings);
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
    std::array<QString, 31>& words = game_.NumberWords;
    for (QString& word : words) {
        word.clear();
    }
    for (int n = 1; n <= 20; ++n) {
        words[n] = QString::fromLatin1(kWords[n]);
    }
    words[25] = QStringLiteral("Twenty five");
    words[30] = QStringLiteral("Thirty");
}

void HostConsole::Form_Unload() {
    if (closed_) {
        return;
    }
    closed_ = true;
    results_.GameOver();
    services_.waiter.Interrupt();  // a count in progress ends now, not at its next second
    visible = false;
    ShowManager(true);
    WriteSettings();
    if (linkOpen_) {
        link_.SetHintHandler(nullptr);
        link_.SetWaitingHandler(nullptr);
        link_.DapiUnregister(ApplicationTitle());
        link_.KillDDE();
        linkOpen_ = false;
    }
}

void HostConsole::About_Click() {
    services_.boxes.ShowOk(AboutText(), ApplicationTitle());
}

void HostConsole::Say(const QString& line) {
    EnsureOpen();
    if (linkOpen_) {
        ++saying_;
        speech_->Say(line);
        --saying_;
    }
    // The host may have pressed Exit while the client refused the line.
    EnsureOpen();
}

void HostConsole::SayAll(const QStringList& lines) {
    EnsureOpen();
    if (linkOpen_) {
        ++saying_;
        speech_->SayAll(lines);
        --saying_;
    }
    EnsureOpen();
}

void HostConsole::SayScores(const QString& heading, const QStringList& lines) {
    SayAll(QStringList{heading} + link_.PackScores(lines));
}

void HostConsole::BetweenRounds() {
    EnsureOpen();
    if (linkOpen_) {
        link_.BetweenRounds();
    }
    EnsureOpen();
}

void HostConsole::ShowWaiting(const QString& waiting) {
    if (!waiting.isEmpty()) {
        // The count comes up while the console waits to say a line; lines the link sends on
        // its own (after a reconnect) leave the hint it gave about them in place.
        if (waitingShown_.isEmpty() && saying_ == 0) {
            return;
        }
        if (Status.caption != waitingShown_) {
            hintBeforeWaiting_ = Status.caption;
        }
        waitingShown_ = waiting;
        ShowHint(waiting);
    } else if (!waitingShown_.isEmpty()) {
        // The count goes with the last line; a hint given meanwhile stays.
        if (Status.caption == waitingShown_) {
            ShowHint(hintBeforeWaiting_);
        }
        waitingShown_.clear();
    }
}

void HostConsole::ShowManager(bool show) {
    if (showManager) {
        showManager(show);
    }
}

void HostConsole::ShowHint(const QString& hint) {
    Hint(hint);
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
