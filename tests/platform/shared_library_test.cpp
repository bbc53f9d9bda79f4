/*
 * Checks that TSharedLibrary binds a function pointer to a symbol a loaded library exports, and
 * sets the pointer to null for a missing symbol or a library that did not load.
 */
#include "platform/desktop/shared_library.h"

#include <gtest/gtest.h>

namespace {
// Non-null starting values, so the test sees a failed Bind reset the pointer.
void Nothing() {}
double Same(double x) { return x; }
} // namespace

TEST(SharedLibrary, BindsWhatALibraryHasAndLeavesTheRestNull)
{
    const TSharedLibrary math("libm.so.6");
    ASSERT_TRUE(math.Loaded());
    double (*cosine)(double) = nullptr;
    ASSERT_TRUE(math.Bind(cosine, "cos"));
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    void (*absent)() = Nothing;
    EXPECT_FALSE(math.Bind(absent, "no_such_function_here"));
    EXPECT_EQ(absent, nullptr);

    const TSharedLibrary missing("libondarix-not-installed.so.1");
    EXPECT_FALSE(missing.Loaded());
    double (*sine)(double) = Same;
    EXPECT_FALSE(missing.Bind(sine, "sin"));
    EXPECT_EQ(sine, nullptr);
}
