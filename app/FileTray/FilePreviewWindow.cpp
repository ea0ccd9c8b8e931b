/*
 * Prepares one file at a time for a single QML window and shows that window. show() sets the URL,
 * kind and size at once and announces them, while the content of a text file is read on a worker
 * pool and announced later by a second signal. The window comes from ensureWindow() on first need
 * and is given this object as its `preview` property. Only the latest file counts: a text load
 * still under way for an earlier one is cut off before the new one starts.
 */
#include "app/FileTray/FilePreviewWindow.h"

#include "app/FileTray/TrayActions.h"
#include "app/FileTray/TrayLog.h"
#include "app/Localization/NumberText.h"
#include "platform/Process/WorkPool.h"
#include "platform/Storage/BoundedRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMimeDatabase>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>

namespace nimbrel {

namespace {

const QUrl kView(QStringLiteral("qrc:/qt/qml/Nimbrel/FileTray/FilePreviewView.qml"));

// Looks for the module's qmldir file under each import path. Nothing is loaded, so a hit says only
// that the file is there.
bool hasQmlModule(const QQmlEngine& engine, const QString& relativeQmldir) {
    for (const QString& path : engine.importPathList()) {
        if (QFileInfo::exists(path + QLatin1Char('/') + relativeQmldir))
            return true;
    }
    return false;
}

} // namespace

FilePreviewWindow::FilePreviewWindow(QQmlEngine& engine, QObject* parent)
    : QObject(parent), m_engine(engine),
      m_pdf(hasQmlModule(engine, QStringLiteral("QtQuick/Pdf/qmldir"))) {}

FilePreviewWindow::~FilePreviewWindow() {
    // ensureWindow() puts the window under C++ ownership, so deleting it falls to this object. The
    // QPointer is null when no window was made or it is already gone, and deleting null does
    // nothing.
    delete m_window.data();
}

FilePreviewWindow::Kind FilePreviewWindow::kindOf(const QUrl& url, bool pdfModule) {
    // MatchExtension goes by the name alone: the file is not opened and need not exist.
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(url.fileName(), QMimeDatabase::MatchExtension);
    const QString name = type.name();
    // The order decides for types that fit more than one test: SVG is an image type that also
    // inherits from text/plain by way of XML, and counts as an image because this test comes
    // first.
    if (name.startsWith(QLatin1String("image/")))
        return Kind::image;
    if (name == QLatin1String("application/pdf"))
        return pdfModule ? Kind::pdf : Kind::other;
    if (name.startsWith(QLatin1String("video/")))
        return Kind::video;
    if (name.startsWith(QLatin1String("audio/")))
        return Kind::audio;
    if (type.inherits(QStringLiteral("text/plain")))
        return Kind::text;
    return Kind::other;
}

QRect FilePreviewWindow::centredFrame(const QRect& available, const QSize& size) {
    // For an area of 1920 × 1080 at (0, 0), a frame of 560 × 460 gets its top left corner at (680,
    // 310).
    return {QPoint(available.x() + (available.width() - size.width()) / 2,
                   available.y() + (available.height() - size.height()) / 2),
            size};
}

FilePreviewWindow::TextPreview FilePreviewWindow::readText(const QString& path, qint64 maxBytes) {
    QFile file(path);
    // A folder, a missing file and a file that cannot be opened all give an empty text that is not
    // marked as cut.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = readUpTo(file, maxBytes);
    const bool cut = !file.atEnd();
    // Stateless makes an incomplete sequence at the end decode as an error instead of being held
    // back for a further call; the check below relies on that.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    // A character cut in two at the end decodes as a replacement mark: drop it.
    if (cut && text.endsWith(QChar::ReplacementCharacter))
        text.chop(1);
    return {text, cut};
}

bool FilePreviewWindow::ensureWindow() {
    if (m_window)
        return true;
    QQmlComponent component(&m_engine, kView);
    QObject* object = component.createWithInitialProperties(
        {{QStringLiteral("preview"), QVariant::fromValue<QObject*>(this)}});
    m_window = qobject_cast<QQuickWindow*>(object);
    // Reached both when the QML could not be created and when its root is not a window. m_window
    // stays null, so the next show() tries again.
    if (!m_window) {
        qCWarning(lcFileTray).noquote()
            << "⚠️ FilePreview: the window could not be made:" << component.errorString();
        delete object;
        return false;
    }
    QQmlEngine::setObjectOwnership(m_window, QQmlEngine::CppOwnership);
    m_window->installEventFilter(this);
    return true;
}

bool FilePreviewWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        hide();
        // Consumed here, so the key does not go on to the window.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void FilePreviewWindow::show(const QUrl& url, const QString& screenName) {
    m_url = url;
    m_kind = kindOf(url, m_pdf);
    const QFileInfo info(url.toLocalFile());
    m_sizeText = info.isFile() ? NumberText::locale(currentAppLang()).formattedDataSize(info.size())
                               : QString();
    m_text.clear();
    m_textCut = false;
    if (m_textLoad) {
        // Keeps a late result for the earlier file from replacing the new file's text. The read
        // itself is not stopped; its result is just dropped.
        m_textLoad->disconnect(this);
        m_textLoad->deleteLater();
        m_textLoad = nullptr;
    }
    emit fileChanged();
    emit textChanged();
    if (m_kind == Kind::text) {
        m_textLoad = new QFutureWatcher<TextPreview>(this);
        // Connected before setFuture(), so that a read that finishes at once is still reported.
        connect(m_textLoad, &QFutureWatcher<TextPreview>::finished, this, [this] {
            const TextPreview preview = m_textLoad->result();
            m_textLoad->deleteLater();
            m_textLoad = nullptr;
            m_text = preview.text;
            m_textCut = preview.cut;
            emit textChanged();
        });
        // The worker gets its own copy of the path and calls a static method, so it touches no
        // member of this object from its thread.
        m_textLoad->setFuture(QtConcurrent::run(&workPool(), [path = info.absoluteFilePath()] {
            return readText(path, kMaxTextBytes);
        }));
    }
    if (!ensureWindow())
        return;
    QScreen* screen = nullptr;
    for (QScreen* candidate : QGuiApplication::screens()) {
        if (candidate->name() == screenName)
            screen = candidate;
    }
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        m_window->setScreen(screen);
        m_window->setGeometry(centredFrame(screen->availableGeometry(), kSize));
    }
    // An ordinary window: shown and given the keyboard (which brings it to the front) each
    // time it shows a file; windows opened later come up over it.
    m_window->show();
    m_window->requestActivate();
}

void FilePreviewWindow::openFile() {
    TrayActions::openFile(m_url);
}

void FilePreviewWindow::hide() {
    if (m_window)
        m_window->hide();
}

} // namespace nimbrel
