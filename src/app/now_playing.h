#pragma once

#include "engine/medium_menus.h"

#include <QFutureWatcher>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <memory>

class QLabel;
class QWidget;
class TLogoPicture;
class TMarquee;
class TPlayer;

// The title, cover and cue tracks of the file that started playing. A video shows its file
// name as the window caption and no marquee text. For audio the tags are read and the cover
// decoded and scaled on a worker thread, so a huge or broken picture never holds the window;
// the result is shown when it comes, unless another file has started or the medium closed since.
class TNowPlaying : public QObject {
    Q_OBJECT
public:
    TNowPlaying(QWidget& window, TMarquee& marquee, QLabel& cover, TLogoPicture& logo, TPlayer& player, QObject* parent);
    ~TNowPlaying() override;

    void Show(const QString& fileName, bool video);
    // The medium closed: a result still coming is dropped.
    void Clear();
    // A cue sheet the user opened: its audio file plays with the sheet's tracks.
    void RememberCueSheet(const QString& audioFile, const QString& sheetPath);

    struct TResult {
        QString title;
        QImage cover; // scaled to the cover image; null for the default pictures
        QImage logo;  // scaled for the logo area
        QList<TMenuEntry> tracks;
    };
    // The picture the cover image shows when the file has none.
    static QImage DefaultCover(QSize size);

signals:
    // The result of the last Show was applied (tests wait for it).
    void shown();

private:
    void Apply(const TResult& result);

    QWidget& fWindow;
    TMarquee& fMarquee;
    QLabel& fCover;
    TLogoPicture& fLogo;
    TPlayer& fPlayer;
    QHash<QString, QString> fCueSheets;
    std::unique_ptr<QFutureWatcher<TResult>> fWatcher;
};
