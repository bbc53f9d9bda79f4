/*
 * Produces the keyboard-shortcut page text and the readable name of a single binding. `kLines`
 * fixes the order and both captions. For each line, the function scans the keyboard table, so a
 * command appears once per binding, and not at all if nothing binds it. `KeyText` writes a binding
 * as a keypad, Ctrl or Alt prefix followed by the key name. `KeyName` gives fixed names for a few
 * keys and otherwise uses Qt's portable text.
 */
#include "app/keyboard_shortcuts_text.h"

#include "platform/texts/language_manager.h"

#include <QKeySequence>

namespace {

using enum TCommandId;

// One page line: the command to look up and its English and Russian captions, as UTF-8.
struct TShortcutLine {
    TCommandId command;
    const char* english;
    const char* russian;
};

// The page's order; a command with two keys gets a line for each.
constexpr TShortcutLine kLines[] = {
    {miaOpenFile, "Open File(s)...", "Открыть файл(ы)..."},
    {miaOpenDVD, "Open DVD...", "Открыть DVD..."},
    {miaOpenURL, "Open URL", "Открыть URL"},
    {miaCatalog, "Internet Radio Catalog", "Каталог интернет-радио"},
    {miaClose, "Close File", "Закрыть файл"},
    {miaPlayPause, "Play/Pause", "Воспроизведение/Пауза"},
    {miaStop, "Stop", "Стоп"},
    {miaPrev, "Previous", "Предыдущий"},
    {miaNext, "Next", "Следующий"},
    {miaDecRate, "Decrease Rate", "Уменьшить скорость"},
    {miaIncRate, "Increase Rate", "Увеличить скорость"},
    {miaResetRate, "Reset Rate", "Сбросить скорость"},
    {miaStepRight, "Framestep", "Следующий кадр"},
    {miaStepLeft, "Framestep Back", "Предыдущий кадр"},
    {miaJumpRight, "Jump Forward", "Перейти вперёд"},
    {miaJumpLeft, "Jump Backward", "Перейти назад"},
    {miaRepeat, "Repeat File/Playlist/Off", "Повтор файла/плейлиста/выкл."},
    {miaFullScreen, "Full Screen", "Полный экран"},
    {miaFrameMode, "Frameless Mode", "Режим без рамки"},
    {miaOptions, "Options", "Настройки"},
    {miaMediaInfo, "File Information", "Информация о файле"},
    {miaFileLocation, "File Location", "Расположение файла"},
    {miaPlayList, "Playlist", "Плейлист"},
    {miaKeepAspectRatio, "Keep Aspect Ratio", "Сохранять пропорции"},
    {miaFreeScale, "Disable Auto-Scaling", "Отключить автомасштабирование"},
    {miaZoom50, "Window Size 50%", "Размер окна 50%"},
    {miaZoom100, "Window Size 100%", "Размер окна 100%"},
    {miaZoom200, "Window Size 200%", "Размер окна 200%"},
    {miaSizeInc, "Pan&Scan: Increase Size", "Pan&Scan: увеличить размер"},
    {miaSizeDec, "Pan&Scan: Decrease Size", "Pan&Scan: уменьшить размер"},
    {miaMoveRight, "Pan&Scan: Move Right", "Pan&Scan: сдвинуть вправо"},
    {miaMoveLeft, "Pan&Scan: Move Left", "Pan&Scan: сдвинуть влево"},
    {miaMoveUp, "Pan&Scan: Move Up", "Pan&Scan: сдвинуть вверх"},
    {miaMoveDown, "Pan&Scan: Move Down", "Pan&Scan: сдвинуть вниз"},
    {miaSizeReset, "Pan&Scan: Reset", "Pan&Scan: сбросить"},
    {miaVolUp, "Volume Up", "Громкость выше"},
    {miaVolDown, "Volume Down", "Громкость ниже"},
    {miaVolMute, "Volume Mute", "Выключить звук"},
    {miaEqualizer, "Equalizer", "Эквалайзер"},
    {miaBoost, "Volume Boost", "Усиление громкости"},
    {miaBoss, "Boss Key", "Клавиша босса"},
    {miaSnapshot, "Snapshot", "Снимок кадра"},
    {miaTitleMenu, "DVD: Title Menu", "DVD: меню разделов"},
    {miaRootMenu, "DVD: Root Menu", "DVD: корневое меню"},
    {miaColor, "Color Control", "Настройка цвета"},
    {miaAddBook, "Add Bookmark", "Добавить закладку"},
    {miaOrgBook, "Edit Bookmarks...", "Редактировать закладки..."},
    {miaQuality, "OSD: Quality Control", "OSD: контроль качества"},
    {miaOSDTime, "OSD: Short Info", "OSD: краткая информация"},
    {miaTagEditor, "File Metadata", "Метаданные файла"},
};

// Names Qt does not use for these keys are written out here; for example, Return is shown as
// "Enter".
QString KeyName(int key)
{
    switch (key) {
    case Qt::Key_Space: return QStringLiteral("Space");
    case Qt::Key_Backspace: return QStringLiteral("BackSpace");
    case Qt::Key_PageUp: return QStringLiteral("Page Up");
    case Qt::Key_PageDown: return QStringLiteral("Page Down");
    case Qt::Key_Up: return QStringLiteral("Up Arrow");
    case Qt::Key_Down: return QStringLiteral("Down Arrow");
    case Qt::Key_Left: return QStringLiteral("Left Arrow");
    case Qt::Key_Right: return QStringLiteral("Right Arrow");
    case Qt::Key_Return: return QStringLiteral("Enter");
    // Every other key uses Qt's portable name; for example, `Key_F5` gives "F5" and `Key_B` gives
    // "B".
    default: return QKeySequence(key).toString(QKeySequence::PortableText);
    }
}

} // namespace

QString KeyText(const TKeyBinding& binding)
{
    // A keypad binding shows only the "Numpad " prefix, whatever its column: keypad 9 gives
    // "Numpad 9".
    if (binding.keypad) return QStringLiteral("Numpad ") + KeyName(binding.key);
    const QString key = KeyName(binding.key);
    // For example, a Ctrl binding on Backspace gives "Ctrl + BackSpace", and Alt with T gives "Alt
    // + T".
    switch (binding.column) {
    case TKeyColumn::Ctrl: return QStringLiteral("Ctrl + ") + key;
    case TKeyColumn::Alt: return QStringLiteral("Alt + ") + key;
    case TKeyColumn::Plain: break;
    }
    return key;
}

QString KeyboardShortcutsText(int langId)
{
    // Any language id other than `kLangRussian` gets the English captions and heading.
    const bool russian = langId == kLangRussian;
    // The text starts with a newline, then the heading with a tab between its columns, then a rule
    // of 66 dashes.
    QString text = QStringLiteral("\n") + (russian ? QStringLiteral("Действие\tКлавиша") : QStringLiteral("Action\tKey")) + u'\n' +
                   QString(66, u'-') + u'\n';
    // Page order comes from `kLines` and, within one command, from the table's order. Left arrow
    // then prints "Jump Backward\tLeft Arrow", and Ctrl+Left prints "Framestep Back\tCtrl + Left
    // Arrow".
    for (const TShortcutLine& line : kLines)
        for (const TKeyBinding& binding : KeyBindings())
            if (binding.command == line.command)
                text += QString::fromUtf8(russian ? line.russian : line.english) + u'\t' + KeyText(binding) + u'\n';
    return text;
}
