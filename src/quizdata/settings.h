// The two settings files: "quizsetu.ini" for the quiz manager and "quizplay.ini" for the host
// console, one value per line. Reading never fails: a missing, short or garbled file leaves the
// values it does not supply as the caller set them (their defaults), and so does a line that
// should hold a number and holds something else. Writing replaces the file
// whole, so an interrupted write leaves the old one intact.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "core/control.h"
#include "core/file_text.h"

namespace kq {

inline const QString kManagerSettingsFile = QStringLiteral("quizsetu.ini");
inline const QString kConsoleSettingsFile = QStringLiteral("quizplay.ini");
inline const QString kChatSettingsFile = QStringLiteral("quizchat.ini");

// The screen size in twips, against which saved positions are checked.
struct ScreenSize {
    int width = 0;
    int height = 0;
};

// `value`, or 0 when it lies beyond `screenSize` - 1000 twips or below 0.
int ClampWindowPosition(int value, int screenSize);

struct ManagerSettings {
    std::optional<WindowPosition> position;  // none: the window system places the window
    QString quizType = QStringLiteral("Multiple Choice");
    QString numRounds = QStringLiteral("10");
    QString numTBs = QStringLiteral("5");
};

inline constexpr int kMacroCount = 10;

struct ConsoleSettings {
    std::optional<WindowPosition> position;
    std::array<QString, kMacroCount> macros;  // MacroText 1 to 10
    QString cdown = QStringLiteral("20");
    QString ppq = QStringLiteral("1");
    QString speedBonus = QStringLiteral("1");
    QString first = QStringLiteral("1");
    QString firstLast = QStringLiteral("last");
    QString r1Bonus = QStringLiteral("5");
    QString r2Bonus = QStringLiteral("3");

    ConsoleSettings();
    static QString DefaultMacro(int number);  // number 1 to 10
};

// The chat window's place, in "quizchat.ini": top, left, width and height in twips, one a line,
// written like the numbers of the other two files.
struct ChatWindowSettings {
    std::optional<WindowPosition> position;  // none: the program places the window
    int width = 0;                           // 0: the window's own size
    int height = 0;
};

// Reads the file over `settings`, line by line, until the file ends or cannot be read.
void ReadManagerSettings(const QString& path, ScreenSize screen, ManagerSettings& settings);
void ReadConsoleSettings(const QString& path, ScreenSize screen, ConsoleSettings& settings);
// A size beyond the screen, or below a usable minimum, reads as 0 (the window's own size).
void ReadChatWindowSettings(const QString& path, ScreenSize screen, ChatWindowSettings& settings);

// The same readings over the lines of a settings file.
void ReadManagerSettingsLines(const QStringList& lines, ScreenSize screen,
                              ManagerSettings& settings);
void ReadConsoleSettingsLines(const QStringList& lines, ScreenSize screen,
                              ConsoleSettings& settings);

// Writes every line from `settings`, creating the settings folder when it is missing. The position,
// when the caller has none, is written as 0.
FileResult WriteManagerSettings(const QString& path, const ManagerSettings& settings);
FileResult WriteConsoleSettings(const QString& path, const ConsoleSettings& settings);
FileResult WriteChatWindowSettings(const QString& path, const ChatWindowSettings& settings);

// The lines those write.
QStringList ManagerSettingsLines(const ManagerSettings& settings);
QStringList ConsoleSettingsLines(const ConsoleSettings& settings);

// The host's message for settings that could not be saved: "<whose> settings could not be
// saved to "<path>": <reason>."
QString SettingsNotSavedMessage(const QString& whose, const QString& path,
                                const FileResult& result);

// A settings line read as a number: blanks around it ignored, 0 when it is not one.
int SettingsNumber(const QString& line);

// A settings line read as a single value: the text up to the first comma, blanks around it
// dropped, and a number shown in plain decimal ("020" gives "20").
QString SettingsSingleValue(const QString& line);

// The single value of a line when it is a number, in plain decimal; none when it is anything
// else (empty, words, binary).
std::optional<QString> SettingsNumberValue(const QString& line);

// A number as the settings files write it: a blank before it unless it is negative, and a blank
// after it.
QString SettingsNumberLine(int value);

}  // namespace kq
