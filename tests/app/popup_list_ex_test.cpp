#include "app/popup_list_ex.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A window that records the popup events it receives, and the command that ran.
class TRecordingWindow : public QWidget {
public:
    QStringList log;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == kPopupLoopEntered) log << QStringLiteral("entered");
        if (e->type() == kPopupMenuClosed) log << QStringLiteral("closed");
        if (e->type() == kPopupLoopExited) log << QStringLiteral("exited");
        return QWidget::event(e);
    }
};

} // namespace

TEST(PopupListEx, MenusTellTheActiveWindowWhenTheirLoopStartsAndEnds)
{
    TPopupListEx popups;
    TRecordingWindow window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QMenu menu(&window);
    QMenu* sub = menu.addMenu(QStringLiteral("Sub"));
    sub->addAction(QStringLiteral("Inner"));
    QAction* command = menu.addAction(QStringLiteral("Command"));
    QObject::connect(command, &QAction::triggered, &window, [&] { window.log << QStringLiteral("command"); });

    menu.popup(QPoint(20, 20));
    EXPECT_EQ(window.log, QStringList{"entered"});
    sub->popup(QPoint(120, 20));
    sub->hide();
    EXPECT_EQ(window.log, QStringList{"entered"}) << "a submenu is part of the same loop";

    // Choosing a command: the loop has ended before the command runs.
    QTest::keyClick(&menu, Qt::Key_Up);
    QTest::keyClick(&menu, Qt::Key_Return);
    EXPECT_EQ(window.log, (QStringList{"entered", "closed", "exited", "command"}));

    window.log.clear();
    menu.popup(QPoint(20, 20));
    QTest::keyClick(&menu, Qt::Key_Escape);
    EXPECT_EQ(window.log, (QStringList{"entered", "closed", "exited"}));

    // A menu that goes away while open does not hold the next loop open.
    window.log.clear();
    auto* doomed = new QMenu(&window);
    doomed->addAction(QStringLiteral("Gone"));
    doomed->popup(QPoint(20, 20));
    delete doomed;
    menu.popup(QPoint(20, 20));
    menu.hide();
    EXPECT_EQ(window.log.mid(window.log.size() - 2), (QStringList{"closed", "exited"}));
}
