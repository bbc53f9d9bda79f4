#pragma once

// One step of the playback rate. Rates move in tenths below 1.0 and in halves from 1.0 up,
// between 0.2 and 4.0; a step past a limit stores the limit and leaves the graph as it is.
struct TRateStep {
    double stored;
    bool appliesToGraph;
};

inline constexpr double kMinRate = 0.2;
inline constexpr double kMaxRate = 4.0;

TRateStep IncreasedRate(double rate);
TRateStep DecreasedRate(double rate);
