// The program's command line: the options a host can give, read into the program's options, with
// the messages that say what was wrong. Reading it does not end the process, so that every
// option and every refusal can be tested.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "app/application.h"

namespace kq {

struct CommandLine {
    enum class Outcome {
        Run,      // start the program with `options`
        Show,     // print `text` on the standard output and end with status 0 (--help, --version)
        Refused,  // print `text` on the error output and end with `exitCode`
    };
    Outcome outcome = Outcome::Run;
    AppOptions options;
    QString text;
    int exitCode = 0;
};

// Reads `arguments` (the program's name first). Secrets come only from the environment, read
// through `environment`: the IRC password from KESTRINE_IRC_PASSWORD.
CommandLine ParseCommandLine(const QStringList& arguments,
                             const std::function<QString(const char* name)>& environment);

}  // namespace kq
