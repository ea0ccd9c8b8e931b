#pragma once

#include "app/SystemControls/QuickControls/SystemControlsCenter.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace nimbrel {

// What a level view shows: the centre's live mode and level, or fixed ones (the settings
// pane's preview and the contact sheet, which never touch the centre).
class QcLevelSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(nimbrel::SystemControlsCenter* center READ center WRITE setCenter NOTIFY changed)
    // A number fixes the level; undefined follows the centre.
    Q_PROPERTY(QVariant sheetValue READ sheetValue WRITE setSheetValue NOTIFY changed)
    // A QCMode value fixes the mode; undefined follows the centre.
    Q_PROPERTY(QVariant sheetMode READ sheetMode WRITE setSheetMode NOTIFY changed)
    Q_PROPERTY(bool live READ live NOTIFY changed)
    Q_PROPERTY(int mode READ modeValue NOTIFY changed)
    Q_PROPERTY(double value READ value NOTIFY changed)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    // Whether the brightness mode is offered: a fixed picture shows it; live, only while a
    // backlight or a monitor over DDC/CI can be set.
    Q_PROPERTY(bool brightnessAvailable READ brightnessAvailable NOTIFY changed)

public:
    explicit QcLevelSource(QObject* parent = nullptr);

    SystemControlsCenter* center() const { return m_center.data(); }
    void setCenter(SystemControlsCenter* center);
    QVariant sheetValue() const { return m_sheetValue ? QVariant(*m_sheetValue) : QVariant(); }
    void setSheetValue(const QVariant& value);
    QVariant sheetMode() const { return m_sheetMode ? QVariant(int(*m_sheetMode)) : QVariant(); }
    void setSheetMode(const QVariant& mode);

    bool live() const { return !m_sheetValue; }
    QCMode mode() const;
    int modeValue() const { return int(mode()); }
    double value() const;
    bool enabled() const;
    bool brightnessAvailable() const;

signals:
    void changed();

private:
    QPointer<SystemControlsCenter> m_center;
    std::optional<double> m_sheetValue;
    std::optional<QCMode> m_sheetMode;
};

// The corner dial's state: collapsed to its trigger, or open while the pointer rests on it
// or drags it; it closes 0.18 s after the pointer left, unless the pointer came back or a
// drag still runs. Each opening registers the dial with the centre and each closing (or the
// dial going away while open) unregisters it. With a fixed level it never reacts.
class CornerDialController : public nimbrel::QcLevelSource {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString displayId READ displayId WRITE setDisplayId NOTIFY displayIdChanged)
    Q_PROPERTY(bool sheetCollapsed READ sheetCollapsed WRITE setSheetCollapsed NOTIFY stateChanged)
    Q_PROPERTY(bool expanded READ expanded NOTIFY stateChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY stateChanged)
    Q_PROPERTY(bool open READ open NOTIFY stateChanged)

public:
    static constexpr std::chrono::milliseconds kCollapseDelay{180};

    explicit CornerDialController(QObject* parent = nullptr);
    ~CornerDialController() override;

    // Tests drive the delayed close; the default is the main scheduler.
    void setScheduler(Scheduler& scheduler) { m_scheduler = &scheduler; }

    QString displayId() const { return m_displayId; }
    void setDisplayId(const QString& id);
    bool sheetCollapsed() const { return m_sheetCollapsed; }
    void setSheetCollapsed(bool on);
    bool expanded() const { return m_expanded; }
    bool dragging() const { return m_dragging; }
    bool hoverInside() const { return m_hoverInside; }
    bool open() const { return live() ? m_expanded : !m_sheetCollapsed; }

    Q_INVOKABLE void openDial();
    Q_INVOKABLE void scheduleCollapse();
    // The pointer over the control area, in its own coordinates (120 × 120, centre 60, 60).
    Q_INVOKABLE void hoverMoved(QPointF p);
    Q_INVOKABLE void hoverExited();
    Q_INVOKABLE void dragChanged(QPointF p);
    Q_INVOKABLE void dragEnded();
    Q_INVOKABLE void chooseMode(int mode);
    // The view goes away (the island closed): a dial still open is unregistered.
    Q_INVOKABLE void disappear();

signals:
    void displayIdChanged();
    void stateChanged();

private:
    Scheduler* m_scheduler;
    QString m_displayId;
    bool m_sheetCollapsed = false;
    bool m_expanded = false;
    bool m_dragging = false;
    bool m_hoverInside = false;
    quint64 m_collapseGen = 0;
    std::optional<double> m_lastDragAngle;
    ScopedTask m_collapse;
};

} // namespace nimbrel
