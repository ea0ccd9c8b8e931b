/*
 * Reads a music object by property name, so views need not know its class. With no object, or
 * without the named property, a read gives a plain default. Position, time and track key ask the
 * typed controller first and take a generic route otherwise. rebind swaps the object and moves the
 * receiver's signal connections with it.
 */
#include "app/Music/Player/PlayerSource.h"

#include "app/Music/MusicController.h"

#include <QMetaMethod>
#include <QObject>

namespace nimbrel {

PlayerSource::PlayerSource(QObject* object) : m_object(object) {}

MusicController* PlayerSource::controller() const {
    return qobject_cast<MusicController*>(m_object.data());
}

QString PlayerSource::text(const char* name) const {
    return m_object ? m_object->property(name).toString() : QString();
}

bool PlayerSource::flag(const char* name) const {
    return m_object && m_object->property(name).toBool();
}

double PlayerSource::number(const char* name) const {
    if (!m_object)
        return 0;
    bool ok = false;
    const double value = m_object->property(name).toDouble(&ok);
    return ok ? value : 0;
}

QColor PlayerSource::color(const char* name) const {
    if (!m_object)
        return Qt::black;
    const QVariant value = m_object->property(name);
    return value.canConvert<QColor>() ? value.value<QColor>() : QColor(Qt::black);
}

double PlayerSource::liveElapsedNow() const {
    if (const auto* c = controller())
        return c->liveElapsedNow();
    // Checked first because invokeMethod logs a warning for a method the object lacks.
    if (!m_object || m_object->metaObject()->indexOfMethod("liveElapsedNow()") < 0)
        return 0;
    double value = 0;
    QMetaObject::invokeMethod(m_object.data(), "liveElapsedNow", Qt::DirectConnection,
                              Q_RETURN_ARG(double, value));
    return value;
}

QDateTime PlayerSource::now() const {
    if (const auto* c = controller())
        return c->clockNow();
    return QDateTime::currentDateTimeUtc();
}

QString PlayerSource::trackKey() const {
    if (const auto* c = controller())
        return c->now().trackKey();
    return text("title");
}

void PlayerSource::watch(QObject* receiver, const char* slot) const {
    if (!m_object || !receiver)
        return;
    const QMetaObject* target = receiver->metaObject();
    // The lookup needs the exact normalised signature: "refresh()" can be found, while "refresh"
    // gives -1 and nothing is connected.
    const int slotIndex = target->indexOfSlot(slot);
    if (slotIndex < 0)
        return;
    const QMetaMethod method = target->method(slotIndex);
    const QMetaObject* meta = m_object->metaObject();
    for (const char* signal : {"nowChanged()", "artworkChanged()", "artworkColorChanged()",
                               "lyricsChanged()", "axStaleChanged()"}) {
        const int index = meta->indexOfSignal(signal);
        if (index >= 0)
            QObject::connect(m_object.data(), meta->method(index), receiver, method);
    }
}

bool PlayerSource::rebind(QObject* object, QObject* receiver, const char* slot) {
    // The QPointer turns null when its object is destroyed, so passing nullptr after that counts
    // as no change.
    if (object == m_object)
        return false;
    // Must run before m_object changes; it drops every connection from the old object to the
    // receiver, including any not made by watch.
    if (m_object)
        m_object->disconnect(receiver);
    m_object = object;
    if (slot)
        watch(receiver, slot);
    return true;
}

} // namespace nimbrel
