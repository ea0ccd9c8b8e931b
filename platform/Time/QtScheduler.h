#pragma once

#include "platform/Time/Scheduler.h"

#include <QObject>

#include <unordered_map>

class QTimer;

namespace nimbrel {

// Scheduler on QTimer, for the thread the object lives on (the main thread for main()).
class QtScheduler final : public QObject, public Scheduler {
    Q_OBJECT
public:
    explicit QtScheduler(QObject* parent = nullptr);
    ~QtScheduler() override;

    TaskId after(std::chrono::milliseconds delay, std::function<void()> task) override;
    TaskId every(std::chrono::milliseconds interval, std::function<void()> task) override;
    void cancel(TaskId id) override;
    bool isPending(TaskId id) const override;

private:
    TaskId start(std::chrono::milliseconds delay, bool repeat, std::function<void()> task);

    TaskId m_nextId = 1;
    std::unordered_map<TaskId, QTimer*> m_timers;
};

} // namespace nimbrel
