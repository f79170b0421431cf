#include "authoring/quiz_manager.h"

#include <QDir>

#include "authoring/sample_quiz.h"
#include "core/app_info.h"

namespace kq {

namespace {

constexpr BgrColour kLightYellow = 0xC0FFFF;

}  // namespace

QuizManager::QuizManager(Folders folders, MessageBoxes& boxes, Clock& clock, Random& random,
                         ScreenSize screen)
    : ModelFrame(kDesignWidth, true),
      folders_(std::move(folders)),
      boxes_(boxes),
      clock_(clock),
      random_(random),
      screen_(screen),
      list_(ManagerContext{controls_, *this}, folders_,
            QuizListArea::Hooks{[this] {
                                    if (openConsole) {
                                        openConsole();
                                    }
                                },
                                [this] { Exit(); },
                                [this](const QString& note) {
                                    if (showNote) {
                                        showNote(note);
                                    }
                                }}),
      wizard_(ManagerContext{controls_, *this}, folders_, clock, random, list_) {
    using K = ControlKind;
    // Back to front: the wizard's panel, the quiz list, the menu's "File" before its "Help".
    controls_.Own(Make(K::Panel, QStringLiteral("Shape1")).At(0, 0, 4935, 6195).Back(kLightYellow));
    list_.Build();
    BuildFileMenu();
    wizard_.Build();
    controls_
        .Own(Make(K::MenuItem, QStringLiteral("About1"), QStringLiteral("About"))
                 .InMenu(QStringLiteral("Help")))
        .OnClick([this] { About1_Click(); });
}

QString QuizManager::Title() const {
    return QStringLiteral("Kestrine Quiz - Manage Quiz Files");
}

void QuizManager::Handle(Control& control, const ControlEvent& event) {
    if (!Accepts(control)) {
        return;
    }
    controls_.Dispatch(control, event);
}

void QuizManager::Form_Load() {
    ReadSettings();
    const FileResult sample = WriteSampleQuiz(folders_.workDir);
    if (!sample.ok) {
        Tell(QStringLiteral("The sample quiz \"%1\" could not be written to the folder \"%2\": "
                            "%3.")
                 .arg(kSampleQuizFile, QDir::toNativeSeparators(folders_.workDir), sample.error));
    }
    wizard_.Load();
    list_.Refresh();
}

void QuizManager::ReadSettings() {
    QuizHeaderArea& header = wizard_.header();
    ManagerSettings settings;
    settings.quizType = header.TypeName();
    settings.numRounds = header.Rounds();
    settings.numTBs = header.TieBreakers();
    ReadManagerSettings(folders_.SettingsFile(kManagerSettingsFile), screen_, settings);
    if (settings.position) {
        position = settings.position;
    }
    header.Remember(settings.quizType, settings.numRounds, settings.numTBs);
}

void QuizManager::Exit() {
    if (closeWindow) {
        closeWindow();
    } else {
        Form_Unload();
    }
}

void QuizManager::Form_Unload() {
    WriteSettings();
    if (closeConsole) {
        closeConsole();
    }
}

void QuizManager::WriteSettings() {
    QuizHeaderArea& header = wizard_.header();
    ManagerSettings settings;
    settings.position = position;
    settings.quizType = header.TypeName();
    settings.numRounds = header.Rounds();
    settings.numTBs = header.TieBreakers();
    const QString path = folders_.SettingsFile(kManagerSettingsFile);
    const FileResult written = WriteManagerSettings(path, settings);
    if (!written.ok) {
        Tell(SettingsNotSavedMessage(QStringLiteral("The quiz manager's"), path, written));
    }
}

void QuizManager::About1_Click() {
    boxes_.ShowOk(AboutText(), ApplicationTitle());
}

QString QuizManager::WorkFolderLine() const {
    return QStringLiteral("Quiz folder: ") + QDir::toNativeSeparators(folders_.workDir);
}

void QuizManager::Tell(const QString& message) {
    boxes_.ShowOk(message, ApplicationTitle());
}

void QuizManager::ShowOnlyWizard(bool only) {
    windowWidth = only ? kQuestionEntryWidth : kDesignWidth;
}

}  // namespace kq
