// Where the program's files live. The working folder holds the quiz files, the recovery log and
// the transcript spool; the settings folder (the user's configuration folder, standing in for the
// Windows directory) holds the two settings files. Both can be chosen on the command line.
#pragma once

#include <QString>

namespace kq {

struct Folders {
    QString workDir;    // quiz files, "quiz.log", "temp.tmp"
    QString configDir;  // "quizsetu.ini", "quizplay.ini"

    // `WinDir`: the settings folder with exactly one trailing separator.
    QString WinDir() const;

    // A file of the working folder, by its bare name.
    QString WorkFile(const QString& name) const;

    // A settings file, `WinDir` followed by its name.
    QString SettingsFile(const QString& name) const;
};

// The user's configuration folder for this program: ~/.config/kestrine-quiz.
QString DefaultConfigDir();

// `dir` with a trailing "/" added unless it already ends with one (a root such as "/" keeps
// its single separator).
QString WithTrailingSeparator(const QString& dir);

}  // namespace kq
