/*
 * Paints a model's share card image centred in a Quick item, repainting when the model announces a
 * new card or another model is set, and leaving the item blank when there is none.
 */
#include "app/Pokemon/Detail/PokemonShareImageItem.h"

#include "app/Pokemon/Detail/PokemonDetailModel.h"

#include <QPainter>

namespace nimbrel {

PokemonShareImageItem::PokemonShareImageItem(QQuickItem* parent) : PaintedItem(parent) {}

void PokemonShareImageItem::setModel(PokemonDetailModel* model) {
    if (m_model == model)
        return;
    // Otherwise the old model's card changes would still repaint this item.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model)
        connect(m_model, &PokemonDetailModel::shareChanged, this, [this] { update(); });
    emit modelChanged();
    update();
}

void PokemonShareImageItem::paint(QPainter* painter) {
    if (!m_model || !m_model->shareAsset())
        return;
    const QImage& image = m_model->shareAsset()->image;
    // Dividing by the pixel ratio gives points: 1200 × 1500 at ratio 2 is 600 × 750, which fits a
    // 300 × 300 item as 240 × 300.
    QSizeF size = (QSizeF(image.size()) / image.devicePixelRatio())
                      .scaled(width(), height(), Qt::KeepAspectRatio);
    QRectF target(QPointF(0, 0), size);
    target.moveCenter(QPointF(width() / 2, height() / 2));
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, image);
}

} // namespace nimbrel
