#pragma once

#include "app/Agent/AgentModels.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace nimbrel {

// A fixed list of sessions handed to an agent view in place of the live monitor's (the
// settings preview's samples, the contact sheet's). Made in C++ only.
class AgentSessionList : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++")

public:
    explicit AgentSessionList(std::vector<AgentSession> sessions = {}, QObject* parent = nullptr)
        : QObject(parent), m_sessions(std::move(sessions)) {}

    const std::vector<AgentSession>& sessions() const { return m_sessions; }

private:
    std::vector<AgentSession> m_sessions;
};

} // namespace nimbrel
