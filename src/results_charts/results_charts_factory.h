// The pictures this build of the program can draw: Qt Charts where the build has it, none where
// it does not (the results window then shows no pictures and the pages carry only tables).
#pragma once

#include <memory>

#include "results/results_charts.h"

namespace kq {

// Null when this build draws no pictures.
std::unique_ptr<ResultsCharts> MakeResultsCharts();

}  // namespace kq
