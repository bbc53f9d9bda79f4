// Shows the main window in a skin and layout and takes a picture of the screen with ImageMagick,
// for the screenshots in docs/screenshots. Run under Xvfb (see docs/screenshots/make-screenshots).
//   main_window_preview <skin> <compact|full> <output.png> [menu]
#include "app/control_panel.h"
#include "app/info_panel.h"
#include "app/led_label.h"
#include "app/main_menu.h"
#include "app/marquee.h"
#include "app/ondarix_main_form.h"
#include "platform/store/settings_store.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

// A stand-in album cover: dusk over water.
QPixmap SampleCover()
{
    QPixmap cover(128, 128);
    QPainter p(&cover);
    QLinearGradient sky(0, 0, 0, 128);
    sky.setColorAt(0, QColor(38, 52, 110));
    sky.setColorAt(0.55, QColor(214, 120, 92));
    sky.setColorAt(0.56, QColor(30, 44, 78));
    sky.setColorAt(1, QColor(12, 18, 36));
    p.fillRect(cover.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 214, 150));
    p.drawEllipse(QPointF(64, 70), 18, 18);
    p.fillRect(0, 71, 128, 57, QColor(24, 36, 66));
    p.setPen(QPen(QColor(255, 200, 140, 150), 2));
    for (int y = 80; y < 124; y += 9) p.drawLine(64 - (y - 70), y, 64 + (y - 70), y);
    return cover;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: main_window_preview <skin> <compact|full> <output.png> [menu]\n");
        return 2;
    }
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    // The skin goes where the options window stores it, so the first show applies it.
    WriteSetting(QStringLiteral("Global"), QStringLiteral("Skin"), args[1]);
    const bool full = args[2] == u"full";
    const bool withMenu = args.size() > 4 && args[4] == u"menu";

    TOndarixMainForm form;
    form.move(40, 40);
    form.SetFullLayout(full);
    if (full) {
        TInfoPanel& info = *form.ControlPanel().sPanel4;
        info.mMarquee->SetScrollText(QStringLiteral("Nightfall Ensemble — Harbour Lights (Live at the Old Mill)"));
        info.mMarquee->SetActive(true);
        info.lbTimeCurrLed->SetValue(TLedLabel::ValueOfMilliseconds(83000));
        info.lbTimeStopLed->SetValue(TLedLabel::ValueOfMilliseconds(254000));
        info.ImageCover->setPixmap(SampleCover());
    }
    form.show();
    if (withMenu) form.PopupMainMenu(form.mapToGlobal(QPoint(120, 60)));

    int status = 0;
    QTimer::singleShot(800, &app, [&] {
        QRect area = form.frameGeometry();
        if (withMenu) area = area.united(form.MainMenu().Root()->geometry());
        // The screen counts device pixels.
        const qreal scale = form.devicePixelRatioF();
        area = QRect((QPointF(area.topLeft()) * scale).toPoint(), (QSizeF(area.size()) * scale).toSize());
        const QString crop = QStringLiteral("%1x%2+%3+%4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y());
        status = QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"), crop, args[3]});
        app.exit(status);
    });
    return app.exec();
}
