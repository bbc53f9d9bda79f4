/*
 * Builds the fixed-size About dialog from a painted header, name and version labels, mail, web and
 * document links, a read-only list of components with their licences, and an OK button. Every
 * widget is placed with absolute coordinates inside kClient, so resizing one part means moving the
 * coordinates below it. Link stores each target and sends activation to OpenLink, which turns a
 * "document:" target into a local file through DocumentPath and passes any other target to the
 * desktop as a URL. RetranslateUi supplies every translatable text, including the document links'
 * captions.
 */
#include "windows/about_form.h"

#include "platform/desktop/program_version.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QPainterPath>
#include <cmath>

namespace {

// kHeader is as wide as the client area, so the header picture spans the whole window; the first
// row of labels starts at y 114, just below its 109 pixel height.
constexpr QSize kClient(394, 435);
constexpr QSize kHeader(394, 109);

// The maker's addresses.
const QString kMail1 = QStringLiteral("support@ondarix.org");
const QString kMail2 = QStringLiteral("translations@ondarix.org");
const QString kWeb = QStringLiteral("https://ondarix.org");

// The components the player is built on: name and role, notice, address.
struct TComponent {
    const char* name;
    const char* notice;
    const char* address;
};
// RetranslateUi writes one heading line and then four memo lines per entry (blank, name, notice,
// address), so these nine entries give 37 lines. The strings do not go through tr.
constexpr TComponent kComponents[] = {
    {"Qt 6 (user interface toolkit)", "Copyright (C) The Qt Company Ltd. and other contributors. LGPL-3.0.", "https://www.qt.io"},
    {"GStreamer (multimedia framework)", "Copyright (C) the GStreamer developers. LGPL-2.1-or-later.", "https://gstreamer.freedesktop.org"},
    {"FFmpeg (audio and video decoding)", "Copyright (C) the FFmpeg developers. LGPL-2.1-or-later (GPL-2.0-or-later as built by some distributions).", "https://ffmpeg.org"},
    {"libopenmpt (tracker module decoding)", "Copyright (C) the OpenMPT developers. BSD-3-Clause.", "https://lib.openmpt.org"},
    {"FluidSynth (MIDI synthesis)", "Copyright (C) the FluidSynth developers. LGPL-2.1-or-later.", "https://www.fluidsynth.org"},
    {"TagLib (tags and cover art)", "Copyright (C) the TagLib developers. LGPL-2.1 or MPL-1.1.", "https://taglib.org"},
    {"MediaInfo (technical and tag data of media files)", "Copyright (C) MediaArea.net SARL. BSD-2-Clause.", "https://mediaarea.net/MediaInfo"},
    {"LAME (MP3 encoding)", "Copyright (C) the LAME developers. LGPL-2.0-or-later.", "https://lame.sourceforge.io"},
    {"libpulse (sound server client)", "Copyright (C) the PulseAudio developers. LGPL-2.1-or-later.", "https://www.freedesktop.org/wiki/Software/PulseAudio"},
};

// The gradient fill covers every pixel, so the pixmap's uninitialised contents never show under
// the waves and text.
QPixmap HeaderPicture()
{
    QPixmap picture(kHeader);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, kHeader.width(), kHeader.height());
    ground.setColorAt(0, QColor(24, 44, 92));
    ground.setColorAt(1, QColor(40, 120, 170));
    painter.fillRect(picture.rect(), ground);
    // Three waves: the name is a wave of sound.
    for (int wave = 0; wave < 3; ++wave) {
        QPainterPath path;
        // Each wave starts 9 pixels lower (70, 79, 88) and is shifted 40 pixels in phase; for wave
        // 1 at x = 0 the point is 79 + 10·sin(40/38) ≈ 87.7.
        path.moveTo(0, 70 + wave * 9);
        for (int x = 0; x <= kHeader.width(); x += 4)
            path.lineTo(x, 70 + wave * 9 + 10 * std::sin((x + wave * 40) / 38.0));
        // Alpha drops by 25 per wave (90, 65, 40), so each lower wave is fainter.
        painter.setPen(QPen(QColor(255, 255, 255, 90 - wave * 25), 2));
        painter.drawPath(path);
    }
    QFont font = painter.font();
    font.setPointSize(26);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(18, 8, kHeader.width() - 36, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Ondarix"));
    return picture;
}

} // namespace

// Labels with translatable text are created empty here and filled by RetranslateUi; FinishCreate
// runs last, once every member exists.
TAboutForm::TAboutForm(QWidget* parent) : TOndarixForm(QString(), parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("TAboutForm"));
    setFixedSize(kClient);
    auto* header = new QLabel(this);
    header->setGeometry(QRect(QPoint(0, 0), kHeader));
    header->setPixmap(HeaderPicture());

    lbName = new QLabel(QStringLiteral("Ondarix"), this);
    QFont bold = lbName->font();
    bold.setBold(true);
    lbName->setFont(bold);
    lbName->setGeometry(8, 114, 56, 18);
    // Built once from ProgramVersion; RetranslateUi does not touch it.
    lbVersion = new QLabel(QStringLiteral("v") + ProgramVersion().Text(), this);
    lbVersion->setGeometry(64, 114, 120, 18);
    lbFreeware = new QLabel(this);
    lbFreeware->setGeometry(190, 114, 196, 18);
    lbFreeware->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbNotice = new QLabel(this);
    lbNotice->setGeometry(8, 134, 300, 18);
    sWebLabel1 = Link(QStringLiteral("mailto:") + kMail1 + QStringLiteral("?subject=Ondarix"), kMail1);
    sWebLabel1->setGeometry(8, 152, 300, 18);
    sWebLabel2 = Link(QStringLiteral("mailto:") + kMail2 + QStringLiteral("?subject=Ondarix"), kMail2);
    sWebLabel2->setGeometry(8, 170, 300, 18);
    sWebLabel3 = Link(kWeb, kWeb);
    sWebLabel3->setGeometry(8, 188, 300, 18);
    // With no hint this label starts with no text and no tooltip until RetranslateUi gives it a
    // caption.
    sWebLabel6 = Link(QStringLiteral("document:README.md"));
    sWebLabel6->setGeometry(310, 134, 76, 18);
    sWebLabel6->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    sMemo1 = new QPlainTextEdit(this);
    sMemo1->setReadOnly(true);
    sMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sMemo1->setGeometry(8, 212, 378, 148);

    sWebLabel4 = Link(QStringLiteral("document:LICENSE"));
    sWebLabel4->setGeometry(8, 366, 120, 18);
    sWebLabel5 = Link(QStringLiteral("document:CHANGELOG.md"));
    sWebLabel5->setGeometry(266, 366, 120, 18);
    sWebLabel5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(8, 388, 378, 4);
    lbThanks = new QLabel(this);
    lbThanks->setGeometry(8, 402, 280, 22);
    btOK = new QPushButton(this);
    btOK->setGeometry(306, 400, 80, 26);
    btOK->setDefault(true);
    connect(btOK, &QPushButton::clicked, this, &QWidget::close);
    FinishCreate();
}

// The visible anchor has a dummy "#" href: the lambda ignores the activated href and always opens
// the captured target, which is also kept as the "target" property. The hint becomes both tooltip
// and text, HTML-escaped so "&" or "<" shows literally.
QLabel* TAboutForm::Link(const QString& target, const QString& hint)
{
    auto* label = new QLabel(this);
    label->setProperty("target", target);
    label->setToolTip(hint);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(label, &QLabel::linkActivated, this, [this, target] { OpenLink(target); });
    if (!hint.isEmpty()) label->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(hint.toHtmlEscaped()));
    return label;
}

QString TAboutForm::DocumentPath(const QString& name)
{
    // If no file of that name is beside the executable, the share/doc path one folder up is
    // returned without checking that it exists; for an executable in /usr/bin, cleanPath turns
    // "../share/doc/..." into a path under /usr/share/doc.
    const QDir program(QCoreApplication::applicationDirPath());
    if (QFileInfo::exists(program.filePath(name))) return program.filePath(name);
    return QDir::cleanPath(program.filePath(QStringLiteral("../share/doc/Ondarix/") + name));
}

void TAboutForm::OpenLink(const QString& target)
{
    // For "document:LICENSE" the 9-character prefix is cut and "LICENSE" goes to DocumentPath;
    // mailto and web targets are parsed as URLs unchanged.
    static const QString document = QStringLiteral("document:");
    const QUrl url = target.startsWith(document) ? QUrl::fromLocalFile(DocumentPath(target.mid(document.size()))) : QUrl(target);
    QDesktopServices::openUrl(url);
}

void TAboutForm::RetranslateUi()
{
    setWindowTitle(tr("About"));
    lbFreeware->setText(tr("This program is freeware."));
    lbNotice->setText(tr("Questions, ideas and bug reports:"));
    const auto caption = [](QLabel* label, const QString& text) { label->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped())); };
    // Uses the same anchor markup as Link, so the document links stay clickable after each
    // language change.
    caption(sWebLabel6, tr("About"));
    caption(sWebLabel4, tr("License"));
    caption(sWebLabel5, tr("Changelog"));
    lbThanks->setText(tr("Thank you for using our product."));
    btOK->setText(tr("OK"));
    QStringList text{tr("Ondarix is built on these components, each under its own licence:")};
    for (const TComponent& c : kComponents) {
        text << QString() << QString::fromUtf8(c.name) << QString::fromUtf8(c.notice) << QString::fromUtf8(c.address);
    }
    sMemo1->setPlainText(text.join(u'\n'));
}

void TAboutForm::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the window and is not passed on; every other key goes to the base form.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TOndarixForm::keyPressEvent(event);
}
