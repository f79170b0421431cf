// A new quiz's header as the host fills it in: title, (in the wizard) type, numbers of rounds and
// tie breakers, and the file name, each box beside its label, with the same captions and tool
// tips wherever it is asked. The wizard asks it at the top of its form and, once accepted, sums
// it up in the labels; the import dialog asks it for the quiz it writes. Each window keeps its
// own names and places for the controls.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "authoring/quiz_draft.h"
#include "core/control_set.h"

namespace kq {

// What the wizard says of counts it cannot use (the header's other message, kHeaderMessage, is
// shared with the import).
inline const QString kRoundsCountMessage =
    QStringLiteral("The number of rounds must be a whole number from 0 to 99. Please try again");
inline const QString kTieBreakersCountMessage = QStringLiteral(
    "The number of tie breakers must be a whole number from 0 to 99. Please try again");
inline const QString kQuestionTotalMessage = QStringLiteral(
    "A quiz has from 1 to 100 questions in all, rounds and tie breakers together. Please try "
    "again");

// The header a host offers the wizard: what it starts, or the message that says why not.
struct HeaderOffer {
    std::optional<DraftHeader> header;
    QString refusal;
};

class QuizHeaderArea {
public:
    enum class Window { Wizard, ImportDialog };

    QuizHeaderArea(ControlSet& controls, Window window) : controls_(controls), window_(window) {}
    // Builds the labels and boxes; `countsChanged`, when given, hears every pick and edit of
    // the numbers of rounds and tie breakers.
    void Build(const std::function<void()>& countsChanged = {});
    // Gives the count boxes (and the wizard's type box) their lists.
    void FillLists();

    // --- What the host entered, as typed ---
    QString Title() const { return box(Field::Title).caption; }
    QString TypeName() const { return box(Field::Type).caption; }
    QString Rounds() const { return box(Field::Rounds).caption; }
    QString TieBreakers() const { return box(Field::TieBreakers).caption; }
    QString FileName() const { return box(Field::FileName).caption; }
    // Puts the choices in the boxes; a type is asked of the wizard only.
    void Enter(const QString& title, const QString& rounds, const QString& tieBreakers,
               const QString& fileName);
    void Remember(const QString& typeName, const QString& rounds, const QString& tieBreakers);

    // --- The wizard's header ---
    // The quiz file the header names, with ".KTZ", when its name is a plain one not yet taken
    // in `workDir`; the extension box shows ".KTZ" again once the name is plain.
    std::optional<QString> FreeFileName(const QString& workDir);
    // The header as filled in, to be written under `fileName` and dated `date`.
    HeaderOffer Offer(const QString& date, const QString& fileName) const;
    // Sums the accepted header up in the labels, the boxes hidden; or shows the empty boxes
    // again for the next quiz.
    void ShowSummary(const DraftHeader& header);
    void Clear();
    Control& TitleBox() { return boxes_[static_cast<std::size_t>(Field::Title)]; }

private:
    enum class Field { Title, Type, Rounds, TieBreakers, FileName };
    static constexpr std::size_t kFields = 5;

    const Control& box(Field field) const { return boxes_[static_cast<std::size_t>(field)]; }
    Control& box(Field field) { return boxes_[static_cast<std::size_t>(field)]; }
    bool Asks(Field field) const { return field != Field::Type || window_ == Window::Wizard; }
    void ShowBoxes(bool shown);

    ControlSet& controls_;
    Window window_;
    std::array<Control, kFields> labels_;
    std::array<Control, kFields> boxes_;
    Control extension_;  // ".KTZ" beside the file name
};

}  // namespace kq
