#pragma once
// The evidence charts, painted onto any QPainter so the windows, a picture
// file and a test all draw the same: the scatter of actual effort against
// size with the fitted line, and the tornado of factor sensitivities.

#include "calibration.h"
#include "sensitivity.h"

#include <QImage>
#include <QList>
#include <QStringList>

class QPainter;
class QRect;

namespace tervox::evidence {

struct ScatterData {
    QList<Observation> observations;
    std::optional<double> k; // fitted person days per AUCP, drawn as a line
};

void paintScatter(QPainter& painter, const QRect& area, const ScatterData& data);

// Height the tornado needs for `rows` factors, its heading and its legend.
int tornadoHeight(const QFont& font, int rows);
// The tornado's legend, left to right: how a bar shows the rating's move
// (solid one point lower, hatched one point higher) and what its colour says
// (green less effort, red more), the same for technical and environmental
// factors.
inline const QStringList kTornadoLegend = {
    QStringLiteral("rating one point lower"), QStringLiteral("one point higher"),
    QStringLiteral("less effort"), QStringLiteral("more effort")};
void paintTornado(QPainter& painter, const QRect& area, const std::optional<Sensitivity>& data);

// Round steps for an axis from 0 to `maximum`: 1, 2 or 5 times a power of 10,
// about `wanted` of them.
double axisStep(double maximum, int wanted);

} // namespace tervox::evidence
