// Importing from the command line, for batches: kestrine-quiz --import FILE [--title T]
// [--rounds N] [--tie-breakers N] [--out NAME] [--split] reads a question bank and writes it
// into the working folder as the quiz manager's import would, then ends. Whatever is not chosen
// takes the manager's defaults. The report (what was read, every question left out and why,
// what was written) goes to standard output; a refusal or failure to standard error.
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <optional>

#include "core/services.h"

namespace kq {

struct ImportCommand {
    QString file;
    std::optional<QString> title;
    std::optional<QString> rounds;
    std::optional<QString> tieBreakers;
    std::optional<QString> out;  // the quiz file's name, with or without ".KTZ"
    bool split = false;
};

struct CommandResult {
    int exitCode = 0;  // 0 when a quiz was written, 1 when none was
    QString out;
    QString err;
};

CommandResult RunImportCommand(const ImportCommand& command, const QString& workDir, Clock& clock,
                               Random& random);

// The command's options on the program's command line.
class ImportCommandLine {
public:
    ImportCommandLine();
    void AddTo(QCommandLineParser& parser) const;
    // The command when --import was given. The other options without --import are an error,
    // told in `error`.
    std::optional<ImportCommand> Read(const QCommandLineParser& parser, QString* error) const;

private:
    QCommandLineOption import_;
    QCommandLineOption title_;
    QCommandLineOption rounds_;
    QCommandLineOption tieBreakers_;
    QCommandLineOption out_;
    QCommandLineOption split_;
};

}  // namespace kq
