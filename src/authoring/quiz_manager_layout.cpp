// The quiz manager's controls in their design state: places in twips, captions, tooltips.
#include "authoring/quiz_manager.h"
#include "core/text_rules.h"

namespace kq {

namespace {

// kLightYellow backs both Shape1 and every Correct check box. Each box sits at x 4680, inside
// Shape1's width of 4935, so it shares the panel's colour.
constexpr BgrColour kLightYellow = 0xC0FFFF;
constexpr BgrColour kLightGreen = 0xC0FFC0;
constexpr BgrColour kDarkBlue = 0xC00000;
constexpr BgrColour kNavy = 0x800000;

// Vertical distance between answer rows. Row i sits kRowStep * (i - 1) below row 1, so A_Label(9)
// lands at 2760 + 300 * 8 = 5160.
constexpr int kRowStep = 300;

}  // namespace

// Shape2 starts at x 4920, 15 twips inside Shape1's right edge (0 + 4935), so the two panels
// overlap by that strip. Shape2 ends at y 2415, just below where Label11's band begins (2400).
void QuizManager::BuildRightSide() {
    using K = ControlKind;
    // Shared by Label8 and Quiz_List, so the caption and the list under it show the same tooltip.
    const QString listTip =
        QStringLiteral("This is a list of quizzes you currently have saved on disk");

    // Shape1 is 6195 high, which reaches past Next2's bottom on the left (5760 + 375 = 6135).
    controls_.Put(Shape1,
                  Make(K::Panel, QStringLiteral("Shape1")).At(0, 0, 4935, 6195).Back(kLightYellow));
    controls_.Put(
        Shape2, Make(K::Panel, QStringLiteral("Shape2")).At(4920, 0, 3600, 2415).Back(kLightGreen));
    controls_.Put(
        Label10,
        Make(K::Label, QStringLiteral("Label10"), QStringLiteral("Existing Quizzes"))
            .At(4980, 0, 3480, 255)
            .Align(TextAlign::Centre)
            .Bold(9.75)
            .Tip(QStringLiteral("Use this side of the window to load or delete an existing quiz")));
    controls_.Put(Label8, Make(K::Label, QStringLiteral("Label8"), QStringLiteral("Quiz List"))
                              .At(5040, 300, 1935, 240)
                              .Align(TextAlign::Centre)
                              .Tip(listTip));
    // Quiz_List ends at 540 + 1815 = 2355, the same bottom as Command1 (1980 + 375), so the list
    // and the button column finish level.
    controls_.Put(Quiz_List, Make(K::ListBox, QStringLiteral("Quiz_List"))
                                 .At(5040, 540, 1935, 1815)
                                 .Tip(listTip)
                                 .Access(QStringLiteral("Quiz List")));
    // The three buttons stack at x 6960 with 105-twip gaps: Select runs 540–1155, Delete_Quiz
    // 1260–1875 and Command1 1980–2355.
    controls_.Put(Select,
                  Make(K::Button, QStringLiteral("Select"), QStringLiteral("Select and Play"))
                      .At(6960, 540, 1455, 615)
                      .Tip(QStringLiteral(
                          "Highlight a quiz from the list and click here to load and play it")));
    controls_.Put(Delete_Quiz,
                  Make(K::Button, QStringLiteral("Delete_Quiz"), QStringLiteral("Delete Quiz"))
                      .At(6960, 1260, 1455, 615)
                      .Tip(QStringLiteral("Delete the highlighted quiz")));
    controls_.Put(Command1, Make(K::Button, QStringLiteral("Command1"), QStringLiteral("Exit"))
                                .At(6960, 1980, 1455, 375)
                                .Bold()
                                .Tip(QStringLiteral("Exit the program")));
    controls_.Put(Label11, Make(K::Label, QStringLiteral("Label11"),
                                QStringLiteral(
                                    "To recover from a game from a log after a crash, \"Select and "
                                    "Play\" the game as normal. If a recent log exists then "
                                    "recovery will be shown as an option."))
                               .At(4920, 2400, 3555, 600)
                               .Align(TextAlign::Centre)
                               .Size(7.5)  // three lines must fit above Quiz_Data
                               .Wrap());
    // Quiz_Data starts at Label11's bottom (2400 + 600 = 3000) and has the same left edge and
    // width of 3555.
    controls_.Put(Quiz_Data, Make(K::ListBox, QStringLiteral("Quiz_Data"))
                                 .At(4920, 3000, 3555, 3180)
                                 .Tip(QStringLiteral("This is the current quiz text"))
                                 .Access(QStringLiteral("Quiz text")));
}

// Header rows step by 300 (300, 600, 900, 1200), and each caption sits 60 twips below its box's
// top. Every control from Q_Label to Next2 starts hidden.
void QuizManager::BuildLeftSide() {
    using K = ControlKind;
    controls_.Put(Label9,
                  Make(K::Label, QStringLiteral("Label9"), QStringLiteral("New Quiz"))
                      .At(0, 0, 4935, 255)
                      .Align(TextAlign::Centre)
                      .Bold(9.75)
                      .Tip(QStringLiteral("Use this side of the window to create a new quiz")));
    controls_.Put(Label1, Make(K::Label, QStringLiteral("Label1"), QStringLiteral("Quiz Title"))
                              .At(0, 360, 1695, 255)
                              .Bold());
    // Quiz_Title's right edge, 1800 + 3015 = 4815, is shared by Quiz_Type, Num_TBs (3960 + 855),
    // Filename2 (3960 + 855) and Next1 (120 + 4695).
    controls_.Put(Quiz_Title,
                  Make(K::TextBox, QStringLiteral("Quiz_Title"))
                      .At(1800, 300, 3015, 285)
                      .Bold()
                      .Fore(kDarkBlue)
                      .Tip(QStringLiteral("Enter a title for the quiz. This will be displayed as "
                                          "part of the output when you run it in world.")));
    controls_.Put(Label2, Make(K::Label, QStringLiteral("Label2"), QStringLiteral("Quiz Type"))
                              .At(0, 660, 1695, 255)
                              .Bold());
    controls_.Put(Quiz_Type,
                  Make(K::ComboBox, QStringLiteral("Quiz_Type"), QStringLiteral("Multiple Choice"))
                      .At(1800, 600, 3015, 315)
                      .Bold()
                      .Fore(kDarkBlue)
                      .Tip(QStringLiteral("Select the type of quiz you want to set up")));
    controls_.Put(Label3,
                  Make(K::Label, QStringLiteral("Label3"), QStringLiteral("Number of Rounds"))
                      .At(0, 960, 1695, 255)
                      .Bold());
    // The third Make argument is the initial text, so the header opens with 10 rounds, 5 tie
    // breakers and "Multiple Choice".
    controls_.Put(Num_Rounds, Make(K::ComboBox, QStringLiteral("Num_Rounds"), QStringLiteral("10"))
                                  .At(1800, 900, 855, 315)
                                  .Bold()
                                  .Fore(kDarkBlue)
                                  .Tip(QStringLiteral("How many normal round you want to have")));
    controls_.Put(Label4, Make(K::Label, QStringLiteral("Label4"), QStringLiteral("Tie Breakers"))
                              .At(2760, 960, 1155, 255)
                              .Bold());
    controls_.Put(Num_TBs,
                  Make(K::ComboBox, QStringLiteral("Num_TBs"), QStringLiteral("5"))
                      .At(3960, 900, 855, 315)
                      .Bold()
                      .Fore(kDarkBlue)
                      .Tip(QStringLiteral(
                          "Make sure you create plenty of tie breakers in case there are ties.")));
    controls_.Put(Label5,
                  Make(K::Label, QStringLiteral("Label5"), QStringLiteral("Save As Filename"))
                      .At(0, 1260, 1695, 255)
                      .Bold());
    // Filename1 ends at 1800 + 2160 = 3960, where Filename2 with its ".KTZ" text begins, so name
    // and extension sit side by side.
    controls_.Put(Filename1,
                  Make(K::TextBox, QStringLiteral("Filename1"))
                      .At(1800, 1200, 2160, 285)
                      .Bold()
                      .Fore(kDarkBlue)
                      .Tip(QStringLiteral("Use a short filename that will remind what the theme of "
                                          "the quiz might be.")));
    controls_.Put(Filename2, Make(K::TextBox, QStringLiteral("Filename2"), QStringLiteral(".KTZ"))
                                 .At(3960, 1200, 855, 285)
                                 .Bold()
                                 .Fore(kDarkBlue));
    controls_.Put(
        Next1, Make(K::Button, QStringLiteral("Next1"), kNextCaption)
                   .At(120, 1500, 4695, 375)
                   .Bold()
                   .Tip(QStringLiteral("Click here when Quiz title, Type, Number of Rounds, Number "
                                       "of Tiebreakers and filename have been entered")));
    controls_.Put(Q_Label,
                  Make(K::Label, QStringLiteral("Q_Label"), QStringLiteral("Question Number 1"))
                      .At(120, 1920, 4695, 255)
                      .Hidden());
    controls_.Put(Q_Text,
                  Make(K::TextBox, QStringLiteral("Q_Text"))
                      .At(120, 2160, 4695, 285)
                      .Fore(kNavy)
                      .Hidden()
                      .Tip(QStringLiteral(
                          "Type the question as you want it to appear in the WorldAway output")));
    controls_.Put(AnsLabel, Make(K::Label, QStringLiteral("AnsLabel"),
                                 QStringLiteral("Type the correct answer below"))
                                .At(120, 2460, 2415, 255)
                                .Hidden());
    controls_.Put(Label6, Make(K::Label, QStringLiteral("Label6"), QStringLiteral("Choices"))
                              .At(2640, 2460, 795, 255)
                              .Hidden());
    // MC_Alts spans x 3480–4035, leaving room for Label7 starting at 4080.
    controls_.Put(MC_Alts, Make(K::ComboBox, QStringLiteral("MC_Alts"), QStringLiteral("4"))
                               .At(3480, 2400, 555, 315)
                               .Hidden()
                               .Tip(QStringLiteral(
                                   "For Multiple choice quizzes, select the number of possible "
                                   "answers (2 to 9) you plan to offer")));
    // Label7 is right-aligned and ends at 4080 + 555 = 4635. That matches each Dummy box's right
    // edge (300 + 4335), just left of the check boxes at 4680.
    controls_.Put(Label7, Make(K::Label, QStringLiteral("Label7"), QStringLiteral("Correct"))
                              .At(4080, 2460, 555, 255)
                              .Align(TextAlign::Right)
                              .Hidden()
                              .Tip(QStringLiteral("Tick the correct answer")));

    // Answer rows 1 to 9 are built here; index 0 is the comment row, placed after the loop. The
    // label and check box of a row sit 60 below its Dummy box, like the header captions.
    for (int i = 1; i <= 9; ++i) {
        const QString n = PlainDecimal(static_cast<long long>(i));
        // The name carries the index in parentheses, for example "A_Label(3)" when i is 3.
        controls_.Put(A_Label[i], Make(K::Label, QStringLiteral("A_Label(%1)").arg(i))
                                      .At(0, 2760 + kRowStep * (i - 1), 255, 255)
                                      .Align(TextAlign::Right)
                                      .Hidden());
        // Dummy(i) top is 2700 + 300 * (i - 1), so Dummy(1) is at 2700 and Dummy(9) at 5100.
        controls_.Put(Dummy[i],
                      Make(K::TextBox, QStringLiteral("Dummy(%1)").arg(i))
                          .At(300, 2700 + kRowStep * (i - 1), 4335, 285)
                          .Fore(kNavy)
                          .Hidden()
                          .Tip(QStringLiteral("This will be one of the possible answers shown")));
        // Each Correct box is 215 square, placed at the same top as its A_Label.
        controls_.Put(Correct[i], Make(K::CheckBox, QStringLiteral("Correct(%1)").arg(i))
                                      .At(4680, 2760 + kRowStep * (i - 1), 215, 215)
                                      .Back(kLightYellow)
                                      .Hidden()
                                      .Tip(QStringLiteral("Tick the correct answer")));
    }
    // The comment row takes the place of a tenth answer row: A_Label(0) at 5160 + 300 = 5460 and
    // Dummy(0) at 5100 + 300 = 5400. Its label is wider (855), so Dummy(0) starts at 880.
    controls_.Put(A_Label[0],
                  Make(K::Label, QStringLiteral("A_Label(0)"), QStringLiteral("Comment"))
                      .At(0, 5460, 855, 255)
                      .Align(TextAlign::Right)
                      .Hidden());
    controls_.Put(Dummy[0], Make(K::TextBox, QStringLiteral("Dummy(0)"))
                                .At(880, 5400, 3935, 285)
                                .Fore(kNavy)
                                .Hidden()
                                .Tip(QStringLiteral(
                                    "If you want to offer a comment or explanation regarding "
                                    "the correct answer, this is the place to put it. You may "
                                    "leave this blank if you wish.")));
    // Correct(0) is given no place and starts hidden and disabled; BindEvents binds no handler to
    // it.
    controls_.Put(Correct[0], Make(K::CheckBox, QStringLiteral("Correct(0)")).Hidden().Disabled());
    // Scramble, Unscramble and uns_label use the band at y 3600, the same top as Dummy(4) (2700 +
    // 300 * 3). They overlap that row's controls in x, so both cannot show cleanly at once.
    controls_.Put(Scramble,
                  Make(K::Button, QStringLiteral("Scramble"), QStringLiteral("Scramble"))
                      .At(60, 3600, 1215, 375)
                      .Bold()
                      .Hidden()
                      .Disabled()
                      .Tip(QStringLiteral("Click until you are happy with the scrambling")));
    // Unscramble has no initial text, and it is the same width (555) as MC_Alts.
    controls_.Put(Unscramble, Make(K::ComboBox, QStringLiteral("Unscramble"))
                                  .At(2460, 3600, 555, 315)
                                  .Hidden()
                                  .Tip(QStringLiteral(
                                      "If you think too many or too few letters are hidden then "
                                      "you can change the percentage and scramble again")));
    controls_.Put(uns_label,
                  Make(K::Label, QStringLiteral("uns_label"), QStringLiteral("% Final Unscramble"))
                      .At(3060, 3660, 1755, 255)
                      .Hidden());
    // Next2 sits one row step under the comment row (5460 + 300 = 5760).
    controls_.Put(
        Next2, Make(K::Button, QStringLiteral("Next2"), kNextCaption)
                   .At(120, 5760, 4695, 375)
                   .Bold()
                   .Hidden()
                   .Tip(QStringLiteral("Click here to move on to the next question in your quiz")));

    // About1 is a "Help" menu entry, so it gets no place on the window.
    controls_.Put(About1, Make(K::MenuItem, QStringLiteral("About1"), QStringLiteral("About"))
                              .InMenu(QStringLiteral("Help")));
}

// Every handler of the window, bound to its control and event.
void QuizManager::BindEvents() {
    // The right side's handlers are bound first, then the left side's.
    controls_.OnClick(Quiz_List, [this] { Quiz_List_Click(); });
    controls_.OnClick(Select, [this] { Select_Click(); });
    controls_.OnClick(Delete_Quiz, [this] { Delete_Quiz_Click(); });
    controls_.OnClick(Command1, [this] { Command1_Click(); });
    controls_.OnClick(About1, [this] { About1_Click(); });

    controls_.OnClick(Next1, [this] { Next1_Click(); });
    controls_.OnClick(Next2, [this] { Next2_Click(); });
    controls_.OnClick(MC_Alts, [this] { MC_Alts_Click(); });
    // Q_Text reacts to Change, so its handler runs on each edit of the text; the event argument is
    // ignored.
    controls_.On(Q_Text, EventKind::Change, [this](const ControlEvent&) { Q_Text_Change(); });
    controls_.OnClick(Scramble, [this] { Scramble_Click(); });
    // The loop binds only Correct(1) to Correct(9), the boxes built in BuildLeftSide's loop.
    for (int i = 1; i <= 9; ++i) {
        // The tick is the box's own state, read when the question is saved; the bound click
        // is what makes the box usable.
        controls_.OnClick(Correct[i], [] {});
    }
}

}  // namespace kq
