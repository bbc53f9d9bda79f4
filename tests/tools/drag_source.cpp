// A file manager's part in a drag: a small window at the top left of the screen that drags the
// files named on its command line (paths, or URLs as a file manager encodes them) as soon as a mouse button goes down on it;
// with "--text" first, it drags the next argument as plain text, as a browser drags a selection. It prints the
// action the drop target chose ("copy", "move", "link" or "none") and ends three seconds later.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextStream>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace {

class TDragSource : public QWidget {
public:
    TDragSource(QList<QUrl> urls, QString text) : fUrls(std::move(urls)), fText(std::move(text))
    {
        setWindowTitle(QStringLiteral("drag source"));
        setGeometry(0, 0, 100, 100);
    }

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* mime = new QMimeData;
        if (fText.isEmpty()) mime->setUrls(fUrls);
        else mime->setText(fText);
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
        const char* name = action == Qt::CopyAction ? "copy" : action == Qt::MoveAction ? "move" : action == Qt::LinkAction ? "link" : "none";
        QTextStream(stdout) << name << Qt::endl;
        // The target asks for the data after the drop has ended here: it is served a while longer.
        QTimer::singleShot(3000, qApp, [] { QApplication::exit(0); });
    }

private:
    QList<QUrl> fUrls;
    QString fText;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    const bool text = arguments.value(0) == QLatin1String("--text");
    QList<QUrl> urls;
    if (!text)
        for (const QString& name : arguments)
            urls << (name.contains(QLatin1String("://")) ? QUrl::fromEncoded(name.toLatin1()) : QUrl::fromLocalFile(name));
    TDragSource source(urls, text ? arguments.value(1) : QString());
    source.show();
    return app.exec();
}
