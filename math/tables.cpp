#include "math/tables.h"

#include "math/round.h"

namespace {

// The sine of every whole degree of the first quadrant, each the nearest
// double to the exact value: worked out to 80 digits with Python's decimal
// module and rounded once (scripts/exact_values.py sines). Hexadecimal, so
// that the compiler reads each double exactly as it is written.
constexpr double kSineOfDegree[91] = {
    0x0.0p+0,              // sin 0
    0x1.1df0b2b89dd1ep-6,  // sin 1
    0x1.1de58c9f7dc27p-5,  // sin 2
    0x1.acbc748efc90ep-5,  // sin 3
    0x1.1db8f6d6a5128p-4,  // sin 4
    0x1.64fd6b8c28103p-4,  // sin 5
    0x1.ac2609b3c576cp-4,  // sin 6
    0x1.f32d44c4f62d3p-4,  // sin 7
    0x1.1d06c968d9e19p-3,  // sin 8
    0x1.4060b67a85375p-3,  // sin 9
    0x1.63a1a7e0b738ap-3,  // sin 10
    0x1.86c6ddd76624fp-3,  // sin 11
    0x1.a9cd9ac4258f6p-3,  // sin 12
    0x1.ccb3236cdc675p-3,  // sin 13
    0x1.ef74bf2e4b91dp-3,  // sin 14
    0x1.0907dc1930690p-2,  // sin 15
    0x1.1a40add328e29p-2,  // sin 16
    0x1.2b637cf83d5c7p-2,  // sin 17
    0x1.3c6ef372fe950p-2,  // sin 18
    0x1.4d61bd000cddbp-2,  // sin 19
    0x1.5e3a8748a0bf5p-2,  // sin 20
    0x1.6ef801fced33cp-2,  // sin 21
    0x1.7f98deee59681p-2,  // sin 22
    0x1.901bd2298ffabp-2,  // sin 23
    0x1.a07f921061ad1p-2,  // sin 24
    0x1.b0c2d77379853p-2,  // sin 25
    0x1.c0e45dabe05c8p-2,  // sin 26
    0x1.d0e2e2b44de01p-2,  // sin 27
    0x1.e0bd274245078p-2,  // sin 28
    0x1.f071eedefa0ecp-2,  // sin 29
    0x1.0000000000000p-1,  // sin 30
    0x1.07b3120fddf13p-1,  // sin 31
    0x1.0f5193eacdd2ap-1,  // sin 32
    0x1.16daed770771dp-1,  // sin 33
    0x1.1e4e88411fd12p-1,  // sin 34
    0x1.25abcf87c4978p-1,  // sin 35
    0x1.2cf2304755a5ep-1,  // sin 36
    0x1.342119455beb6p-1,  // sin 37
    0x1.3b37fb1bdc939p-1,  // sin 38
    0x1.4236484487abep-1,  // sin 39
    0x1.491b7523c161dp-1,  // sin 40
    0x1.4fe6f81384fd4p-1,  // sin 41
    0x1.5698496e20bd8p-1,  // sin 42
    0x1.5d2ee398c9c2bp-1,  // sin 43
    0x1.63aa430e07310p-1,  // sin 44
    0x1.6a09e667f3bcdp-1,  // sin 45
    0x1.704d4e6a54d39p-1,  // sin 46
    0x1.7673fe0c86982p-1,  // sin 47
    0x1.7c7d7a833bec2p-1,  // sin 48
    0x1.82694b4a11c37p-1,  // sin 49
    0x1.8836fa2cf5039p-1,  // sin 50
    0x1.8de613515a328p-1,  // sin 51
    0x1.9376253f463d1p-1,  // sin 52
    0x1.98e6c0ea27a14p-1,  // sin 53
    0x1.9e3779b97f4a8p-1,  // sin 54
    0x1.a367e59158747p-1,  // sin 55
    0x1.a8779cda8eea5p-1,  // sin 56
    0x1.ad663a8ae2fdcp-1,  // sin 57
    0x1.b2335c2cda945p-1,  // sin 58
    0x1.b6dea1e76eadep-1,  // sin 59
    0x1.bb67ae8584caap-1,  // sin 60
    0x1.bfce277d339c7p-1,  // sin 61
    0x1.c411b4f6d2708p-1,  // sin 62
    0x1.c83201d3d2c6dp-1,  // sin 63
    0x1.cc2ebbb5638cap-1,  // sin 64
    0x1.d0079302dd767p-1,  // sin 65
    0x1.d3bc3aeff7f95p-1,  // sin 66
    0x1.d74c6982c666fp-1,  // sin 67
    0x1.dab7d7997cb58p-1,  // sin 68
    0x1.ddfe40effb805p-1,  // sin 69
    0x1.e11f642522d1cp-1,  // sin 70
    0x1.e41b02bfeb4cbp-1,  // sin 71
    0x1.e6f0e134454ffp-1,  // sin 72
    0x1.e9a0c6e7bdb1fp-1,  // sin 73
    0x1.ec2a7e35e7b80p-1,  // sin 74
    0x1.ee8dd4748bf15p-1,  // sin 75
    0x1.f0ca99f79ba25p-1,  // sin 76
    0x1.f2e0a214e870fp-1,  // sin 77
    0x1.f4cfc327a0080p-1,  // sin 78
    0x1.f697d6938b6c2p-1,  // sin 79
    0x1.f838b8c811c17p-1,  // sin 80
    0x1.f9b24942fe45cp-1,  // sin 81
    0x1.fb046a930947ap-1,  // sin 82
    0x1.fc2f025a23e8bp-1,  // sin 83
    0x1.fd31f94f867c6p-1,  // sin 84
    0x1.fe0d3b41815a2p-1,  // sin 85
    0x1.fec0b7170fff6p-1,  // sin 86
    0x1.ff4c5ed12e61dp-1,  // sin 87
    0x1.ffb0278bf0567p-1,  // sin 88
    0x1.ffec097f5af8ap-1,  // sin 89
    0x1.0000000000000p+0,  // sin 90
};

// The sine of i whole degrees, 0 <= i <= 360, from the first quadrant by the
// exact identities sin(180 - i) = sin i and sin(i + 180) = -sin i. The
// nearest double to -v is minus the nearest double to v, so every value is
// the nearest double to its sine, the same on every machine. 0 - v, not -v:
// the sines of 180 and 360 are +0 like the sine of 0.
double SineOfDegree(int i) {
  const bool lowerHalf = i >= 180;
  if (lowerHalf) i -= 180;
  if (i > 90) i = 180 - i;
  return lowerHalf ? 0.0 - kSineOfDegree[i] : kSineOfDegree[i];
}

// cos i = sin(i + 90).
double CosineOfDegree(int i) {
  return SineOfDegree((i + 90) % 360);
}

}  // namespace

int TableIndex(int64_t degrees) {
  if (degrees >= 0 && degrees <= 360) return static_cast<int>(degrees);
  int64_t r = degrees % 360;
  if (r < 0) r += 360;
  return static_cast<int>(r);
}

int HeadingIndex(double heading) {
  return TableIndex(RoundAway(heading));
}

double DegToRad(double x) {
  return x * Pi / 180.0;
}

bool InitSinTable(Tables& t) {
  for (int i = 0; i <= 360; ++i)
    t.SinTable[i] = SineOfDegree(i);
  for (int d = 0; d <= 720; ++d)
    t.SinCosTable[d][0] = t.SinTable[d <= 360 ? d : d - 360];
  t.SinBuilt = true;
  return true;
}

bool InitCosTable(Tables& t) {
  for (int i = 0; i <= 360; ++i)
    t.CosTable[i] = CosineOfDegree(i);
  for (int d = 0; d <= 720; ++d)
    t.SinCosTable[d][1] = t.CosTable[d <= 360 ? d : d - 360];
  t.CosBuilt = true;
  return true;
}
