// Where the program's files live. The working folder holds the quiz files, the recovery log and
// the transcript spool; the settings folder (the user's configuration folder, standing in for the
// Windows directory) holds the two settings files. Both can be chosen on the command line.
// Also here: what deleting a quiz does with the file, and the lock that keeps a second copy of
// the program out of a working folder that one is using.
#pragma once

#include <QLockFile>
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

// The user's data folder for this program, the working folder unless one is chosen:
// ~/.local/share/kestrine-quiz (the application's name must be set before).
QString DefaultWorkDir();

// `dir` with a trailing "/" added unless it already ends with one (a root such as "/" keeps
// its single separator).
QString WithTrailingSeparator(const QString& dir);

// The folder inside the working folder that takes deleted quizzes where the desktop has no trash.
inline const QString kDeletedFolder = QStringLiteral("deleted");

// Where a discarded file went, or why it could not go.
struct Discarded {
    bool ok = false;
    bool toTrash = false;  // the desktop's trash; otherwise the `deleted` folder
    QString where;         // the file's new path
    QString error;         // the system's reason, when not ok
};

// Moves a file to the desktop's trash, from which the host can restore it; where there is no
// trash, into the folder `deleted` of `workDir`, under a name that no file there has yet.
Discarded DiscardFile(const QString& path, const QString& workDir);

// Keeps every other copy of the program out of a working folder for as long as it is held: two
// copies in one folder would share the spool, the recovery log and the settings. The lock is a
// file in the folder that names the process holding it; a lock left by a process that no longer
// runs, that is another program now, or that is this very process is taken over.
class WorkingFolderLock {
public:
    enum class State {
        Held,      // this copy has the folder
        InUse,     // another running copy has it
        Unlocked,  // no lock could be made (a read-only folder): nothing there to protect
    };

    explicit WorkingFolderLock(const QString& workDir);

    State state() const { return state_; }

    // For State::InUse: the host's message, naming the folder, the copy that has it and the
    // lock file to delete should that copy be gone after all.
    QString InUseMessage() const;

    static inline const QString kFileName = QStringLiteral("kestrine-quiz.lock");

private:
    State TryLock();
    // The lock names this process on this machine: left by an earlier copy under the same id.
    bool NamesThisProcess() const;

    QString workDir_;
    QLockFile lock_;
    State state_ = State::Unlocked;
};

}  // namespace kq
