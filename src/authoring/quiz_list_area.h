// The quiz list, on the right of the quiz manager: the quiz files of the working folder, the
// lines of the one clicked (with the answers the host once accepted by hand below a "Direct
// Answer" question's answer), "Select and Play", "Delete Quiz" (which takes those remembered
// answers along) and "Exit". While a new quiz is entered its list of lines shows the lines
// collected so far, and the list cannot be reached.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "authoring/manager_area.h"
#include "quizdata/folders.h"

namespace kq {

class QuizListArea {
public:
    // What the list's buttons hand on to the rest of the program.
    struct Hooks {
        std::function<void()> play;                // "Select and Play", once a quiz is chosen
        std::function<void()> exit;                // "Exit"
        std::function<void(const QString&)> note;  // a passing note (where a deleted quiz went)
    };

    QuizListArea(ManagerContext context, const Folders& folders, Hooks hooks)
        : c_(context), folders_(folders), hooks_(std::move(hooks)) {}
    void Build();

    // Lists the quiz files of the working folder again, none selected.
    void Refresh();
    // The quiz chosen for play, relative to the working folder, as "Select and Play" left it.
    const QString& ChosenQuiz() const { return chosen_; }
    // The file of the highlighted entry, if one is highlighted.
    std::optional<QString> HighlightedQuiz() const;
    // Highlights the quiz of that file, if it is listed; `view` also shows its lines.
    void Highlight(const QString& fileName, bool view);
    // Shows these lines as the quiz text (a quiz being entered).
    void ShowLines(const QStringList& lines);
    // Whether the host can view, play or delete a listed quiz; not while one is entered.
    bool Reachable() const { return Quiz_List.enabled; }
    void SetReachable(bool reachable);

private:
    void Quiz_List_Click();
    void Select_Click();
    void Delete_Quiz_Click();
    void DiscardRememberedAnswers(const QString& fileName);

    ManagerContext c_;
    const Folders& folders_;
    Hooks hooks_;
    QString chosen_;
    // The real file behind each entry (its letter case may differ from ".KTZ").
    QStringList fileNames_;
    Control Quiz_List, Select, Delete_Quiz, Quiz_Data;
};

}  // namespace kq
