/*
 * Checks every available FFT kernel set at every supported length against a double-precision DFT.
 * It also checks the TQxFFT wrapper's defaults, scaling, bit-reversed internal order, buffer
 * bounds and memory use. Signals are loaded into the wrapper's complex buffer with Load,
 * transformed in place, and compared by RelativeError with a reference built from the same float
 * values. The parameterised suite pairs each kernel set with each size. The other tests take the
 * scalar set as a reference, or use the selected set or a default-constructed transform.
 */
#include "dsp/fft.h"

#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

using CD = std::complex<double>;

// A direct O(n²) DFT in double. Indexing one table of roots by j*k mod n avoids a fresh angle per
// term, and the inverse divides by n to match the wrapper's default Scale.
std::vector<CD> ReferenceDFT(const std::vector<CD>& x, bool inverse)
{
    const size_t n = x.size();
    const double sign = inverse ? 1.0 : -1.0;
    std::vector<CD> roots(n);
    for (size_t m = 0; m < n; ++m) roots[m] = std::polar(1.0, sign * 2.0 * std::numbers::pi * double(m) / double(n));
    std::vector<CD> out(n);
    for (size_t k = 0; k < n; ++k) {
        CD sum = 0;
        for (size_t j = 0; j < n; ++j) sum += x[j] * roots[(j * k) % n];
        out[k] = inverse ? sum / double(n) : sum;
    }
    return out;
}

std::vector<CD> RandomSignal(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    // The values are drawn as floats, so Load's conversion is exact and the reference sees the
    // same values the kernels do.
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    std::vector<CD> x(n);
    for (auto& v : x) v = CD(d(rng), d(rng));
    return x;
}

void Load(TQxFFT& fft, const std::vector<CD>& x)
{
    for (size_t i = 0; i < x.size(); ++i) fft.Complex()[i] = {float(x[i].real()), float(x[i].imag())};
}

// Relative L2 error of the transform buffer against a reference.
double RelativeError(const TQxFFT& fft, const std::vector<CD>& ref)
{
    double err = 0, norm = 0;
    for (size_t i = 0; i < ref.size(); ++i) {
        err += std::norm(CD(fft.Complex()[i].re, fft.Complex()[i].im) - ref[i]);
        norm += std::norm(ref[i]);
    }
    return std::sqrt(err / norm);
}

// Single precision gives about 1e-7; a wrong twiddle or order gives errors near 1.
constexpr double kTolerance = 2e-6;

struct PathAndSize {
    const TQxFFTKernels* path;
    TQxFFTSize size;
};

std::vector<PathAndSize> AllCases()
{
    std::vector<PathAndSize> cases;
    // Every kernel set the machine offers, crossed with every size index from 0 to kFFTSizeCount -
    // 1.
    for (const TQxFFTKernels* path : AvailableFFTKernels())
        for (int s = 0; s < kFFTSizeCount; ++s) cases.push_back({path, TQxFFTSize(s)});
    return cases;
}

class FFTPathTest : public testing::TestWithParam<PathAndSize> {};

TEST_P(FFTPathTest, ForwardAndInverseMatchDoublePrecisionDFT)
{
    const auto [path, size] = GetParam();
    const int n = FFTLength(size);
    // Seeding by n gives each size its own signal, and the same signal on every path.
    const auto x = RandomSignal(n, n);
    TQxFFT fft(*path);
    fft.SetFFTSize(size);
    ASSERT_EQ(fft.FFTSizeInt(), n);

    Load(fft, x);
    fft.FFT();
    EXPECT_LT(RelativeError(fft, ReferenceDFT(x, false)), kTolerance) << "forward, natural order";

    Load(fft, x);
    fft.IFFT();
    EXPECT_LT(RelativeError(fft, ReferenceDFT(x, true)), kTolerance) << "inverse, natural order";
}

TEST_P(FFTPathTest, InternalOrderIsBitReversedAndRoundTrips)
{
    const auto [path, size] = GetParam();
    const int n = FFTLength(size);
    const auto x = RandomSignal(n, 7 * n);
    TQxFFT fft(*path);
    fft.SetFFTSize(size);
    // With reordering off, FFT leaves its output in bit-reversed index order.
    fft.SetReOrder(false);

    Load(fft, x);
    fft.FFT();
    const auto ref = ReferenceDFT(x, false);
    std::vector<CD> permuted(n);
    // n is a power of two, so its trailing-zero count is log2 n. For n 8 that is 3 bits, and index
    // 1 reverses to 4.
    const int bits = std::countr_zero(unsigned(n));
    for (int i = 0; i < n; ++i) {
        int r = 0;
        for (int b = 0; b < bits; ++b) r |= ((i >> b) & 1) << (bits - 1 - b);
        permuted[i] = ref[r];
    }
    EXPECT_LT(RelativeError(fft, permuted), kTolerance);

    // IFFT on the bit-reversed spectrum, still without reordering, must give back the input in
    // natural order.
    fft.IFFT();
    EXPECT_LT(RelativeError(fft, x), kTolerance);
}

TEST_P(FFTPathTest, TransformTouchesOnlyItsLength)
{
    const auto [path, size] = GetParam();
    const int n = FFTLength(size);
    TQxFFT fft(*path);
    fft.SetFFTSize(size);
    // A sentinel past the length, which any write beyond n in either direction would change.
    for (int i = n; i < kMaxFFTSize; ++i) fft.Complex()[i] = {1.5f, -2.5f};
    fft.FFT();
    fft.IFFT();
    for (int i = n; i < kMaxFFTSize; ++i) {
        ASSERT_EQ(fft.Complex()[i].re, 1.5f) << i;
        ASSERT_EQ(fft.Complex()[i].im, -2.5f) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(AllPathsAllSizes, FFTPathTest, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<PathAndSize>& info) {
                             // Test names may hold only letters, digits and underscores, so any
                             // other character in the path name becomes '_'.
                             std::string name = info.param.path->name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name + "_" + std::to_string(FFTLength(info.param.size));
                         });

TEST(FFTPaths, EveryPathAgreesWithThePortableOne)
{
    const int n = 2048;
    const auto x = RandomSignal(n, 99);
    // The scalar kernels are the reference every path must match to 1e-6.
    TQxFFT reference(kFFTKernelsScalar);
    reference.SetFFTSize(TQxFFTSize::fts2048);
    Load(reference, x);
    reference.FFT();
    std::vector<CD> expected(n);
    for (int i = 0; i < n; ++i) expected[i] = CD(reference.Complex()[i].re, reference.Complex()[i].im);
    for (const TQxFFTKernels* path : AvailableFFTKernels()) {
        TQxFFT fft(*path);
        fft.SetFFTSize(TQxFFTSize::fts2048);
        Load(fft, x);
        fft.FFT();
        EXPECT_LT(RelativeError(fft, expected), 1e-6) << path->name;
    }
}

TEST(FFTPaths, SelectedPathIsTheWidestAvailable)
{
    // The last entry of AvailableFFTKernels must be the selected one, and a default-constructed
    // TQxFFT must use it.
    EXPECT_EQ(&SelectedFFTKernels(), AvailableFFTKernels().back());
    EXPECT_EQ(&TQxFFT().Kernels(), &SelectedFFTKernels());
}

TEST(FFTPaths, MultiplyIsTheComplexProduct)
{
    for (const TQxFFTKernels* path : AvailableFFTKernels()) {
        const int n = 13;   // not a whole number of vectors
        std::vector<TComplex> a(n), b(n);
        for (int i = 0; i < n; ++i) {
            a[i] = {0.5f * i - 3, 1.0f + 0.25f * i};
            b[i] = {-0.75f * i, 2.0f - i};
        }
        auto product = a;
        // Multiply writes the product over its first argument.
        path->Multiply(product.data(), b.data(), n);
        for (int i = 0; i < n; ++i) {
            const auto expected = std::complex<float>(a[i].re, a[i].im) * std::complex<float>(b[i].re, b[i].im);
            EXPECT_NEAR(product[i].re, expected.real(), 1e-5) << path->name << " " << i;
            EXPECT_NEAR(product[i].im, expected.imag(), 1e-5) << path->name << " " << i;
        }
    }
}

TEST(FFT, DefaultsAndSizes)
{
    TQxFFT fft;
    EXPECT_TRUE(fft.Scale());
    EXPECT_TRUE(fft.ReOrder());
    EXPECT_EQ(fft.FFTSize(), TQxFFTSize::fts512);
    EXPECT_EQ(fft.FFTSizeInt(), 512);
    // The whole 8192-value buffer starts zeroed, not only the 512 values in use.
    for (int i = 0; i < kMaxFFTSize; ++i) ASSERT_EQ(fft.Complex()[i].re, 0.0f);
    fft.SetFFTSize(TQxFFTSize::fts8192);
    EXPECT_EQ(fft.FFTSizeInt(), 8192);
}

TEST(FFT, InverseWithoutScaleIsNTimesLarger)
{
    TQxFFT fft;
    fft.SetFFTSize(TQxFFTSize::fts64);
    fft.SetScale(false);
    fft.Complex()[0] = {1.0f, 0.0f};
    fft.IFFT();
    // An impulse at 0 transforms to all ones only when the 1/n scale is skipped; scaled, each
    // value would be 1/64.
    for (int i = 0; i < 64; ++i) EXPECT_FLOAT_EQ(fft.Complex()[i].re, 1.0f);
}

// Resident pages among those the 8192-value block at `data` lies on.
int ResidentPages(const void* data)
{
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    // mincore needs a page-aligned start, so the start is rounded down and the page count rounded
    // up to cover the block's end.
    const auto start = reinterpret_cast<std::uintptr_t>(data) / page * page;
    const auto end = reinterpret_cast<std::uintptr_t>(data) + kMaxFFTSize * sizeof(TComplex);
    std::vector<unsigned char> resident((end - start + page - 1) / page);
    if (mincore(reinterpret_cast<void*>(start), end - start, resident.data()) != 0) return -1;
    int count = 0;
    // Only the low bit of each mincore byte reports residency.
    for (unsigned char r : resident) count += r & 1;
    return count;
}

// A player holds some twenty transforms (the equalizer has ten kernels per set, most never designed):
// each may hold memory only for the length it runs at.
TEST(FFT, AShortTransformHoldsMemoryOnlyForItsLength)
{
    TQxFFT fft;
    fft.SetFFTSize(TQxFFTSize::fts2048);
    const auto x = RandomSignal(2048, 7);
    for (int i = 0; i < 2048; ++i) fft.Complex()[i] = {float(x[i].real()), float(x[i].imag())};
    fft.FFT();
    fft.IFFT();
    EXPECT_NEAR(fft.Complex()[2047].re, x[2047].real(), 1e-4);
    // These are the pages 2048 values fill. Equality needs the buffer to start on a page boundary,
    // because ResidentPages counts from the page that holds the start.
    const int used = int(2048 * sizeof(TComplex) / sysconf(_SC_PAGESIZE));
    EXPECT_EQ(ResidentPages(fft.Complex()), used);
    TQxFFT idle;
    // A transform that has never run holds no resident pages.
    EXPECT_EQ(ResidentPages(idle.Complex()), 0);
}

TEST(FFT, FlushZeroesTheWholeBuffer)
{
    TQxFFT fft;
    // Index 8191 lies beyond the default 512 length, yet Flush must clear it too.
    fft.Complex()[8191] = {3, 4};
    fft.Complex()[0] = {1, 2};
    fft.Flush();
    EXPECT_EQ(fft.Complex()[8191].re, 0.0f);
    EXPECT_EQ(fft.Complex()[0].im, 0.0f);
}

}  // namespace
