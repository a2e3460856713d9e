// The cost of the angle functions: Direction, as steering calls it for every
// craft in every frame, and AngleOf over the points of a picture, as the
// picture loader calls it at start-up. Times are per call.
#include <benchmark/benchmark.h>

#include <vector>

#include "math/angles.h"
#include "math/random.h"

namespace {

constexpr int kPoints = 4096;

struct Offset {
  double x, y;
};

// Goal offsets as the battle makes them: anywhere around the craft, near and far.
std::vector<Offset> Offsets() {
  RandomGen rng;
  SeedRandom(rng, 3);
  std::vector<Offset> v(kPoints);
  for (Offset& o : v) {
    o.x = (Random(rng, 2000001) - 1000000) / 997.0;
    o.y = (Random(rng, 2000001) - 1000000) / 991.0;
  }
  return v;
}

void BM_Direction(benchmark::State& state) {
  const std::vector<Offset> v = Offsets();
  size_t i = 0;
  for (auto _ : state) {
    double d = 0;
    benchmark::DoNotOptimize(Direction(0.5, -0.25, v[i].x, v[i].y, d));
    benchmark::DoNotOptimize(d);
    i = (i + 1) % v.size();
  }
}
BENCHMARK(BM_Direction);

// The points of a 31 x 31 picture about its centre, as the loader turns them.
void BM_AngleOfPicturePoints(benchmark::State& state) {
  std::vector<Offset> v;
  for (int y = -15; y <= 15; ++y)
    for (int x = -15; x <= 15; ++x)
      v.push_back({static_cast<double>(x), static_cast<double>(y)});
  size_t i = 0;
  for (auto _ : state) {
    const double r = Distance(0, 0, v[i].x, v[i].y);
    const double s = r == 0 ? 0.0 : UnitQuotient(v[i].y / r);
    const double c = r == 0 ? 1.0 : UnitQuotient(v[i].x / r);
    benchmark::DoNotOptimize(AngleOf(s, c));
    i = (i + 1) % v.size();
  }
}
BENCHMARK(BM_AngleOfPicturePoints);

}  // namespace
