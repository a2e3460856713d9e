#include "math/arctan.h"

#include <cmath>
#include <cstdint>

#include "math/round.h"

namespace {

// A double-double: the sum of a leading double and a small correction.
struct Pair {
  double Hi, Lo;
};

// The steps c = k/32, k = 0..32, of the reduction: atan(c) and pi/2 - atan(c),
// each as a pair, the leading double the nearest to the value and the
// correction the nearest to what is left: worked out to 80 digits with
// Python's decimal module (scripts/exact_values.py arctans).
struct Step {
  Pair ArcTan, Complement;
};
constexpr Step kSteps[33] = {
    {{0x0.0p+0, 0x0.0p+0}, {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54}},  // atan(0/32)
    {{0x1.ffd55bba97625p-6, -0x1.5ec431444912cp-60},
     {0x1.8a205fd558740p+0, -0x1.30228c09a91b4p-54}},  // atan(1/32)
    {{0x1.ff55bb72cfdeap-5, -0x1.c934d86d23f1dp-60},
     {0x1.82250768ac529p+0, -0x1.e78c96d05afcbp-58}},  // atan(2/32)
    {{0x1.7ee182602f10fp-4, -0x1.cfb654c0c3d98p-58},
     {0x1.7a319d1e3fe07p+0, 0x1.775dc87d51fe0p-54}},  // atan(3/32)
    {{0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59},
     {0x1.7249faa996a21p+0, 0x1.a8cc1e7480c68p-54}},  // atan(4/32)
    {{0x1.3d6eee8c6626cp-3, 0x1.61a3b0ce9281bp-57},
     {0x1.6a71d772b60cbp+0, -0x1.11d212e88c8fdp-54}},  // atan(5/32)
    {{0x1.7b97b4bce5b02p-3, 0x1.347b0b4f881cap-58},
     {0x1.62acbeaca61b8p+0, 0x1.c6ac9f134fa91p-60}},  // atan(6/32)
    {{0x1.b90d7529260a2p-3, 0x1.17b10d2e0e5abp-61},
     {0x1.5afe069f1e104p+0, 0x1.8330116e9a3b9p-58}},  // atan(7/32)
    {{0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},
     {0x1.5368c951e9cfdp+0, -0x1.96f47948a99f1p-54}},  // atan(8/32)
    {{0x1.18bf5a30bf178p-2, 0x1.30ca4748b1bf9p-57},
     {0x1.4befdeb8130bap+0, 0x1.e89234905f110p-55}},  // atan(9/32)
    {{0x1.362773707ebccp-2, -0x1.963a544b672d8p-57},
     {0x1.4495d86823225p+0, 0x1.4d29adbab2a62p-54}},  // atan(10/32)
    {{0x1.530ad9951cd4ap-2, -0x1.2566480884082p-57},
     {0x1.3d5cfedefb9c6p+0, -0x1.81e1a79b537d2p-55}},  // atan(11/32)
    {{0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56},
     {0x1.3647503caf55cp+0, 0x1.17e21d9a42c9ap-55}},  // atan(12/32)
    {{0x1.8b24d394a1b25p-2, 0x1.b6d0ba3748fa8p-56},
     {0x1.2f56805f1a64fp+0, -0x1.4d472d7231f8dp-56}},  // atan(13/32)
    {{0x1.a64eec3cc23fdp-2, -0x1.24dec1b50b7ffp-56},
     {0x1.288bfa3512419p+0, 0x1.8e684e7a2281bp-56}},  // atan(14/32)
    {{0x1.c0db4c94ec9f0p-2, -0x1.cc1ce70934c34p-56},
     {0x1.21e8e21f07a9cp+0, 0x1.8d699cf392f14p-54}},  // atan(15/32)
    {{0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},
     {0x1.1b6e192ebbe44p+0, 0x1.b1b466a88828ep-54}},  // atan(16/32)
    {{0x1.f40dd0b541418p-2, -0x1.a3992dc382a23p-57},
     {0x1.151c4116f2812p+0, 0x1.4ed588e9b614bp-54}},  // atan(17/32)
    {{0x1.0657e94db30d0p-1, -0x1.d5b495f6349e6p-56},
     {0x1.0ef3c09d694b0p+0, 0x1.8fcf88aed2e80p-54}},  // atan(18/32)
    {{0x1.1255d9bfbd2a9p-1, -0x1.2bdaee1c0ee35p-58},
     {0x1.08f4c864643c4p+0, -0x1.a5bfdbd9f2a2cp-55}},  // atan(19/32)
    {{0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58},
     {0x1.031f57e54adbep+0, 0x1.338b4259c0270p-54}},  // atan(20/32)
    {{0x1.2958e59308e31p-1, -0x1.09e73b0c6c087p-56},
     {0x1.fae684f57cc00p-1, -0x1.46479c173e7afp-55}},  // atan(21/32)
    {{0x1.345f01cce37bbp-1, 0x1.1021137c71102p-55},
     {0x1.efe068bba2275p-1, 0x1.24a3b2e61a70bp-55}},  // atan(22/32)
    {{0x1.3f13fb89e96f4p-1, 0x1.ecf8b492644f0p-56},
     {0x1.e52b6efe9c33cp-1, 0x1.3e486c1959596p-55}},  // atan(23/32)
    {{0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},
     {0x1.dac670561bb4fp-1, 0x1.a2b7f222f65e2p-55}},  // atan(24/32)
    {{0x1.538f57b89061fp-1, -0x1.1bb74abda520cp-55},
     {0x1.d0b012cff5412p-1, -0x1.5f07ddbf9ebccp-56}},  // atan(25/32)
    {{0x1.5d58987169b18p-1, 0x1.0028e4bc5e7cap-57},
     {0x1.c6e6d2171bf18p-1, 0x1.f4ba8d3373e1bp-55}},  // atan(26/32)
    {{0x1.66d663923e087p-1, -0x1.6ea6febe8bbbap-56},
     {0x1.bd6906f6479aap-1, -0x1.13e7ba3e2ea15p-55}},  // atan(27/32)
    {{0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56},
     {0x1.b434ee31013fdp-1, -0x1.0520d0701d877p-55}},  // atan(28/32)
    {{0x1.78f6bbd5d315ep-1, 0x1.406a089803740p-55},
     {0x1.ab48aeb2b28d2p-1, 0x1.e8b57b951019bp-56}},  // atan(29/32)
    {{0x1.819d0b7158a4dp-1, -0x1.bf76229d3b917p-56},
     {0x1.a2a25f172cfe4p-1, -0x1.d700509dad6cep-56}},  // atan(30/32)
    {{0x1.89ff5ff57f1f8p-1, -0x1.55b9a5e177a1bp-55},
     {0x1.9a400a9306839p-1, -0x1.d6064eeff375dp-57}},  // atan(31/32)
    {{0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
     {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55}},  // atan(32/32)
};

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

// The same for a step c = k/32, whose at most six bits make both halves'
// products with it exact on their own.
Pair TwoProductByStep(double a, double c) {
  const double p = a * c;
  const Pair x = Split(a);
  return {p, (x.Hi * c - p) + x.Lo * c};
}

// The quotient of two pairs as a pair, good to far better than a last place:
// the leading quotient from one reciprocal, its remainder exact by the exact
// product, the correction from the remainder.
Pair Quotient(Pair n, Pair d) {
  const double inverse = 1.0 / d.Hi;
  const double q = n.Hi * inverse;
  const Pair back = TwoProduct(q, d.Hi);
  const double rest = (((n.Hi - back.Hi) - back.Lo) + n.Lo) - q * d.Lo;
  return {q, rest * inverse};
}

// The arctangent of t + tl for |t| <= 1/64 (and tl below t's last place),
// beyond t: -t^3/3 + t^5/5 - ... - t^11/11 + tl, whose first left-out term is
// below 2^-75 t. The tail is at most t^3/3, so its rounding errors stay below
// 2^-65 t. The polynomial in z = t^2 goes by powers of z^2 (Estrin), so that
// its products do not wait for one another.
double SmallArcTanTail(Pair t) {
  const double z = t.Hi * t.Hi;
  const double z2 = z * z;
  const double p =
      (-1.0 / 3 + z * (1.0 / 5)) + z2 * ((-1.0 / 7 + z * (1.0 / 9)) + z2 * (-1.0 / 11));
  return t.Lo + t.Hi * z * p;
}

// The step c = k/32 nearest to u in 0..1, k = 0..32: u * 32 rounded to a
// whole number (to even at a half). |u - c| <= 1/64, and k = 0 only up to 1/64.
struct Nearest {
  int K;
  double C;
};
Nearest StepOf(double u) {
  const int k = static_cast<int>(NearestEvenBits(u * 32.0) & 63);
  return {k, k * (1.0 / 32)};
}

// base + atan(t) (sign +1) or base - atan(t) (sign -1) for |t| <= 1/64, as a
// double. The leading sum is exact by TwoSum: what is left to round is the
// final addition.
double Finish(Pair base, double sign, Pair t) {
  const Pair s = TwoSum(base.Hi, sign * t.Hi);
  return s.Hi + (s.Lo + (base.Lo + sign * SmallArcTanTail(t)));
}

}  // namespace

// For |x| <= 1, with c = k/32 the nearest step, atan(a) = atan(c) + atan(t)
// with t = (a - c) / (1 + a c), |t| <= 1/64. Above 1, atan(a) = pi/2 - atan(1/a)
// and, with c the step nearest to 1/a, atan(1/a) = atan(c) + atan(t) with
// t = (1 - a c) / (a + c): 1/a only picks the step. Every part of t is exact or
// a pair, so t is known to far better than a last place:
// - a - c is exact: for k > 0, a >= 1/64 and c lie on the grid of a's last
//   place and differ by at most 1/64, which that grid holds in 52 bits; for
//   k = 0 it is a itself;
// - 1 - a c is exact from the exact product: a c lies within 0.5..2 for k > 0,
//   since |1 - a c| = a |1/a - c| <= a/64 and a <= 64 for k = 1, and is 0 for
//   k = 0;
// - a + c is an exact pair.
double ArcTan(double x) {
  if (std::isnan(x)) return x;
  const double a = std::fabs(x);
  if (a < kTiny) return x;                  // +-0 and subnormals included
  double result = kSteps[0].Complement.Hi;  // pi/2, for infinity too
  if (a <= 1.0) {
    const auto [k, c] = StepOf(a);
    const Pair ac = TwoProductByStep(a, c);
    Pair d = FastTwoSum(1.0, ac.Hi);
    d.Lo += ac.Lo;
    result = Finish(kSteps[k].ArcTan, 1.0, k == 0 ? Pair{a, 0.0} : Quotient({a - c, 0.0}, d));
  } else if (a < kHuge) {
    const auto [k, c] = StepOf(1.0 / a);
    const Pair ac = TwoProductByStep(a, c);
    const Pair n = TwoSum(1.0 - ac.Hi, -ac.Lo);
    result = Finish(kSteps[k].Complement, -1.0, Quotient(n, FastTwoSum(a, c)));
  }
  return x < 0 ? -result : result;
}
