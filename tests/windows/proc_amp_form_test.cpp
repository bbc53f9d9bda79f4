/*
 * Tests the conversion between renderer values and slider positions, and the picture-adjustment
 * window working on a real videobalance element through TVideoProcessor. Renderer values are 16.16
 * fixed-point numbers: SliderFromFixed multiplies by a scale and rounds half to even, and
 * FixedFromSlider divides back and truncates, so every position from -1000 to 1000 survives the
 * round trip. The window tests show each slider's range and current value after Prepare, check
 * that moving a slider changes only its own element property, check that reset buttons restore the
 * defaults, and check that Escape and C close the window.
 */
#include "platform/graph/gst_runtime.h"
#include "platform/graph/video_processor.h"
#include "support/temp_env.h"
#include "windows/proc_amp_form.h"
#include "windows/proc_amp_scale.h"

#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <gst/gst.h>
#include <gtest/gtest.h>

namespace {
// Builds a 16.16 value: the whole part times 65536 plus a fraction counted in 1/65536ths, so
// Fixed(1, 32768) is 98304, meaning 1.5, and Fixed(-3, 32768) is -163840, meaning -2.5.
constexpr std::int32_t Fixed(int integer, int fraction) { return integer * 65536 + fraction; }
} // namespace

TEST(ProcAmpScale, RendererValuesBecomeTheNearestSliderPositionHalvesToEven)
{
    // Each case gives a fixed value, a scale and the expected position. The last two cases show
    // where rounding turns: 328/65536 × 100 ≈ 0.5005 rounds to 1, while 327/65536 × 100 ≈ 0.4990
    // rounds to 0.
    const struct {
        std::int32_t value;
        int scale;
        int position;
    } cases[] = {
        {Fixed(0, 0), 100, 0},
        {Fixed(10, 0), 100, 1000},      // a contrast range 0..10 is a slider 0..1000
        {Fixed(1, 0), 100, 100},        // with its default 1 at 100
        {Fixed(1, 32768), 100, 150},
        {Fixed(3, 0), 1, 3},            // whole values stay whole (not one up when odd)
        {Fixed(-100, 0), 1, -100},
        {Fixed(180, 0), 1, 180},
        {Fixed(2, 32768), 1, 2},        // 2.5: to the even 2
        {Fixed(3, 32768), 1, 4},        // 3.5: to the even 4
        {Fixed(-3, 32768), 1, -2},      // -2.5: to the even -2
        {Fixed(0, 328), 100, 1},        // 0.005: 0.5005 x 100 rounds up
        {Fixed(0, 327), 100, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(SliderFromFixed(c.value, c.scale), c.position) << c.value << " at scale " << c.scale;
}

TEST(ProcAmpScale, SliderPositionsBecomeRendererValuesAndComeBackUnchanged)
{
    EXPECT_EQ(FixedFromSlider(150, 100), Fixed(1, 32768)) << "150 at contrast's scale is 1.5";
    EXPECT_EQ(FixedFromSlider(1, 100), Fixed(0, 655)) << "0.01: (65536 + 50) / 100 truncated";
    EXPECT_EQ(FixedFromSlider(-37, 1), Fixed(-37, 0));
    EXPECT_EQ(FixedFromSlider(1000, 100), Fixed(10, 0));
    // All 2001 positions at scales 1 and 100 must come back unchanged after going to fixed point
    // and back; ASSERT stops the test at the first failure instead of reporting thousands.
    for (int scale : {1, 100})
        for (int position = -1000; position <= 1000; ++position)
            ASSERT_EQ(SliderFromFixed(FixedFromSlider(position, scale), scale), position) << position << " at scale " << scale;
    // The contrast range 0..10 shows ticks every 100.
    EXPECT_EQ((SliderFromFixed(Fixed(10, 0), 100) - SliderFromFixed(0, 100)) / 10, 100);
}

// The fixture creates a videobalance element and takes ownership of its floating reference with
// gst_object_ref_sink, hands it to a TVideoProcessor, and drops its own reference in TearDown.
class ProcAmpForm : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gst_runtime::Initialise());
        fBalance = gst_element_factory_make("videobalance", nullptr);
        ASSERT_NE(fBalance, nullptr);
        gst_object_ref_sink(fBalance);
        fProcessor.emplace(fBalance);
    }
    void TearDown() override
    {
        if (fBalance) gst_object_unref(fBalance);
    }
    // Reads a gdouble property of the element; a failed read leaves 0.
    double Property(const char* name) const
    {
        gdouble value = 0;
        g_object_get(fBalance, name, &value, nullptr);
        return value;
    }

    TTempDataHome fHome;
    GstElement* fBalance = nullptr;
    std::optional<TVideoProcessor> fProcessor;
};

TEST_F(ProcAmpForm, SlidersTakeTheRangesMoveTheRendererAndResetToItsDefault)
{
    TProcAmpForm form;
    EXPECT_FALSE(form.Prepare()) << "no processor: nothing to control";
    EXPECT_FALSE(form.tbHue->isEnabled());
    // Saturation is set to 0.5 before Prepare, so its slider must show the current 50 rather than
    // the default.
    form.SetProcessor(&*fProcessor);
    fProcessor->SetValue(TVideoProcessor::Saturation, TVideoProcessor::Fixed(0.5));
    ASSERT_TRUE(form.Prepare());
    const struct {
        QSlider* slider;
        int minimum, maximum, tick, position;
    } sliders[] = {
        {form.tbBrightness, -100, 100, 20, 0},
        {form.tbContrast, 0, 200, 20, 100},
        {form.tbHue, -180, 180, 36, 0},
        {form.tbSaturation, 0, 200, 20, 50}, // the current value, not the default
    };
    for (const auto& s : sliders) {
        SCOPED_TRACE(s.slider->objectName().toStdString());
        EXPECT_TRUE(s.slider->isEnabled());
        EXPECT_EQ(s.slider->minimum(), s.minimum);
        EXPECT_EQ(s.slider->maximum(), s.maximum);
        EXPECT_EQ(s.slider->tickInterval(), s.tick);
        EXPECT_EQ(s.slider->value(), s.position);
    }
    EXPECT_EQ(form.edSaturation->text(), QStringLiteral("50"));

    form.tbHue->setValue(90);
    EXPECT_EQ(form.edHue->text(), QStringLiteral("90"));
    // The hue slider spans ±180 and the element's hue property spans ±1, so 90 reads back as 0.5.
    EXPECT_NEAR(Property("hue"), 0.5, 1e-6) << "90 of 180 degrees";
    form.tbContrast->setValue(150);
    EXPECT_NEAR(Property("contrast"), 1.5, 1e-4);
    EXPECT_EQ(Property("brightness"), 0.0) << "only the moved property changes";

    form.sbHueReset->click();
    EXPECT_EQ(form.tbHue->value(), 0);
    EXPECT_EQ(form.edHue->text(), QStringLiteral("0"));
    EXPECT_EQ(Property("hue"), 0.0);
    // Resetting saturation restores the element's default, 1.0, not the 0.5 set before Prepare.
    form.sbSaturationReset->click();
    EXPECT_NEAR(Property("saturation"), 1.0, 1e-6);
}

TEST_F(ProcAmpForm, EscapeAndCClose)
{
    TProcAmpForm form;
    form.SetProcessor(&*fProcessor);
    // The window is shown again for each key, since the key before it closed it.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_C}) {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QTest::keyClick(form.tbBrightness, key);
        EXPECT_FALSE(form.isVisible()) << key;
    }
}
