/*
 * Holds the layer's inputs and works out the pet's placement from them whenever an output is read.
 * The setters go through set(), which raises the one inputChanged() signal when a value really
 * differs. That signal is also the notifier of the computed outputs, so QML bindings read them
 * afresh after any input moves. No result is stored, so an output cannot lag behind the inputs.
 */
#pragma once

#include "app/Pets/PetMotion.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

// The placement of the island pet in its layer, for PetDecorLayer.qml: the layer's inputs
// in, the pet's side, centre, facing and opacity out.
class PetDecorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double layerWidth MEMBER m_layerWidth WRITE setLayerWidth NOTIFY inputChanged)
    Q_PROPERTY(double layerHeight MEMBER m_layerHeight WRITE setLayerHeight NOTIFY inputChanged)
    Q_PROPERTY(double petHeight MEMBER m_petHeight WRITE setPetHeight NOTIFY inputChanged)
    Q_PROPERTY(bool walk MEMBER m_walk WRITE setWalk NOTIFY inputChanged)
    Q_PROPERTY(double posX MEMBER m_posX WRITE setPosX NOTIFY inputChanged)
    Q_PROPERTY(bool playing MEMBER m_playing WRITE setPlaying NOTIFY inputChanged)
    Q_PROPERTY(double bottomInset MEMBER m_bottomInset WRITE setBottomInset NOTIFY inputChanged)
    Q_PROPERTY(bool liveHeight MEMBER m_liveHeight WRITE setLiveHeight NOTIFY inputChanged)
    Q_PROPERTY(double heightFadeLo MEMBER m_fadeLo WRITE setFadeLo NOTIFY inputChanged)
    Q_PROPERTY(double heightFadeHi MEMBER m_fadeHi WRITE setFadeHi NOTIFY inputChanged)
    Q_PROPERTY(double phase MEMBER m_phase WRITE setPhase NOTIFY inputChanged)
    Q_PROPERTY(double wallInset MEMBER m_wallInset WRITE setWallInset NOTIFY inputChanged)
    Q_PROPERTY(double cornerRadius MEMBER m_cornerRadius WRITE setCornerRadius NOTIFY inputChanged)
    Q_PROPERTY(double clearLeft MEMBER m_clearLeft WRITE setClearLeft NOTIFY inputChanged)
    Q_PROPERTY(double clearRight MEMBER m_clearRight WRITE setClearRight NOTIFY inputChanged)
    // The pet's shadow (PetMotion's constants).
    Q_PROPERTY(double shadowOpacity READ shadowOpacity CONSTANT)
    Q_PROPERTY(double shadowRadius READ shadowRadius CONSTANT)
    Q_PROPERTY(double shadowOffsetY READ shadowOffsetY CONSTANT)
    Q_PROPERTY(double side READ side NOTIFY inputChanged)
    Q_PROPERTY(double centerX READ centerX NOTIFY inputChanged)
    Q_PROPERTY(double centerY READ centerY NOTIFY inputChanged)
    Q_PROPERTY(int facing READ facing NOTIFY inputChanged)
    Q_PROPERTY(double opacity READ opacity NOTIFY inputChanged)
    Q_PROPERTY(bool moving READ moving NOTIFY inputChanged)
public:
    using QObject::QObject;

    void setLayerWidth(double v) { set(m_layerWidth, v); }
    void setLayerHeight(double v) { set(m_layerHeight, v); }
    void setPetHeight(double v) { set(m_petHeight, v); }
    void setWalk(bool v) { set(m_walk, v); }
    void setPosX(double v) { set(m_posX, v); }
    void setPlaying(bool v) { set(m_playing, v); }
    void setBottomInset(double v) { set(m_bottomInset, v); }
    void setLiveHeight(bool v) { set(m_liveHeight, v); }
    void setFadeLo(double v) { set(m_fadeLo, v); }
    void setFadeHi(double v) { set(m_fadeHi, v); }
    void setPhase(double v) { set(m_phase, v); }
    void setWallInset(double v) { set(m_wallInset, v); }
    void setCornerRadius(double v) { set(m_cornerRadius, v); }
    void setClearLeft(double v) { set(m_clearLeft, v); }
    void setClearRight(double v) { set(m_clearRight, v); }
    // Fixed for the life of the program, so the properties are CONSTANT and no signal announces
    // them.
    static double shadowOpacity() { return PetMotion::kShadowOpacity; }
    static double shadowRadius() { return PetMotion::kShadowRadius; }
    static double shadowOffsetY() { return PetMotion::kShadowOffsetY; }

    // Worked out anew on each call. The six getters below each call it and pick one field, so
    // reading all six runs the calculation six times; C++ code that needs several fields can take
    // them from one result.
    PetDecorPlacement placement() const;
    double side() const { return placement().side; }
    double centerX() const { return placement().centerX; }
    double centerY() const { return placement().centerY; }
    int facing() const { return placement().facing; }
    double opacity() const { return placement().opacity; }
    bool moving() const { return placement().moving; }

signals:
    // Shared by the inputs and the outputs. Setting layerWidth and then layerHeight raises it
    // twice, and an output read after the first one sees the new width with the old height.
    void inputChanged();

private:
    // Equal values return silently, so writing 0.5 over a posX of 0.5 wakes no binding. The field
    // is assigned before the signal goes out, because listeners may read the outputs while it is
    // being delivered.
    template <typename T> void set(T& field, T value) {
        if (field == value)
            return;
        field = value;
        emit inputChanged();
    }

    // These defaults hold until QML writes the properties, so an output read before the layer's
    // size is known is worked out for a layer of 0 by 0.
    double m_layerWidth = 0;
    double m_layerHeight = 0;
    double m_petHeight = 16;
    bool m_walk = true;
    double m_posX = 0.5;
    bool m_playing = true;
    double m_bottomInset = 0;
    bool m_liveHeight = false;
    // Set through the properties heightFadeLo and heightFadeHi, whose names are longer than the
    // fields'.
    double m_fadeLo = 0;
    double m_fadeHi = 0;
    double m_phase = 0;
    double m_wallInset = 0;
    double m_cornerRadius = 0;
    double m_clearLeft = 0;
    double m_clearRight = 0;
};

} // namespace nimbrel
