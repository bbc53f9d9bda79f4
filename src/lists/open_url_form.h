#pragma once

#include "lists/url_history.h"
#include "platform/ui/ondarix_form.h"

class IStationCatalog;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

// The "Open URL" window: one address to play, the history of the last 16 opened ones in its
// drop-down ("urllink" in the data folder) and a button that adds the address to the radio
// catalog. Created once at start and only shown and hidden afterwards.
class TOpenUrlForm : public TOndarixForm {
    Q_OBJECT
public:
    explicit TOpenUrlForm(QWidget* parent = nullptr);

    // Where "Add to Internet Radio Catalog" adds; until set the button does nothing.
    void SetCatalog(IStationCatalog* catalog) { fCatalog = catalog; }
    // Shows the window modally; the trimmed address when it closed with Open and the address
    // has a scheme (it is then the newest history entry), otherwise empty.
    QString Execute();
    const TUrlHistory& History() const { return fHistory; }

    QComboBox* cbUrlLink;
    QToolButton* sbAddToUrlList;
    QToolButton* sbClear;
    QPushButton* bOpen;
    QPushButton* bCancel;

signals:
    // The window was hidden: Open, Cancel, Escape or its close button.
    void closedForResult();

protected:
    void RetranslateUi() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The Open button's part of the close: the history takes the address.
    QString AcceptAddress();
    void sbAddToUrlListClick();
    void sbClearClick();
    void FillDropDown();
    void SaveHistory();

    QLabel* fLabel;
    IStationCatalog* fCatalog = nullptr;
    TUrlHistory fHistory;
    QString fHistoryPath;
    bool fAccepted = false;
};
