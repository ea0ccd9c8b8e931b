#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

class QQmlEngine;
class QJSEngine;

namespace nimbrel {

class UserDefaults;

struct FocusTask {
    QString id;
    QString title;
    bool done = false;
    bool operator==(const FocusTask&) const = default;
};

// The focus room's short to-do list, in the order of adding. Saved whole under
// "focusTasks" after every change (a list of maps with "id", "title" and "done") and read
// once on creation; a stored list that does not read back exactly is ignored and replaced
// at the next save. Main thread only.
class FocusTasksStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Each entry a map with "id", "title" and "done", for the task rows.
    Q_PROPERTY(QVariantList tasks READ tasksForView NOTIFY tasksChanged)
    Q_PROPERTY(bool hasDone READ hasDone NOTIFY tasksChanged)

public:
    static constexpr const char* kKey = "focusTasks";
    using IdSource = std::function<QString()>;

    // `newId` makes task ids; by default random UUIDs in upper-case text form.
    explicit FocusTasksStore(UserDefaults& defaults, IdSource newId = {},
                             QObject* parent = nullptr);

    static FocusTasksStore& shared();
    static FocusTasksStore* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    const std::vector<FocusTask>& tasks() const { return m_tasks; }
    QVariantList tasksForView() const;
    bool hasDone() const;

    // The title is trimmed; an empty result changes nothing.
    Q_INVOKABLE void add(const QString& title);
    Q_INVOKABLE void toggle(const QString& id);
    Q_INVOKABLE void remove(const QString& id);
    Q_INVOKABLE void clearDone();

    // The stored form and back; nothing when any entry lacks a member or has a wrong kind.
    static QVariantList encode(const std::vector<FocusTask>& tasks);
    static std::optional<std::vector<FocusTask>> decode(const QVariant& stored);

signals:
    void tasksChanged();

private:
    void load();
    void save();

    UserDefaults& m_defaults;
    IdSource m_newId;
    std::vector<FocusTask> m_tasks;
};

} // namespace nimbrel
