#pragma once

#include "app/Settings/Values/WeatherValues.h"
#include "app/Weather/Sky/RainSurface.h"
#include "app/Weather/Sky/SkyLayer.h"

#include <QColor>
#include <QList>
#include <QSizeF>

#include <optional>

class QPainter;

namespace nimbrel {

// The season background's animated sky: pink petals in spring, a sun with rays and rising
// motes in summer, tumbling leaves in autumn, snow with sparkles in winter. Petals, leaves
// and flakes rest a moment on the surfaces and on a shield that carries a profile.
struct SeasonSkyInputs {
    Season season = Season::spring;
    RainSurfaces surfaces;
    QSizeF field;
    std::optional<UmbrellaShield> shield;
};

namespace SeasonLook {
// Top then bottom of the season's vertical gradient.
QList<QColor> gradient(Season season);
QString labelKey(SeasonType type);
QString label(SeasonType type);
// The setting's raw value (-1 automatic, 0 … 3 the seasons) and back.
int rawValue(SeasonType type);
std::optional<SeasonType> seasonTypeFromRaw(int raw);
} // namespace SeasonLook

namespace SeasonSky {

double surfaceY(const SeasonSkyInputs& inputs, double x, double y0);
// Every layer of a season sky moves, so its still part is empty.
void render(QPainter& painter, QSizeF canvas, double t, const SeasonSkyInputs& inputs,
            SkyScratch* scratch = nullptr, SkyPart part = SkyPart::all);

} // namespace SeasonSky
} // namespace nimbrel
