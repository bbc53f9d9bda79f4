#pragma once

#include <cmath>
#include <cstdint>

// Mean and standard deviation of a series, kept as it grows (Welford's method: no sums of
// squares to lose precision in).
class TRunningStats {
public:
    void Add(double value)
    {
        ++fCount;
        const double delta = value - fMean;
        fMean += delta / double(fCount);
        fSquares += delta * (value - fMean);
    }
    std::uint64_t Count() const { return fCount; }
    double Mean() const { return fMean; }
    // Of the population; 0 below two values.
    double StdDev() const { return fCount > 1 ? std::sqrt(fSquares / double(fCount)) : 0.0; }

private:
    std::uint64_t fCount = 0;
    double fMean = 0.0;
    double fSquares = 0.0;
};
