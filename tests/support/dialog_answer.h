#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <memory>

// Answers the next message box and keeps its title and text.
struct TDialogAnswer {
    QString title;
    QString text;
    void Arm()
    {
        QTimer::singleShot(0, [this] { Answer(); });
    }
    // For a message that opens later, from an answer of another process: looks every 50 ms
    // until one has been answered or this object goes.
    void Watch()
    {
        fWatch = std::make_unique<QTimer>();
        fWatch->setInterval(50);
        QObject::connect(fWatch.get(), &QTimer::timeout, [this] {
            if (Answer()) fWatch->stop();
        });
        fWatch->start();
    }

private:
    bool Answer()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return false;
        title = box->text();
        text = box->informativeText();
        box->accept();
        return true;
    }

    std::unique_ptr<QTimer> fWatch;
};
