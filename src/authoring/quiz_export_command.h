// Exporting from the command line, for scripts: kestrine-quiz --export-quiz NAME FILE
// [--as gift|aiken] writes the working folder's quiz NAME (with or without ".KTZ") into FILE as
// GIFT or Aiken, as "File > Export Quiz..." writes it (UTF-8 with its mark), then ends. The format
// is told by FILE's ending (.gift, .aiken) unless --as names it.
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <optional>

#include "authoring/quiz_export.h"
#include "authoring/quiz_import_command.h"

namespace kq {

struct ExportQuizCommand {
    QString quiz;  // the quiz's name in the working folder
    QString file;
    std::optional<ExportFormat> format;  // --as; otherwise by the file's ending
};

// What was written on the standard output, a refusal or failure on the error output; the exit
// status is 0 when the file was written.
CommandResult RunExportQuizCommand(const ExportQuizCommand& command, const QString& workDir);

// The command's options on the program's command line.
class ExportQuizCommandLine {
public:
    ExportQuizCommandLine();
    void AddTo(QCommandLineParser& parser) const;
    // The command when --export-quiz was given. A wrong use (no FILE, --as without it or with
    // another format) is told in `error`. FILE is the first positional argument.
    std::optional<ExportQuizCommand> Read(const QCommandLineParser& parser, QString* error) const;

private:
    QCommandLineOption exportQuiz_;
    QCommandLineOption as_;
};

}  // namespace kq
