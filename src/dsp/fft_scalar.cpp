// The portable path: one complex value at a time.
#include "dsp/fft_engine.h"
#include "dsp/fft_kernels.h"
#include "dsp/fft_scalar_vector.h"

using S = ScalarVector;

const TQxFFTKernels kFFTKernelsScalar = {
    "scalar", fft_engine::Forward<S, S, S>, fft_engine::Inverse<S, S, S>, fft_engine::Multiply<S, S>,
};
