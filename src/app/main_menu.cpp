/*
 * Builds the main popup menu from a fixed tree of TNode values and keeps the submenus and plain
 * entries it creates, keyed by object name. Command nodes reuse TMainCommands' actions, so
 * enabled, checked and caption state is shared with the keyboard and other views. Holder commands
 * reuse that command's submenu and are filled from the node's children. Submenus and entries are
 * new Qt objects that store their untranslated title as a dynamic property; Retranslate reads it
 * back each time, so the text never depends on a previous translation. Callers find these objects
 * by name through Submenu and Entry.
 */
#include "app/main_menu.h"

#include "app/main_commands.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <vector>

namespace {
// The untranslated title, kept for retranslation.
constexpr char kSourceTitle[] = "ondarixSourceTitle";

// All titles are translated in the same context the command captions use.
QString Translated(const char* text) { return QCoreApplication::translate("TOndarixMainForm", text); }
} // namespace

// A default node is a separator, which is why Sep returns {}. Command nodes use `command`,
// submenus and entries use `name` and `title`, and `children` is read for submenus and holder
// commands.
struct TMainMenu::TNode {
    enum class Kind { Command, Submenu, Entry, Separator };
    Kind kind = Kind::Separator;
    TCommandId command = TCommandId::Count;
    const char* name = nullptr;
    const char* title = nullptr;
    bool enabled = true;
    std::vector<TNode> children;
};

namespace {

using TNode = TMainMenu::TNode;
using Kind = TNode::Kind;
using enum TCommandId;

// Children are built only when the command has a holder menu; otherwise Build adds the action and
// ignores them.
TNode Cmd(TCommandId id, std::vector<TNode> children = {}) { return {Kind::Command, id, nullptr, nullptr, true, std::move(children)}; }
TNode Sub(const char* name, const char* title, std::vector<TNode> children, bool enabled = true)
{
    // Submenus have no command, so they carry Count.
    return {Kind::Submenu, Count, name, title, enabled, std::move(children)};
}
TNode Item(const char* name, const char* title) { return {Kind::Entry, Count, name, title, true, {}}; }
TNode Sep() { return {}; }

// The main popup menu, top to bottom.
TNode MainMenuStructure()
{
    // Only the root's name and children are used. It is not stored in fSubmenus, so Retranslate
    // never sets its empty title. Submenus given `false` start disabled, and several have no
    // children in this tree.
    return Sub("pupmiMenu2", "", {
        Sub("mipFile", "File", {
            Cmd(miaOpenFile), Cmd(miaOpenFolder), Cmd(miaOpenDVD), Sub("mipOpenDisc", "Open Disc", {}, false), Sep(),
            Cmd(miaOpenURL), Cmd(miaCatalog), Sep(),
            Cmd(miaSnapshot), Sep(),
            Cmd(miaFileLocation), Cmd(miaMediaInfo),
        }),
        Sub("mipBookmarks", "Bookmarks", {Cmd(miaAddBook), Cmd(miaOrgBook)}),
        Sub("mipRecentFiles", "Recent Files", {Item("mipClearList", "Clear List"), Sep()}, false),
        Cmd(miaClose),
        Sep(),
        Sub("mipView", "View", {
            Cmd(miaKeepAspectRatio), Cmd(miaAdjustAspectRatio), Sep(),
            Cmd(miaFreeScale),
            Cmd(miaScale, {Cmd(miaZoom50), Cmd(miaZoom100), Cmd(miaZoom200)}),
            Cmd(miaPanScan, {
                Cmd(miaSizeInc), Cmd(miaSizeDec), Sep(),
                Cmd(miaMoveRight), Cmd(miaMoveLeft), Cmd(miaMoveUp), Cmd(miaMoveDown), Sep(),
                Cmd(miaSizeReset),
            }),
            Sep(),
            Cmd(miaAlwaysOnTop),
        }),
        Cmd(miaFullScreen),
        Cmd(miaFrameMode),
        Sep(),
        Sub("mipPlayback", "Playback", {
            Cmd(miaPlayPause), Cmd(miaStop), Cmd(miaPrev), Cmd(miaNext), Sep(),
            Cmd(miaJumpLeft), Cmd(miaJumpRight), Sep(),
            Cmd(miaDecRate), Cmd(miaIncRate), Cmd(miaResetRate), Sep(),
            Sub("mipRepeat", "Repeat", {Cmd(miaRepFile), Cmd(miaRepPlaylist), Sep(), Cmd(miaRepDisable)}),
            Sep(),
            Sub("mipVolume", "Volume", {Cmd(miaVolUp), Cmd(miaVolDown), Cmd(miaVolMute)}),
        }),
        Sub("mipDVDControl", "DVD Control", {
            Sub("mipDvdTitles", "Titles", {}, false), Sub("mipDvdChapters", "Chapters", {}, false), Sep(),
            Sub("mipDvdAudio", "Audio Language", {}, false),
            Sub("mipDvdSubtitles", "Subtitle Language", {Item("mipDvdSubtitlesEnabled", "Enabled"), Sep()}, false),
            Sub("mipDvdAngle", "Video Angle", {}, false), Sep(),
            Cmd(miaTitleMenu), Cmd(miaRootMenu), Cmd(miaSubtitleMenu), Cmd(miaAudioMenu), Cmd(miaAngleMenu), Cmd(miaChapterMenu),
        }),
        Sub("mipAudioControl", "Audio Control", {Cmd(miaEqualizer), Cmd(miaBoost)}),
        Cmd(miaColor),
        Sep(),
        Sub("mipFilters", "Filters", {}, false),
        Sub("mipVideo", "Video", {}, false),
        Sub("mipAudio", "Audio", {}, false),
        Sub("mipSubtitles", "Subtitles", {}, false),
        Sub("mipEditions", "Editions", {}, false),
        Sub("mipChapters", "Chapters", {}, false),
        Sub("mipTracks", "Tracks", {}, false),
        Sep(),
        Cmd(miaPlayList),
        Cmd(miaOptions),
        Sub("mipHelp", "Help", {Item("mipUpdate", "Check for updates"), Item("mipAbout", "About...")}),
        Sep(),
        Cmd(miaExit),
    });
}

} // namespace

TMainMenu::TMainMenu(TMainCommands& commands, QWidget* owner) : QObject(owner), fCommands(commands)
{
    // The menus open at once, without sliding or fading in.
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
    // These effects are switched off for the whole application, not only this menu.
    QApplication::setEffectEnabled(Qt::UI_FadeMenu, false);
    fRoot = new QMenu(owner);
    const TNode root = MainMenuStructure();
    fRoot->setObjectName(QString::fromLatin1(root.name));
    // Build leaves submenu titles and entry texts empty; Retranslate fills them.
    Build(fRoot, root);
    Retranslate();
}

void TMainMenu::Build(QMenu* menu, const TNode& node)
{
    for (const TNode& child : node.children) {
        switch (child.kind) {
        case Kind::Separator:
            menu->addSeparator();
            break;
        case Kind::Command:
            // HolderMenu is non-null only for the scale and pan-and-scan commands.
            if (QMenu* holder = fCommands.HolderMenu(child.command)) {
                menu->addMenu(holder);
                Build(holder, child);
            } else {
                menu->addAction(fCommands.Action(child.command));
            }
            break;
        case Kind::Submenu: {
            // The new submenu is owned by `menu` and has no title until Retranslate.
            QMenu* sub = menu->addMenu(QString());
            sub->setObjectName(QString::fromLatin1(child.name));
            // The submenu's entry in its parent gets the same object name, so it can also be found
            // by name.
            sub->menuAction()->setObjectName(sub->objectName());
            // The title is copied into the property; an empty title translates to empty text.
            sub->menuAction()->setProperty(kSourceTitle, QByteArray(child.title));
            sub->setEnabled(child.enabled);
            // A repeated name would replace the earlier submenu in the lookup; the names in this
            // tree all differ.
            fSubmenus.insert(sub->objectName(), sub);
            Build(sub, child);
            break;
        }
        case Kind::Entry: {
            QAction* entry = menu->addAction(QString());
            entry->setObjectName(QString::fromLatin1(child.name));
            entry->setProperty(kSourceTitle, QByteArray(child.title));
            // Entries are given no handler here; whoever looks one up by name connects it.
            fEntries.insert(entry->objectName(), entry);
            break;
        }
        }
    }
}

// An unknown name gives null.
QMenu* TMainMenu::Submenu(const QString& name) const { return fSubmenus.value(name); }

QAction* TMainMenu::Entry(const QString& name) const { return fEntries.value(name); }

void TMainMenu::Retranslate()
{
    // Each submenu's title is taken from its stored source text, not from the current title.
    for (QMenu* sub : std::as_const(fSubmenus))
        sub->setTitle(Translated(sub->menuAction()->property(kSourceTitle).toByteArray().constData()));
    for (QAction* entry : std::as_const(fEntries)) entry->setText(Translated(entry->property(kSourceTitle).toByteArray().constData()));
}
