#pragma once

#include "app/Settings/QuickLink.h"
#include "app/Settings/SettingsBound.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class QJSEngine;
class QQmlEngine;

namespace nimbrel {

class ProcessRunner;
class Settings;

// The links a view was given, whatever form QML hands them on in (the settings' list, or a
// slice of it as a plain array).
QuickLinkList quickLinksFrom(const QVariant& links);

// The layout numbers and the click of the quick-links views. Made from QML, it opens with
// the desktop's default application and runs shortcuts from the user's folder.
class QuickLinkLauncher : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    using OpenUrl = std::function<bool(const QUrl&)>;

    explicit QuickLinkLauncher(QObject* parent = nullptr);
    QuickLinkLauncher(OpenUrl open, ProcessRunner& runner, QString shortcutsFolder,
                      QObject* parent = nullptr);

    // The links cut into rows of `perRow` (1 when below 1), each link as {id, name, symbol,
    // color, index}; `index` is the link's place in `links` for activate().
    Q_INVOKABLE QVariantList rows(const QVariant& links, int perRow) const;
    // A link's click: its shortcut when it names one, else its address.
    Q_INVOKABLE void activate(const QVariant& links, int index) const;
    void activate(const QuickLink& link) const;

    // How a button of `theme` (a QuickLinksTheme) is drawn: {card, round, fillOpacity,
    // tintedIcon, outline}.
    Q_INVOKABLE static QVariantMap themeStyle(int theme);
    // Button sizes and spacings of the compact and the full layout.
    Q_INVOKABLE static int buttonSize(bool compact) { return compact ? 38 : 46; }
    Q_INVOKABLE static int rowSpacing(bool compact) { return compact ? 8 : 12; }
    Q_INVOKABLE static int buttonSpacing(bool compact) { return compact ? 10 : 14; }

private:
    OpenUrl m_open;
    ProcessRunner* m_runner;
    QString m_folder;
};

// The user's shortcuts as the settings pane lists them: `names` and whether a listing runs.
// reload() lists the folder off the main thread; a second call while one runs does nothing.
class ShortcutsStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList names READ names NOTIFY namesChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)

public:
    explicit ShortcutsStore(QString folder, QObject* parent = nullptr);

    static ShortcutsStore& shared();
    static ShortcutsStore* create(QQmlEngine*, QJSEngine*);

    QStringList names() const { return m_names; }
    bool loading() const { return m_loading; }
    Q_INVOKABLE void reload();

signals:
    void namesChanged();
    void loadingChanged();

private:
    QString m_folder;
    QStringList m_names;
    bool m_loading = false;
};

// The quick-links pane: the links to preview, the shortcuts not on the island yet, and
// adding, recolouring and removing links of `settings`.
class QuickLinksPaneModel : public nimbrel::SettingsBound {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* shortcuts READ shortcutsObject WRITE setShortcutsObject NOTIFY changed)
    Q_PROPERTY(QVariantList previewLinks READ previewLinks NOTIFY changed)
    Q_PROPERTY(QVariantList links READ links NOTIFY changed)
    Q_PROPERTY(QVariantList available READ available NOTIFY changed)
    Q_PROPERTY(QString perRowText READ perRowText NOTIFY changed)
    Q_PROPERTY(QString emptyNote READ emptyNote NOTIFY changed)
    // Where the shortcuts come from on this desktop.
    Q_PROPERTY(QString folderHint READ folderHint NOTIFY changed)
    // The button styles of the theme picker, in their order: maps {tag, key} with the
    // style's value and the key of its name.
    Q_PROPERTY(QVariantList themes READ themes CONSTANT)

public:
    explicit QuickLinksPaneModel(QObject* parent = nullptr);

    QObject* shortcutsObject() const { return m_shortcuts.data(); }
    void setShortcutsObject(QObject* shortcuts);

    // As QuickLink gadgets, for the preview view.
    QVariantList previewLinks() const;
    // {id, name, symbol, color} of each link on the island.
    QVariantList links() const;
    // {name, symbol, color} of each shortcut not on the island yet, in the store's order.
    QVariantList available() const;
    QString perRowText() const;
    QString emptyNote() const;
    QString folderHint() const;
    static QVariantList themes();

    // Shows the pane: lists the shortcuts when none are known.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void addShortcut(const QString& name);
    Q_INVOKABLE void removeLink(const QString& id);
    Q_INVOKABLE void setLinkColor(const QString& id, const QColor& color);
    Q_INVOKABLE void stepPerRow(int delta);

    static QList<QColor> palette();

private:
    QPointer<ShortcutsStore> m_shortcuts;
};

} // namespace nimbrel
