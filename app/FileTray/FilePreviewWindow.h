#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QRect>
#include <QSize>
#include <QString>
#include <QUrl>

template <typename T> class QFutureWatcher;
class QQmlEngine;

namespace nimbrel {

// The one floating preview window of tray files: 560 × 460, above other windows, centred
// on the screen of the island that asked. It shows images, plain text (the first
// kMaxTextBytes), PDF documents (when Qt's PDF module is installed), audio and video; any
// other file shows its icon, name and size with a button that opens it in its application.
// The window is made at the first preview and kept; closing it only hides it. Main thread.
class FilePreviewWindow final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QUrl url READ url NOTIFY fileChanged)
    Q_PROPERTY(QString fileName READ fileName NOTIFY fileChanged)
    Q_PROPERTY(QString sizeText READ sizeText NOTIFY fileChanged)
    Q_PROPERTY(bool showsImage READ showsImage NOTIFY fileChanged)
    Q_PROPERTY(bool showsText READ showsText NOTIFY fileChanged)
    Q_PROPERTY(bool showsPdf READ showsPdf NOTIFY fileChanged)
    Q_PROPERTY(bool showsVideo READ showsVideo NOTIFY fileChanged)
    Q_PROPERTY(bool showsAudio READ showsAudio NOTIFY fileChanged)
    Q_PROPERTY(bool showsOther READ showsOther NOTIFY fileChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    // The text goes on past what is shown.
    Q_PROPERTY(bool textCut READ textCut NOTIFY textChanged)

public:
    enum class Kind { image, text, pdf, video, audio, other };

    explicit FilePreviewWindow(QQmlEngine& engine, QObject* parent = nullptr);
    ~FilePreviewWindow() override;

    // Shows the file, centred on the named screen (the primary one when no screen has that
    // name).
    Q_INVOKABLE void show(const QUrl& url, const QString& screenName = {});
    Q_INVOKABLE void openFile();
    Q_INVOKABLE void hide();

    QUrl url() const { return m_url; }
    QString fileName() const { return m_url.fileName(); }
    QString sizeText() const { return m_sizeText; }
    Kind kind() const { return m_kind; }
    bool showsImage() const { return m_kind == Kind::image; }
    bool showsText() const { return m_kind == Kind::text; }
    bool showsPdf() const { return m_kind == Kind::pdf; }
    bool showsVideo() const { return m_kind == Kind::video; }
    bool showsAudio() const { return m_kind == Kind::audio; }
    bool showsOther() const { return m_kind == Kind::other; }
    QString text() const { return m_text; }
    bool textCut() const { return m_textCut; }
    QQuickWindow* window() const { return m_window; }

    // How a file is shown, by its name; PDF only when `pdfModule` is there.
    static Kind kindOf(const QUrl& url, bool pdfModule);
    // The frame of that size centred on the area.
    static QRect centredFrame(const QRect& available, const QSize& size);
    struct TextPreview {
        QString text;
        bool cut = false;
    };
    // The file's first `maxBytes` as UTF-8 text, cut at a character boundary.
    static TextPreview readText(const QString& path, qint64 maxBytes);
    // Qt's PDF module for QML is installed.
    bool pdfModuleAvailable() const { return m_pdf; }

    static constexpr QSize kSize{560, 460};
    static constexpr qint64 kMaxTextBytes = 64 * 1024;

signals:
    void fileChanged();
    void textChanged();

protected:
    // Escape closes the window, wherever its keyboard focus is.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ensureWindow();

    QQmlEngine& m_engine;
    QPointer<QQuickWindow> m_window;
    QUrl m_url;
    Kind m_kind = Kind::other;
    QString m_sizeText;
    QString m_text;
    bool m_textCut = false;
    bool m_pdf = false;
    QFutureWatcher<TextPreview>* m_textLoad = nullptr;
};

} // namespace nimbrel
