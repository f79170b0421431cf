#include "authoring/quiz_list_area.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "authoring/quiz_draft.h"
#include "core/file_text.h"
#include "quizdata/quiz_file.h"
#include "quizdata/remembered_answers.h"

namespace kq {

namespace {

constexpr BgrColour kLightGreen = 0xC0FFC0;

// A "Direct Answer" file: six header lines, then per question its question, its answer and its
// comment line.
constexpr qsizetype kHeaderLines = 6;
constexpr qsizetype kDirectBlockLines = 3;

// Quiz files come from a system whose file names ignore letter case, so ".ktz" counts too.
bool IsQuizFileName(const QString& name) {
    return name.size() >= kQuizExtension.size() &&
           name.endsWith(kQuizExtension, Qt::CaseInsensitive);
}

// The lines of a quiz as viewed: the file's lines, and below the answer of each "Direct Answer"
// question the answers the host has accepted for it by hand, which the next game accepts too. A
// quiz without such decisions is shown exactly as stored.
QStringList WithRememberedAlternatives(QStringList lines, const Folders& folders,
                                       const QString& fileName) {
    QuestionTable table;
    QuizHeader header;
    ReadQuizLines(lines, table, header);  // a quiz read in part shows what it has
    if (header.quizType != QuizType::DirectAnswer) {
        return lines;
    }
    const QMap<int, QStringList> alternatives = RememberedAlternatives(folders, fileName, table);
    // From the last question up, so that the lines of the earlier ones keep their places.
    for (auto it = alternatives.constEnd(); it != alternatives.constBegin();) {
        --it;
        const qsizetype answerLine = kHeaderLines + kDirectBlockLines * (it.key() - 1) + 1;
        if (answerLine < lines.size()) {
            lines.insert(answerLine + 1,
                         QStringLiteral("Also accepted: ") + it.value().join(QStringLiteral(", ")));
        }
    }
    return lines;
}

}  // namespace

void QuizListArea::Build() {
    using K = ControlKind;
    ControlSet& controls = c_.controls;
    const QString listTip =
        QStringLiteral("This is a list of quizzes you currently have saved on disk");

    controls.Own(
        Make(K::Panel, QStringLiteral("Shape2")).At(4920, 0, 3600, 2415).Back(kLightGreen));
    controls.Own(
        Make(K::Label, QStringLiteral("Label10"), QStringLiteral("Existing Quizzes"))
            .At(4980, 0, 3480, 255)
            .Align(TextAlign::Centre)
            .Bold(9.75)
            .Tip(QStringLiteral("Use this side of the window to load or delete an existing quiz")));
    controls.Own(Make(K::Label, QStringLiteral("Label8"), QStringLiteral("Quiz List"))
                     .At(5040, 300, 1935, 240)
                     .Align(TextAlign::Centre)
                     .Tip(listTip));
    controls
        .Put(Quiz_List, Make(K::ListBox, QStringLiteral("Quiz_List"))
                            .At(5040, 540, 1935, 1815)
                            .Tip(listTip)
                            .Access(QStringLiteral("Quiz List")))
        .OnClick([this] { Quiz_List_Click(); });
    controls
        .Put(Select, Make(K::Button, QStringLiteral("Select"), QStringLiteral("Select and Play"))
                         .At(6960, 540, 1455, 615)
                         .Tip(QStringLiteral(
                             "Highlight a quiz from the list and click here to load and play it")))
        .OnClick([this] { Select_Click(); });
    controls
        .Put(Delete_Quiz,
             Make(K::Button, QStringLiteral("Delete_Quiz"), QStringLiteral("Delete Quiz"))
                 .At(6960, 1260, 1455, 615)
                 .Tip(QStringLiteral("Delete the highlighted quiz")))
        .OnClick([this] { Delete_Quiz_Click(); });
    controls
        .Own(Make(K::Button, QStringLiteral("Command1"), QStringLiteral("Exit"))
                 .At(6960, 1980, 1455, 375)
                 .Bold()
                 .Tip(QStringLiteral("Exit the program")))
        .OnClick([this] { hooks_.exit(); });
    controls.Own(
        Make(K::Label, QStringLiteral("Label11"),
             QStringLiteral("To recover from a game from a log after a crash, \"Select and "
                            "Play\" the game as normal. If a recent log exists then "
                            "recovery will be shown as an option."))
            .At(4920, 2400, 3555, 600)
            .Align(TextAlign::Centre)
            .Size(7.5)  // three lines must fit above Quiz_Data
            .Wrap());
    controls.Put(Quiz_Data, Make(K::ListBox, QStringLiteral("Quiz_Data"))
                                .At(4920, 3000, 3555, 3180)
                                .Tip(QStringLiteral("This is the current quiz text"))
                                .Access(QStringLiteral("Quiz text")));
}

void QuizListArea::Refresh() {
    Quiz_List.items.clear();
    Quiz_List.selected = -1;
    fileNames_.clear();

    QStringList names;
    const QFileInfoList entries =
        QDir(folders_.workDir.isEmpty() ? QStringLiteral(".") : folders_.workDir)
            .entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        if (IsQuizFileName(entry.fileName())) {
            names << entry.fileName();
        }
    }
    // The listing's own order differs between file systems; sorted, it is the same everywhere.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = QString::compare(a, b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    for (const QString& name : names) {
        fileNames_ << name;
        Quiz_List.items << name.left(name.size() - kQuizExtension.size());
    }
}

std::optional<QString> QuizListArea::HighlightedQuiz() const {
    if (Quiz_List.selected < 0 || Quiz_List.selected >= fileNames_.size()) {
        return std::nullopt;
    }
    return fileNames_[Quiz_List.selected];
}

void QuizListArea::Highlight(const QString& fileName, bool view) {
    const qsizetype row = fileNames_.indexOf(fileName);
    if (row < 0) {
        return;
    }
    Quiz_List.selected = static_cast<int>(row);
    if (view) {
        Quiz_List_Click();
    }
}

void QuizListArea::ShowLines(const QStringList& lines) {
    Quiz_Data.items = lines;
    Quiz_Data.selected = -1;
}

void QuizListArea::SetReachable(bool reachable) {
    for (Control* control : {&Quiz_List, &Select, &Delete_Quiz}) {
        control->enabled = reachable;
    }
}

void QuizListArea::Quiz_List_Click() {
    const QString entry = Quiz_List.SelectedText();
    if (entry.isEmpty()) {
        return;
    }
    ShowLines({});
    const QString fileName = fileNames_[Quiz_List.selected];
    DecodedText text;
    const FileResult read = ReadTextFile(folders_.WorkFile(fileName), text);
    if (!read.ok) {
        c_.frame.Tell(QStringLiteral("The quiz \"%1\" could not be opened for viewing: %2.")
                          .arg(fileName, read.error));
        return;
    }
    Quiz_Data.items = WithRememberedAlternatives(SplitFileLines(text.text), folders_, fileName);
    if (const QString note = UncertainReadingNote(text); !note.isEmpty() && hooks_.note) {
        hooks_.note(QStringLiteral("%1: %2").arg(fileName, note));
    }
}

void QuizListArea::Select_Click() {
    const std::optional<QString> fileName = HighlightedQuiz();
    if (!fileName) {
        return;
    }
    chosen_ = *fileName;
    if (hooks_.play) {
        hooks_.play();
    }
}

void QuizListArea::Delete_Quiz_Click() {
    if (const std::optional<QString> fileName = HighlightedQuiz()) {
        // One click, as ever, but nothing is lost: the quiz can be brought back.
        const Discarded discarded = DiscardFile(folders_.WorkFile(*fileName), folders_.workDir);
        if (!discarded.ok) {
            c_.frame.Tell(QStringLiteral("The quiz \"%1\" could not be deleted: %2.")
                              .arg(*fileName, discarded.error));
        } else {
            DiscardRememberedAnswers(*fileName);
            if (hooks_.note) {
                hooks_.note(discarded.toTrash
                                ? QStringLiteral("\"%1\" was moved to the trash.").arg(*fileName)
                                : QStringLiteral("\"%1\" was moved to the folder \"%2\" of the "
                                                 "quiz folder.")
                                      .arg(*fileName, kDeletedFolder));
            }
        }
    }
    ShowLines({});
    Refresh();
}

// The host's decisions go with their quiz, the same way, so a quiz brought back from the trash
// comes back with them and a new quiz of that name starts without them.
void QuizListArea::DiscardRememberedAnswers(const QString& fileName) {
    const QString path = folders_.WorkFile(RememberedAnswersFileName(fileName));
    if (!QFileInfo::exists(path)) {
        return;
    }
    const Discarded discarded = DiscardFile(path, folders_.workDir);
    if (!discarded.ok) {
        c_.frame.Tell(
            QStringLiteral("The answers remembered for the quiz \"%1\" could not be deleted: %2.")
                .arg(fileName, discarded.error));
    }
}

}  // namespace kq
