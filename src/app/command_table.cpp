/*
 * Holds one constant row per command, in the same order as TCommandId, and hands rows out by
 * reference so every view reads the same captions, kind and starting state. The on, off, keeps and
 * clears constants only make the boolean columns readable at a glance. A compile-time check walks
 * the table and refuses to build if any row's id does not match its position. That match is what
 * lets CommandSpec find a row by plain indexing, with no search or map.
 */
#include "app/command_table.h"

namespace {

using enum TCommandId;
using enum TCommandKind;

// These fill the enabled and checked columns. For example, miaSnapshot is "off, off": it starts
// disabled and unchecked. miaKeepAspectRatio is "on, on": it starts enabled with its check mark
// set.
constexpr bool on = true;
constexpr bool off = false;
// These fill the keepsClickSuppression column, where true means the command leaves a pending
// suppression alone. So miaMoveRight ("keeps") does not cancel it, while miaZoom50 ("clears")
// does.
constexpr bool keeps = true;
constexpr bool clears = false;

// id, name, designed caption, menu caption (English), menu caption (Russian), kind, enabled,
// checked, click suppression
constexpr std::array<TCommandSpec, kCommandCount> kCommands{{
    {miaOpenFile, "miaOpenFile", "Open File(s)...", "Open File(s)...\tCtrl+O", "Открыть файл(ы)...\tCtrl+O", Action, on, off, clears},
    {miaOpenFolder, "miaOpenFolder", "Open Folder...", nullptr, nullptr, Action, on, off, clears},
    {miaOpenDVD, "miaOpenDVD", "Open DVD...", "Open DVD...\tCtrl+D", "Открыть DVD...\tCtrl+D", Action, on, off, clears},
    {miaOpenURL, "miaOpenURL", "Open URL", "Open URL\tCtrl+U", "Открыть URL\tCtrl+U", Action, on, off, clears},
    {miaCatalog, "miaCatalog", "Internet Radio Catalog", "Internet Radio Catalog\tCtrl+R", "Каталог интернет-радио\tCtrl+R", Action, on, off, clears},
    {miaClose, "miaClose", "Close File", "Close File\tCtrl+C", "Закрыть файл\tCtrl+C", Action, on, off, clears},
    {miaSnapshot, "miaSnapshot", "Snapshot", "Snapshot\tF5", "Снимок кадра\tF5", Action, off, off, clears},
    {miaFileLocation, "miaFileLocation", "File Location", "File Location\tCtrl+F", "Расположение файла\tCtrl+F", Action, off, off, clears},
    {miaMediaInfo, "miaMediaInfo", "File Information", "File Information\tI", "Информация о файле\tI", Action, off, off, clears},
    {miaExit, "miaExit", "Exit", nullptr, nullptr, Action, on, off, keeps},
    {miaPlayList, "miaPlayList", "Playlist", "Playlist\tL", "Плейлист\tL", Action, on, off, clears},
    {miaOptions, "miaOptions", "Options...", "Options\tO", "Настройки\tO", Action, on, off, clears},
    {miaColor, "miaColor", "Color Control", "Color Control\tC", "Настройка цвета\tC", Action, off, off, clears},
    {miaFullScreen, "miaFullScreen", "Full Screen", "Full Screen\tCtrl+Enter", "Полный экран\tCtrl+Enter", Toggle, off, off, clears},
    {miaFrameMode, "miaFrameMode", "Frameless Mode", "Frame Mode\tCtrl+F1", "Режим без рамки\tCtrl+F1", Toggle, off, off, clears},
    {miaKeepAspectRatio, "miaKeepAspectRatio", "Keep Aspect Ratio", "Keep Aspect Ratio\tAlt+A", "Сохранять пропорции\tAlt+A", Toggle, on, on, clears},
    {miaAdjustAspectRatio, "miaAdjustAspectRatio", "Adjust Aspect Ratio", nullptr, nullptr, Toggle, on, off, clears},
    {miaAlwaysOnTop, "miaAlwaysOnTop", "Always On Top", nullptr, nullptr, Toggle, on, off, clears},
    {miaFreeScale, "miaFreeScale", "Disable Auto-Scaling", "Disable Auto-Scaling\tAlt+S", "Отключить автомасштабирование\tAlt+S", Toggle, on, off, clears},
    {miaScale, "miaScale", "Window Size", nullptr, nullptr, Holder, off, off, keeps},
    {miaZoom50, "miaZoom50", "50%", "Screen Size 50%\tAlt+1", "Размер экрана 50%\tAlt+1", Action, on, off, clears},
    {miaZoom100, "miaZoom100", "100%", "Screen Size 100%\tAlt+2", "Размер экрана 100%\tAlt+2", Action, on, off, clears},
    {miaZoom200, "miaZoom200", "200%", "Screen Size 200%\tAlt+3", "Размер экрана 200%\tAlt+3", Action, on, off, clears},
    {miaPanScan, "miaPanScan", "Pan&&Scan", nullptr, nullptr, Holder, off, off, keeps},
    {miaSizeInc, "miaSizeInc", "Increase Size", "Increase Size\tNumpad 9", "Увеличить размер\tNumpad 9", Action, on, off, clears},
    {miaSizeDec, "miaSizeDec", "Decrease Size", "Decrease Size\tNumpad 1", "Уменьшить размер\tNumpad 1", Action, on, off, clears},
    {miaSizeReset, "miaSizeReset", "Reset", "Reset\tNumpad 5", "Сбросить\tNumpad 5", Action, on, off, clears},
    {miaMoveRight, "miaMoveRight", "Move Right", "Move Right\tNumpad 6", "Сдвинуть вправо\tNumpad 6", Action, on, off, keeps},
    {miaMoveLeft, "miaMoveLeft", "Move Left", "Move Left\tNumpad 4", "Сдвинуть влево\tNumpad 4", Action, on, off, keeps},
    {miaMoveUp, "miaMoveUp", "Move Up", "Move Up\tNumpad 8", "Сдвинуть вверх\tNumpad 8", Action, on, off, keeps},
    {miaMoveDown, "miaMoveDown", "Move Down", "Move Down\tNumpad 2", "Сдвинуть вниз\tNumpad 2", Action, on, off, keeps},
    {miaPlayPause, "miaPlayPause", "Play/Pause", "Play/Pause\tSpace", "Воспр/Пауза\tSpace", Toggle, off, off, clears},
    {miaStop, "miaStop", "Stop", "Stop\tCtrl + BkSp", "Стоп\tCtrl + BkSp", Toggle, off, off, clears},
    {miaPrev, "miaPrev", "Previous", "Previous\tPgUp", "Предыдущий\tPgUp", Action, off, off, clears},
    {miaNext, "miaNext", "Next", "Next\tPgDown", "Следующий\tPgDown", Action, off, off, clears},
    {miaRepFile, "miaRepFile", "Repeat File", nullptr, nullptr, Radio, on, off, clears},
    {miaRepPlaylist, "miaRepPlaylist", "Repeat Playlist", nullptr, nullptr, Radio, on, off, clears},
    {miaRepDisable, "miaRepDisable", "Repeat Off", nullptr, nullptr, Radio, on, on, clears},
    {miaRepeat, "miaRepeat", "Repeat", nullptr, nullptr, Action, on, off, keeps},
    {miaVolUp, "miaVolUp", "Up", "Volume Up\tUp", "Громкость выше\tUp", Action, on, off, clears},
    {miaVolDown, "miaVolDown", "Down", "Volume Down\tDown", "Громкость ниже\tDown", Action, on, off, clears},
    {miaVolMute, "miaVolMute", "Mute", "Volume Mute\tM", "Выключить звук\tM", Action, on, off, clears},
    {miaTitleMenu, "miaTitleMenu", "Title Menu", "Title Menu\tAlt+T", "Меню разделов\tAlt+T", Action, off, off, clears},
    {miaRootMenu, "miaRootMenu", "Root Menu", "Root Menu\tAlt+R", "Корневое меню\tAlt+R", Action, off, off, clears},
    {miaSubtitleMenu, "miaSubtitleMenu", "Subtitle Menu", nullptr, nullptr, Action, off, off, clears},
    {miaAudioMenu, "miaAudioMenu", "Audio Menu", nullptr, nullptr, Action, off, off, clears},
    {miaAngleMenu, "miaAngleMenu", "Angle Menu", nullptr, nullptr, Action, off, off, clears},
    {miaChapterMenu, "miaChapterMenu", "Chapter Menu", nullptr, nullptr, Action, off, off, clears},
    {miaAddBook, "miaAddBook", "Add Bookmark", "Add Bookmark\tP", "Добавить закладку\tP", Action, off, off, clears},
    {miaOrgBook, "miaOrgBook", "Edit Bookmarks...", "Edit Bookmarks...\tCtrl+P", "Редактировать закладки...\tCtrl+P", Action, on, off, clears},
    {miaBoost, "miaBoost", "Boost", "Volume Boost\tV", "Усиление громкости\tV", Toggle, on, off, clears},
    {miaQuality, "miaQuality", "Quality", nullptr, nullptr, Action, on, off, keeps},
    {miaOSDTime, "miaOSDTime", "OSD Time", nullptr, nullptr, Action, on, off, keeps},
    {miaAudioMixer, "miaAudioMixer", "AudioMixer", nullptr, nullptr, Action, on, off, keeps},
    {miaJumpLeft, "miaJumpLeft", "Jump Left", "Jump Backward\tLeft Arrow", "Перейти назад\tLeft Arrow", Action, off, off, keeps},
    {miaJumpRight, "miaJumpRight", "Jump Right", "Jump Forward\tRight Arrow", "Перейти вперёд\tRight Arrow", Action, off, off, keeps},
    {miaBoss, "miaBoss", "Boss", nullptr, nullptr, Action, on, off, keeps},
    {miaStepLeft, "miaStepLeft", "Step <", nullptr, nullptr, Action, on, off, keeps},
    {miaStepRight, "miaStepRight", "Step >", nullptr, nullptr, Action, on, off, keeps},
    {miaEqualizer, "miaEqualizer", "Equalizer", "Equalizer\tE", "Эквалайзер\tE", Action, on, off, clears},
    {miaDecRate, "miaDecRate", "Decrease Rate", "Decrease Rate\tCtrl+Down", "Уменьшить скорость\tCtrl+Down", Action, off, off, keeps},
    {miaIncRate, "miaIncRate", "Increase Rate", "Increase Rate\tCtrl+Up", "Увеличить скорость\tCtrl+Up", Action, off, off, keeps},
    {miaResetRate, "miaResetRate", "Reset Rate", "Reset Rate\tCtrl+Home", "Сбросить скорость\tCtrl+Home", Action, off, off, keeps},
    {miaTagEditor, "miaTagEditor", "Tag Editor", nullptr, nullptr, Action, on, off, keeps},
}};

// Compares each row's id with its position in the array. A row left out would be value-initialised
// with id 0 (miaOpenFile), so the check fails at that position unless the table has only one row.
// A row too many does not compile, because the array size is fixed at kCommandCount.
constexpr bool InIdOrder()
{
    for (std::size_t i = 0; i < kCommands.size(); ++i)
        if (static_cast<std::size_t>(kCommands[i].id) != i) return false;
    return true;
}
// Evaluated at compile time. A new id inserted anywhere in TCommandId needs its row at the same
// place in kCommands, or the build stops here with this message.
static_assert(InIdOrder(), "the command table lists the commands in the order of TCommandId");

} // namespace

// Returns a reference to the single static constexpr array, so it stays valid for the whole run
// and the rows are never copied.
const std::array<TCommandSpec, kCommandCount>& CommandTable() { return kCommands; }

// Relies on the order proven by the static_assert. For example, miaExit converts to 9, which is
// row 9, the "Exit" row.
const TCommandSpec& CommandSpec(TCommandId id) { return kCommands[static_cast<std::size_t>(id)]; }
