// The writes a recorder keeps while the results store is away, as a file beside it: a JSON
// array in UTF-8, one object a write, in the order they are to be done.
#pragma once

#include <QByteArray>
#include <QString>
#include <deque>
#include <optional>

#include "results/game_recorder.h"

namespace kq {

// The name of the journal in the working folder.
inline const QString kResultsJournalFile = QStringLiteral("results-pending.json");

QByteArray JournalBytes(const std::deque<PendingWrite>& writes);

// The writes in `bytes`; nothing when they cannot be read, with `error` saying why.
std::optional<std::deque<PendingWrite>> ReadJournal(const QByteArray& bytes, QString& error);

}  // namespace kq
