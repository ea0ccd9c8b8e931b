#pragma once

#include "platform/Quick/PaintedItem.h"
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// The picture of a rain or winter character fitted inside this item, keeping its aspect:
// the character cells of the background sheet.
class CharacterPicture : public nimbrel::PaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // A winter character when on, else a rain character.
    Q_PROPERTY(bool winter READ winter WRITE setWinter NOTIFY changed)
    // The character's case index.
    Q_PROPERTY(int character READ character WRITE setCharacter NOTIFY changed)

public:
    explicit CharacterPicture(QQuickItem* parent = nullptr);

    bool winter() const { return m_winter; }
    void setWinter(bool winter);
    int character() const { return m_character; }
    void setCharacter(int character);

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    bool m_winter = false;
    int m_character = 0;
};

} // namespace nimbrel
