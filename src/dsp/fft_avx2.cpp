// Four complex values per instruction, with fused multiply-add. Compiled for AVX2 and FMA, and only
// called when the processor has both.
#include "dsp/fft_engine.h"
#include "dsp/fft_kernels.h"
#include "dsp/fft_avx2_vector.h"
#include "dsp/fft_scalar_vector.h"


using V = AVX2Vector;
using S = ScalarVector;

const TQxFFTKernels kFFTKernelsAVX2 = {
    "avx2-fma", fft_engine::Forward<V, V, S>, fft_engine::Inverse<V, V, S>, fft_engine::Multiply<V, S>,
};
