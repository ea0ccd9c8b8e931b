/*
 * Turns monitor samples into maps, colours and numbers that QML can read, and keeps a sampler's
 * viewer count in step with the views. The SysFmtQml functions hold no state and work from their
 * arguments alone. SystemMonitorViewer holds two pointers, the monitor it was given and the one it
 * is counted in. Both setters end in reconcile(), which moves the count when the two no longer
 * agree.
 */
#include "app/SystemControls/Views/SystemMonitorModels.h"

#include "app/SystemControls/Monitor/SysFmt.h"
#include "app/SystemControls/Monitor/SystemMonitorController.h"

#include <cmath>

namespace nimbrel {

namespace {

// A null variant or one of another type gives a default sample, so a view with no monitor can
// still ask for its rows.
SysMetrics metricsOf(const QVariant& value) {
    return value.canConvert<SysMetrics>() ? value.value<SysMetrics>() : SysMetrics{};
}

QColor colorOf(std::optional<sysmon::Level> level) {
    if (!level)
        return QColor(255, 255, 255, 140);
    switch (*level) {
    case sysmon::Level::green:
        return QColor(52, 199, 89);
    case sysmon::Level::yellow:
        return QColor(255, 204, 0);
    case sysmon::Level::red:
        // Red leaves the switch for the return at the end, which gives the function a value on
        // every path without a default case.
        break;
    }
    return QColor(255, 59, 48);
}

QString kindName(sysmon::Row::Kind kind) {
    switch (kind) {
    case sysmon::Row::Kind::bar:
        return QStringLiteral("bar");
    case sysmon::Row::Kind::net:
        return QStringLiteral("net");
    case sysmon::Row::Kind::temp:
        break;
    }
    return QStringLiteral("temp");
}

} // namespace

QVariantList SysFmtQml::rows(const QVariant& metrics, bool showGPU, bool showDisk, bool showNet,
                             bool showTemp, const QString&) {
    QVariantList out;
    for (const sysmon::Row& row :
         sysmon::rows(metricsOf(metrics), {showGPU, showDisk, showNet, showTemp})) {
        out.append(QVariantMap{
            {QStringLiteral("kind"), kindName(row.kind)},
            {QStringLiteral("icon"), row.icon},
            {QStringLiteral("label"), row.label},
            {QStringLiteral("fraction"), row.fraction},
            {QStringLiteral("value"), row.value},
            {QStringLiteral("down"), row.down},
            {QStringLiteral("up"), row.up},
            {QStringLiteral("color"), colorOf(row.level)},
        });
    }
    return out;
}

QVariantList SysFmtQml::miniItems(const QVariant& metrics) {
    QVariantList out;
    for (const sysmon::MiniItem& item : sysmon::miniItems(metricsOf(metrics)))
        out.append(QVariantMap{{QStringLiteral("symbol"), item.symbol},
                               {QStringLiteral("text"), item.text}});
    return out;
}

int SysFmtQml::miniIndex(double msSinceEpoch, int count) {
    return sysmon::miniIndex(QDateTime::fromMSecsSinceEpoch(qint64(msSinceEpoch), Qt::UTC), count);
}

int SysFmtQml::msToNextItem(double msSinceEpoch) {
    const qint64 ms = qint64(msSinceEpoch);
    // The second remainder keeps times before the epoch in range: for -1 the first gives -1, the
    // sum 2999, the result 1. At 7000 the result is 2000, and at 6000 it is 3000, so a timer set
    // from it never gets 0.
    return int(3000 - ((ms % 3000) + 3000) % 3000);
}

double SysFmtQml::barFill(double fullWidth, double fraction) {
    return sysmon::barFill(fullWidth, fraction);
}

SystemMonitorViewer::~SystemMonitorViewer() {
    // The pointer is a QPointer and turns null by itself if the sampler was destroyed first.
    if (m_counted)
        m_counted->removeViewer();
}

QObject* SystemMonitorViewer::monitor() const {
    return m_monitor.data();
}

void SystemMonitorViewer::setMonitor(QObject* monitor) {
    auto* typed = qobject_cast<SystemMonitorController*>(monitor);
    // An object of another type casts to null and so counts as no monitor.
    if (typed == m_monitor)
        return;
    m_monitor = typed;
    reconcile();
    emit monitorChanged();
}

void SystemMonitorViewer::setActive(bool active) {
    if (active == m_active)
        return;
    m_active = active;
    reconcile();
    emit activeChanged();
}

// Nothing else assigns m_counted, so each addViewer() on a sampler that lives on is matched by one
// removeViewer(), here or in the destructor.
void SystemMonitorViewer::reconcile() {
    SystemMonitorController* want = m_active ? m_monitor.data() : nullptr;
    if (want == m_counted)
        return;
    if (m_counted)
        m_counted->removeViewer();
    m_counted = want;
    if (m_counted)
        m_counted->addViewer();
}

} // namespace nimbrel
