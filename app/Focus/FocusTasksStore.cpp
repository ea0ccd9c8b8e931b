/*
 * Keeps the task list in memory and mirrors it to the user defaults. A change edits the vector,
 * then goes through save, which encodes the whole list, writes it and emits tasksChanged, the one
 * signal that both bound properties follow. Loading happens in the constructor and emits nothing,
 * so readers see the stored tasks from the start. An edit that bypassed save would neither be
 * stored nor reach the views.
 */
#include "app/Focus/FocusTasksStore.h"

#include "app/Focus/FocusLog.h"
#include "platform/Storage/UserDefaults.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QUuid>

#include <algorithm>

namespace nimbrel {

namespace {
QString randomId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}
} // namespace

FocusTasksStore::FocusTasksStore(UserDefaults& defaults, IdSource newId, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_newId(newId ? std::move(newId) : randomId) {
    load();
}

FocusTasksStore& FocusTasksStore::shared() {
    // Held by pointer and parented to the application, so it is destroyed along with qApp and not
    // during static destruction; the application object must exist before the first call.
    static FocusTasksStore* store = new FocusTasksStore(UserDefaults::standard(), {}, qApp);
    return *store;
}

FocusTasksStore* FocusTasksStore::create(QQmlEngine*, QJSEngine*) {
    FocusTasksStore* store = &shared();
    // Without this the QML engine would take ownership of the singleton that create returns and
    // delete it, leaving shared with a dangling pointer.
    QJSEngine::setObjectOwnership(store, QJSEngine::CppOwnership);
    return store;
}

QVariantList FocusTasksStore::tasksForView() const {
    return encode(m_tasks);
}

bool FocusTasksStore::hasDone() const {
    return std::any_of(m_tasks.begin(), m_tasks.end(), [](const FocusTask& t) { return t.done; });
}

void FocusTasksStore::add(const QString& title) {
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        return;
    m_tasks.push_back({m_newId(), trimmed, false});
    save();
}

void FocusTasksStore::toggle(const QString& id) {
    const auto it = std::find_if(m_tasks.begin(), m_tasks.end(),
                                 [&](const FocusTask& t) { return t.id == id; });
    if (it == m_tasks.end())
        return;
    it->done = !it->done;
    save();
}

// Unlike toggle, an unknown id still writes the unchanged list and emits the signal.
void FocusTasksStore::remove(const QString& id) {
    std::erase_if(m_tasks, [&](const FocusTask& t) { return t.id == id; });
    save();
}

void FocusTasksStore::clearDone() {
    std::erase_if(m_tasks, [](const FocusTask& t) { return t.done; });
    save();
}

QVariantList FocusTasksStore::encode(const std::vector<FocusTask>& tasks) {
    QVariantList out;
    out.reserve(qsizetype(tasks.size()));
    for (const FocusTask& task : tasks)
        out.append(QVariantMap{{QStringLiteral("id"), task.id},
                               {QStringLiteral("title"), task.title},
                               {QStringLiteral("done"), task.done}});
    return out;
}

// All or nothing: the first entry of a wrong kind discards those already read. A missing key
// yields an invalid QVariant, so it fails the same type checks.
std::optional<std::vector<FocusTask>> FocusTasksStore::decode(const QVariant& stored) {
    if (stored.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    std::vector<FocusTask> tasks;
    for (const QVariant& entry : stored.toList()) {
        if (entry.typeId() != QMetaType::QVariantMap)
            return std::nullopt;
        const QVariantMap map = entry.toMap();
        const QVariant id = map.value(QStringLiteral("id"));
        const QVariant title = map.value(QStringLiteral("title"));
        const QVariant done = map.value(QStringLiteral("done"));
        if (id.typeId() != QMetaType::QString || title.typeId() != QMetaType::QString ||
            done.typeId() != QMetaType::Bool)
            return std::nullopt;
        tasks.push_back({id.toString(), title.toString(), done.toBool()});
    }
    return tasks;
}

void FocusTasksStore::load() {
    if (auto tasks = decode(m_defaults.value(QString::fromLatin1(kKey))))
        m_tasks = std::move(*tasks);
}

void FocusTasksStore::save() {
    // A failed write is only logged. The signal goes out regardless, because the list in memory
    // has already changed.
    if (!m_defaults.setValue(QString::fromLatin1(kKey), encode(m_tasks)))
        qCWarning(lcFocus, "⚠️ Focus: could not store the task list");
    emit tasksChanged();
}

} // namespace nimbrel
