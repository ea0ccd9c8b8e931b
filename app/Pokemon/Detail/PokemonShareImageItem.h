#pragma once

#include "platform/Quick/PaintedItem.h"
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace nimbrel {

class PokemonDetailModel;

// The open share card of a detail sheet, scaled smoothly to fit the item (aspect kept).
class PokemonShareImageItem : public nimbrel::PaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(PokemonShareImage)
    Q_PROPERTY(nimbrel::PokemonDetailModel* model READ model WRITE setModel NOTIFY modelChanged)

public:
    explicit PokemonShareImageItem(QQuickItem* parent = nullptr);
    PokemonDetailModel* model() const { return m_model; }
    void setModel(PokemonDetailModel* model);
    void paint(QPainter* painter) override;

signals:
    void modelChanged();

private:
    QPointer<PokemonDetailModel> m_model;
};

} // namespace nimbrel
