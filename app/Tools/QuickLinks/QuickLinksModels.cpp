/*
 * Turns stored quick links into what the QML views draw, and turns clicks and edits back into
 * launches and settings writes. Links reach the launcher as a loose QVariant, are brought to one
 * list form, cut into rows that carry each link's position, and looked up by that position when
 * clicked. The shortcut store lists its folder on a worker and hands the names back on the
 * application's thread. The pane model keeps no links itself: it reads them from the settings each
 * time, and an edit copies the list, changes it and writes the whole list back. Which shortcuts
 * are still on offer follows from comparing the store's names with those links.
 */
#include "app/Tools/QuickLinks/QuickLinksModels.h"

#include "app/Localization/L10n.h"
#include "app/Settings/Settings.h"
#include "app/Tools/QuickLinks/QuickLinkActions.h"
#include "platform/Process/QtProcessRunner.h"
#include "platform/Process/WorkPool.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QPointer>
#include <QQmlEngine>
#include <QThreadPool>
#include <QVariantMap>

#include <algorithm>

namespace nimbrel {

namespace {

// Created on first use and never deleted, so launchers can keep its address until the process
// ends.
ProcessRunner& processRunner() {
    static QtProcessRunner* runner = new QtProcessRunner(2);
    return *runner;
}

// Supplies a drawable symbol at display time only; the stored link keeps its empty one.
QString symbolOr(const QString& symbol, const char* fallback) {
    return symbol.isEmpty() ? QString::fromLatin1(fallback) : symbol;
}

} // namespace

// Items that are neither a link nor convertible to a map are dropped, so positions count the
// converted list, not the input. rows() and activate() both convert through here and therefore
// agree on an index when given the same links.
QuickLinkList quickLinksFrom(const QVariant& links) {
    // Only the exact list type takes the short way. A plain array could also count as convertible,
    // and goes through the loop item by item.
    if (links.canConvert<QuickLinkList>() &&
        links.metaType() == QMetaType::fromType<QuickLinkList>())
        return links.value<QuickLinkList>();
    QuickLinkList out;
    const QVariantList list = links.toList();
    for (const QVariant& item : list) {
        if (item.metaType() == QMetaType::fromType<QuickLink>()) {
            out.append(item.value<QuickLink>());
        } else if (item.canConvert<QVariantMap>()) {
            const QVariantMap map = item.toMap();
            // A map's own id is not read: the link gets a new one on each conversion, so ids from
            // this branch can't be used to find a link in the settings.
            QuickLink link{QUuid::createUuid(),
                           map.value(QStringLiteral("name")).toString(),
                           map.value(QStringLiteral("url")).toString(),
                           map.value(QStringLiteral("symbol")).toString(),
                           map.value(QStringLiteral("color")).value<QColor>(),
                           std::nullopt};
            // The shortcut stays unset when the key is absent, which keeps "no shortcut" apart
            // from one with an empty name.
            if (map.contains(QStringLiteral("shortcutName")))
                link.shortcutName = map.value(QStringLiteral("shortcutName")).toString();
            out.append(link);
        }
    }
    return out;
}

QuickLinkLauncher::QuickLinkLauncher(QObject* parent)
    : QuickLinkLauncher([](const QUrl& url) { return QDesktopServices::openUrl(url); },
                        processRunner(), SystemShortcuts::folder(), parent) {}

// The runner is kept as a plain pointer and must outlive the launcher.
QuickLinkLauncher::QuickLinkLauncher(OpenUrl open, ProcessRunner& runner, QString shortcutsFolder,
                                     QObject* parent)
    : QObject(parent), m_open(std::move(open)), m_runner(&runner),
      m_folder(std::move(shortcutsFolder)) {}

// Seven links at three per row give rows of 3, 3 and 1, and the first button of the second row has
// index 3. An empty list gives no rows.
QVariantList QuickLinkLauncher::rows(const QVariant& links, int perRow) const {
    const QuickLinkList list = quickLinksFrom(links);
    const int n = std::max(1, perRow);
    QVariantList rows;
    QVariantList row;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QuickLink& link = list.at(i);
        row.append(QVariantMap{{QStringLiteral("id"), link.id.toString()},
                               {QStringLiteral("name"), link.name},
                               {QStringLiteral("symbol"), symbolOr(link.symbol, "link")},
                               {QStringLiteral("color"), link.color},
                               {QStringLiteral("index"), int(i)}});
        if (row.size() == n) {
            // The explicit QVariant keeps the row as one nested element. Appending the bare list
            // would pick the overload that joins lists and flatten the rows.
            rows.append(QVariant(row));
            row.clear();
        }
    }
    // The last row is shorter when the count doesn't divide evenly. The check avoids an empty row
    // when it does, as with six links at three per row.
    if (!row.isEmpty())
        rows.append(QVariant(row));
    return rows;
}

// The square theme has no case of its own: it is what remains with card and round false, full
// opacity and an outline.
QVariantMap QuickLinkLauncher::themeStyle(int theme) {
    const auto t = QuickLinksTheme(theme);
    return {{QStringLiteral("card"), t == QuickLinksTheme::card},
            {QStringLiteral("round"), t == QuickLinksTheme::circle},
            {QStringLiteral("fillOpacity"), t == QuickLinksTheme::minimal ? 0.2 : 1.0},
            {QStringLiteral("tintedIcon"), t == QuickLinksTheme::minimal},
            {QStringLiteral("outline"), t != QuickLinksTheme::minimal}};
}

// An index outside the list is ignored, which covers a click that arrives after the list has
// shrunk.
void QuickLinkLauncher::activate(const QVariant& links, int index) const {
    const QuickLinkList list = quickLinksFrom(links);
    if (index >= 0 && index < list.size())
        activate(list.at(index));
}

// A named shortcut wins over the address, and the address isn't tried if the shortcut fails to
// start. An empty shortcut name counts as none. Neither result is reported to the caller.
void QuickLinkLauncher::activate(const QuickLink& link) const {
    if (link.shortcutName && !link.shortcutName->isEmpty()) {
        SystemShortcuts::run(*m_runner, m_folder, *link.shortcutName);
        return;
    }
    openQuickLink(link.url, m_open);
}

ShortcutsStore::ShortcutsStore(QString folder, QObject* parent)
    : QObject(parent), m_folder(std::move(folder)) {}

// The application object must exist at the first call, because it becomes the store's parent and
// deletes it.
ShortcutsStore& ShortcutsStore::shared() {
    static ShortcutsStore* store = new ShortcutsStore(SystemShortcuts::folder(), qApp);
    return *store;
}

ShortcutsStore* ShortcutsStore::create(QQmlEngine*, QJSEngine*) {
    ShortcutsStore* store = &shared();
    // Without this the QML engine would take ownership of the singleton and delete an object that
    // C++ code and other engines share.
    QJSEngine::setObjectOwnership(store, QJSEngine::CppOwnership);
    return store;
}

// Call it on the store's own thread: m_loading is a plain flag without a lock, and the worker
// never touches it.
void ShortcutsStore::reload() {
    if (m_loading)
        return;
    m_loading = true;
    emit loadingChanged();
    QPointer<ShortcutsStore> self(this);
    // The worker gets a copy of the path, so it needs nothing from the store, which may be
    // destroyed while the listing runs.
    const QString folder = m_folder;
    workPool().start([self, folder] {
        const QStringList names = SystemShortcuts::list(folder);
        // Runs on the application's thread, the only place where `self` is tested and used. The
        // context is qApp rather than the store, since the worker can't know whether the store
        // still exists.
        QMetaObject::invokeMethod(qApp, [self, names] {
            if (!self)
                return;
            // The names are in place before loading ends, so a view never sees a finished load
            // with the old list. A reload() called from a namesChanged handler still finds
            // m_loading set and does nothing.
            self->m_names = names;
            emit self->namesChanged();
            self->m_loading = false;
            emit self->loadingChanged();
        });
    });
}

QuickLinksPaneModel::QuickLinksPaneModel(QObject* parent)
    : SettingsBound({&Settings::quickLinksChanged, &Settings::quickLinksPerRowChanged}, parent) {}

// An object of another type casts to null and so detaches the current store.
void QuickLinksPaneModel::setShortcutsObject(QObject* shortcutsObject) {
    auto* shortcuts = qobject_cast<ShortcutsStore*>(shortcutsObject);
    if (shortcuts == m_shortcuts)
        return;
    // Drops the connections to the former store, which would otherwise go on triggering changed()
    // here.
    if (m_shortcuts)
        disconnect(m_shortcuts, nullptr, this, nullptr);
    m_shortcuts = shortcuts;
    if (shortcuts) {
        connect(shortcuts, &ShortcutsStore::namesChanged, this, &QuickLinksPaneModel::changed);
        connect(shortcuts, &ShortcutsStore::loadingChanged, this, &QuickLinksPaneModel::changed);
    }
    emit changed();
}

// addShortcut() cycles through these with a fixed modulus of 8, so the number of colours and that
// modulus must change together.
QList<QColor> QuickLinksPaneModel::palette() {
    // Blue, green, orange, purple, pink, teal, red, indigo.
    return {QColor(0, 122, 255), QColor(52, 199, 89),  QColor(255, 149, 0), QColor(175, 82, 222),
            QColor(255, 45, 85), QColor(48, 176, 199), QColor(255, 59, 48), QColor(88, 86, 214)};
}

// With no links to show, three samples stand in. They are never written to the settings, have no
// address or shortcut, and get new ids on each read.
QVariantList QuickLinksPaneModel::previewLinks() const {
    QuickLinkList links = settings() ? settings()->quickLinks() : QuickLinkList();
    if (links.isEmpty()) {
        links = {
            {QUuid::createUuid(),
             QStringLiteral("TikTok"),
             {},
             QStringLiteral("music.note"),
             QColor(255, 45, 85),
             std::nullopt},
            {QUuid::createUuid(),
             QStringLiteral("Spotify"),
             {},
             QStringLiteral("music.note.list"),
             QColor(52, 199, 89),
             std::nullopt},
            {QUuid::createUuid(),
             L(QStringLiteral("widgets.quicklinks.photos")),
             {},
             QStringLiteral("photo.fill"),
             QColor(255, 59, 48),
             std::nullopt},
        };
    }
    QVariantList out;
    // Wrapped as the link type itself, which quickLinksFrom() recognises and takes over with its
    // id intact.
    for (const QuickLink& link : links)
        out.append(QVariant::fromValue(link));
    return out;
}

QVariantList QuickLinksPaneModel::links() const {
    QVariantList out;
    if (!settings())
        return out;
    for (const QuickLink& link : settings()->quickLinks())
        out.append(QVariantMap{{QStringLiteral("id"), link.id.toString()},
                               {QStringLiteral("name"), link.name},
                               {QStringLiteral("symbol"), symbolOr(link.symbol, "link")},
                               {QStringLiteral("color"), link.color}});
    return out;
}

QVariantList QuickLinksPaneModel::available() const {
    QVariantList out;
    if (!m_shortcuts)
        return out;
    // Compared by shortcut name, not by the link's display name, so a renamed link still hides its
    // shortcut.
    QSet<QString> onIsland;
    if (settings()) {
        for (const QuickLink& link : settings()->quickLinks())
            if (link.shortcutName)
                onIsland.insert(*link.shortcutName);
    }
    for (const QString& name : m_shortcuts->names()) {
        if (onIsland.contains(name))
            continue;
        const auto guess = QuickLinkBrand::guess(name);
        out.append(QVariantMap{
            {QStringLiteral("name"), name},
            {QStringLiteral("symbol"), guess ? guess->symbol : QStringLiteral("bolt.fill")},
            {QStringLiteral("color"), guess ? guess->color : QColor(142, 142, 147)}});
    }
    return out;
}

QString QuickLinksPaneModel::perRowText() const {
    return L(QStringLiteral("widgets.quicklinks.maxPerRow"),
             {settings() ? settings()->quickLinksPerRow() : 5});
}

QVariantList QuickLinksPaneModel::themes() {
    // Indexed by the theme's numeric value, so the order must match the enum's, and a new theme
    // needs its key here.
    static const char* const keys[] = {"config.qlTheme.circle", "config.qlTheme.card",
                                       "config.qlTheme.square", "config.qlTheme.minimal"};
    QVariantList out;
    for (QuickLinksTheme theme : allCases<QuickLinksTheme>())
        out.append(QVariantMap{{QStringLiteral("tag"), int(theme)},
                               {QStringLiteral("key"), QString::fromLatin1(keys[int(theme)])}});
    return out;
}

// Checks only whether the store knows names, so the "all added" text fits only while available()
// is empty.
QString QuickLinksPaneModel::emptyNote() const {
    const bool any = m_shortcuts && !m_shortcuts->names().isEmpty();
    return L(any ? QStringLiteral("widgets.quicklinks.allAdded")
                 : QStringLiteral("widgets.quicklinks.noShortcuts"));
}

QString QuickLinksPaneModel::folderHint() const {
    QString folder = SystemShortcuts::folder();
    const QString home = QDir::homePath();
    // The added slash keeps a sibling folder from matching: with home /home/user, /home/user2/x
    // stays as it is, while /home/user/x becomes ~/x.
    if (folder.startsWith(home + u'/'))
        folder = u'~' + folder.mid(home.size());
    return L(QStringLiteral("widgets.quicklinks.folderHint"), {folder});
}

// A list that already has names isn't read again here; an empty folder is listed anew on each
// appearance.
void QuickLinksPaneModel::appear() {
    if (m_shortcuts && m_shortcuts->names().isEmpty())
        m_shortcuts->reload();
}

// The name serves as both label and shortcut, and the empty address is never used because
// activate() prefers the shortcut. The colour follows the number of links: with nine present, 9 %
// 8 = 1 gives green. A brand guess replaces both symbol and colour.
void QuickLinksPaneModel::addShortcut(const QString& name) {
    if (!settings())
        return;
    QuickLinkList links = settings()->quickLinks();
    QuickLink link{QUuid::createUuid(),
                   name,
                   QString(),
                   QStringLiteral("bolt.fill"),
                   palette().at(links.size() % 8),
                   name};
    if (const auto guess = QuickLinkBrand::guess(name)) {
        link.symbol = guess->symbol;
        link.color = guess->color;
    }
    links.append(link);
    settings()->setQuickLinks(links);
}

void QuickLinksPaneModel::removeLink(const QString& id) {
    if (!settings())
        return;
    QuickLinkList links = settings()->quickLinks();
    // Ids are compared as text, in the same toString() form that links() hands out.
    links.removeIf([&](const QuickLink& link) { return link.id.toString() == id; });
    settings()->setQuickLinks(links);
}

void QuickLinksPaneModel::setLinkColor(const QString& id, const QColor& color) {
    if (!settings())
        return;
    QuickLinkList links = settings()->quickLinks();
    for (QuickLink& link : links)
        if (link.id.toString() == id)
            link.color = color;
    settings()->setQuickLinks(links);
}

// Held between 1 and 10: a step of +1 at 10 gives 11 and is cut back to 10.
void QuickLinksPaneModel::stepPerRow(int delta) {
    if (settings())
        settings()->setQuickLinksPerRow(
            std::clamp<qint64>(settings()->quickLinksPerRow() + delta, 1, 10));
}

} // namespace nimbrel
