#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace nimbrel {

// One video scene of the focus room: its slug (the scene file's stem on the host, on disk
// and in the stored selection) and the name shown when the interface language has none.
struct FocusScene {
    QString slug;
    QString name;

    friend bool operator==(const FocusScene&, const FocusScene&) = default;
};

namespace FocusScenes {

// The fixed catalogue, in the order the scene library lists it.
const QList<FocusScene>& catalog();
QStringList slugs();
std::optional<FocusScene> find(const QString& slug);
bool isKnown(const QString& slug);

} // namespace FocusScenes

} // namespace nimbrel
