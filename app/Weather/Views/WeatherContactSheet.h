#pragma once

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace nimbrel {

// The "--contact-sheet" developer switch: every representative scene of the weather sky
// side by side in one PNG at twice the scale ("--chip": small cells), drawn on the current
// display or offscreen, for checking by eye. It reads and writes no settings.
namespace WeatherContactSheet {

struct Case {
    QString labelKey;
    int code;
    bool day;
};
// The twelve cells, in order.
const QList<Case>& cases();

QSizeF cellSize(bool chip);
QString outputPath(bool chip);

// Renders to `outputPath` (written atomically). Answers the exit status: 0 when the file
// was written, 1 otherwise. Needs a QGuiApplication.
int render(bool chip, const QString& outputPath);
// The switch itself: chip when "--chip" is among `arguments`.
int run(const QStringList& arguments);

} // namespace WeatherContactSheet
} // namespace nimbrel
