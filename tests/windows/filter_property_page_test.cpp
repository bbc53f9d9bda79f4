// The property page of our own on running GStreamer elements: what may change while playing is
// edited within its range and reaches the element at once; the rest is only shown.
#include "windows/filter_property_page.h"

#include "platform/graph/decoder_filter.h"
#include "windows/audio_mixer_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <gst/gst.h>
#include <gtest/gtest.h>

namespace {

struct TRunningPipeline {
    // Declared before pipeline so GStreamer is initialised before gst_parse_launch runs in the
    // next member's initialiser.
    bool initialised = gst_init_check(nullptr, nullptr, nullptr);
    // A live tone through a volume element into a clock-synced sink gives a graph that keeps
    // playing; the element names are the prefixes of the page's editor keys.
    GstElement* pipeline = gst_parse_launch("audiotestsrc name=tone is-live=true ! volume name=gain ! fakesink name=sink sync=true", nullptr);
    TRunningPipeline() { gst_element_set_state(pipeline, GST_STATE_PLAYING); }
    ~TRunningPipeline()
    {
        // The pipeline is brought down to NULL before its reference is dropped.
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
    }
    // gst_bin_get_by_name returns a new reference, which the caller must unref, as the test does
    // at its end.
    GstElement* Child(const char* name) const { return gst_bin_get_by_name(GST_BIN(pipeline), name); }
};

} // namespace

TEST(FilterPropertyPage, ChangesMadeOnThePageReachTheRunningElementsWithinTheirRanges)
{
    TRunningPipeline graph;
    ASSERT_NE(graph.pipeline, nullptr);
    // Waits up to five seconds for the change to PLAYING, so the edits below reach elements that
    // are really playing.
    ASSERT_EQ(gst_element_get_state(graph.pipeline, nullptr, nullptr, 5 * GST_SECOND), GST_STATE_CHANGE_SUCCESS);
    TFilterPropertyPage page(graph.pipeline, QStringLiteral("Graph"), nullptr);
    EXPECT_EQ(page.windowTitle(), u"Graph");

    // Editors are looked up as "element-name.property-name".
    auto* volume = qobject_cast<QDoubleSpinBox*>(page.Editor(QStringLiteral("gain.volume")));
    ASSERT_NE(volume, nullptr);
    // The spin box range matches the volume property's own limits, 0 to 10.
    EXPECT_DOUBLE_EQ(volume->minimum(), 0.0);
    EXPECT_DOUBLE_EQ(volume->maximum(), 10.0);
    volume->setValue(0.25);
    // The spin box clamps 99 to 10, and the element reads 10 afterwards, so the value reached it
    // at once.
    volume->setValue(99.0); // beyond the range: held at its end
    GstElement* gain = graph.Child("gain");
    gdouble level = 0;
    g_object_get(gain, "volume", &level, nullptr);
    EXPECT_DOUBLE_EQ(level, 10.0);

    auto* mute = qobject_cast<QCheckBox*>(page.Editor(QStringLiteral("gain.mute")));
    ASSERT_NE(mute, nullptr);
    mute->setChecked(true);
    gboolean muted = FALSE;
    g_object_get(gain, "mute", &muted, nullptr);
    EXPECT_TRUE(muted);

    // An enum property gets a combo box of value nicknames; choosing "square" must set that
    // value's number on the element.
    auto* wave = qobject_cast<QComboBox*>(page.Editor(QStringLiteral("tone.wave")));
    ASSERT_NE(wave, nullptr);
    wave->setCurrentIndex(wave->findText(QStringLiteral("square")));
    GstElement* tone = graph.Child("tone");
    gint waveform = -1;
    g_object_get(tone, "wave", &waveform, nullptr);
    EXPECT_EQ(waveform, 1) << "square is the second waveform";

    // Names and construction-time choices are shown, not edited.
    EXPECT_EQ(page.Editor(QStringLiteral("gain.name")), nullptr);
    // last-message can only be read, so it gets no editor, only a shown value such as the label
    // found below.
    EXPECT_EQ(page.Editor(QStringLiteral("sink.last-message")), nullptr) << "read only";
    EXPECT_NE(page.findChild<QLabel*>(), nullptr);
    gst_object_unref(tone);
    gst_object_unref(gain);
}

TEST(FilterPropertyPage, OnlyWritablePropertiesThatMayChangeWhilePlayingAreEditable)
{
    // Each case pairs a property's flags with whether the page may edit it while playing.
    struct TCase {
        GParamFlags flags;
        bool editable;
    };
    // Plain read-write and mutable-in-PLAYING are editable; mutable only in READY or PAUSED,
    // construct-only and read-only are not.
    const TCase cases[] = {
        {G_PARAM_READWRITE, true},
        {GParamFlags(G_PARAM_READWRITE | GST_PARAM_MUTABLE_PLAYING), true},
        {GParamFlags(G_PARAM_READWRITE | GST_PARAM_MUTABLE_READY), false},
        {GParamFlags(G_PARAM_READWRITE | GST_PARAM_MUTABLE_PAUSED), false},
        {GParamFlags(G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY), false},
        {G_PARAM_READABLE, false},
    };
    for (const TCase& c : cases) {
        GParamSpec* spec = g_param_spec_int("x", "x", "x", 0, 10, 0, c.flags);
        // A new spec is floating; ref_sink takes that reference so the unref below frees it.
        g_param_spec_ref_sink(spec);
        EXPECT_EQ(TFilterPropertyPage::EditableWhilePlaying(spec), c.editable) << int(c.flags);
        g_param_spec_unref(spec);
    }
}

TEST(AudioMixerPage, TheChosenOutputChannelsReachTheDecoder)
{
    gst_init_check(nullptr, nullptr, nullptr);
    TDecoderFilter decoder(QUuid(), TFilterRole::AudioDecoder, true);
    TAudioMixerPage page(decoder, QStringLiteral("LAV Audio Decoder"), nullptr);
    EXPECT_EQ(page.windowTitle(), u"LAV Audio Decoder");
    // The channel combo's item data is the channel count, with 0 meaning the layout as decoded.
    EXPECT_EQ(page.Channels()->currentData().toInt(), 0) << "as decoded at first";
    // The last step sets 0 again, checking that the page can go back to the decoded layout.
    for (const int channels : {1, 2, 0}) {
        page.Channels()->setCurrentIndex(page.Channels()->findData(channels));
        EXPECT_EQ(decoder.OutputChannels(), channels);
    }
    // Normalisation starts on, and each change of the tick reaches the decoder at once.
    EXPECT_TRUE(page.Normalize()->isChecked()) << "normalized as designed";
    page.Normalize()->setChecked(false);
    EXPECT_FALSE(decoder.Normalised());
    page.Normalize()->setChecked(true);
    EXPECT_TRUE(decoder.Normalised());
    TDecoderFilter video(QUuid(), TFilterRole::VideoDecoder, true);
    // Setters return false when they refuse: a video decoder takes neither setting, and the audio
    // decoder refuses 6 channels.
    EXPECT_FALSE(video.SetOutputChannels(1)) << "a video decoder has no channels";
    EXPECT_FALSE(video.SetNormalised(false));
    EXPECT_FALSE(decoder.SetOutputChannels(6));
}
