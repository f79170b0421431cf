/*
 * Builds that draw no pictures get a null chart maker from the factory.
 */
#include "results_charts/results_charts_factory.h"

namespace kq {

std::unique_ptr<ResultsCharts> MakeResultsCharts() {
    return nullptr;
}

}  // namespace kq
