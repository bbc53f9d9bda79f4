#pragma once

#include <QList>
#include <QStringList>
#include <QTreeWidget>
#include <vector>

// A read-only report list of the diagnostics pages: whole rows selected, one header per column.
// A click on a header sorts by that column, ascending first; each column remembers its own
// direction and turns it after every sort.
class TReportList : public QTreeWidget {
    Q_OBJECT
public:
    enum class TColumnKind {
        Text,       // text comparison
        Identifier, // text comparison without a leading "{"
        HexNumber,  // "0x..." read as a number; texts that are not numbers compare equal
    };
    struct TColumn {
        const char* caption;
        int width; // 0: the rest
        TColumnKind kind;
    };
    TReportList(std::vector<TColumn> columns, QWidget* parent = nullptr);

    void AddRow(const QStringList& values);
    QList<QStringList> Rows() const;
    QStringList Headers() const;
    int RowCount() const { return topLevelItemCount(); }
    // Sorts by the column in its remembered direction, then turns that direction.
    void SortByColumn(int column);
    void RetranslateHeaders();

private:
    std::vector<TColumn> fColumns;
    std::vector<bool> fDescending;
};
