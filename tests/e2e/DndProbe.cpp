// A stand-in for another application in the end-to-end scripts: a plain window that either
// starts a drag of the files named on its command line when pressed ("source"), or takes
// drops and prints what it got ("target": one "DROP <url>" line per file, then "ACTION
// copy|link|move"). Usage: nimbrel_dnd_probe source|target X Y W H [FILE…]
#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QRasterWindow>
#include <QUrl>

#include <cstdio>

namespace {

class Probe final : public QRasterWindow {
public:
    Probe(bool source, QList<QUrl> files) : m_source(source), m_files(std::move(files)) {
        setFlags(Qt::Window | Qt::FramelessWindowHint);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(QRect(QPoint(), size()),
                                m_source ? QColor(40, 160, 90) : QColor(200, 120, 30));
    }

    void mousePressEvent(QMouseEvent*) override {
        if (!m_source || m_files.isEmpty())
            return;
        auto* mime = new QMimeData;
        mime->setUrls(m_files);
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        const Qt::DropAction done =
            drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
        std::printf("DRAGGED %d\n", int(done));
        std::fflush(stdout);
    }

    bool event(QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            if (!m_source && drag->mimeData()->hasUrls()) {
                drag->acceptProposedAction();
                if (event->type() == QEvent::DragEnter) {
                    // Lets a test release the button only once the drag has arrived.
                    std::printf("ENTER\n");
                    std::fflush(stdout);
                }
            }
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            for (const QUrl& url : drop->mimeData()->urls())
                std::printf("DROP %s\n", url.toString(QUrl::FullyEncoded).toUtf8().constData());
            const Qt::DropAction action = drop->proposedAction();
            std::printf("ACTION %s\n", action == Qt::CopyAction   ? "copy"
                                       : action == Qt::LinkAction ? "link"
                                                                  : "move");
            std::fflush(stdout);
            drop->acceptProposedAction();
            return true;
        }
        default:
            return QRasterWindow::event(event);
        }
    }

private:
    bool m_source;
    QList<QUrl> m_files;
};

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 6 ||
        (args[1] != QLatin1String("source") && args[1] != QLatin1String("target"))) {
        std::fprintf(stderr, "usage: nimbrel_dnd_probe source|target X Y W H [FILE…]\n");
        return 2;
    }
    QList<QUrl> files;
    for (const QString& path : args.mid(6))
        files << QUrl::fromLocalFile(path);
    Probe probe(args[1] == QLatin1String("source"), files);
    probe.setGeometry(args[2].toInt(), args[3].toInt(), args[4].toInt(), args[5].toInt());
    probe.show();
    std::printf("READY\n");
    std::fflush(stdout);
    return QGuiApplication::exec();
}
