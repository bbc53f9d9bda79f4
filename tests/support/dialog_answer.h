#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QTimer>

// Answers the next message box and keeps its title and text.
struct TDialogAnswer {
    QString title;
    QString text;
    void Arm()
    {
        QTimer::singleShot(0, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                title = box->text();
                text = box->informativeText();
                box->accept();
            }
        });
    }
};
