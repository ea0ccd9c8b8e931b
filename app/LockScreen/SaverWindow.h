#pragma once

#include <QByteArray>
#include <QObject>
#include <QSize>

#include <cstdint>
#include <memory>
#include <optional>

class QSocketNotifier;
struct xcb_connection_t;

namespace nimbrel {

// The window id a screen locker hands its saver module in XSCREENSAVER_WINDOW: decimal
// digits, or "0x" and hexadecimal digits, nothing else (no sign, no spaces). X resource ids
// use the low 29 bits and are never 0; anything else is refused.
std::optional<std::uint32_t> parseSaverWindowId(const QByteArray& text);

// Follows a window another program owns (the locker's saver window) on an X connection of
// its own: its size, and its end. Main thread only.
class SaverWindowWatch final : public QObject {
    Q_OBJECT
public:
    // Null when there is no X display or no such window on it.
    static std::unique_ptr<SaverWindowWatch> open(std::uint32_t window);
    ~SaverWindowWatch() override;

    std::uint32_t window() const { return m_window; }
    QSize size() const { return m_size; }

signals:
    void resized(QSize size);
    // The window was destroyed, or the connection to the X server ended.
    void gone();

private:
    SaverWindowWatch(xcb_connection_t* connection, std::uint32_t window, QSize size);
    void readEvents();

    xcb_connection_t* m_connection;
    std::uint32_t m_window;
    QSize m_size;
    QSocketNotifier* m_notifier = nullptr;
    bool m_gone = false;
};

} // namespace nimbrel
