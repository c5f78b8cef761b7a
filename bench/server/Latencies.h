#pragma once
#include <cstddef>
#include <vector>

namespace zuno::server::load {

// Response times of one kind of request, in milliseconds.
class Latencies {
public:
    void Add(double milliseconds);
    void Merge(const Latencies& other);
    std::size_t Count() const { return samples.size(); }
    // The q-quantile (0.5 is the median, 0.99 the 99th percentile); 0 without samples.
    double Quantile(double q);
    double Max();

private:
    void Sort();

    std::vector<double> samples;
    bool sorted = true;
};

} // namespace zuno::server::load
