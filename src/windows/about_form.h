#pragma once

#include "platform/ui/ondarix_form.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The "About" window: the program's name and version, the maker's links, the licence, the
// changelog and the outside components with their licences. Links open with the desktop's
// handler for them; whether that succeeds is not asked. Escape or OK closes it.
class TAboutForm : public TOndarixForm {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);

    // A document installed with the program ("LICENSE", "CHANGELOG.md", "README.md"): beside the
    // executable in a build, in the installed documentation folder otherwise.
    static QString DocumentPath(const QString& name);

    QLabel* lbVersion;
    QLabel *sWebLabel1, *sWebLabel2, *sWebLabel3, *sWebLabel4, *sWebLabel5, *sWebLabel6;
    QPlainTextEdit* sMemo1;
    QPushButton* btOK;

protected:
    void RetranslateUi() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* Link(const QString& target, const QString& hint = QString());
    void OpenLink(const QString& target);

    QLabel *lbName, *lbFreeware, *lbNotice, *lbThanks;
};
