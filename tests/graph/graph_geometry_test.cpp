// Angles, distances and rotation.
#include <gtest/gtest.h>

#include <cmath>

#include "graph/graph.h"

namespace {

constexpr double kPi = 3.141592653589793;

TEST(GraphGeometry, Conversions) {
  struct Case {
    double value, expected;
    bool to_radians;
  };
  const Case cases[] = {{180, kPi, true},       {90, kPi / 2, true}, {0, 0, true},
                        {-360, -2 * kPi, true}, {kPi, 180, false},   {kPi / 2, 90, false}};
  for (const Case& c : cases) {
    const double got = c.to_radians ? grad_rad(c.value) : rad_grad(c.value);
    EXPECT_DOUBLE_EQ(got, c.expected) << c.value;
  }
  EXPECT_EQ(grad_rad(180), kPi) << "exactly the double nearest pi";
  EXPECT_EQ(rad_grad(kPi), 180.0);
}

TEST(GraphGeometry, Distances) {
  EXPECT_EQ(distanza(0, 0, 3, 4), 5.0f);
  EXPECT_EQ(distanza(3, 4, 0, 0), 5.0f);
  EXPECT_EQ(distanza(-1.5f, 2.5f, -1.5f, 2.5f), 0.0f);
  EXPECT_EQ(distanza_3D(1, 2, 2, 0, 0, 0), 3.0);
  EXPECT_EQ(distanza_3D(7, -8, 9, 7, -8, 9), 0.0);
  // The squares are taken in double: no float overflow on the way.
  EXPECT_FLOAT_EQ(distanza(0, 0, 3e20f, 4e20f), 5e20f);
}

TEST(GraphGeometry, RotationTurnsClockwiseOnTheScreen) {
  struct Case {
    double x, y, x0, y0, angle, ex, ey;
  };
  const Case cases[] = {
      {1, 0, 0, 0, 90, 0, 1},      {11, 5, 10, 5, 90, 10, 6}, {11, 5, 10, 5, -90, 10, 4},
      {3.5, -2, 1, 1, 0, 3.5, -2}, {2, 0, 0, 0, 180, -2, 0},  {1, 0, 0, 0, 360, 1, 0},
  };
  for (const Case& c : cases) {
    double x1 = 99, y1 = 99;
    rotax(c.x, c.y, c.x0, c.y0, c.angle, x1, y1);
    EXPECT_NEAR(x1, c.ex, 1e-12) << c.angle;
    EXPECT_NEAR(y1, c.ey, 1e-12) << c.angle;
  }
  double x1 = 0, y1 = 0;
  rotax(1, 0, 0, 0, 90, x1, y1);
  EXPECT_EQ(y1, 1.0);
  EXPECT_EQ(x1, std::cos(kPi / 2)) << "off zero by the cosine's error only";
  rotax(3.5, -2, 1, 1, 0, x1, y1);
  EXPECT_EQ(x1, 3.5);
  EXPECT_EQ(y1, -2.0);
}

TEST(GraphGeometry, RotationOutputsMayBeItsInputs) {
  double x = 11, y = 5;
  rotax(x, y, 10, 5, 90, x, y);
  EXPECT_NEAR(x, 10, 1e-12);
  EXPECT_NEAR(y, 6, 1e-12);
}

}  // namespace
