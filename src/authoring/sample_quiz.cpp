/*
 * Builds the sample quiz in memory and writes it into the work folder. The header lines come
 * first, then each SampleQuestion becomes the lines of one numbered multiple-choice question.
 */
#include "authoring/sample_quiz.h"

#include "quizdata/folders.h"
#include "quizdata/quiz_file.h"

namespace kq {

namespace {

struct SampleQuestion {
    const char* question;
    // correct is a 1-based position in choices: Mars, the second choice, has 2, and Giraffe, the
    // fourth, has 4.
    int correct;
    // Choice counts run from 2 (the True/False questions) to 9 (the camelopard question).
    QStringList choices;
    const char* comment;
};

QList<SampleQuestion> SampleQuestions() {
    return {
        {"How many millimeters in three feet three inches?",
         4,
         {"33", "100", "666", "1000"},
         "Three feet three inches is a meter (approximately)"},
        {"Which planet is known as the Red Planet?",
         2,
         {"Venus", "Mars", "Jupiter"},
         "The iron oxide dust on its surface gives Mars its colour."},
        {"The kestrel can hover in still air while it hunts",
         1,
         {"True", "False"},
         "It holds its head perfectly still while its wings beat into the wind."},
        {"Which animal was also known as the 'camelopard'? ",
         4,
         {"Camel", "Horse", "Leopard", "Giraffe", "Lesser spotted hyena", "Elephant", "Llama",
          "Buffalo", "Spot nosed monkey"},
         "Probably because it looked like a cross between a camel and a leopard"},
        {"What is the Pentateuch?",
         1,
         {"Part of the Bible", "A type of clock", "A popular singing group in the 1960s",
          "A five pointed star used in witchcraft"},
         "It's a collective name for the first five books of the Old Testament or Torah"},
        {"Which of these is NOT a 'noble gas'?",
         3,
         {"Radon", "Helium", "Freon", "Xenon", "Argon", "Krypton", "Neon"},
         ""},
        {"What is Pollux?",
         2,
         {"A rude word", "A star", "A form of sugar", "A disease of the skin"},
         "The brightest star in the constellation Gemini."},
        {"St. Vitus is the patron saint of actors",
         1,
         {"True", "False"},
         "He also gave his name to a disease - St. Vitus' Dance"},
        {"What is the largest and most westerly island of the West Indies archipelago",
         1,
         {"Cuba", "Jamaica", "Hispaniola", "Puerto Rico"},
         ""},
        {"Caledonia is the Latin name for what country?",
         3,
         {"England", "Ireland", "Scotland", "Wales"},
         ""},
    };
}

}  // namespace

QStringList SampleQuizLines() {
    // The header declares 5 rounds and 5 tie breakers, which together make up the ten questions
    // listed.
    QStringList lines = QuizHeaderLines(
        QStringLiteral("02 Jan 2000"), QStringLiteral("Sample Questions for testing quiz program"),
        kMultipleChoice, QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("Sample1.KTZ"));
    // It is incremented before use, so the questions are numbered 1 to 10.
    int number = 0;
    for (const SampleQuestion& q : SampleQuestions()) {
        lines += ChoiceQuestionLines(++number, QString::fromUtf8(q.question), q.choices, q.correct,
                                     QString::fromUtf8(q.comment));
    }
    return lines;
}

FileResult WriteSampleQuiz(const QString& workDir) {
    // The lines are rebuilt on every call, and the result carries any write error back to the
    // caller.
    return WriteQuizFile(WithTrailingSeparator(workDir) + kSampleQuizFile, SampleQuizLines());
}

}  // namespace kq
