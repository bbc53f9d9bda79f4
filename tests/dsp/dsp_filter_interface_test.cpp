/*
 * Exercises the DSP element's control interface directly, with no pipeline running: each test
 * builds a fresh element, edits its filter chain through IQxDSPFilterInterface and checks the
 * answers. The tests cover the return codes, the order of items and what is written to output
 * arguments. Names() reads the chain back as one string. The fixture owns the element, and fDSP
 * points into the parts made with it, so every call runs between SetUp and TearDown.
 */
#include "dsp/element/dsp_filter_element.h"
#include "dsp/element/filter_item.h"
#include "dsp/amplify.h"
#include "dsp/equalizer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DSPFilterInterface : public testing::Test {
protected:
    void SetUp() override
    {
        gst_init(nullptr, nullptr);
        fParts = MakeDSPFilter();
        ASSERT_NE(fParts.element, nullptr);
        // Sinks the floating reference so that the fixture owns the element and the single unref
        // in TearDown releases it.
        gst_object_ref_sink(fParts.element);
        fDSP = fParts.control;
    }
    void TearDown() override { gst_object_unref(fParts.element); }

    // The engine's standard chain: amplifier, then equalizer.
    void StandardChain()
    {
        ASSERT_EQ(fDSP->set_RemoveAllFilters(), S_OK);
        ASSERT_EQ(fDSP->set_AddFilter(-1, std::uint8_t(TQxFilterType::ftAmplify)), S_OK);
        ASSERT_EQ(fDSP->set_AddFilter(-1, std::uint8_t(TQxFilterType::ftEqualizer)), S_OK);
    }

    // Lists each item's name followed by ";", with "?" for a null name; an empty chain gives "".
    std::string Names()
    {
        std::string names;
        std::int32_t count = 0;
        fDSP->get_FilterCount(&count);
        for (int i = 0; i < count; ++i) {
            const char* name = nullptr;
            fDSP->get_FilterName(i, &name);
            names += std::string(name ? name : "?") + ";";
        }
        return names;
    }

    TQxDSPFilterParts fParts;
    IQxDSPFilterInterface* fDSP = nullptr;
};

TEST_F(DSPFilterInterface, ElementsAnswerTheirOwnInterfacesOnly)
{
    EXPECT_EQ(DSPFilterInterfaceOf(fParts.element), fParts.control);
    EXPECT_EQ(DSPFilterVisualInterfaceOf(fParts.element), fParts.visual);
    GstElement* other = gst_element_factory_make("identity", nullptr);
    EXPECT_EQ(DSPFilterInterfaceOf(other), nullptr);
    EXPECT_EQ(DSPFilterVisualInterfaceOf(nullptr), nullptr);
    gst_object_unref(gst_object_ref_sink(other));
}

TEST_F(DSPFilterInterface, AddingInsertingMovingAndDeleting)
{
    StandardChain();
    EXPECT_EQ(Names(), "Amplify;Equalizer;");
    // An index past the end appends; 0 and up inserts.
    EXPECT_EQ(fDSP->set_AddFilter(7, std::uint8_t(TQxFilterType::ftEqualizer)), S_OK);
    // Index 0 inserts at the front; an ftNone item is named "Error", so the chain reads Error,
    // Amplify, Equalizer, Equalizer.
    EXPECT_EQ(fDSP->set_AddFilter(0, std::uint8_t(TQxFilterType::ftNone)), S_OK);
    EXPECT_EQ(Names(), "Error;Amplify;Equalizer;Equalizer;");
    // Moving item 0 to index 3, the last of four, sends it to the end and shifts the others down
    // by one.
    EXPECT_EQ(fDSP->set_MoveFilter(0, 3), S_OK);
    EXPECT_EQ(Names(), "Amplify;Equalizer;Equalizer;Error;");
    // Index 4 is past the last of four items, so nothing moves; a negative source index is refused
    // the same way.
    EXPECT_EQ(fDSP->set_MoveFilter(0, 4), S_FALSE);
    EXPECT_EQ(fDSP->set_MoveFilter(-1, 0), S_FALSE);
    // Deleting index 1 removes the first Equalizer, which leaves three items, so index 3 is then
    // out of range.
    EXPECT_EQ(fDSP->set_DeleteFilter(1), S_OK);
    EXPECT_EQ(fDSP->set_DeleteFilter(3), S_FALSE);
    EXPECT_EQ(Names(), "Amplify;Equalizer;Error;");
    std::uint8_t type = 99;
    EXPECT_EQ(fDSP->get_FilterType(1, &type), S_OK);
    EXPECT_EQ(type, std::uint8_t(TQxFilterType::ftEqualizer));
    EXPECT_EQ(fDSP->set_RemoveAllFilters(), S_OK);
    EXPECT_EQ(Names(), "");
}

TEST_F(DSPFilterInterface, BadIndexesChangeNothing)
{
    StandardChain();
    // With two items, -1 lies below the range and 2 and 5 lie above it; every call must answer
    // S_FALSE and leave its output argument as it was.
    for (const int index : {-1, 2, 5}) {
        const char* name = "unchanged";
        std::uint8_t type = 99;
        TQxBool flag = 5;
        std::shared_ptr<void> object;
        TQxFilterItem* item = nullptr;
        EXPECT_EQ(fDSP->get_FilterName(index, &name), S_FALSE) << index;
        EXPECT_STREQ(name, "unchanged");
        EXPECT_EQ(fDSP->get_FilterType(index, &type), S_FALSE) << index;
        EXPECT_EQ(type, 99);
        EXPECT_EQ(fDSP->get_WindowShown(index, &flag), S_FALSE) << index;
        EXPECT_EQ(fDSP->set_WindowShown(index, -1), S_FALSE) << index;
        EXPECT_EQ(fDSP->get_EnableFilter(index, &flag), S_FALSE) << index;
        EXPECT_EQ(fDSP->set_EnableFilter(index, -1), S_FALSE) << index;
        // Checked after both the get and the set: a refused get_EnableFilter writes nothing into
        // the flag.
        EXPECT_EQ(flag, 5);
        EXPECT_EQ(fDSP->set_DeleteFilter(index), S_FALSE) << index;
        EXPECT_EQ(fDSP->get_FilterClass(index, &object), S_FALSE) << index;
        EXPECT_EQ(fDSP->get_FilterInterface(index, &object), S_FALSE) << index;
        EXPECT_EQ(object, nullptr);
        EXPECT_EQ(fDSP->get_FilterItem(index, &item), S_FALSE) << index;
        EXPECT_EQ(item, nullptr);
    }
    EXPECT_EQ(Names(), "Amplify;Equalizer;");
}

TEST_F(DSPFilterInterface, FilterInterfacesByKind)
{
    StandardChain();
    std::shared_ptr<void> amp, eq, none;
    ASSERT_EQ(fDSP->get_FilterInterface(0, &amp), S_OK);
    ASSERT_EQ(fDSP->get_FilterInterface(1, &eq), S_OK);
    // A null output pointer is refused with E_POINTER rather than S_FALSE.
    EXPECT_EQ(fDSP->get_FilterInterface(1, nullptr), E_POINTER);
    fDSP->set_AddFilter(-1, std::uint8_t(TQxFilterType::ftNone));
    // An ftNone item has no component interface; the call answers E_NOTIMPL and leaves the pointer
    // empty.
    EXPECT_EQ(fDSP->get_FilterInterface(2, &none), E_NOTIMPL);
    EXPECT_EQ(none, nullptr);

    // The interfaces reach the chain's components: enabling through the table shows there.
    auto* amplify = static_cast<IQxAmplify*>(amp.get());
    auto* equalizer = static_cast<IQxEqualizer*>(eq.get());
    // The table's enable and the component's own enable are one setting: a change made through
    // either side reads back through the other as -1.
    EXPECT_EQ(fDSP->set_EnableFilter(0, -1), S_OK);
    TQxBool enabled = 0;
    amplify->get_Enabled(&enabled);
    EXPECT_EQ(enabled, -1);
    equalizer->set_Enabled(-1);
    EXPECT_EQ(fDSP->get_EnableFilter(1, &enabled), S_OK);
    EXPECT_EQ(enabled, -1);
    std::uint8_t size = 0;
    equalizer->get_FFTSize(&size);
    // A new equalizer starts at an FFT size of 2048.
    EXPECT_EQ(size, std::uint8_t(TQxFFTSize::fts2048));

    // A counted reference: the component outlives the chain's item.
    fDSP->set_RemoveAllFilters();
    // After RemoveAllFilters, the shared_ptr taken earlier still keeps the amplifier alive, so
    // setting and reading its volume still works.
    amplify->set_Volume(0, 20000);
    std::int32_t volume = 0;
    amplify->get_Volume(0, &volume);
    EXPECT_EQ(volume, 20000);
}

TEST_F(DSPFilterInterface, ItemsKeepTheirSettings)
{
    StandardChain();
    TQxFilterItem* item = nullptr;
    ASSERT_EQ(fDSP->get_FilterItem(1, &item), S_OK);
    // The settings block size is pinned for each kind: 366 for the equalizer and 50 for the
    // amplifier.
    EXPECT_EQ(item->SettingsSize(), 366);
    EXPECT_EQ(item->Name(), "Equalizer");
    ASSERT_EQ(fDSP->get_FilterItem(0, &item), S_OK);
    EXPECT_EQ(item->SettingsSize(), 50);
    EXPECT_EQ(fDSP->set_WindowShown(0, -1), S_OK);
    TQxBool shown = 0;
    fDSP->get_WindowShown(0, &shown);
    EXPECT_EQ(shown, -1);
    // Resetting the windows clears every item's shown flag back to 0.
    EXPECT_EQ(fDSP->set_ResetShownWindows(), S_OK);
    fDSP->get_WindowShown(0, &shown);
    EXPECT_EQ(shown, 0);
}

// A new element with an empty chain and no stream gives these answers.
TEST_F(DSPFilterInterface, FixedAnswers)
{
    std::int32_t value = 0;
    EXPECT_EQ(fDSP->get_FilterVersion(&value), S_OK);
    EXPECT_EQ(value, 1030);
    EXPECT_EQ(fDSP->get_PresetCount(&value), S_OK);
    EXPECT_EQ(value, 0);
    TQxBool exist = -1;
    EXPECT_EQ(fDSP->get_PresetExist("(Default)", &exist), S_FALSE);
    EXPECT_EQ(exist, 0);
    const char* name = "unchanged";
    EXPECT_EQ(fDSP->get_PresetName(0, &name), S_FALSE);
    EXPECT_STREQ(name, "unchanged");
    std::int64_t usage = 7;
    EXPECT_EQ(fDSP->get_CPUUsage(&usage), S_FALSE);
    EXPECT_EQ(usage, 0);
    TQxBool flag = -1;
    EXPECT_EQ(fDSP->get_TrayiconVisible(&flag), S_FALSE);
    EXPECT_EQ(flag, 0);
    // Inert slots write nothing and keep their codes.
    std::int32_t untouched = 42;
    EXPECT_EQ(fDSP->get_DSPCount(&untouched), S_FALSE);
    EXPECT_EQ(fDSP->get_Delay(&untouched), S_OK);
    EXPECT_EQ(fDSP->get_BitrateConversionBits(&untouched), S_FALSE);
    EXPECT_EQ(untouched, 42);
    const TDSStream* stream = nullptr;
    // Stream info is always present; before any format has been negotiated it reports a frequency
    // of 0.
    EXPECT_EQ(fDSP->get_StreamInfo(&stream), S_OK);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->Frequency, 0);
}

}  // namespace
