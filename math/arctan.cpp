#include "math/arctan.h"

#include <cmath>

namespace {

// A double-double: the sum of a leading double and a small correction.
struct Pair {
  double Hi, Lo;
};

// The arctangent of k/32 for k = 0..32 as a pair, the leading double the
// nearest to it and the correction the nearest to what is left: worked out to
// 80 digits with Python's decimal module (scripts/exact_values.py arctans).
constexpr Pair kArcTanOfStep[33] = {
    {0x0.0p+0, 0x0.0p+0},                            // atan(0/32)
    {0x1.ffd55bba97625p-6, -0x1.5ec431444912cp-60},  // atan(1/32)
    {0x1.ff55bb72cfdeap-5, -0x1.c934d86d23f1dp-60},  // atan(2/32)
    {0x1.7ee182602f10fp-4, -0x1.cfb654c0c3d98p-58},  // atan(3/32)
    {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59},  // atan(4/32)
    {0x1.3d6eee8c6626cp-3, 0x1.61a3b0ce9281bp-57},   // atan(5/32)
    {0x1.7b97b4bce5b02p-3, 0x1.347b0b4f881cap-58},   // atan(6/32)
    {0x1.b90d7529260a2p-3, 0x1.17b10d2e0e5abp-61},   // atan(7/32)
    {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},   // atan(8/32)
    {0x1.18bf5a30bf178p-2, 0x1.30ca4748b1bf9p-57},   // atan(9/32)
    {0x1.362773707ebccp-2, -0x1.963a544b672d8p-57},  // atan(10/32)
    {0x1.530ad9951cd4ap-2, -0x1.2566480884082p-57},  // atan(11/32)
    {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56},  // atan(12/32)
    {0x1.8b24d394a1b25p-2, 0x1.b6d0ba3748fa8p-56},   // atan(13/32)
    {0x1.a64eec3cc23fdp-2, -0x1.24dec1b50b7ffp-56},  // atan(14/32)
    {0x1.c0db4c94ec9f0p-2, -0x1.cc1ce70934c34p-56},  // atan(15/32)
    {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},   // atan(16/32)
    {0x1.f40dd0b541418p-2, -0x1.a3992dc382a23p-57},  // atan(17/32)
    {0x1.0657e94db30d0p-1, -0x1.d5b495f6349e6p-56},  // atan(18/32)
    {0x1.1255d9bfbd2a9p-1, -0x1.2bdaee1c0ee35p-58},  // atan(19/32)
    {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58},  // atan(20/32)
    {0x1.2958e59308e31p-1, -0x1.09e73b0c6c087p-56},  // atan(21/32)
    {0x1.345f01cce37bbp-1, 0x1.1021137c71102p-55},   // atan(22/32)
    {0x1.3f13fb89e96f4p-1, 0x1.ecf8b492644f0p-56},   // atan(23/32)
    {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},   // atan(24/32)
    {0x1.538f57b89061fp-1, -0x1.1bb74abda520cp-55},  // atan(25/32)
    {0x1.5d58987169b18p-1, 0x1.0028e4bc5e7cap-57},   // atan(26/32)
    {0x1.66d663923e087p-1, -0x1.6ea6febe8bbbap-56},  // atan(27/32)
    {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56},  // atan(28/32)
    {0x1.78f6bbd5d315ep-1, 0x1.406a089803740p-55},   // atan(29/32)
    {0x1.819d0b7158a4dp-1, -0x1.bf76229d3b917p-56},  // atan(30/32)
    {0x1.89ff5ff57f1f8p-1, -0x1.55b9a5e177a1bp-55},  // atan(31/32)
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},   // atan(32/32)
};

// pi/2 as a pair; its leading double is the nearest double to pi/2.
constexpr double kHalfPiHi = 0x1.921fb54442d18p0;
constexpr double kHalfPiLo = 0x1.1a62633145c07p-54;

// Beyond this the arctangent rounds to the nearest double to pi/2, and below
// the other one to x itself (x^3/3 is less than a quarter of x's last place).
constexpr double kHuge = 0x1p60;
constexpr double kTiny = 0x1p-27;

// The exact sum a + b as a rounded sum and its error (Knuth).
Pair TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// The same when |a| >= |b| (Dekker).
Pair FastTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// a as two halves of at most 26 bits each, whose products are exact (Veltkamp).
Pair Split(double a) {
  const double t = 134217729.0 * a;  // 2^27 + 1
  const double hi = t - (t - a);
  return {hi, a - hi};
}

// The exact product a * b as a rounded product and its error (Dekker), for
// magnitudes far from overflow and underflow, as ArcTan keeps them.
Pair TwoProduct(double a, double b) {
  const double p = a * b;
  const Pair x = Split(a);
  const Pair y = Split(b);
  return {p, ((x.Hi * y.Hi - p) + x.Hi * y.Lo + x.Lo * y.Hi) + x.Lo * y.Lo};
}

// The arctangent of t + tl for |t| <= 1/64 (and tl below t's last place), as
// a pair: t - t^3/3 + ... - t^13/13, whose first left-out term is below
// 2^-84 t. The tail beyond t is at most t^3/3, so its rounding errors stay
// below 2^-65 t.
Pair SmallArcTan(double t, double tl) {
  const double z = t * t;
  const double p =
      -1.0 / 3 + z * (1.0 / 5 + z * (-1.0 / 7 + z * (1.0 / 9 + z * (-1.0 / 11 + z * (1.0 / 13)))));
  return {t, tl + t * z * p};
}

// The arctangent of u + ul, 0 <= u <= 1, ul below u's last place, as a pair.
// With c = k/32 the nearest step, atan(u) = atan(c) + atan(t) for
// t = (u - c) / (1 + u c), |t| <= 1/64. u - c is exact (both lie on u's grid
// and the difference is small); the rest of t is worked out as a pair, so t
// is known to far better than a last place. The leading sum is exact by
// TwoSum: what is left to round is only the final addition.
Pair ArcTanOfUnit(double u, double ul) {
  const int k = static_cast<int>(u * 32.0 + 0.5);
  const double c = k / 32.0;
  const double nh = u - c;
  const Pair uc = TwoProduct(u, c);
  Pair d = FastTwoSum(1.0, uc.Hi);
  d.Lo += uc.Lo + ul * c;
  const double th = nh / d.Hi;
  const Pair q = TwoProduct(th, d.Hi);
  const double tl = (((nh - q.Hi) - q.Lo) + ul - th * d.Lo) / d.Hi;
  const Pair t = SmallArcTan(th, tl);
  const Pair s = TwoSum(kArcTanOfStep[k].Hi, t.Hi);
  return {s.Hi, s.Lo + (kArcTanOfStep[k].Lo + t.Lo)};
}

}  // namespace

double ArcTan(double x) {
  if (std::isnan(x)) return x;
  const double a = std::fabs(x);
  if (a < kTiny) return x;    // +-0 and subnormals included
  double result = kHalfPiHi;  // infinity included
  if (a <= 1.0) {
    const Pair r = ArcTanOfUnit(a, 0.0);
    result = r.Hi + r.Lo;
  } else if (a < kHuge) {
    // atan(a) = pi/2 - atan(1/a), with 1/a as a pair: 1 - u a is exact
    // from the exact product.
    const double u = 1.0 / a;
    const Pair ua = TwoProduct(u, a);
    const double ul = ((1.0 - ua.Hi) - ua.Lo) / a;
    const Pair r = ArcTanOfUnit(u, ul);
    const Pair d = TwoSum(kHalfPiHi, -r.Hi);
    result = d.Hi + ((d.Lo + kHalfPiLo) - r.Lo);
  }
  return x < 0 ? -result : result;
}
