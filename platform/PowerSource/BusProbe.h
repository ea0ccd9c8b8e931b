#pragma once

#include <QString>

#include <chrono>

namespace nimbrel {

// Whether a D-Bus daemon answers at `address` (a D-Bus address such as
// "unix:path=/run/dbus/system_bus_socket") within `timeout`. QtDBus connects without any
// time limit, so a daemon that accepts connections but never answers would hang the caller;
// this asks for the authentication mechanisms on a socket of its own first. Addresses other
// than unix paths and abstract names cannot be probed and count as answering.
bool busAnswers(const QString& address, std::chrono::milliseconds timeout);

// $DBUS_SYSTEM_BUS_ADDRESS, or the standard place of the system bus.
QString systemBusAddress();

} // namespace nimbrel
