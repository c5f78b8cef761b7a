/*
 * Gathers samples unsorted and sorts them only when a quantile or the maximum is asked for, which
 * keeps adding cheap.
 */
#include "Latencies.h"

#include <algorithm>

namespace zuno::server::load {

void Latencies::Add(double milliseconds) {
    samples.push_back(milliseconds);
    sorted = false;
}

void Latencies::Merge(const Latencies& other) {
    samples.insert(samples.end(), other.samples.begin(), other.samples.end());
    sorted = false;
}

double Latencies::Quantile(double q) {
    if (samples.empty()) return 0;
    Sort();
    // Five samples and q = 0.5 give 2.5, cut to index 2; q = 1 gives 5, past the end, hence the
    // cap at 4.
    const auto index = static_cast<std::size_t>(q * static_cast<double>(samples.size()));
    return samples[std::min(samples.size() - 1, index)];
}

double Latencies::Max() {
    if (samples.empty()) return 0;
    Sort();
    return samples.back();
}

void Latencies::Sort() {
    if (!sorted) std::sort(samples.begin(), samples.end());
    sorted = true;
}

} // namespace zuno::server::load
