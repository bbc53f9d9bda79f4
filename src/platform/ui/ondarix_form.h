#pragma once

#include <QString>
#include <QWidget>

// Base of the program's windows. Every window is created once at start and lives until the
// program ends; it is only shown and hidden. A window with a placement section restores its
// bounds when it is created and stores them when it is destroyed, if it was shown in this run
// (a window never shown has no bounds of its own, and the stored ones stay). Captions are set in
// RetranslateUi(), which runs at creation and again whenever the language changes.
class TOndarixForm : public QWidget {
    Q_OBJECT
public:
    // `placementSection` is empty for windows whose placement is not kept.
    TOndarixForm(const QString& placementSection, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~TOndarixForm() override;

    const QString& PlacementSection() const { return fPlacementSection; }

protected:
    // Subclasses call this at the end of their constructor, once their controls exist.
    void FinishCreate();
    virtual void RetranslateUi() = 0;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString fPlacementSection;
    bool fShown = false;
};
