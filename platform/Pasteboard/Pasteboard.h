#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

namespace nimbrel {

// The general pasteboard (the desktop's clipboard) as the tray and the clipboard history
// need it. Every change of its contents, ours included, raises changeCount() by at least
// one; changed() follows from the event loop, never inside a write, so a writer can note
// the new count before any listener looks. Main thread only.
class Pasteboard : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual qint64 changeCount() const = 0;
    // The plain text on the pasteboard; none when it holds no text (images, files, …).
    virtual std::optional<QString> text() const = 0;
    // The owner marked the contents secret (a password manager's hint); such contents are
    // never recorded.
    virtual bool concealed() const = 0;
    // The PNG image on the pasteboard; empty when there is none or it is larger than
    // `maxBytes`.
    virtual QByteArray pngImage(qint64 maxBytes) const = 0;
    // Replaces the contents with plain text.
    virtual void setText(const QString& text) = 0;
    // The text the user has selected right now, apart from any copy (X11's PRIMARY
    // selection); none where the system keeps no such selection or it holds no text.
    virtual std::optional<QString> selectionText() const { return std::nullopt; }

signals:
    void changed();
};

// The type of the hint that password managers set on secrets they copy, and its value.
inline constexpr const char* kConcealedHintType = "x-kde-passwordManagerHint";
inline constexpr const char* kConcealedHintSecret = "secret";

// True when the hint's payload marks the contents secret.
bool isConcealedHint(const QByteArray& payload);

} // namespace nimbrel
