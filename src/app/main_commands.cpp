/*
 * Creates one QAction per command table entry and sends each trigger through Execute, which runs
 * the handler stored by Connect. fActions and fHandlers are indexed by the command id's numeric
 * value, so ids must be below kCommandCount. A holder command gets a QMenu whose menuAction stands
 * in as its action, and that action has no trigger connection. Keys reach the same path through
 * RunFromKey, and Retranslate resets captions after a language change.
 */
#include "app/main_commands.h"

#include "platform/texts/language_manager.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMenu>
#include <exception>

namespace {
Q_LOGGING_CATEGORY(lcCommands, "ondarix.commands")

QString Designed(const TCommandSpec& spec) { return QCoreApplication::translate("TOndarixMainForm", spec.caption); }
} // namespace

TMainCommands::TMainCommands(QWidget* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("ActionList"));
    fRepeatGroup = new QActionGroup(this);
    fRepeatGroup->setExclusive(true);
    for (const TCommandSpec& spec : CommandTable()) {
        QAction* action = nullptr;
        if (spec.kind == TCommandKind::Holder) {
            // The holder is the submenu's own entry, so disabling the command disables the submenu.
            auto* menu = new QMenu(owner);
            // The first three characters of the name become "mip"; a name "miaScale" would give
            // "mipScale".
            menu->setObjectName(QString::fromLatin1(spec.name).replace(0, 3, QStringLiteral("mip")));
            (spec.id == TCommandId::miaScale ? fScaleMenu : fPanScanMenu) = menu;
            action = menu->menuAction();
        } else {
            action = new QAction(owner);
            action->setCheckable(spec.kind != TCommandKind::Action);
            action->setChecked(spec.checked);
            // Radio commands share one exclusive group, so checking one unchecks the others.
            if (spec.kind == TCommandKind::Radio) fRepeatGroup->addAction(action);
            connect(action, &QAction::triggered, this, [this, id = spec.id] { Execute(id); });
        }
        action->setObjectName(QString::fromLatin1(spec.name));
        action->setText(Designed(spec));
        action->setEnabled(spec.enabled);
        fActions[static_cast<std::size_t>(spec.id)] = action;
    }
}

QMenu* TMainCommands::HolderMenu(TCommandId id) const
{
    if (id == TCommandId::miaScale) return fScaleMenu;
    if (id == TCommandId::miaPanScan) return fPanScanMenu;
    return nullptr;
}

void TMainCommands::Connect(TCommandId id, std::function<void()> handler) { fHandlers[static_cast<std::size_t>(id)] = std::move(handler); }

void TMainCommands::Execute(TCommandId id)
{
    // Suppression is cleared before the handler lookup, so even a command with no handler clears
    // it.
    if (!CommandSpec(id).keepsClickSuppression) fClickSuppressed = false;
    const auto& handler = fHandlers[static_cast<std::size_t>(id)];
    if (!handler) return;
    try {
        handler();
    } catch (const std::exception& e) {
        qCWarning(lcCommands) << CommandSpec(id).name << "failed:" << e.what();
    } catch (...) {
        qCWarning(lcCommands) << CommandSpec(id).name << "failed";
    }
}

bool TMainCommands::RunFromKey(TCommandId id, bool always)
{
    QAction* action = Action(id);
    // Holders report false even when enabled, because triggering a submenu's action runs nothing.
    if (CommandSpec(id).kind == TCommandKind::Holder) return false;
    // trigger() also toggles a checkable action's state and reaches Execute through the triggered
    // signal. The `always` path below calls Execute directly and leaves the checked state
    // unchanged.
    if (action->isEnabled()) {
        action->trigger();
        return true;
    }
    if (!always) return false;
    Execute(id);
    return true;
}

void TMainCommands::Retranslate(int langId)
{
    for (const TCommandSpec& spec : CommandTable()) {
        QAction* action = Action(spec.id);
        // Commands without fixed menu captions take the designed caption.
        if (spec.menuEnglish == nullptr) {
            QString text = Designed(spec);
            // Exit shows Esc as its menu key; the key itself is handled by the window.
            if (spec.id == TCommandId::miaExit) text += QStringLiteral("\tEsc");
            action->setText(text);
        } else if (langId == kLangEnglish) {
            action->setText(QString::fromUtf8(spec.menuEnglish));
        } else if (langId == kLangRussian) {
            action->setText(QString::fromUtf8(spec.menuRussian));
        }
    }
}
