// The results store's schema, as the steps that make each version of it from the one before.
// Steps run in order, each version's in the transaction that also records the version; a step
// names the databases it is for, where SQLite and PostgreSQL write the same table differently.
// A store at any older version is brought forward by the steps after it, so what the steps say
// is never changed once released: a new layout is a new version with steps of its own.
#pragma once

#include <QString>
#include <vector>

#include "results/sql_results_dialect.h"

namespace kq {

struct SchemaStep {
    int version = 0;        // the version this step is part of making
    unsigned dialects = 0;  // DialectFlag values
    QString statement;
};

// Every step of every version, in the order they run.
const std::vector<SchemaStep>& SchemaSteps();

// The statements that bring a store on `dialect` from the version before `version` to it.
std::vector<QString> SchemaStatements(int version, DialectFlag dialect);

}  // namespace kq
