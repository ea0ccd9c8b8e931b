#pragma once

#include <QString>

namespace nimbrel::test {

// Whether a log line reports a layout or binding loop: Qt Quick's polish loop ("possible
// QQuickItem::polish() loop"), the layouts' ("Polish loop detected") and the QML engine's
// "Binding loop detected".
inline bool isLayoutLoopMessage(const QString& text) {
    return text.contains(QLatin1String("Binding loop detected"), Qt::CaseInsensitive) ||
           text.contains(QLatin1String("polish() loop"), Qt::CaseInsensitive) ||
           text.contains(QLatin1String("polish loop"), Qt::CaseInsensitive);
}

} // namespace nimbrel::test
