#pragma once

#include "platform/DdcBus/DdcBus.h"

#include <QMap>

#include <optional>

namespace nimbrel {

// Simulated monitors behind a DDC bus: each answers Get VCP 0x10 with its level and maximum
// (after a request, as real monitors do), records every message it was sent, and can be
// told to fail a number of reads.
class FakeDdcBus final : public DdcBus {
public:
    struct Monitor {
        DdcPort port;
        int current = 50;
        int maximum = 100;
        // Reads still to fail (the monitor is silent).
        int failReads = 0;
        // A monitor that only listens: every read fails.
        bool writeOnly = false;
        QList<QByteArray> sent;
        bool requestPending = false;
    };

    void addMonitor(const QString& connector, QByteArray edid, int current = 50,
                    int maximum = 100) {
        Monitor m;
        m.port = DdcPort{connector, int(m_monitors.size()) + 3, std::move(edid), false};
        m.current = current;
        m.maximum = maximum;
        m_monitors.insert(connector, m);
        m_order.append(connector);
    }
    Monitor& monitor(const QString& connector) { return m_monitors[connector]; }
    void setAccess(DdcAccess access) { m_access = access; }
    void removeAll() {
        m_monitors.clear();
        m_order.clear();
    }

    QList<DdcPort> ports() override {
        QList<DdcPort> list;
        for (const QString& name : m_order)
            list.append(m_monitors[name].port);
        return list;
    }
    DdcAccess access() override { return m_access; }

    bool write(const DdcPort& port, const QByteArray& message) override {
        auto it = m_monitors.find(port.connector);
        if (it == m_monitors.end())
            return false;
        it->sent.append(message);
        if (message.size() == 4 && quint8(message[1]) == 0x01)
            it->requestPending = true;
        if (message.size() == 6 && quint8(message[1]) == 0x03)
            it->current = (quint8(message[3]) << 8) | quint8(message[4]);
        return true;
    }

    std::optional<QByteArray> read(const DdcPort& port, int length) override {
        auto it = m_monitors.find(port.connector);
        if (it == m_monitors.end() || it->writeOnly || !it->requestPending)
            return std::nullopt;
        if (it->failReads > 0) {
            --it->failReads;
            return std::nullopt;
        }
        it->requestPending = false;
        QByteArray reply(length, '\0');
        const quint8 bytes[] = {0x6E,
                                0x88,
                                0x02,
                                0x00,
                                0x10,
                                0x00,
                                quint8(it->maximum >> 8),
                                quint8(it->maximum),
                                quint8(it->current >> 8),
                                quint8(it->current)};
        for (int i = 0; i < length && i < int(sizeof bytes); ++i)
            reply[i] = char(bytes[i]);
        return reply;
    }

private:
    QMap<QString, Monitor> m_monitors;
    QList<QString> m_order;
    DdcAccess m_access = DdcAccess::ok;
};

} // namespace nimbrel
