#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// The small capsule button's dimming: its opacity while enabled, pressed or not.
class PokemonSmallButtonLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool pressed READ pressed WRITE setPressed NOTIFY changed)
    Q_PROPERTY(double opacity READ opacity NOTIFY changed)

public:
    explicit PokemonSmallButtonLook(QObject* parent = nullptr) : QObject(parent) {}

    bool pressed() const { return m_pressed; }
    void setPressed(bool pressed);
    double opacity() const;

signals:
    void changed();

private:
    bool m_pressed = false;
};

} // namespace nimbrel
