// Angles, distances and the rotation of a point.
#include <cmath>

#include "graph/graph.h"

namespace {

constexpr double kPi = 3.141592653589793;

}  // namespace

double grad_rad(double gradi) {
  return kPi * gradi / 180.0;
}

double rad_grad(double radianti) {
  return radianti * 180.0 / kPi;
}

float distanza(float x1, float y1, float x2, float y2) {
  const double dx = static_cast<double>(x1) - static_cast<double>(x2);
  const double dy = static_cast<double>(y1) - static_cast<double>(y2);
  // Rounded to float as IEEE arithmetic does: past the float range, infinity.
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

double distanza_3D(double x1, double y1, double h1, double x2, double y2, double h2) {
  const double dx = x1 - x2, dy = y1 - y2, dh = h1 - h2;
  return std::sqrt(dx * dx + dy * dy + dh * dh);
}

void rotax(double x, double y, double x0, double y0, double angle, double& x1, double& y1) {
  const double a = grad_rad(angle);
  const double alfacos = std::cos(a);
  const double alfasin = std::sin(a);
  x1 = (x - x0) * alfacos - (y - y0) * alfasin + x0;
  y1 = (x - x0) * alfasin + (y - y0) * alfacos + y0;
}
