/*
 * Checks the main window's command set that TMainCommands builds from CommandTable. Every table
 * entry must yield exactly one action named after it, holder entries must carry submenus, and each
 * command has a set enabled, checkable and checked state at the start. Further tests cover
 * captions through Retranslate and the TLanguageManager singleton, the exclusive repeat group, the
 * click-suppression flag that some commands clear, RunFromKey's rule for disabled commands, and a
 * handler that throws. Each test builds its own owner widget and TMainCommands, so only the
 * language manager's state carries from one test to the next.
 */
#include "app/main_commands.h"
#include "platform/texts/language_manager.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QWidget>
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>

namespace {

// Reads the caption straight from the action, so the text includes any tab and shortcut hint that
// follows the visible words.
QString Text(const TMainCommands& commands, TCommandId id) { return commands.Action(id)->text(); }

} // namespace

TEST(MainCommands, EveryCommandIsOneNamedActionAndHoldersAreSubmenus)
{
    QWidget owner;
    // The owner is declared before the commands, so it is destroyed after them and outlives every
    // action they create.
    TMainCommands commands(&owner);
    std::set<QString> names;
    for (const TCommandSpec& spec : CommandTable()) {
        QAction* action = commands.Action(spec.id);
        ASSERT_NE(action, nullptr) << spec.name;
        EXPECT_EQ(action->objectName(), QString::fromLatin1(spec.name));
        // std::set::insert returns false in .second when the name is already present, which
        // catches two table rows that share one object name.
        EXPECT_TRUE(names.insert(action->objectName()).second) << "duplicate " << spec.name;
        // A holder is the only kind whose action opens a submenu; the action's menu and HolderMenu
        // must both agree with the table's kind, and every other kind must have neither.
        EXPECT_EQ(action->menu() != nullptr, spec.kind == TCommandKind::Holder) << spec.name;
        EXPECT_EQ(commands.HolderMenu(spec.id) != nullptr, spec.kind == TCommandKind::Holder) << spec.name;
    }
    // With no duplicates the set size equals the number of table rows, so this fixes the table at
    // 64 commands.
    EXPECT_EQ(names.size(), 64u);
}

TEST(MainCommands, InitialStates)
{
    QWidget owner;
    TMainCommands commands(&owner);
    using enum TCommandId;
    // A sample of commands with the state each has straight after construction, before any
    // Retranslate or trigger.
    const struct {
        TCommandId id;
        bool enabled;
        bool checkable;
        bool checked;
    } cases[] = {
        {miaOpenFile, true, false, false},        {miaSnapshot, false, false, false},   {miaFileLocation, false, false, false},
        {miaKeepAspectRatio, true, true, true},   {miaFreeScale, true, true, false},    {miaFullScreen, false, true, false},
        {miaFrameMode, false, true, false},       {miaScale, false, false, false},      {miaPanScan, false, false, false},
        {miaZoom100, true, false, false},         {miaPlayPause, false, true, false},   {miaStop, false, true, false},
        {miaRepDisable, true, true, true},        {miaRepFile, true, true, false},      {miaRepeat, true, false, false},
        {miaTitleMenu, false, false, false},      {miaOrgBook, true, false, false},     {miaAddBook, false, false, false},
        {miaBoost, true, true, false},            {miaJumpLeft, false, false, false},   {miaIncRate, false, false, false},
        {miaStepLeft, true, false, false},        {miaTagEditor, true, false, false},   {miaColor, false, false, false},
    };
    for (const auto& c : cases) {
        const QAction* action = commands.Action(c.id);
        EXPECT_EQ(action->isEnabled(), c.enabled) << CommandSpec(c.id).name;
        EXPECT_EQ(action->isCheckable(), c.checkable) << CommandSpec(c.id).name;
        EXPECT_EQ(action->isChecked(), c.checked) << CommandSpec(c.id).name;
    }
    // The holders' submenus go with their command.
    EXPECT_FALSE(commands.HolderMenu(miaScale)->menuAction()->isEnabled());
}

TEST(MainCommands, MenuCaptionsFollowLanguageAndOtherLanguagesKeepTheLastHints)
{
    QWidget owner;
    TMainCommands commands(&owner);
    using enum TCommandId;
    // Before any language set: the designed captions.
    EXPECT_EQ(Text(commands, miaOpenFile), QStringLiteral("Open File(s)..."));

    // Each row holds the whole caption with its tab-separated shortcut hint; only the words before
    // the tab change between languages and the hint stays the same.
    const struct {
        TCommandId id;
        const char* english;
        const char* russian;
    } cases[] = {
        {miaOpenFile, "Open File(s)...\tCtrl+O", "Открыть файл(ы)...\tCtrl+O"},
        {miaFrameMode, "Frame Mode\tCtrl+F1", "Режим без рамки\tCtrl+F1"},
        {miaVolUp, "Volume Up\tUp", "Громкость выше\tUp"},
        {miaStop, "Stop\tCtrl + BkSp", "Стоп\tCtrl + BkSp"},
        {miaZoom200, "Screen Size 200%\tAlt+3", "Размер экрана 200%\tAlt+3"},
        {miaJumpLeft, "Jump Backward\tLeft Arrow", "Перейти назад\tLeft Arrow"},
        {miaBoost, "Volume Boost\tV", "Усиление громкости\tV"},
    };
    commands.Retranslate(kLangEnglish);
    for (const auto& c : cases) EXPECT_EQ(Text(commands, c.id), QString::fromUtf8(c.english)) << CommandSpec(c.id).name;
    // Exit is outside the table above but gets its hint too, here Esc.
    EXPECT_EQ(Text(commands, miaExit), QStringLiteral("Exit\tEsc"));
    // In Qt action text a doubled ampersand is shown as one literal ampersand instead of marking a
    // mnemonic, so the stored text differs from what the user sees.
    EXPECT_EQ(Text(commands, miaPanScan), QStringLiteral("Pan&&Scan")) << "shown as Pan&Scan";

    commands.Retranslate(kLangRussian);
    for (const auto& c : cases) EXPECT_EQ(Text(commands, c.id), QString::fromUtf8(c.russian)) << CommandSpec(c.id).name;

    // A language other than English and Russian has no captions here, so Retranslate leaves the
    // Russian ones from the previous call in place.
    constexpr int kGerman = 1031;
    commands.Retranslate(kGerman);
    for (const auto& c : cases) EXPECT_EQ(Text(commands, c.id), QString::fromUtf8(c.russian)) << "kept: " << CommandSpec(c.id).name;
}

TEST(MainCommands, DesignedCaptionsAreTranslated)
{
    QWidget owner;
    TMainCommands commands(&owner);
    // Captions without a shortcut hint come from the process-wide language manager, so it has to
    // be switched as well as calling Retranslate.
    ASSERT_TRUE(TLanguageManager::Instance().SwitchLanguage(kLangRussian));
    commands.Retranslate(kLangRussian);
    using enum TCommandId;
    EXPECT_EQ(Text(commands, miaOpenFolder), QStringLiteral("Открыть папку..."));
    EXPECT_EQ(Text(commands, miaAlwaysOnTop), QStringLiteral("Поверх всех окон"));
    EXPECT_EQ(Text(commands, miaRepFile), QStringLiteral("Повтор файла"));
    EXPECT_EQ(Text(commands, miaExit), QStringLiteral("Выход\tEsc"));
    // The holder's submenu title is translated along with its action.
    EXPECT_EQ(commands.HolderMenu(miaScale)->title(), QStringLiteral("Размер окна"));
    // Switching the singleton back to English keeps the tests that run later in the same process
    // from seeing Russian.
    ASSERT_TRUE(TLanguageManager::Instance().SwitchLanguage(kLangEnglish));
    commands.Retranslate(kLangEnglish);
    EXPECT_EQ(Text(commands, miaOpenFolder), QStringLiteral("Open Folder..."));
}

TEST(MainCommands, RepeatModesAreOneRadioGroup)
{
    QWidget owner;
    TMainCommands commands(&owner);
    using enum TCommandId;
    // Triggering a checkable action in an exclusive QActionGroup checks it and unchecks the other
    // members of the group.
    commands.Action(miaRepFile)->trigger();
    EXPECT_TRUE(commands.Action(miaRepFile)->isChecked());
    EXPECT_FALSE(commands.Action(miaRepDisable)->isChecked());
    commands.Action(miaRepPlaylist)->trigger();
    EXPECT_FALSE(commands.Action(miaRepFile)->isChecked());
    EXPECT_TRUE(commands.Action(miaRepPlaylist)->isChecked());
}

TEST(MainCommands, ClickSuppressionIsClearedByMostCommands)
{
    QWidget owner;
    TMainCommands commands(&owner);
    using enum TCommandId;
    const struct {
        TCommandId id;
        bool clears;
    } cases[] = {
        {miaOpenFile, true}, {miaOrgBook, true},  {miaZoom50, true},  {miaSizeReset, true},   {miaBoost, true},
        {miaExit, false},    {miaBoss, false},    {miaRepeat, false}, {miaMoveLeft, false},   {miaQuality, false},
        {miaOSDTime, false}, {miaStepLeft, false}, {miaTagEditor, false}, {miaAudioMixer, false},
    };
    for (const auto& c : cases) {
        // The flag is set again before every trigger, so each row starts from the same state
        // whatever the row before it did.
        commands.SetClickSuppressed(true);
        commands.Action(c.id)->trigger();
        // Rows marked true clear the flag when triggered; the rest leave it set.
        EXPECT_EQ(commands.ClickSuppressed(), !c.clears) << CommandSpec(c.id).name;
    }
}

TEST(MainCommands, KeysRunEnabledCommandsAndDisabledOnlyWhenAlways)
{
    QWidget owner;
    TMainCommands commands(&owner);
    using enum TCommandId;
    int runs = 0;
    // The handler counts runs; miaJumpLeft starts disabled, as InitialStates also records.
    commands.Connect(miaJumpLeft, [&] { ++runs; });
    ASSERT_FALSE(commands.Action(miaJumpLeft)->isEnabled());

    // The second argument allows a disabled command to run; without it a disabled command is
    // refused and RunFromKey returns false.
    EXPECT_FALSE(commands.RunFromKey(miaJumpLeft, false));
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(commands.RunFromKey(miaJumpLeft, true));
    EXPECT_EQ(runs, 1);
    commands.Action(miaJumpLeft)->setEnabled(true);
    // Once the command is enabled it runs without that permission.
    EXPECT_TRUE(commands.RunFromKey(miaJumpLeft, false));
    EXPECT_EQ(runs, 2);
    // A holder does nothing, from a key or otherwise.
    EXPECT_FALSE(commands.RunFromKey(miaScale, true));
}

TEST(MainCommands, AFailingHandlerDoesNotLeaveTheEvent)
{
    QWidget owner;
    TMainCommands commands(&owner);
    bool after = false;
    // This handler throws on trigger, and the exception must be caught inside the command's
    // dispatch instead of escaping through QAction::trigger.
    commands.Connect(TCommandId::miaOrgBook, [] { throw std::runtime_error("broken"); });
    commands.Connect(TCommandId::miaEqualizer, [&] { after = true; });
    EXPECT_NO_THROW(commands.Action(TCommandId::miaOrgBook)->trigger());
    // A different command still runs afterwards, so the failed handler leaves dispatch working.
    commands.Action(TCommandId::miaEqualizer)->trigger();
    EXPECT_TRUE(after);
}
