#include "lists/local_file_dialog.h"

#include "engine/folder_listing.h"
#include "platform/store/local_name.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>

namespace {

bool AnyName(QStringView) { return true; }

bool Matches(const QString& name, const QStringList& patterns)
{
    for (const QString& pattern : patterns) {
        const QRegularExpression wildcard(QRegularExpression::wildcardToRegularExpression(pattern),
                                          QRegularExpression::CaseInsensitiveOption);
        if (wildcard.match(name).hasMatch()) return true;
    }
    return patterns.isEmpty();
}

// The entries of `folder` whose names Qt's dialog leaves out: files the filter takes, or subfolders.
void ListUnreadableNames(QListWidget& list, const QString& folder, const QStringList& patterns, bool folders)
{
    list.clear();
    const auto listing = ListFolder(folder, AnyName);
    if (!listing) return;
    for (const QString& path : folders ? listing->folders : listing->files) {
        const QString name = path.section(u'/', -1);
        if (!HasRawBytes(name)) continue;
        const QString shown = ReadableName(name);
        if (!folders && !Matches(shown, patterns)) continue;
        auto* item = new QListWidgetItem(shown, &list);
        item->setData(Qt::UserRole, path);
    }
}

// Runs Qt's own dialog (only it can show the names beneath it) with the list of names it leaves
// out; what the user activates there is the choice, else what the dialog chose.
QStringList ChooseWithUnreadableNames(QFileDialog& dialog, bool folders)
{
    dialog.setOptions(dialog.options() | QFileDialog::DontUseNativeDialog | QFileDialog::DontResolveSymlinks);
    auto* label = new QLabel(QCoreApplication::translate("TLocalFileDialog", "Names that are not &UTF-8 (double-click to open):"), &dialog);
    auto* others = new QListWidget(&dialog);
    others->setObjectName(QStringLiteral("lbUnreadableNames"));
    others->setSelectionMode(folders ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
    others->setMaximumHeight(120);
    label->setBuddy(others);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0, 1, -1);
        grid->addWidget(others, row + 1, 0, 1, -1);
    }
    const auto refresh = [&] {
        ListUnreadableNames(*others, dialog.directory().absolutePath(), FilterPatterns(dialog.selectedNameFilter()), folders);
        label->setVisible(others->count() > 0);
        others->setVisible(others->count() > 0);
    };
    QObject::connect(&dialog, &QFileDialog::directoryEntered, others, refresh);
    QObject::connect(&dialog, &QFileDialog::filterSelected, others, refresh);
    refresh();
    QStringList chosen;
    QObject::connect(others, &QListWidget::itemActivated, &dialog, [&](QListWidgetItem* activated) {
        // The row Enter was pressed on counts even when the keyboard only marked it.
        QList<QListWidgetItem*> items = others->selectedItems();
        if (!items.contains(activated)) items << activated;
        for (const QListWidgetItem* item : items) chosen << item->data(Qt::UserRole).toString();
        // Qt's own accept would look for a choice in its list, where these names are not.
        dialog.QDialog::accept();
    });
    if (dialog.exec() != QDialog::Accepted) return {};
    return chosen.isEmpty() ? dialog.selectedFiles() : chosen;
}

} // namespace

QStringList FilterPatterns(const QString& nameFilter)
{
    static const QRegularExpression inParentheses(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    const auto match = inParentheses.match(nameFilter);
    return (match.hasMatch() ? match.captured(1) : nameFilter).split(u' ', Qt::SkipEmptyParts);
}

QStringList ChooseLocalFiles(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    return ChooseWithUnreadableNames(dialog, false);
}

QString ChooseLocalFolder(QWidget* parent, const QString& caption, const QString& folder)
{
    QFileDialog dialog(parent, caption, folder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    const QStringList chosen = ChooseWithUnreadableNames(dialog, true);
    return chosen.isEmpty() ? QString() : chosen.first();
}
