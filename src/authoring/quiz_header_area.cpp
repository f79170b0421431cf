/*
 * Builds and reads the header fields that the wizard and the import dialog share. The field texts
 * (kFieldTexts) and each window's names and twip positions (kWizardPlaces, kImportPlaces) are
 * separate tables indexed by the Field enum, so every five-entry table must keep the order Title,
 * Type, Rounds, TieBreakers, FileName. Build puts the labels and boxes into the shared ControlSet,
 * FillLists gives the drop-down lists, and the getters read the captions back. In the wizard,
 * Offer checks the entries and builds a DraftHeader, ShowSummary writes the accepted values into
 * the labels and hides the boxes, and Clear brings the empty boxes back for the next quiz.
 */
#include "authoring/quiz_header_area.h"

#include "core/text_rules.h"

namespace kq {

namespace {

constexpr BgrColour kDarkBlue = 0xC00000;

// What a field is wherever it is asked.
struct FieldText {
    QString label;
    ControlKind kind;
    QString tip;
};

// Indexed by Field, so Build and ShowSummary can reach a field's label by its position in the
// loop.
const std::array<FieldText, 5> kFieldTexts = {{
    {QStringLiteral("Quiz Title"), ControlKind::TextBox,
     QStringLiteral("Enter a title for the quiz. This will be displayed as part of the output "
                    "when you run it in world.")},
    {QStringLiteral("Quiz Type"), ControlKind::ComboBox,
     QStringLiteral("Select the type of quiz you want to set up")},
    {QStringLiteral("Number of Rounds"), ControlKind::ComboBox,
     QStringLiteral("How many normal round you want to have")},
    {QStringLiteral("Tie Breakers"), ControlKind::ComboBox,
     QStringLiteral("Make sure you create plenty of tie breakers in case there are ties.")},
    {QStringLiteral("Save As Filename"), ControlKind::TextBox,
     QStringLiteral("Use a short filename that will remind what the theme of the quiz might be.")},
}};

// Where a window puts a field, under which names, and what its box holds as designed.
struct FieldPlace {
    QString labelName;
    TwipRect label;
    QString boxName;
    TwipRect box;
    QString design;
};

// Positions are left, top, width and height in twips. Rows step by 300 (box tops 300, 600, 900,
// 1200), and each label sits 60 below its box's top. The tie breakers share the rounds' row at
// 2760 and 3960.
const std::array<FieldPlace, 5> kWizardPlaces = {{
    {QStringLiteral("Label1"),
     {0, 360, 1695, 255},
     QStringLiteral("Quiz_Title"),
     {1800, 300, 3015, 285},
     QString()},
    {QStringLiteral("Label2"),
     {0, 660, 1695, 255},
     QStringLiteral("Quiz_Type"),
     {1800, 600, 3015, 315},
     QStringLiteral("Multiple Choice")},
    {QStringLiteral("Label3"),
     {0, 960, 1695, 255},
     QStringLiteral("Num_Rounds"),
     {1800, 900, 855, 315},
     QStringLiteral("10")},
    {QStringLiteral("Label4"),
     {2760, 960, 1155, 255},
     QStringLiteral("Num_TBs"),
     {3960, 900, 855, 315},
     QStringLiteral("5")},
    {QStringLiteral("Label5"),
     {0, 1260, 1695, 255},
     QStringLiteral("Filename1"),
     {1800, 1200, 2160, 285},
     QString()},
}};

// The empty second entry only keeps Type's slot so that the indexes line up; Build never reads it
// because Asks(Type) is false here. The import's rows step by 360 twips (2880, 3240, 3600).
const std::array<FieldPlace, 5> kImportPlaces = {{
    {QStringLiteral("Imp_Label1"),
     {120, 2940, 1695, 255},
     QStringLiteral("Imp_Title"),
     {1920, 2880, 3960, 285},
     QString()},
    {},  // the type comes from the question bank
    {QStringLiteral("Imp_Label2"),
     {120, 3300, 1695, 255},
     QStringLiteral("Imp_Rounds"),
     {1920, 3240, 855, 315},
     QString()},
    {QStringLiteral("Imp_Label3"),
     {3000, 3300, 1335, 255},
     QStringLiteral("Imp_TBs"),
     {4440, 3240, 855, 315},
     QString()},
    {QStringLiteral("Imp_Label4"),
     {120, 3660, 1695, 255},
     QStringLiteral("Imp_Filename"),
     {1920, 3600, 2955, 285},
     QString()},
}};

// The summed-up header's labels run across the form; the tie breakers' stands right of the
// rounds' on the same line.
constexpr std::array<int, 5> kSummaryWidths = {4815, 4815, 2700, 2055, 4815};

// What is wrong with counts of rounds and tie breakers that are not empty, or nothing when a
// quiz file can carry them.
QString WrongCountsMessage(const QString& rounds, const QString& tieBreakers) {
    // The order of the checks picks the message. Rounds "abc" gets the rounds message even when
    // the tie breakers are also wrong. Counts that each parse but that AcceptsCounts rejects
    // together get the total message.
    if (!QuestionCount(rounds)) {
        return kRoundsCountMessage;
    }
    if (!QuestionCount(tieBreakers)) {
        return kTieBreakersCountMessage;
    }
    if (!AcceptsCounts(rounds, tieBreakers)) {
        return kQuestionTotalMessage;
    }
    return {};
}

}  // namespace

// Both ends are included, so Numbers(0, 99) gives 100 items, "0" to "99"; when `from` exceeds `to`
// the list is empty.
QStringList Numbers(int from, int to) {
    QStringList items;
    for (int n = from; n <= to; ++n) {
        items << PlainDecimal(static_cast<long long>(n));
    }
    return items;
}

void QuizHeaderArea::Build(const std::function<void()>& countsChanged) {
    using K = ControlKind;
    const bool wizard = window_ == Window::Wizard;
    const std::array<FieldPlace, 5>& places = wizard ? kWizardPlaces : kImportPlaces;
    for (std::size_t f = 0; f < kFields; ++f) {
        // In the import dialog the Type slot is skipped, so its label and box are never put into
        // the set.
        if (!Asks(static_cast<Field>(f))) {
            continue;
        }
        const FieldText& text = kFieldTexts[f];
        const FieldPlace& place = places[f];
        // The label starts with the field's name; ShowSummary later adds the value to it and Clear
        // restores it.
        controls_.Put(labels_[f], Make(K::Label, place.labelName, text.label)
                                      .At(place.label.left, place.label.top, place.label.width,
                                          place.label.height)
                                      .Bold());
        // The box starts with its designed value. In the wizard that is "Multiple Choice", "10"
        // and "5", with empty title and file name. The import's boxes all start empty and are
        // filled through Enter.
        ControlBuilder made =
            Make(text.kind, place.boxName, place.design)
                .At(place.box.left, place.box.top, place.box.width, place.box.height)
                .Bold();
        // The wizard's boxes are dark blue; the import's are named for screen readers by
        // their labels.
        if (wizard) {
            made.Fore(kDarkBlue).Tip(text.tip);
        } else {
            made.Tip(text.tip).Access(text.label);
        }
        ControlBinder bound = controls_.Put(boxes_[f], made);
        // Only the two count boxes are wired. A click covers a pick from the list and Change
        // covers typing, so the callback hears both. Without a callback no handler is attached.
        const bool count = f == static_cast<std::size_t>(Field::Rounds) ||
                           f == static_cast<std::size_t>(Field::TieBreakers);
        if (count && countsChanged) {
            bound.OnClick(countsChanged)
                .On(EventKind::Change, [countsChanged](const ControlEvent&) { countsChanged(); });
        }
    }
    // Both windows show kQuizExtension beside the file name: the wizard in a text box, the import
    // dialog in a label.
    if (wizard) {
        controls_.Put(extension_, Make(K::TextBox, QStringLiteral("Filename2"), kQuizExtension)
                                      .At(3960, 1200, 855, 285)
                                      .Bold()
                                      .Fore(kDarkBlue));
    } else {
        controls_.Put(extension_, Make(K::Label, QStringLiteral("Imp_Ext"), kQuizExtension)
                                      .At(4920, 3660, 855, 255)
                                      .Bold());
    }
}

// The wizard offers 1 to 100 for both counts. The import offers 1 to 99 rounds and 0 to 99 tie
// breakers, so an imported quiz can have no tie breakers.
void QuizHeaderArea::FillLists() {
    if (window_ == Window::Wizard) {
        box(Field::Type).items = {kMultipleChoice, kDirectAnswer, kFindThePhrase};
        box(Field::Rounds).items = Numbers(1, 100);
        box(Field::TieBreakers).items = Numbers(1, 100);
    } else {
        box(Field::Rounds).items = Numbers(1, 99);
        box(Field::TieBreakers).items = Numbers(0, 99);
    }
}

// Type is left alone because only the wizard asks it.
void QuizHeaderArea::Enter(const QString& title, const QString& rounds, const QString& tieBreakers,
                           const QString& fileName) {
    box(Field::Title).caption = title;
    box(Field::Rounds).caption = rounds;
    box(Field::TieBreakers).caption = tieBreakers;
    box(Field::FileName).caption = fileName;
}

void QuizHeaderArea::Remember(const QString& typeName, const QString& rounds,
                              const QString& tieBreakers) {
    box(Field::Type).caption = typeName;
    box(Field::Rounds).caption = rounds;
    box(Field::TieBreakers).caption = tieBreakers;
}

// The name is trimmed first, so " history " gives "history" plus the extension. A name that is not
// plain and one already taken both give nothing, and the caller cannot tell them apart. The
// extension caption is reset only once the name has passed the plain-name check.
std::optional<QString> QuizHeaderArea::FreeFileName(const QString& workDir) {
    const QString base = TrimSpaces(FileName());
    if (!IsPlainFileName(base)) {
        return std::nullopt;
    }
    extension_.caption = kQuizExtension;
    const QString fileName = base + kQuizExtension;
    if (QuizFileExists(workDir, fileName)) {
        return std::nullopt;
    }
    return fileName;
}

// A type the wizard cannot save, or counts a quiz file cannot carry, would let the host type
// questions that are never written or never read back. A count left empty is a field not
// completed; one that is there but cannot be used is told apart, with what may be used.
HeaderOffer QuizHeaderArea::Offer(const QString& date, const QString& fileName) const {
    // Whatever text the type box holds is parsed; text ParseQuizType does not know gives None and
    // the general header message.
    const QuizType type = ParseQuizType(TypeName());
    // Blank checks come after trimming, so a field of spaces counts as empty. They come before the
    // count checks, so a missing field gets kHeaderMessage rather than a count message.
    if (TrimSpaces(Title()).isEmpty() || type == QuizType::None || TrimSpaces(Rounds()).isEmpty() ||
        TrimSpaces(TieBreakers()).isEmpty()) {
        return {std::nullopt, kHeaderMessage};
    }
    if (const QString wrong = WrongCountsMessage(Rounds(), TieBreakers()); !wrong.isEmpty()) {
        return {std::nullopt, wrong};
    }
    // The counts are stored trimmed (" 10 " becomes "10"), while the title is stored as typed.
    return {
        DraftHeader{date, Title(), type, TrimSpaces(Rounds()), TrimSpaces(TieBreakers()), fileName},
        QString()};
}

void QuizHeaderArea::ShowSummary(const DraftHeader& header) {
    // Listed in Field order so that each value meets its own label text and summary width.
    const std::array<QString, kFields> values = {header.title, QuizTypeName(header.type),
                                                 header.rounds, header.tieBreakers,
                                                 header.fileName};
    for (std::size_t f = 0; f < kFields; ++f) {
        // For example "Number of Rounds: 10".
        labels_[f].caption = kFieldTexts[f].label + QStringLiteral(": ") + values[f];
        // The label is widened to fit the longer caption; Clear puts the wizard's width back.
        labels_[f].place.width = kSummaryWidths[f];
    }
    ShowBoxes(false);
}

void QuizHeaderArea::Clear() {
    for (std::size_t f = 0; f < kFields; ++f) {
        labels_[f].caption = kFieldTexts[f].label;
        // The widths come from the wizard's table, so this restores the wizard's layout only.
        labels_[f].place.width = kWizardPlaces[f].label.width;
    }
    // Only the title and file name are emptied; the type and counts keep the last quiz's values as
    // the next quiz's starting point.
    box(Field::Title).caption.clear();
    box(Field::FileName).caption.clear();
    extension_.caption = kQuizExtension;
    ShowBoxes(true);
}

void QuizHeaderArea::ShowBoxes(bool shown) {
    // Only the boxes and the extension are hidden; the labels stay in view and carry the summary.
    for (Control& field : boxes_) {
        field.visible = shown;
    }
    extension_.visible = shown;
}

}  // namespace kq
