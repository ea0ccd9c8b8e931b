#pragma once

#include "app/Settings/SettingsBound.h"
#include "app/WidgetSettings/WidgetKind.h"

#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

namespace nimbrel {

class WidgetPaneRegistry;

// The Widgets page of the settings window: the widget kinds listed by group behind a pill
// switcher, each with its enable switch, and the pane of the selected kind. The page keeps
// two pieces of view state, the selected kind (first `music`) and the shown group (first
// "On island"); the switches write the widgets' flags in the settings directly.
class WidgetsPageModel : public nimbrel::SettingsBound {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* registry READ registryObject WRITE setRegistryObject NOTIFY paneChanged)
    Q_PROPERTY(int group READ group NOTIFY selectionChanged)
    Q_PROPERTY(int selected READ selectedValue NOTIFY selectionChanged)
    // The pill switcher's items: maps {tag, labelKey}.
    Q_PROPERTY(QVariantList groups READ groups CONSTANT)
    // The shown group's rows: maps {kind, icon, nameKey, available, on, selected}.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    // The selected kind's pane and the initial properties it is built with.
    Q_PROPERTY(QUrl paneUrl READ paneUrl NOTIFY paneChanged)
    Q_PROPERTY(QVariantMap paneProperties READ paneProperties NOTIFY paneChanged)

public:
    explicit WidgetsPageModel(QObject* parent = nullptr);

    QObject* registryObject() const;
    void setRegistryObject(QObject* registry);
    void setRegistry(WidgetPaneRegistry* registry);

    int group() const { return m_group; }
    WidgetKind selected() const { return m_selected; }
    int selectedValue() const { return int(m_selected); }
    QVariantList groups() const;
    QVariantList rows() const { return m_rows; }
    QUrl paneUrl() const;
    QVariantMap paneProperties() const;

    // The kinds of the shown group, in order.
    QList<WidgetKind> shownKinds() const;
    bool available(WidgetKind kind) const;
    bool isEnabled(WidgetKind kind) const;
    void setEnabled(WidgetKind kind, bool on);

    // The group switcher chose group `index`: the selection stays when the group holds it,
    // else it becomes the group's first kind.
    Q_INVOKABLE void selectGroup(int index);
    // A tap on the row of `kind`: selects it when it is available.
    Q_INVOKABLE void select(int kind);
    Q_INVOKABLE void setKindEnabled(int kind, bool on);
    Q_INVOKABLE bool kindEnabled(int kind) const;

signals:
    void selectionChanged();
    void rowsChanged();
    void paneChanged();

private:
    void setSelected(WidgetKind kind);
    // Announces the rows only when they differ: the settings change often (a slider on
    // another tab), and every announcement rebuilds the list.
    void refreshRows();
    QVariantList buildRows() const;

    QPointer<WidgetPaneRegistry> m_registry;
    QMetaObject::Connection m_registryConnection;
    WidgetKind m_selected = WidgetKind::music;
    int m_group = 0;
    QVariantList m_rows;
};

} // namespace nimbrel
