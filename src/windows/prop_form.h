#pragma once

#include "platform/ui/ondarix_form.h"

class IQxBassSource;
class QPlainTextEdit;
class QPushButton;

// The "File Information" window: a plain-text technical description of a local file (from
// MediaInfo) or of a playing stream (from the source filter), which "Save As" writes to a text
// file. Created once at start and only shown and hidden afterwards; callers describe, then show
// it. Escape closes it.
class TPropForm : public TOndarixForm {
    Q_OBJECT
public:
    explicit TPropForm(QWidget* parent = nullptr);

    // Fills the text with MediaInfo's report of `path`, in Russian while the interface is.
    // A failure is told in a message and answers false.
    bool DescribeFile(const QString& path);
    void DescribeStream(IQxBassSource& source);
    // The name "Save As" proposes: the file's or station's name + ".FileInfo.txt".
    QString ProposedSaveName() const;
    // Writes the text as UTF-8 with a byte-order mark and CRLF line ends; false (after a
    // message) when it cannot.
    bool SaveTo(const QString& path);

    QPlainTextEdit* sMemo1;
    QPushButton* btSave;
    QPushButton* btClose;

protected:
    void RetranslateUi() override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void btSaveClick();

    QString fFileName;
    QString fStationName;
};
