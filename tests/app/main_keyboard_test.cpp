/*
 * Checks the main window's keyboard handling at two levels: the static key table read through
 * FindKeyBinding and IsEmergencyExitKey, and TMainKeyboard acting on a live window.
 * TKeyboardWindow builds a shown window with two line edits, a TMainCommands and a TMainKeyboard,
 * and connects a counter to every non-holder command. Each test then presses keys into the focused
 * edit and reads how often each command ran. The tests cover modifier columns, keypad keys, the
 * always flag that lets a disabled command run, keys taken before the focused control, letters
 * typed in another layout, Escape, and the emergency-exit chord.
 */
#include "app/keyboard_table.h"
#include "app/main_commands.h"
#include "app/main_keyboard.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <map>

namespace {

// A window with the main window's commands and keyboard, recording which commands ran.
struct TKeyboardWindow {
    // Members are built in declaration order: the window first, then the edits it parents, then
    // commands and keyboard, which both take the window and so must follow it.
    QWidget window;
    // The edits are children of the window and are deleted together with it.
    QLineEdit* focused = new QLineEdit(&window);
    QLineEdit* other = new QLineEdit(&window);
    TMainCommands commands{&window};
    TMainKeyboard keyboard{window, commands};
    std::map<TCommandId, int> runs;

    TKeyboardWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(focused);
        layout->addWidget(other);
        for (const TCommandSpec& spec : CommandTable())
            if (spec.kind != TCommandKind::Holder) commands.Connect(spec.id, [this, id = spec.id] { ++runs[id]; });
        // The window is shown and the first edit given focus, so key clicks pass through a real
        // focus chain.
        window.show();
        focused->setFocus();
    }
    int Runs(TCommandId id) { return runs[id]; }
    // Keys go to the focused edit, not to the window, so a command that runs proves the keyboard
    // saw the key before the control did.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(focused, static_cast<Qt::Key>(key), modifiers); }
};

} // namespace

TEST(KeyboardTable, ColumnsAndKeypad)
{
    using enum TCommandId;
    // Short names for the modifiers keep each table row on one line.
    const auto C = Qt::ControlModifier;
    const auto A = Qt::AltModifier;
    const auto S = Qt::ShiftModifier;
    const auto K = Qt::KeypadModifier;
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<TCommandId> command;
        bool always;
    } cases[] = {
        {Qt::Key_Up, {}, miaVolUp, false},
        {Qt::Key_Up, C, miaIncRate, false},
        {Qt::Key_Up, C | S, miaIncRate, false}, // Shift is ignored
        {Qt::Key_Up, A, std::nullopt, false},   // the Alt column is empty
        {Qt::Key_Up, K, miaVolUp, false},       // the keypad's arrows are arrows
        {Qt::Key_R, {}, miaRepeat, true},
        {Qt::Key_R, C, miaCatalog, false},
        {Qt::Key_R, C | A, miaCatalog, false},  // Ctrl wins over Alt
        {Qt::Key_R, A, miaRootMenu, false},
        {Qt::Key_T, C, miaTagEditor, true},
        {Qt::Key_T, {}, std::nullopt, false},
        {Qt::Key_1, K, miaSizeDec, false},
        {Qt::Key_1, {}, std::nullopt, false},   // the main row's digits do not pan
        {Qt::Key_1, A, miaZoom50, false},
        {Qt::Key_1, A | K, std::nullopt, false},
        {Qt::Key_Enter, C | K, miaFullScreen, false},
        {Qt::Key_Return, {}, std::nullopt, false},
        {Qt::Key_B, S, miaBoss, true},
        {Qt::Key_Left, {}, miaJumpLeft, true},
        {Qt::Key_Left, C, miaStepLeft, false},
        {Qt::Key_O, {}, miaOptions, true},
        {Qt::Key_O, C, miaOpenFile, false},
    };
    for (const auto& c : cases) {
        const auto binding = FindKeyBinding(c.key, c.modifiers);
        // ASSERT stops the test at the first row where only one side has a binding, so the
        // dereference below runs only when both sides hold a command.
        ASSERT_EQ(binding.has_value(), c.command.has_value()) << "key " << c.key << " modifiers " << c.modifiers.toInt();
        if (!binding) continue;
        EXPECT_EQ(binding->command, *c.command) << "key " << c.key;
        // always marks keys that run their command even while it is disabled.
        EXPECT_EQ(binding->always, c.always) << "key " << c.key;
    }
    // The exit chord needs Ctrl, Alt and Shift together; Ctrl+Alt+T without Shift is not the
    // chord.
    EXPECT_TRUE(IsEmergencyExitKey(Qt::Key_T, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
    EXPECT_FALSE(IsEmergencyExitKey(Qt::Key_T, Qt::ControlModifier | Qt::AltModifier));
}

TEST(MainKeyboard, CtrlUpRaisesTheRateAndNeverTheVolume)
{
    TKeyboardWindow w;
    // Increase Rate starts disabled and Ctrl+Up is not an always key, so the command is enabled
    // first for the press to reach it.
    w.commands.Action(TCommandId::miaIncRate)->setEnabled(true);
    w.Press(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(w.Runs(TCommandId::miaIncRate), 1);
    EXPECT_EQ(w.Runs(TCommandId::miaVolUp), 0);
    // Disabled, Increase Rate does not run and Volume Up does not stand in for it.
    w.commands.Action(TCommandId::miaIncRate)->setEnabled(false);
    w.Press(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(w.Runs(TCommandId::miaIncRate), 1);
    EXPECT_EQ(w.Runs(TCommandId::miaVolUp), 0);
    w.Press(Qt::Key_Up);
    EXPECT_EQ(w.Runs(TCommandId::miaVolUp), 1);
}

TEST(MainKeyboard, DisabledCommandsRunOnlyFromKeysMarkedAlways)
{
    TKeyboardWindow w;
    using enum TCommandId;
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        TCommandId command;
        int expectedRuns;
    } cases[] = {
        {Qt::Key_F5, {}, miaSnapshot, 0},
        {Qt::Key_Space, {}, miaPlayPause, 0},
        {Qt::Key_T, Qt::AltModifier, miaTitleMenu, 0},
        {Qt::Key_Left, {}, miaJumpLeft, 1},
        {Qt::Key_Right, {}, miaJumpRight, 1},
        {Qt::Key_T, Qt::ControlModifier, miaTagEditor, 1},
    };
    // Each command is disabled just before its key is pressed; only the rows whose key the table
    // marks always expect one run.
    for (const auto& c : cases) {
        w.commands.Action(c.command)->setEnabled(false);
        w.Press(c.key, c.modifiers);
        EXPECT_EQ(w.Runs(c.command), c.expectedRuns) << CommandSpec(c.command).name;
    }
}

TEST(MainKeyboard, KeysReachTheWindowBeforeTheFocusedControl)
{
    TKeyboardWindow w;
    using enum TCommandId;
    // L is a plain letter the edit would otherwise type, so an empty edit afterwards shows the
    // keyboard consumed the key.
    w.Press(Qt::Key_L);
    EXPECT_EQ(w.Runs(miaPlayList), 1);
    EXPECT_TRUE(w.focused->text().isEmpty()) << "the window took the key";
    w.Press(Qt::Key_Tab);
    EXPECT_EQ(w.Runs(miaOSDTime), 1);
    EXPECT_EQ(w.window.focusWidget(), w.focused) << "Tab is the on-screen time, not a focus move";
    w.Press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(w.Runs(miaQuality), 1);
    EXPECT_EQ(w.Runs(miaOSDTime), 1);
    w.Press(Qt::Key_X);
    EXPECT_EQ(w.focused->text(), QStringLiteral("x")) << "a key of no command stays with the control";
}

TEST(MainKeyboard, LetterKeysWorkInAnotherLayout)
{
    TKeyboardWindow w;
    // With the Russian layout, the key that reads O in the Latin one types "щ" (scan code 32).
    const int shcha = QChar(u'Щ').unicode();
    QKeyEvent options(QEvent::KeyPress, shcha, Qt::NoModifier, 32, 0, 0, QStringLiteral("щ"));
    QCoreApplication::sendEvent(w.focused, &options);
    EXPECT_EQ(w.Runs(TCommandId::miaOptions), 1);
    // This event carries no text, so the command is found without the typed character.
    QKeyEvent openFile(QEvent::KeyPress, shcha, Qt::ControlModifier, 32, 0, 0, QString());
    QCoreApplication::sendEvent(w.focused, &openFile);
    EXPECT_EQ(w.Runs(TCommandId::miaOpenFile), 1);
    // A letter that is Latin already is taken as it is, whatever its scan code.
    QKeyEvent latin(QEvent::KeyPress, Qt::Key_L, Qt::NoModifier, 32, 0, 0, QStringLiteral("l"));
    QCoreApplication::sendEvent(w.focused, &latin);
    EXPECT_EQ(w.Runs(TCommandId::miaPlayList), 1);
    // The options count stays at one, so the scan code was not used for a key that is already
    // Latin.
    EXPECT_EQ(w.Runs(TCommandId::miaOptions), 1);
}

TEST(MainKeyboard, EscapeClosesTheWindow)
{
    TKeyboardWindow w;
    ASSERT_TRUE(w.window.isVisible());
    w.Press(Qt::Key_Escape);
    EXPECT_FALSE(w.window.isVisible());
}

TEST(MainKeyboardDeathTest, CtrlAltShiftTEndsTheProcessWithCode4)
{
    // The threadsafe style runs the death test in a freshly started copy of the test binary
    // instead of forking a process that already runs GUI threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit(0) after the press makes the child exit with 0 if the chord did not end it, which
    // fails the expected code 4.
    EXPECT_EXIT(
        {
            TKeyboardWindow w;
            w.Press(Qt::Key_T, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
            std::exit(0);
        },
        testing::ExitedWithCode(4), "");
}
