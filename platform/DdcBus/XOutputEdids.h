#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace nimbrel {

// The EDID of every connected X output (RandR's "EDID" property), keyed by the output's
// name, which is also its QScreen's name. Empty without an X display or RandR.
QMap<QString, QByteArray> xOutputEdids();

} // namespace nimbrel
