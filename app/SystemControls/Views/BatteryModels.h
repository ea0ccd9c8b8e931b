#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

class PowerSource;

// The internal battery as the battery gauge shows it: read from the power source when it
// announces a change and whenever the view asks (it does every 15 s while shown).
class MiniBatteryModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool hasBattery READ hasBattery NOTIFY changed)
    Q_PROPERTY(int percent READ percent NOTIFY changed)
    Q_PROPERTY(bool charging READ charging NOTIFY changed)
    // "battery.50", or "battery.slash" without a battery.
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    // "57%", or "—" without a battery.
    Q_PROPERTY(QString text READ text NOTIFY changed)
    // The bolt shows only over a battery that is taking charge.
    Q_PROPERTY(bool showBolt READ charging NOTIFY changed)

public:
    using QObject::QObject;

    QObject* source() const;
    void setSource(QObject* source);
    bool hasBattery() const { return m_hasBattery; }
    int percent() const { return m_percent; }
    bool charging() const { return m_charging; }
    QString symbol() const;
    QString text() const;

    Q_INVOKABLE void refresh();

signals:
    void sourceChanged();
    void changed();

private:
    QPointer<PowerSource> m_source;
    bool m_hasBattery = false;
    int m_percent = 0;
    bool m_charging = false;
};

// The battery formats for the views: symbols by level and the pill's tint.
class BatteryFmtQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(BatteryFmt)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString levelSymbol(int percent);
    Q_INVOKABLE static QString pillSymbol(int percent);
    Q_INVOKABLE static QColor pillColor(int percent);
    Q_INVOKABLE static QString percentText(int percent);
    // The charge peek: orange and a plug when the charger was removed, else green and a bolt.
    Q_INVOKABLE static QColor chargeTint(bool unplugged);
    Q_INVOKABLE static QString chargeSymbol(bool unplugged);
    // The leading colour of a view's `colors` list: white when the list is empty.
    Q_INVOKABLE static QColor firstColor(const QVariantList& colors);
    // The ink of the charging bolt over a battery symbol of `percent` drawn in `tint`: what
    // reads on the tint where the symbol is filled under the bolt, else on the island's black.
    Q_INVOKABLE static QColor boltInk(int percent, const QColor& tint);
};

} // namespace nimbrel
