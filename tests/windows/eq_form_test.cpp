/*
 * Tests the equalizer window TEqForm together with its slider rules: how a slider position maps to
 * an amplification and a hint text, the table of bins per band, the preset box and the on/off
 * switch stored as options, the signals the player applies, and the Preset menu's save, overwrite,
 * delete, reset and restore entries backed by EQ.xml in the data folder. The EqForm fixture gives
 * each test its own data home and finds controls by object name. Run and Enabled emit the menu's
 * aboutToShow before reading an entry, because that signal updates which entries are enabled.
 * TModalAnswers answers the dialogs from a polling timer. A damaged presets file is reported only
 * once the window shows, and is replaced only after the user agrees, with the old file kept beside
 * it.
 */
#include "platform/store/options.h"
#include "platform/store/settings_store.h"
#include "support/file_bytes.h"
#include "support/temp_env.h"
#include "windows/eq_default_presets.h"
#include "windows/eq_form.h"
#include "windows/eq_presets_file.h"
#include "windows/eq_slider_rules.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Answers the modal dialogs that open while it lives, in order: a message box with its button,
// an input dialog with its text (or cancelled). Notes what each one said.
class TModalAnswers {
public:
    // button answers a message box; text or cancel answers an input dialog.
    struct TAnswer {
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        QString text;
        bool cancel = false;
    };
    // The 5 ms timer keeps firing inside the nested event loop of a modal exec, which is how a
    // blocking dialog gets answered.
    explicit TModalAnswers(std::vector<TAnswer> answers) : fAnswers(std::move(answers))
    {
        fTimer.callOnTimeout([this] { Poll(); });
        fTimer.start(5);
    }
    QStringList seen;
    // True once every scripted answer has been used.
    bool AllUsed() const { return fNext == fAnswers.size(); }

private:
    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        // Most ticks find no dialog open and return here.
        if (!modal) return;
        // A dialog beyond the script is noted as "unexpected" and closed, so the test fails
        // instead of hanging.
        if (fNext >= fAnswers.size()) {
            seen << QStringLiteral("unexpected");
            modal->close();
            return;
        }
        // Answers are used once each, in the order the dialogs appear.
        const TAnswer& answer = fAnswers[fNext++];
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            // Stores text and informative text joined by '|' so a test can check both in one
            // string.
            seen << box->text() + u'|' + box->informativeText();
            // done ends the box's exec with the scripted button as its result.
            box->done(answer.button);
        } else if (auto* input = qobject_cast<QInputDialog*>(modal)) {
            // Stores the title and label, so a test can check which input was asked for.
            seen << QStringLiteral("input: ") + input->windowTitle() + u'/' + input->labelText();
            if (answer.cancel) {
                input->reject();
            } else {
                input->setTextValue(answer.text);
                input->accept();
            }
        }
    }

    std::vector<TAnswer> fAnswers;
    std::size_t fNext = 0;
    QTimer fTimer;
};

// A message box answer.
TModalAnswers::TAnswer Press(QMessageBox::StandardButton button) { return {button, {}, false}; }
// An input dialog answer that types the given text and accepts.
TModalAnswers::TAnswer Type(const QString& text) { return {QMessageBox::NoButton, text, false}; }

class EqForm : public testing::Test {
protected:
    // Kept separate from setup so a test can write options first; reset followed by Create stands
    // for a restart.
    void Create() { fForm = std::make_unique<TEqForm>(); }
    template <class T>
    T* Child(const char* name) const
    {
        return fForm->findChild<T*>(QString::fromLatin1(name));
    }
    // Sliders are named eq0 to eq9 by band.
    QSlider* Slider(int band) const { return Child<QSlider>(QStringLiteral("eq%1").arg(band).toLatin1().constData()); }
    QComboBox* Presets() const { return Child<QComboBox>("cmbEqualizerPreset"); }
    QCheckBox* Switch() const { return Child<QCheckBox>("chbEqEnable"); }
    QAction* Item(const char* name) const { return Child<QAction>(name); }
    // Opens the Preset menu's enabling rules and runs an entry.
    void Run(const char* entry) const
    {
        // Emits aboutToShow without opening the menu. The ASSERT keeps a disabled entry from being
        // triggered.
        emit Child<QMenu>("PopupMenu1")->aboutToShow();
        ASSERT_TRUE(Item(entry)->isEnabled()) << entry;
        Item(entry)->trigger();
    }
    bool Enabled(const char* entry) const
    {
        emit Child<QMenu>("PopupMenu1")->aboutToShow();
        return Item(entry)->isEnabled();
    }
    // setCurrentIndex alone does not emit activated, which Qt emits only for user choices, so it
    // is emitted by hand to act like the user.
    void Choose(const QString& name) const
    {
        const int index = Presets()->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        Presets()->setCurrentIndex(index);
        emit Presets()->activated(index);
    }
    // A drag of a slider's thumb by the mouse.
    void Drag(int band, int position) const
    {
        QSlider* slider = Slider(band);
        slider->setSliderDown(true);
        slider->setSliderPosition(position);
        slider->setSliderDown(false);
    }
    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i < Presets()->count(); ++i) names << Presets()->itemText(i);
        return names;
    }
    // The presets file the window reads and writes.
    QString FilePath() const { return fHome.DataFolder() + QStringLiteral("/EQ.xml"); }
    TEqPositions Sliders() const { return fForm->Positions(); }

    // Declared before the form, so the form is destroyed first, while its data home still exists.
    TTempDataHome fHome;
    std::unique_ptr<TEqForm> fForm;
};

// The positions of the built-in Rock preset.
const TEqPositions kRock{-40, -30, 30, 40, 20, -20, -40, -40, -40, -40};

} // namespace

TEST(EqSliderRules, AmpAndHintOfASliderPosition)
{
    // The cases fit an amplification of -0.6 × position cut toward zero (7 → -4.2 → -4) and a hint
    // of -0.12 dB × position with one decimal (-15 → +1.8 dB). Position 0 shows "0.0dB" with no
    // sign.
    const struct {
        int position;
        int amp;
        const char* hint;
    } cases[] = {
        {-100, 60, "+12.0dB"}, {-50, 30, "+6.0dB"}, {-15, 9, "+1.8dB"}, {-1, 0, "+0.1dB"}, {0, 0, "0.0dB"},
        {1, 0, "-0.1dB"},      {7, -4, "-0.8dB"},   {25, -15, "-3.0dB"}, {40, -24, "-4.8dB"}, {100, -60, "-12.0dB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EqSliderAmp(c.position), c.amp) << c.position;
        EXPECT_EQ(EqSliderHint(c.position), QString::fromLatin1(c.hint)) << c.position;
    }
    // Each band maps through the same rule: Rock's -40 gives 24 and its 30 gives -18.
    EXPECT_EQ(EqSliderAmps(kRock), (TEqualizerAmps{24, 18, -18, -24, -12, 12, 24, 24, 24, 24}));
}

TEST(EqSliderRules, TheBandsCoverTheLowerHalfOfTheTransformInOrder)
{
    // The bands must follow each other with no gap or overlap, from bin 0 up to bin 1023.
    int next = 0;
    for (const TEqualizerBins& bins : kEqualizerBandBins) {
        EXPECT_EQ(bins.first, next);
        EXPECT_GE(bins.last, bins.first);
        next = bins.last + 1;
    }
    EXPECT_EQ(next, 1024);
    // Band 3, labelled 600, covers bins 16 to 28.
    EXPECT_EQ(kEqualizerBandBins[3].first, 16);
    EXPECT_EQ(kEqualizerBandBins[3].last, 28);
}

TEST_F(EqForm, ControlsAndAFirstOpeningThatCreatesThePresetsFile)
{
    Create();
    EXPECT_EQ(fForm->windowTitle(), QStringLiteral("Equalizer"));
    EXPECT_TRUE(fForm->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The first window writes the built-in presets file when none exists.
    EXPECT_EQ(ReadBytes(FilePath()), EncodeEqPresets(DefaultEqPresets()));
    ASSERT_EQ(Presets()->count(), 19);
    // With no EQ option stored, "(Default)" is selected.
    EXPECT_EQ(Presets()->currentText(), QStringLiteral("(Default)")) << "the default of EQ";
    EXPECT_FALSE(Switch()->isChecked());
    EXPECT_EQ(Switch()->text(), QStringLiteral("Equalizer"));
    for (int band = 0; band < kEqSliderCount; ++band) {
        QSlider* slider = Slider(band);
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->orientation(), Qt::Vertical);
        EXPECT_EQ(slider->minimum(), -100);
        EXPECT_EQ(slider->maximum(), 100);
        EXPECT_TRUE(slider->invertedAppearance()) << "-100 at the top";
        EXPECT_EQ(slider->tickPosition(), QSlider::TicksBothSides);
        EXPECT_EQ(slider->tickInterval(), 25);
        // A page step of 0 keeps clicks on the groove from moving the thumb.
        EXPECT_EQ(slider->pageStep(), 0);
    }
    QStringList labels;
    for (QLabel* label : fForm->findChildren<QLabel*>()) labels << label->text();
    // Band labels and the +12, 0 and -12 dB scale labels.
    for (const char* text : {"60", "170", "310", "600", "1k", "3k", "6k", "12k", "14k", "16k", "+12dB", "0dB", "-12dB"})
        EXPECT_TRUE(labels.contains(QString::fromLatin1(text))) << text;
}

TEST_F(EqForm, TheStoredPresetAndSwitchAreTheEqualizersStateAndSurviveARestart)
{
    // Options are written before the window is created, so it starts from them.
    WriteOption(option::EQ, QStringLiteral("Rock"));
    WriteOption(option::EQEnabled, QStringLiteral("1"));
    Create();
    EXPECT_EQ(Presets()->currentText(), QStringLiteral("Rock"));
    EXPECT_EQ(Sliders(), kRock);
    EXPECT_TRUE(fForm->State().enabled);
    EXPECT_EQ(fForm->State().amps[3], -24) << "Rock's 600 band sends -24 to bins 16 ... 28";

    // Choosing Pop and switching off store both options at once, without closing the window.
    Choose(QStringLiteral("Pop"));
    Switch()->click();
    EXPECT_EQ(ReadOption(option::EQ), QStringLiteral("Pop"));
    EXPECT_EQ(ReadOption(option::EQEnabled), QStringLiteral("0"));
    // A new window after the reset reads the options back.
    fForm.reset();
    Create();
    EXPECT_EQ(Presets()->currentText(), QStringLiteral("Pop"));
    EXPECT_EQ(Sliders(), (TEqPositions{10, -15, -25, -25, -15, 10, 20, 20, 10, 10}));
    EXPECT_FALSE(Switch()->isChecked());

    // A stored name that is no preset selects nothing and leaves the sliders; an odd switch value
    // leaves the box.
    WriteOption(option::EQ, QStringLiteral("pop"));
    // Only "1" checks the switch; "yes" leaves it unchecked.
    WriteSetting(QStringLiteral("Global"), QStringLiteral("EQEnabled"), QStringLiteral("yes"));
    fForm.reset();
    Create();
    EXPECT_EQ(Presets()->currentIndex(), -1);
    EXPECT_EQ(Sliders(), TEqPositions{});
    EXPECT_FALSE(Switch()->isChecked());
}

TEST_F(EqForm, PresetsSlidersAndTheSwitchAnnounceWhatThePlayerApplies)
{
    Create();
    // bandsChanged counts single slider moves; equalizerChanged counts changes applied as a whole.
    QSignalSpy bands(fForm.get(), &TEqForm::bandsChanged);
    QSignalSpy whole(fForm.get(), &TEqForm::equalizerChanged);
    // A preset emits one equalizerChanged and no bandsChanged.
    Choose(QStringLiteral("Rock"));
    EXPECT_EQ(Sliders(), kRock);
    EXPECT_EQ(bands.count(), 0) << "a preset applies once, as a whole";
    EXPECT_EQ(whole.count(), 1);

    // On; off with the sliders untouched; on again, which sends everything again.
    Switch()->click();
    EXPECT_TRUE(fForm->State().enabled);
    Switch()->click();
    EXPECT_FALSE(fForm->State().enabled);
    EXPECT_EQ(Sliders(), kRock);
    Switch()->click();
    EXPECT_EQ(whole.count(), 4);
    EXPECT_TRUE(fForm->State().enabled);

    // Band 4 dragged to -50 gives an amplification of 30 and one bandsChanged.
    Drag(4, -50);
    EXPECT_EQ(bands.count(), 1);
    EXPECT_EQ(fForm->State().amps[4], 30);
}

TEST_F(EqForm, MovingASliderByHandClearsTheSelectionAndTheMenuFollows)
{
    Create();
    Choose(QStringLiteral("Rock"));
    // Save stays disabled while a preset is selected. Delete is disabled for built-in presets.
    EXPECT_FALSE(Enabled("mipSave")) << "a preset is selected";
    EXPECT_FALSE(Enabled("mipDelete")) << "built-in presets cannot be deleted";

    // A drag that ends on the preset's own value, Rock's 30 on band 2, keeps the selection.
    Drag(2, 30); // back where it was: still Rock
    EXPECT_EQ(Presets()->currentText(), QStringLiteral("Rock"));
    // Any other value clears the selection and empties the stored EQ option.
    Drag(2, -10);
    EXPECT_EQ(Presets()->currentIndex(), -1);
    EXPECT_EQ(ReadSetting(QStringLiteral("Global"), QStringLiteral("EQ")), QString()) << "no preset is current any more";
    EXPECT_TRUE(Enabled("mipSave"));
    EXPECT_FALSE(Enabled("mipDelete"));

    // The hint follows the thumb while it is held.
    auto* hint = Child<QLabel>("EqHint");
    Slider(5)->setSliderDown(true);
    EXPECT_TRUE(hint->isVisible());
    Slider(5)->setSliderPosition(-50);
    EXPECT_EQ(hint->text(), QStringLiteral("+6.0dB"));
    Slider(5)->setSliderPosition(25);
    EXPECT_EQ(hint->text(), QStringLiteral("-3.0dB"));
    Slider(5)->setSliderDown(false);
    EXPECT_FALSE(hint->isVisible());

    Choose(QStringLiteral("Rock"));
    // With the inverted slider, Up lowers the value from Rock's -40 to -41, toward +12 dB at the
    // top. A key press clears the selection like a drag does.
    QTest::keyClick(Slider(0), Qt::Key_Up);
    EXPECT_EQ(Slider(0)->value(), -41) << "Up moves the thumb up, toward +12 dB";
    EXPECT_EQ(Presets()->currentIndex(), -1) << "a key moves it by hand too";
}

TEST_F(EqForm, SaveOverwriteDeleteResetAndRestore)
{
    Create();
    // The sliders no longer match a preset, so Save is enabled.
    Drag(0, -50);
    {
        // The typed name is trimmed and given the "# " prefix of user presets.
        TModalAnswers answers({Type(QStringLiteral("  Mine  "))});
        Run("mipSave");
        EXPECT_EQ(answers.seen, QStringList{"input: Preset/Name"});
    }
    // The new preset is added last, selected, and stored as the current option.
    EXPECT_EQ(Names().last(), QStringLiteral("# Mine"));
    EXPECT_EQ(Presets()->currentText(), QStringLiteral("# Mine"));
    EXPECT_EQ(ReadOption(option::EQ), QStringLiteral("# Mine"));
    // Delete is enabled for a user preset.
    EXPECT_TRUE(Enabled("mipDelete"));

    // Band 1 changes, so Save is enabled again.
    Drag(1, 20);
    {
        // Saving under an existing name asks to overwrite; Cancel leaves the file's bytes
        // unchanged.
        TModalAnswers answers({Type(QStringLiteral("Mine")), Press(QMessageBox::Cancel)});
        const QByteArray before = ReadBytes(FilePath());
        Run("mipSave");
        EXPECT_EQ(answers.seen.value(1), QStringLiteral("Overwrite this preset?|"));
        EXPECT_EQ(ReadBytes(FilePath()), before) << "Cancel leaves the file";
    }
    {
        // Ok replaces the preset: one "# Mine" remains, still last, now holding both dragged
        // values.
        TModalAnswers answers({Type(QStringLiteral("Mine")), Press(QMessageBox::Ok)});
        Run("mipSave");
        EXPECT_TRUE(answers.AllUsed());
    }
    EXPECT_EQ(Names().count(QStringLiteral("# Mine")), 1);
    EXPECT_EQ(Names().last(), QStringLiteral("# Mine"));
    EXPECT_EQ(*TEqPresetStore(FilePath()).Find(QStringLiteral("# Mine")), (TEqPositions{-50, 20, 0, 0, 0, 0, 0, 0, 0, 0}));

    // Cancelled or blank: nothing is saved.
    Drag(2, 5);
    // A cancelled dialog and a name of spaces both save nothing; the count stays at 19 built-ins
    // plus "# Mine".
    for (const auto& answer : {TModalAnswers::TAnswer{QMessageBox::NoButton, {}, true}, Type(QStringLiteral("   "))}) {
        TModalAnswers answers({answer});
        Run("mipSave");
        EXPECT_EQ(Names().size(), 20);
    }
    {
        // A built-in name is saved as "# (Default)", so the built-in "(Default)" is kept first and
        // unchanged.
        TModalAnswers answers({Type(QStringLiteral("(Default)"))});
        Run("mipSave");
    }
    EXPECT_EQ(Names().mid(19), (QStringList{"# Mine", "# (Default)"}));
    EXPECT_EQ(Names().first(), QStringLiteral("(Default)"));

    // Deleting the selected, stored preset leaves no selection after the reload.
    Choose(QStringLiteral("# Mine"));
    const TEqPositions mine = Sliders();
    Run("mipDelete");
    EXPECT_EQ(Names().mid(19), QStringList{"# (Default)"});
    EXPECT_EQ(Presets()->currentIndex(), -1);
    EXPECT_EQ(Sliders(), mine) << "the sliders stay";

    // Reset sets every slider to 0, selects "(Default)" at index 0 and stores it.
    Run("mipReset");
    EXPECT_EQ(Sliders(), TEqPositions{});
    EXPECT_EQ(Presets()->currentIndex(), 0);
    EXPECT_EQ(ReadOption(option::EQ), QStringLiteral("(Default)"));

    {
        // Restore asks first; No keeps the 20 presets.
        TModalAnswers answers({Press(QMessageBox::No)});
        Run("mipRestore");
        EXPECT_EQ(answers.seen, QStringList{"This operation will restore the preset list to default! Continue?|"});
    }
    EXPECT_EQ(Names().size(), 20);
    {
        // Yes rewrites the built-in list.
        TModalAnswers answers({Press(QMessageBox::Yes)});
        Run("mipRestore");
    }
    EXPECT_EQ(ReadBytes(FilePath()), EncodeEqPresets(DefaultEqPresets())) << "every user preset is gone";
    EXPECT_EQ(Names().size(), 19);
}

TEST_F(EqForm, ADamagedFileIsReportedWhenTheWindowShowsAndKeptUntilTheUserAgrees)
{
    // A file with one user preset whose eq0 is "abc".
    QString abc = QString::fromUtf8("<?xml version=\"1.0\"?><Equalizer Version=\"3.0\"><Preset name=\"# Mine\">"
                                    "<eq0>abc</eq0><eq1>1</eq1><eq2>2</eq2><eq3>3</eq3><eq4>4</eq4><eq5>5</eq5><eq6>6</eq6>"
                                    "<eq7>7</eq7><eq8>8</eq8><eq9>9</eq9></Preset></Equalizer>");
    const QByteArray damaged = abc.toUtf8();
    ASSERT_TRUE(QDir().mkpath(fHome.DataFolder()));
    ASSERT_TRUE(WriteBytes(FilePath(), damaged));
    // The stored option selects that preset at startup.
    WriteOption(option::EQ, QStringLiteral("# Mine"));
    {
        // No answers are scripted: the wait lets the timer poll, and any dialog at creation would
        // be noted as "unexpected".
        TModalAnswers answers({});
        Create();
        QTest::qWait(50);
        EXPECT_TRUE(answers.seen.isEmpty()) << "nothing is asked while the program starts";
    }
    EXPECT_EQ(Names(), QStringList{"# Mine"});
    EXPECT_EQ(Sliders(), (TEqPositions{0, 1, 2, 3, 4, 5, 6, 7, 8, 9})) << "the bad value counts as 0";
    {
        TModalAnswers answers({Press(QMessageBox::No)});
        // Showing the window reports the damage; the wait gives the 5 ms poll time to answer.
        fForm->show();
        QTest::qWait(100);
        ASSERT_EQ(answers.seen.size(), 1);
        EXPECT_TRUE(answers.seen[0].startsWith(QStringLiteral("The equalizer presets file is damaged|"))) << answers.seen[0].toStdString();
        // The report quotes the bad value.
        EXPECT_TRUE(answers.seen[0].contains(QStringLiteral("\"abc\""))) << answers.seen[0].toStdString();
        // Showing the window again asks nothing more.
        fForm->hide();
        fForm->show();
        QTest::qWait(50);
        EXPECT_EQ(answers.seen.size(), 1) << "reported once";
    }
    EXPECT_TRUE(fForm->isVisible()) << "the window still opens";
    // No keeps the damaged file as it was.
    EXPECT_EQ(ReadBytes(FilePath()), damaged);

    // Saving needs a rewrite: asked again; No keeps the file.
    Drag(9, 50);
    {
        // Saving would rewrite the damaged file, so the user is asked again after typing the name;
        // No leaves the file alone.
        TModalAnswers answers({Type(QStringLiteral("New")), Press(QMessageBox::No)});
        Run("mipSave");
        EXPECT_TRUE(answers.AllUsed());
    }
    EXPECT_EQ(ReadBytes(FilePath()), damaged);
    {
        // Yes moves the damaged file to EQ.xml.damaged and rebuilds from the built-ins: 19 plus "#
        // New" is 20, and the damaged file's "# Mine" is not carried over.
        TModalAnswers answers({Type(QStringLiteral("New")), Press(QMessageBox::Yes)});
        Run("mipSave");
        EXPECT_TRUE(answers.AllUsed());
    }
    EXPECT_EQ(ReadBytes(FilePath() + QStringLiteral(".damaged")), damaged) << "the user's file is kept beside";
    EXPECT_EQ(Names().size(), 20);
    EXPECT_EQ(Names().last(), QStringLiteral("# New"));
}

TEST_F(EqForm, NotXmlAtAllAgreedToBeReplaced)
{
    ASSERT_TRUE(QDir().mkpath(fHome.DataFolder()));
    // Bytes that are not XML at all.
    ASSERT_TRUE(WriteBytes(FilePath(), "not xml"));
    Create();
    // The built-in presets fill the box until the file is replaced.
    EXPECT_EQ(Names().size(), 19) << "the built-in presets are offered meanwhile";
    {
        // One Yes, answering the report shown with the window, replaces the file and keeps the old
        // bytes beside it.
        TModalAnswers answers({Press(QMessageBox::Yes)});
        fForm->show();
        QTest::qWait(100);
        EXPECT_TRUE(answers.AllUsed());
    }
    EXPECT_EQ(ReadBytes(FilePath() + QStringLiteral(".damaged")), QByteArray("not xml"));
    EXPECT_EQ(ReadBytes(FilePath()), EncodeEqPresets(DefaultEqPresets()));
}

TEST_F(EqForm, EscapeAndEClose)
{
    Create();
    // The window is shown again on each pass, because the key before closed it.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_E}) {
        fForm->show();
        // Waiting for exposure makes sure the key reaches a window that is on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fForm.get()));
        QTest::keyClick(fForm.get(), key);
        EXPECT_FALSE(fForm->isVisible()) << key;
    }
}
