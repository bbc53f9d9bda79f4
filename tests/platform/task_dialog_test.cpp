/*
 * Checks that the task dialog shows its caption, title, text and icon in a modal message box and
 * returns the pressed button. It also checks that the topmost window set beforehand loses its
 * stay-on-top flag while the box is open and gets it back afterwards.
 */
#include "platform/ui/task_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

TEST(TaskDialog, ShowsCaptionTitleTextAndLiftsStayOnTopWhileOpen)
{
    QWidget main;
    main.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    main.show();
    // Registers the window the dialog lowers while open; it is cleared at the end so that later
    // tests don't see this destroyed widget.
    SetTaskDialogTopmostWindow(&main);

    bool mainOnTopWhileOpen = true;
    QString caption, title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Fires once the dialog's modal loop runs, records what the open box shows, then presses No to
    // close it.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // An ASSERT here returns only from the lambda, not from the test.
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        title = box->text();
        text = box->informativeText();
        icon = box->icon();
        mainOnTopWhileOpen = main.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        box->button(QMessageBox::No)->click();
    });
    // The details come before the title in the arguments; the checks below show where each string
    // appears.
    const auto pressed = ShowOndarixTaskDialog(&main, QMessageBox::Yes | QMessageBox::No, QStringLiteral("details"),
                                               QStringLiteral("Cannot render the file"), TTaskDialogIcon::Error);
    EXPECT_EQ(pressed, QMessageBox::No);
    EXPECT_EQ(caption, QStringLiteral("Ondarix"));
    EXPECT_EQ(title, QStringLiteral("Cannot render the file"));
    EXPECT_EQ(text, QStringLiteral("details"));
    // TTaskDialogIcon::Error is shown as the Critical icon.
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_FALSE(mainOnTopWhileOpen);
    EXPECT_TRUE(main.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "stay-on-top comes back afterwards";
    EXPECT_TRUE(main.isVisible());
    SetTaskDialogTopmostWindow(nullptr);
}
