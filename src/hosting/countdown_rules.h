// Pure rules of the spoken countdown.
#pragma once

#include <QString>
#include <array>

namespace kq {

// The count a `cdown` text asks for: its leading number rounded to a whole number, halves to
// even, within 0 to 32767.
int CountdownSeconds(const QString& text);

// The spoken form of a count: digits above 30, otherwise its word in lower case ("twenty
// five"). Counts the word table has no word for (21 to 24, 26 to 29, 0) are said in digits.
QString SpokenNumber(int seconds, const std::array<QString, 31>& words);

// The opening line: "Closing in " + the spoken number + " second", plural above 1.
QString OpeningLine(int seconds, const std::array<QString, 31>& words);

// The line for `secondsLeft` inside the count: the bare digits below 6, otherwise the full
// "Closing in ..." line (plural unless 1).
QString CountLine(int secondsLeft, const std::array<QString, 31>& words);

// Whether the line for `secondsLeft` is said: at 120, 90, 60, 45, 30, 20 and 10 seconds left,
// and every second below 6.
bool IsAnnouncementPoint(int secondsLeft);

// Whether a phrase's scramble is said again after the line: at 120, 90, 60, 45, 30, 20 and 10.
bool RepeatsScramble(int secondsLeft);

}  // namespace kq
