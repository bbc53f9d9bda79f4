#pragma once

#include <QDialog>
#include <QList>

// The modal frame a filter's property pages are shown in, captioned with the filter's name: one
// page as it is, several in tabs titled with their names, and a Close button. The frame owns the
// pages.
class TPropertyFrame : public QDialog {
    Q_OBJECT
public:
    struct TPage {
        QString title;
        QWidget* widget = nullptr;
    };
    TPropertyFrame(const QString& caption, const QList<TPage>& pages, QWidget* parent);
};
