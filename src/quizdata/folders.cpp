#include "quizdata/folders.h"

#include <QDir>
#include <QStandardPaths>

namespace kq {

QString Folders::WinDir() const {
    return WithTrailingSeparator(configDir);
}

QString Folders::WorkFile(const QString& name) const {
    return WithTrailingSeparator(workDir) + name;
}

QString Folders::SettingsFile(const QString& name) const {
    return WinDir() + name;
}

QString DefaultConfigDir() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/kestrine-quiz");
}

QString WithTrailingSeparator(const QString& dir) {
    if (dir.isEmpty() || dir.endsWith(u'/')) {
        return dir;
    }
    return dir + u'/';
}

}  // namespace kq
