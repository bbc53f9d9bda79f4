#pragma once

// x[i] := x[i] * gain[i % period] in single precision, for every i < n. The period is 1 or the number
// of channels; each result equals the scalar product, whichever path runs.
void ScaleFloats(float* x, long n, const float* gain, int period);
