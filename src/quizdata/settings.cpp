#include "quizdata/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

#include "core/text_rules.h"

namespace kq {

namespace {

// A settings file is a few short lines; anything past this is not ours to read.
constexpr qint64 kSettingsReadLimit = 1024 * 1024;

QStringList ReadSettingsLines(const QString& path) {
    QStringList lines;
    // A failed read gives no lines, so every value keeps what the caller set.
    if (!ReadFileLines(path, lines, kSettingsReadLimit).ok) {
        return {};
    }
    return lines;
}

// Lines 1 and 2 of both files; the position is taken only when both are there.
void ReadPosition(const QStringList& lines, ScreenSize screen,
                  std::optional<WindowPosition>& position) {
    // With only one line the position stays unset rather than half filled.
    if (lines.size() < 2) {
        return;
    }
    position = WindowPosition{ClampWindowPosition(SettingsNumber(lines[0]), screen.height),
                              ClampWindowPosition(SettingsNumber(lines[1]), screen.width)};
}

// Settings live in the user's configuration folder, which may not exist yet.
FileResult WriteSettingsLines(const QString& path, const QStringList& lines) {
    // mkpath also succeeds when the folders already exist.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return WriteFileLines(path, lines);
}

QStringList PositionLines(const std::optional<WindowPosition>& position) {
    // With no position, the default WindowPosition's top and left are written.
    const WindowPosition where = position.value_or(WindowPosition{});
    return {SettingsNumberLine(where.top), SettingsNumberLine(where.left)};
}

}  // namespace

int ClampWindowPosition(int value, int screenSize) {
    // Example: on a screen 15360 twips wide, 14500 lies past 14360 and becomes 0, and so does -10,
    // while 14360 itself is kept. On a screen under 1000 twips, every value becomes 0.
    if (value > screenSize - 1000 || value < 0) {
        return 0;
    }
    return value;
}

ConsoleSettings::ConsoleSettings() {
    for (int n = 1; n <= kMacroCount; ++n) {
        // macros is zero-based and DefaultMacro one-based, so macros[0] is "This is macro 1".
        macros[n - 1] = DefaultMacro(n);
    }
}

QString ConsoleSettings::DefaultMacro(int number) {
    return QStringLiteral("This is macro ") + PlainDecimal(static_cast<long long>(number));
}

int SettingsNumber(const QString& line) {
    // Only the text before the first comma is read, then rounded to an int.
    return RoundHalfEven(NumericValue(line.section(u',', 0, 0)));
}

std::optional<QString> SettingsNumberValue(const QString& line) {
    const QString value = TrimSpaces(line.section(u',', 0, 0));
    // Accepts an optional sign followed by digits, digits with a trailing point, or a point
    // followed by digits. "20", "+3." and ".5" match; "1e3", "0x10" and an empty value do not.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    // Hundreds of digits are no count of anything: beyond a double's range they are garbage.
    if (number.match(value).hasMatch() && std::isfinite(NumericValue(value))) {
        return PlainDecimal(NumericValue(value));
    }
    return std::nullopt;
}

QString SettingsSingleValue(const QString& line) {
    // A non-number comes back as its trimmed text.
    return SettingsNumberValue(line).value_or(TrimSpaces(line.section(u',', 0, 0)));
}

QString SettingsNumberLine(int value) {
    // 5 gives " 5 " and -5 gives "-5 ".
    return (value < 0 ? QString() : QStringLiteral(" ")) +
           PlainDecimal(static_cast<long long>(value)) + QStringLiteral(" ");
}

void ReadManagerSettings(const QString& path, ScreenSize screen, ManagerSettings& settings) {
    ReadManagerSettingsLines(ReadSettingsLines(path), screen, settings);
}

void ReadConsoleSettings(const QString& path, ScreenSize screen, ConsoleSettings& settings) {
    ReadConsoleSettingsLines(ReadSettingsLines(path), screen, settings);
}

void ReadManagerSettingsLines(const QStringList& lines, ScreenSize screen,
                              ManagerSettings& settings) {
    ReadPosition(lines, screen, settings.position);
    if (lines.size() > 2) {
        settings.quizType = lines[2];
    }
    if (lines.size() > 3) {
        settings.numRounds = TrimSpaces(lines[3]);
    }
    if (lines.size() > 4) {
        settings.numTBs = TrimSpaces(lines[4]);
    }
}

void ReadConsoleSettingsLines(const QStringList& lines, ScreenSize screen,
                              ConsoleSettings& settings) {
    ReadPosition(lines, screen, settings.position);
    for (int n = 0; n < kMacroCount && 2 + n < lines.size(); ++n) {
        settings.macros[n] = lines[2 + n];
    }
    // Lines 13 to 19. The counts and points are numbers: a line that holds anything else keeps
    // the default, as a missing line does, so a garbled file is never spoken or scored.
    struct Value {
        QString* setting;
        bool number;
    };
    const Value values[] = {{&settings.cdown, true},      {&settings.ppq, true},
                            {&settings.speedBonus, true}, {&settings.first, true},
                            {&settings.firstLast, false}, {&settings.r1Bonus, true},
                            {&settings.r2Bonus, true}};
    for (int i = 0; i < 7 && 12 + i < lines.size(); ++i) {
        const QString& line = lines[12 + i];
        // firstLast is text, so any value is taken; a number there is only put into plain decimal.
        if (!values[i].number) {
            *values[i].setting = SettingsSingleValue(line);
        } else if (const std::optional<QString> number = SettingsNumberValue(line)) {
            *values[i].setting = *number;
        }
    }
}

QStringList ManagerSettingsLines(const ManagerSettings& settings) {
    QStringList lines = PositionLines(settings.position);
    lines << settings.quizType << settings.numRounds << settings.numTBs;
    return lines;
}

QStringList ConsoleSettingsLines(const ConsoleSettings& settings) {
    QStringList lines = PositionLines(settings.position);
    for (const QString& macro : settings.macros) {
        lines << macro;
    }
    lines << settings.cdown << settings.ppq << settings.speedBonus << settings.first
          << settings.firstLast << settings.r1Bonus << settings.r2Bonus;
    return lines;
}

FileResult WriteManagerSettings(const QString& path, const ManagerSettings& settings) {
    return WriteSettingsLines(path, ManagerSettingsLines(settings));
}

FileResult WriteConsoleSettings(const QString& path, const ConsoleSettings& settings) {
    return WriteSettingsLines(path, ConsoleSettingsLines(settings));
}

void ReadChatWindowSettings(const QString& path, ScreenSize screen, ChatWindowSettings& settings) {
    // Smaller than this, a window shows no chat worth the name.
    constexpr int kMinimumTwips = 2400;
    const QStringList lines = ReadSettingsLines(path);
    ReadPosition(lines, screen, settings.position);
    // A missing line, a non-number, or a size below 2400 or above the screen all read as 0.
    // Example: on a screen 15360 wide, 2000 and 16000 give 0 and 9000 stays.
    auto size = [&](qsizetype index, int screenSize) {
        const int value = index < lines.size() ? SettingsNumber(lines[index]) : 0;
        return value >= kMinimumTwips && value <= screenSize ? value : 0;
    };
    settings.width = size(2, screen.width);
    settings.height = size(3, screen.height);
}

FileResult WriteChatWindowSettings(const QString& path, const ChatWindowSettings& settings) {
    QStringList lines = PositionLines(settings.position);
    // A size of 0 is written as " 0 ", which reads back as 0, the window's own size.
    lines << SettingsNumberLine(settings.width) << SettingsNumberLine(settings.height);
    return WriteSettingsLines(path, lines);
}

QString SettingsNotSavedMessage(const QString& whose, const QString& path,
                                const FileResult& result) {
    // The path is shown with the platform's native separators.
    return QStringLiteral("%1 settings could not be saved to \"%2\": %3.")
        .arg(whose, QDir::toNativeSeparators(path), result.error);
}

}  // namespace kq
