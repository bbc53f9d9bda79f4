/*
 * Builds a modal dialog from the given pages: a single page is laid out directly, several go into
 * a tab widget, and a Close button below rejects the dialog.
 */
#include "windows/property_frame.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

TPropertyFrame::TPropertyFrame(const QString& caption, const QList<TPage>& pages, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(caption);
    setObjectName(QStringLiteral("PropertyFrame"));
    auto* layout = new QVBoxLayout(this);
    // Zero pages take the tab branch and show an empty tab widget.
    if (pages.size() == 1) {
        layout->addWidget(pages.first().widget);
    } else {
        auto* tabs = new QTabWidget(this);
        for (const TPage& page : pages) tabs->addTab(page.widget, page.title);
        layout->addWidget(tabs);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(460, 520);
}
