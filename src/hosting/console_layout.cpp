// The host console's controls in their state at start: places in twips, captions, tooltips,
// colours, and which are hidden or disabled.
#include "core/text_rules.h"
#include "hosting/host_console.h"

namespace kq {

namespace {

// The four colours of the layout below. Light yellow is the background of the question and answer
// texts. Light cyan is the background of the hint line and the scoring panel. Dark red is the hint
// line's text, and dark blue is the text of the note under the leader board.
constexpr BgrColour kLightYellow = Bgr(255, 255, 192);
constexpr BgrColour kLightCyan = Bgr(192, 255, 255);
constexpr BgrColour kDarkRed = Bgr(128, 0, 0);
constexpr BgrColour kDarkBlue = Bgr(0, 0, 128);

// The scoring panel is 300 twips taller than the console's design gives it, and the macro bar
// and the hint line below it stand that much lower: the "Find The Phrase" sentence needs three
// lines of its own under the other two sentences.
constexpr int kScoringPanelHeight = 975 + 300;
// Worked through, the macro bar's top is 5820 + 300 = 6120 twips, and the hint line placed 240
// below it starts at 6360.
constexpr int kMacroBarTop = 5820 + 300;

// Everything the host sees lies left of this; working lists stand right of it.
constexpr int kOutOfSight = 5760;

// Turns an int into the plain decimal text that the choosers' items and the macro buttons'
// captions use. The value is widened to long long for PlainDecimal, so any int converts unchanged.
QString N(int n) {
    return PlainDecimal(static_cast<long long>(n));
}

}  // namespace

// Puts every control of the console into controls_ in its start state. Each one is made from a
// kind, a name and an optional caption, then placed with At and given its look, tooltip and
// accessible name. At takes left, top, width and height in twips, as the stacked rows below show.
// The left column is 3975 wide. The right column starts at 4080 and is 1575 wide, so it ends at
// 5655, which is also the full width of the hint line.
void HostConsole::BuildLayout() {
    using K = ControlKind;
    // One tip for both the "Question" label and the number beside it, so hovering either one gives
    // the same help.
    const QString questionTip = QStringLiteral(
        "This is the current question / round number. If it shows as \"0\" then you have not "
        "started yet");

    // The header has title and type rows at 0 and 240, then one row at 480 that packs rounds, tie
    // breakers, question number and TB side by side. Its spans are 0–600, 600–840, 840–1800,
    // 1800–2040, 2040–2760, 2760–3000 and 3000–3975, ending exactly at the column's width.
    controls_.Put(
        Quiz_Title,
        Make(K::Label, QStringLiteral("Quiz_Title"))
            .At(0, 0, 3975, 195)
            .Tip(QStringLiteral("This is the title ou gave to this quiz when you created it")));
    controls_.Put(
        Quiz_Type,
        Make(K::Label, QStringLiteral("Quiz_Type"))
            .At(0, 240, 3975, 195)
            .Tip(QStringLiteral("This is the type of quiz you specified when you created it")));
    controls_.Put(Label_Rounds,
                  Make(K::Label, QStringLiteral("Label_Rounds"), QStringLiteral("Rounds:"))
                      .At(0, 480, 600, 195));
    controls_.Put(
        Num_Rounds,
        Make(K::Label, QStringLiteral("Num_Rounds"))
            .At(600, 480, 240, 195)
            .Tip(QStringLiteral("This is the total number of normal rounds in this quiz")));
    controls_.Put(Label_TBs,
                  Make(K::Label, QStringLiteral("Label_TBs"), QStringLiteral("Tie Breakers:"))
                      .At(840, 480, 960, 195));
    controls_.Put(
        Num_TBs, Make(K::Label, QStringLiteral("Num_TBs"))
                     .At(1800, 480, 240, 195)
                     .Tip(QStringLiteral("This is the total number of tie breakers you set up wjen "
                                         "you created this quiz")));
    controls_.Put(Label_Question,
                  Make(K::Label, QStringLiteral("Label_Question"), QStringLiteral("Question"))
                      .At(2040, 480, 720, 195)
                      .Tip(questionTip));
    // Starts at "0", the value that the shared tip tells the host means the quiz has not started
    // yet.
    controls_.Put(Q_NUM, Make(K::Label, QStringLiteral("Q_NUM"), QStringLiteral("0"))
                             .At(2760, 480, 240, 195)
                             .Tip(questionTip));
    // TB has no caption and no tip, and it fills the rest of the header row: 3000 + 975 = 3975.
    controls_.Put(TB, Make(K::Label, QStringLiteral("TB")).At(3000, 480, 975, 195));

    // The question text starts at 720 and is 735 tall, so it ends at 1455, just past the point
    // where the first answer line starts. It wraps within the column.
    controls_.Put(Q_Text, Make(K::Label, QStringLiteral("Q_Text"))
                              .At(0, 720, 3975, 735)
                              .Back(kLightYellow)
                              .Wrap()
                              .Tip(QStringLiteral("This is the current quiz question.")));
    // Answer slots 1 to 9 stand 240 apart from 1440, each 255 tall. Slot 9 therefore sits at 1440
    // + 240 × 8 = 3360 and ends at 3615. Slot 0 is not an answer but the comment under them.
    for (int j = 1; j <= 9; ++j) {
        controls_.Put(A_Text[j],
                      Make(K::Label, QStringLiteral("A_Text(%1)").arg(j))
                          .At(0, 1440 + 240 * (j - 1), 3975, 255)
                          .Back(kLightYellow)
                          .Wrap()
                          .Tip(QStringLiteral("This is one possible answer to this question")));
    }
    // Slot 0 is twice the height of an answer line. It runs from 3600 to 4095, just above the
    // first button row at 4140.
    controls_.Put(A_Text[0],
                  Make(K::Label, QStringLiteral("A_Text(0)"))
                      .At(0, 3600, 3975, 495)
                      .Back(kLightYellow)
                      .Wrap()
                      .Tip(QStringLiteral(
                          "This is a comment or explanation relating to this question / answer")));

    // One tip for the macro text boxes. They all start hidden; by the "Macro" button's tip, that
    // button opens and closes them.
    const QString macroBoxTip = QStringLiteral(
        "Enter your desired macro text in this box. Click the \"Macro\" button when you have "
        "entered all the macros you need. They will be saved so that you won't need to enter "
        "them again");
    // mcro(0) has no tip. It stands at 720, the same top as the question text, over which the
    // hidden boxes lie.
    controls_.Put(mcro[0],
                  Make(K::TextBox, QStringLiteral("mcro(0)")).At(0, 720, 1000, 285).Hidden());
    // Box n stands at 720 + 240 × n, so box 1 is at 960 and box 10 at 3120, ending at 3405 inside
    // the question and answer area. Box 4 gets an empty tip; every other box gets the shared one.
    for (int n = 1; n <= 10; ++n) {
        controls_.Put(mcro[n], Make(K::TextBox, QStringLiteral("mcro(%1)").arg(n))
                                   .At(0, 720 + 240 * n, 1000, 285)
                                   .Hidden()
                                   .Tip(n == 4 ? QString() : macroBoxTip));
    }

    // The first button row at 4140 holds three buttons, each 1095 wide, spaced 1200 apart. All
    // three start disabled.
    controls_.Put(Get_Question,
                  Make(K::Button, QStringLiteral("Get_Question"), QStringLiteral("Get Question"))
                      .At(0, 4140, 1095, 315)
                      .Disabled()
                      .Tip(QStringLiteral("Click here to load the next question")));
    controls_.Put(Show_Question,
                  Make(K::Button, QStringLiteral("Show_Question"), QStringLiteral("Ask Question"))
                      .At(1200, 4140, 1095, 315)
                      .Disabled()
                      .Tip(QStringLiteral("Click here to ask the question. You may repeat the "
                                          "question if necessary.")));
    controls_.Put(Get_Answers,
                  Make(K::Button, QStringLiteral("Get_Answers"), QStringLiteral("Get Answers"))
                      .At(2400, 4140, 1095, 315)
                      .Disabled()
                      .Tip(QStringLiteral(
                          "Gather the answers without starting a countdown. Only necessary if the "
                          "screen is very busy and there is a danger of some answers scrolling off "
                          "before the countdown ends.")));
    // Exit starts enabled. It is 675 tall, so it spans both button rows (4140 to 4815) at the
    // column's right edge: 3540 + 435 = 3975. Handle lets presses of this control through even
    // while a sequence runs.
    controls_.Put(Byeee, Make(K::Button, QStringLiteral("Byeee"), QStringLiteral("Exit"))
                             .At(3540, 4140, 435, 675)
                             .Tip(QStringLiteral("Exit the program")));
    // "Close in" and its seconds box start disabled together. The box starts at "20", which is one
    // of the items FillChooserLists gives it.
    controls_.Put(
        Countdown,
        Make(K::Button, QStringLiteral("Countdown"), QStringLiteral("Close in"))
            .At(0, 4500, 675, 315)
            .Disabled()
            .Tip(QStringLiteral("Click here to countdown in seconds to the close of this "
                                "round. When the countdown is ended all the answers still "
                                "in the WA buffer will be gathered.")));
    controls_.Put(
        cdown, Make(K::ComboBox, QStringLiteral("cdown"), QStringLiteral("20"))
                   .At(720, 4500, 615, 315)
                   .Disabled()
                   .Tip(QStringLiteral("Set the number of seconds from which you want to countdown "
                                       "to the close of the round"))
                   .Access(QStringLiteral("Countdown seconds")));
    // Spot Prize starts disabled, while the "On Top" check box beside it starts usable.
    controls_.Put(
        Spot_Prize,
        Make(K::Button, QStringLiteral("Spot_Prize"), QStringLiteral("Spot Prize"))
            .At(1380, 4500, 1035, 315)
            .Disabled()
            .Tip(QStringLiteral("Draw a Spot Prize (Door Prize) from among the contestants.")));
    controls_.Put(StayOnTop,
                  Make(K::CheckBox, QStringLiteral("StayOnTop"), QStringLiteral("On Top"))
                      .At(2460, 4500, 975, 315)
                      .Tip(QStringLiteral("Check the box to have this window stay on top of all "
                                          "other windows on your screen.")));

    // The scoring panel goes between the second button row and the macro bar. It runs from 4860 to
    // 4860 + 1275 = 6135.
    BuildScoringPanel();

    // The "Macro" button is 1095 wide and opens the hidden text boxes. The numbered buttons after
    // it say the stored messages.
    controls_.Put(macro[0],
                  Make(K::Button, QStringLiteral("macro(0)"), QStringLiteral("Macro"))
                      .At(0, kMacroBarTop, 1095, 255)
                      .Tip(QStringLiteral("Click to Open / Close the Macro dialog boxes")));
    // Button n stands at 1080 + 360 × (n − 1). Button 1 is at 1080 and button 10 at 4320; with a
    // width of 375 the last ends at 4695, the scoring panel's width. Their number captions are set
    // in FillChooserLists.
    for (int n = 1; n <= 10; ++n) {
        controls_.Put(macro[n], Make(K::Button, QStringLiteral("macro(%1)").arg(n))
                                    .At(1080 + 360 * (n - 1), kMacroBarTop, 375, 255)
                                    .Tip(QStringLiteral("Click to output a prerecorded message")));
    }
    // The hint line is 5655 wide, so it crosses both columns under the macro bar.
    controls_.Put(Status, Make(K::Label, QStringLiteral("Status"))
                              .At(0, kMacroBarTop + 240, 5655, 495)
                              .Fore(kDarkRed)
                              .Back(kLightCyan)
                              .Wrap()
                              .Tip(QStringLiteral("These are some real time help hints")));

    // The right column starts here: the round-score button at the top, then the round list from
    // 180 to 1965.
    controls_.Put(RScore, Make(K::Button, QStringLiteral("RScore"), QStringLiteral("Round Score"))
                              .At(4080, 0, 1575, 195)
                              .Tip(QStringLiteral("Click to show the scores for this round")));
    controls_.Put(
        Round_Score[0],
        Make(K::ListBox, QStringLiteral("Round_Score(0)"))
            .At(4080, 180, 1575, 1785)
            .Access(QStringLiteral("Round scores"))
            .Tip(QStringLiteral(
                "These are the scores for the current round. Note that they are in the order "
                "received, so if speed of answering is an issue, you can rely on the order shown "
                "on this list. The first name was the first to answer correctly.")));
    // Lists 1 to 3 have the visible list's size but stand at kOutOfSight and are hidden, so they
    // hold working scores the host never sees.
    for (int s = 1; s <= 3; ++s) {
        controls_.Put(Round_Score[s], Make(K::ListBox, QStringLiteral("Round_Score(%1)").arg(s))
                                          .At(kOutOfSight, 180, 1575, 1785)
                                          .Hidden());
    }
    // The "Ignore Round" button sits under the round list at 1980, and the total-score button
    // follows at 2280.
    controls_.Put(
        Delete_Round_Score,
        Make(K::Button, QStringLiteral("Delete_Round_Score"), QStringLiteral("Ignore Round"))
            .At(4080, 1980, 1575, 285)
            .Tip(QStringLiteral("If, for some reason, you want to discount the scores for the "
                                "current round, click here. They will only be romoved if they "
                                "are still showing in the Round Score List")));
    controls_.Put(TScore,
                  Make(K::Button, QStringLiteral("TScore"), QStringLiteral("Total Score"))
                      .At(4080, 2280, 1575, 195)
                      .Tip(QStringLiteral("Click here to show the current cumulative score. Scores "
                                          "will be displayed lowest first with the current highest "
                                          "last.")));
    // The leader board runs from 2460 to 4440. Its tip describes the double click and right click
    // handled in BindEvents.
    controls_.Put(
        Total_Score,
        Make(K::ListBox, QStringLiteral("Total_Score"))
            .At(4080, 2460, 1575, 1980)
            .Access(QStringLiteral("Leader board"))
            .Tip(QStringLiteral(
                "This is the current leaderboard in ascending order. If you need to output a "
                "name from the list to WA, then double click that name on the list. If for any "
                "reason you want to delete or ban a player, right click the name on this list.")));
    // The note starts 60 twips left of the column and is 1635 wide, so it still ends at 5655. It
    // sits right under the leader board at 4440.
    controls_.Put(
        Label5, Make(K::Label, QStringLiteral("Label5"),
                     QStringLiteral("Double click name to \"say' it    Right click to delete."))
                    .At(4020, 4440, 1635, 405)
                    .Fore(kDarkBlue)
                    .Size(6.75)  // its three lines must fit above the scoring panel
                    .Wrap()
                    .Tip(QStringLiteral(
                        "If you need to output a name from the list to WA, then double click that "
                        "name on the list. If for any reason you want to delete or ban a player, "
                        "right click the name on the above list.")));
    // Beside the scoring panel, below the leader board: shown once a spot prize has been drawn.
    controls_.Put(
        Spots,
        Make(K::Button, QStringLiteral("Spots"), QStringLiteral("Spots"))
            .At(4740, 4875, 900, 285)
            .Hidden()
            .Tip(QStringLiteral("This button will output the list of Spot Prize winners to WA")));
    // The winners list runs from 5190 to 6015 under the Spots button. Like that button, it stands
    // right of the panel's edge at 4695 and ends at 5640.
    controls_.Put(Winners, Make(K::ListBox, QStringLiteral("Winners"))
                               .At(4740, 5190, 900, 825)
                               .Hidden()
                               .Access(QStringLiteral("Spot prize winners"))
                               .Tip(QStringLiteral("These people won Spot Prizes")));

    // The direct-answer review controls all stand at kOutOfSight and start hidden. Show_Ans is as
    // wide as the whole console.
    controls_.Put(DA_Answers, Make(K::ListBox, QStringLiteral("DA_Answers"))
                                  .At(kOutOfSight, 2100, 3975, 1935)
                                  .Hidden()
                                  .Access(QStringLiteral("Answers to review")));
    controls_.Put(Show_Ans, Make(K::TextBox, QStringLiteral("Show_Ans"))
                                .At(kOutOfSight, 720, 5655, 285)
                                .Hidden()
                                .Access(QStringLiteral("Whole answer")));
    // The button's long caption is the instruction for the review itself; Wrap lets it fill the
    // 675-twip height.
    controls_.Put(
        Done_Checking,
        Make(K::Button, QStringLiteral("Done_Checking"),
             QStringLiteral("For a Direct Answer Quiz you have the option of sifting through all "
                            "the answers and accepting some that have been rejected by the "
                            "program. Double-Click on a \"Reject\" to change it to \"Accept\". "
                            "Click here when done!"))
            .At(kOutOfSight, 4140, 3975, 675)
            .Wrap()
            .Hidden());

    // About has no place in the form. It is an item of the Help menu.
    controls_.Put(About, Make(K::MenuItem, QStringLiteral("About"), QStringLiteral("About"))
                             .InMenu(QStringLiteral("Help")));
}

// Builds the scoring panel and its three lines of choosers. Each line also holds a hidden
// "decided" label whose span covers the choosers of that line. Scoring3 spans 780 to 4680 over
// line one, Scoring1 and Scoring2 split line two at about 2130, and Scoring4 spans 60 to 2850 over
// the scramble choosers.
void HostConsole::BuildScoringPanel() {
    using K = ControlKind;
    // These tips are each shared by a chooser and the labels around it, so the whole sentence on a
    // line explains itself wherever the host hovers.
    const QString bonusCountTip = QStringLiteral(
        "If you plan to award extra points to the fastest players to get their answer in, then "
        "set the number who will get the bonus points. For instance, selecting 5 will award the "
        "points to the first 5 correct answers. If you set this value to 0 then all players who "
        "answer correctly will get the same number of points.");
    const QString bonusPointsTip = QStringLiteral(
        "Select the total (not extra) points that will be awarded to the fastest correct "
        "answers. Setting this value to the same as the normal points per question means that "
        "all correct answers will be awarded the same number of points");
    const QString firstLastTip =
        QStringLiteral("Decide whether you will accept a player's first or last answer");
    const QString scrambleTip = QStringLiteral(
        "For 'Find The Phrase\" set your score multiple for winners on scrambles 1 and 2. Basic "
        "score will be multiplied by this number depending on the sub-round.");
    const QString decidedTip = QStringLiteral("This is what you decided");

    // The panel is 4695 wide and kScoringPanelHeight tall, with the same light cyan as the hint
    // line.
    controls_.Put(ScoringPanel, Make(K::Panel, QStringLiteral("ScoringPanel"))
                                    .At(0, 4860, 4695, kScoringPanelHeight)
                                    .Back(kLightCyan));

    // First line: the title and which answer counts.
    controls_.Put(Label4[0],
                  Make(K::Label, QStringLiteral("Label4(0)"), QStringLiteral("Scoring"))
                      .At(60, 4920, 660, 225)
                      .Bold()
                      .Tip(QStringLiteral("This is where you set up your quiz scoring system")));
    // "Accept", the first/last chooser and "answer" read as one sentence, and all three carry the
    // same tip.
    controls_.Put(Label4[6], Make(K::Label, QStringLiteral("Label4(6)"), QStringLiteral("Accept"))
                                 .At(780, 4935, 495, 225)
                                 .Tip(firstLastTip));
    // Starts at "last", the first of its two items.
    controls_.Put(first_last,
                  Make(K::ComboBox, QStringLiteral("first_last"), QStringLiteral("last"))
                      .At(1290, 4890, 735, 285)
                      .Tip(firstLastTip)
                      .Access(QStringLiteral("Which answer counts")));
    controls_.Put(Label4[5], Make(K::Label, QStringLiteral("Label4(5)"), QStringLiteral("answer"))
                                 .At(2070, 4935, 555, 225)
                                 .Tip(firstLastTip));
    // Scoring3 spans 780 + 3900 = 4680, exactly the end of "point per question" (3210 + 1470). It
    // can therefore replace the whole first sentence once shown.
    controls_.Put(Scoring3, Make(K::Label, QStringLiteral("Scoring3"))
                                .At(780, 4935, 3900, 225)
                                .Hidden()
                                .Tip(decidedTip));
    // The three buttons stand on the third line at 2880, 3480 and 4080, each 570 wide. Only Set
    // starts enabled; Show and Reset start disabled.
    controls_.Put(
        Set_Scoring,
        Make(K::Button, QStringLiteral("Set_Scoring"), QStringLiteral("Set"))
            .At(2880, 5520, 570, 285)
            .Tip(QStringLiteral(
                "Set the scoring system in stone. This should be your very first step.")));
    controls_.Put(Show_Scoring,
                  Make(K::Button, QStringLiteral("Show_Scoring"), QStringLiteral("Show"))
                      .At(3480, 5520, 570, 285)
                      .Disabled()
                      .Tip(QStringLiteral("Display the scoring system on WA")));
    controls_.Put(
        Reset_Scoring,
        Make(K::Button, QStringLiteral("Reset_Scoring"), QStringLiteral("Reset"))
            .At(4080, 5520, 570, 285)
            .Disabled()
            .Tip(QStringLiteral("Ooops .... if you made a mistaek in the seeting up the scoring "
                                "system, you can correct it by clicking here")));

    // The points chooser stands on the first line, after "answer": "points per question" and
    // the speed bonus's "point(s) per question" cannot both be read on one line of the panel.
    controls_.Put(ppq, Make(K::ComboBox, QStringLiteral("ppq"), QStringLiteral("1"))
                           .At(2685, 4890, 495, 285)
                           .Access(QStringLiteral("Points per question")));
    // This label's text is what BindEvents' comment says changes when a value is typed into or
    // picked from the points chooser.
    controls_.Put(
        Label4[1],
        Make(K::Label, QStringLiteral("Label4(1)"), QStringLiteral("point per question"))
            .At(3210, 4935, 1470, 225)
            .Tip(QStringLiteral("Select the number of points awarded for each correct answer.")));
    // Second line: the speed bonus.
    controls_.Put(Label4[2], Make(K::Label, QStringLiteral("Label4(2)"), QStringLiteral("First"))
                                 .At(60, 5250, 345, 225));
    // Starts at "1" of its items 0 to 20. By its tip, 0 gives every correct answer the same
    // points.
    controls_.Put(first, Make(K::ComboBox, QStringLiteral("first"), QStringLiteral("1"))
                             .At(405, 5205, 495, 285)
                             .Tip(bonusCountTip)
                             .Access(QStringLiteral("Fastest correct answers rewarded")));
    controls_.Put(Label4[3],
                  Make(K::Label, QStringLiteral("Label4(3)"), QStringLiteral("correct get"))
                      .At(930, 5250, 720, 225)
                      .Tip(bonusCountTip));
    // The points for the fastest answers start at "1" of items 1 to 20. The "points" label after
    // it runs from 2175 to 3660.
    controls_.Put(speed_bonus, Make(K::ComboBox, QStringLiteral("speed_bonus"), QStringLiteral("1"))
                                   .At(1650, 5205, 495, 285)
                                   .Tip(bonusPointsTip)
                                   .Access(QStringLiteral("Points for the fastest answers")));
    controls_.Put(Label4[4], Make(K::Label, QStringLiteral("Label4(4)"), QStringLiteral("points"))
                                 .At(2175, 5250, 1485, 225)
                                 .Tip(bonusPointsTip));
    // Scoring1 and Scoring2 are 330 tall with 7-point wrapping text, so a two-line summary fits
    // where the one-line sentence stood.
    controls_.Put(Scoring1, Make(K::Label, QStringLiteral("Scoring1"))
                                .At(60, 5190, 2070, 330)
                                .Wrap()
                                .Size(7)
                                .Hidden()
                                .Tip(decidedTip));
    controls_.Put(Scoring2, Make(K::Label, QStringLiteral("Scoring2"))
                                .At(2160, 5190, 2520, 330)
                                .Wrap()
                                .Size(7)
                                .Hidden()
                                .Tip(decidedTip));

    // Third line: the "Find The Phrase" multiples and the three buttons.
    controls_.Put(R1_Label,
                  Make(K::Label, QStringLiteral("R1_Label"), QStringLiteral("Scramble 1 x"))
                      .At(60, 5550, 885, 225)
                      .Hidden()
                      .Tip(scrambleTip));
    // The scramble multiples start at "5" and "3". Both lie inside their item ranges: 3–10 and
    // 2–5.
    controls_.Put(R1_bonus, Make(K::ComboBox, QStringLiteral("R1_bonus"), QStringLiteral("5"))
                                .At(945, 5520, 495, 285)
                                .Hidden()
                                .Tip(scrambleTip)
                                .Access(QStringLiteral("Scramble 1 multiple")));
    controls_.Put(R2_label,
                  Make(K::Label, QStringLiteral("R2_label"), QStringLiteral("Scramble 2 x"))
                      .At(1470, 5550, 885, 225)
                      .Hidden()
                      .Tip(scrambleTip));
    controls_.Put(R2_bonus, Make(K::ComboBox, QStringLiteral("R2_bonus"), QStringLiteral("3"))
                                .At(2355, 5520, 495, 285)
                                .Hidden()
                                .Tip(scrambleTip)
                                .Access(QStringLiteral("Scramble 2 multiple")));
    // Scoring4 is 1275 − 645 = 630 tall, so from 5505 it ends at 6135, the panel's bottom. That is
    // the three-line space the panel's extra 300 twips were added for.
    controls_.Put(Scoring4, Make(K::Label, QStringLiteral("Scoring4"))
                                .At(60, 5505, 2790, kScoringPanelHeight - 645)
                                .Wrap()
                                .Size(6)
                                .Hidden()
                                .Tip(decidedTip));
}

// Every handler of the console, bound to its control and event.
void HostConsole::BindEvents() {
    // Each entry pairs a control with the member function its click runs. There are 18 entries.
    // ppq is here and also bound to Change below, so its handler runs on both events.
    const std::pair<Control*, void (HostConsole::*)()> clicks[] = {
        {&Get_Question, &HostConsole::Get_Question_Click},
        {&Show_Question, &HostConsole::Show_Question_Click},
        {&Get_Answers, &HostConsole::Get_Answers_Click},
        {&Byeee, &HostConsole::Byeee_Click},
        {&Countdown, &HostConsole::Countdown_Click},
        {&StayOnTop, &HostConsole::StayOnTop_Click},
        {&Set_Scoring, &HostConsole::Set_Scoring_Click},
        {&Show_Scoring, &HostConsole::Show_Scoring_Click},
        {&Reset_Scoring, &HostConsole::Reset_Scoring_Click},
        {&ppq, &HostConsole::ppq_Change},
        {&speed_bonus, &HostConsole::speed_bonus_Click},
        {&RScore, &HostConsole::RScore_Click},
        {&TScore, &HostConsole::TScore_Click},
        {&Delete_Round_Score, &HostConsole::Delete_Round_Score_Click},
        {&Spot_Prize, &HostConsole::Spot_Prize_Click},
        {&Spots, &HostConsole::Spots_Click},
        {&Done_Checking, &HostConsole::Done_Checking_Click},
        {&About, &HostConsole::About_Click},
    };
    for (const auto& [control, handler] : clicks) {
        // The member pointer is captured by a named copy because C++17 lambdas cannot capture
        // structured bindings. The copy also keeps the pointer after the local array is gone.
        controls_.OnClick(*control, [this, handler = handler] { (this->*handler)(); });
    }
    // All eleven macro buttons share one handler, told apart by the index captured by value. By
    // the tips, 0 toggles the boxes and 1 to 10 say messages.
    for (int n = 0; n <= 10; ++n) {
        controls_.OnClick(macro[n], [this, n] { macro_Click(n); });
    }
    // A typed value and a picked one both change the "point(s) per question" label.
    controls_.On(ppq, EventKind::Change, [this](const ControlEvent&) { ppq_Change(); });
    // Only the leader board's MouseDown handler receives the event itself; every other handler
    // here ignores it.
    controls_.On(Total_Score, EventKind::DoubleClick,
                 [this](const ControlEvent&) { Total_Score_DblClick(); });
    controls_.On(Total_Score, EventKind::MouseDown,
                 [this](const ControlEvent& event) { Total_Score_MouseDown(event); });
    // The review list gets double click, mouse down and mouse up, none of which looks at the
    // event.
    controls_.On(DA_Answers, EventKind::DoubleClick,
                 [this](const ControlEvent&) { DA_Answers_DblClick(); });
    controls_.On(DA_Answers, EventKind::MouseDown,
                 [this](const ControlEvent&) { DA_Answers_MouseDown(); });
    controls_.On(DA_Answers, EventKind::MouseUp,
                 [this](const ControlEvent&) { DA_Answers_MouseUp(); });
}

// Fills the choosers' item lists and the numbered macro captions. Each start caption set in
// BuildLayout is one of these items.
void HostConsole::FillChooserLists() {
    first_last.items = {QStringLiteral("last"), QStringLiteral("first")};
    // The countdown choices run from longest to shortest, 120 down to 1, so none of them is below
    // the 1 second that "Close in" requires.
    cdown.items = {QStringLiteral("120"), QStringLiteral("90"), QStringLiteral("60"),
                   QStringLiteral("30"),  QStringLiteral("20"), QStringLiteral("15"),
                   QStringLiteral("10"),  QStringLiteral("5"),  QStringLiteral("1")};
    // Builds the inclusive range as text: numbers(2, 5) gives "2", "3", "4", "5". If from is
    // greater than to, the list is empty.
    auto numbers = [](int from, int to) {
        QStringList items;
        for (int n = from; n <= to; ++n) {
            items << N(n);
        }
        return items;
    };
    // first has 21 items, 0 to 20, so 0 (no bonus) can be chosen. The points choosers start at 1.
    first.items = numbers(0, 20);
    ppq.items = numbers(1, 10);
    speed_bonus.items = numbers(1, 20);
    R1_bonus.items = numbers(3, 10);
    R2_bonus.items = numbers(2, 5);
    // Buttons 1 to 10 are captioned with their numbers; macro(0) keeps "Macro".
    for (int n = 1; n <= 10; ++n) {
        macro[n].caption = N(n);
    }
}

}  // namespace kq
