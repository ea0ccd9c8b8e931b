#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

class SystemMonitorController;

// What the monitor's views show of a sample, laid out by the rules of SysFmt and
// sysmon::rows: the views only place what this hands them.
class SysFmtQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SysFmt)
    QML_SINGLETON

public:
    using QObject::QObject;

    // The full widget's rows for `metrics` (a SystemMonitorController's `metrics`, or
    // nothing for an empty sample): maps with kind ("bar", "net", "temp"), icon, label,
    // fraction, value, down, up and color. `language` is not read: passing Loc.language
    // makes the calling binding run again when the language changes.
    Q_INVOKABLE static QVariantList rows(const QVariant& metrics, bool showGPU, bool showDisk,
                                         bool showNet, bool showTemp, const QString& language = {});
    // The compact slot's items: maps with symbol and text.
    Q_INVOKABLE static QVariantList miniItems(const QVariant& metrics);
    // The item the compact slot shows at `msSinceEpoch`.
    Q_INVOKABLE static int miniIndex(double msSinceEpoch, int count);
    // Milliseconds until the compact slot moves to its next item.
    Q_INVOKABLE static int msToNextItem(double msSinceEpoch);
    Q_INVOKABLE static double barFill(double fullWidth, double fraction);
};

// Counts one monitor view in as a viewer of its sampler while `active` (the view is on
// screen), and out when it leaves, when the sampler changes or when the view goes away.
class SystemMonitorViewer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* monitor READ monitor WRITE setMonitor NOTIFY monitorChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    using QObject::QObject;
    ~SystemMonitorViewer() override;

    QObject* monitor() const;
    void setMonitor(QObject* monitor);
    bool active() const { return m_active; }
    void setActive(bool active);

signals:
    void monitorChanged();
    void activeChanged();

private:
    void reconcile();

    QPointer<SystemMonitorController> m_monitor;
    QPointer<SystemMonitorController> m_counted;
    bool m_active = false;
};

} // namespace nimbrel
