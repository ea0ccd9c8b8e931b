#pragma once

#include "platform/Pasteboard/Pasteboard.h"

namespace nimbrel {

// A pasteboard the test fills: another application copies with copyText() or copyPng(),
// the program's own writes land in setText(). Announces changes from the event loop, as the
// real one does, unless announceAtOnce is set.
class FakePasteboard final : public Pasteboard {
    Q_OBJECT
public:
    using Pasteboard::Pasteboard;

    qint64 changeCount() const override { return m_count; }
    std::optional<QString> text() const override { return m_text; }
    bool concealed() const override { return m_concealed; }
    QByteArray pngImage(qint64 maxBytes) const override {
        return m_png.size() > maxBytes ? QByteArray() : m_png;
    }
    void setText(const QString& text) override {
        ++writes;
        replace(text, {}, false);
    }

    std::optional<QString> selectionText() const override { return selected; }

    // Another application's copy.
    void copyText(const QString& text, bool concealed = false) { replace(text, {}, concealed); }
    void copyPng(const QByteArray& png) { replace(std::nullopt, png, false); }
    // Something without text or image (files, rich data).
    void copyOther() { replace(std::nullopt, {}, false); }

    // What the user has selected (without copying it).
    std::optional<QString> selected;
    int writes = 0;
    bool announceAtOnce = false;

private:
    void replace(std::optional<QString> text, QByteArray png, bool concealed) {
        m_text = std::move(text);
        m_png = std::move(png);
        m_concealed = concealed;
        ++m_count;
        if (announceAtOnce)
            emit changed();
        else
            QMetaObject::invokeMethod(this, &Pasteboard::changed, Qt::QueuedConnection);
    }

    qint64 m_count = 0;
    std::optional<QString> m_text;
    QByteArray m_png;
    bool m_concealed = false;
};

} // namespace nimbrel
