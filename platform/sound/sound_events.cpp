#include "platform/sound/sound_events.h"

#include <algorithm>

#include "battle/weapons.h"
#include "math/round.h"

namespace {

constexpr int32_t kViewWidth = BattleViewRight + 1;  // 280
constexpr int32_t kViewHeight = 200;

// The whole root of n, exactly.
uint32_t WholeRoot(uint64_t n) {
  uint64_t r = 0;
  for (uint64_t bit = uint64_t{1} << 62; bit != 0; bit >>= 2) {
    if (n >= r + bit) {
      n -= r + bit;
      r = (r >> 1) + bit;
    } else {
      r >>= 1;
    }
  }
  return static_cast<uint32_t>(r);
}

// How far outside the range 0 .. size - 1 v lies.
int32_t Outside(int32_t v, int32_t size) {
  if (v < 0) return -v;
  if (v >= size) return v - (size - 1);
  return 0;
}

void Add(SoundEvents& out, SoundKind k, int32_t x, int32_t y, const View& view) {
  const SoundEvent e = Placed(k, x, y, view);
  if (e.GainLeft == 0 && e.GainRight == 0) return;
  if (out.Count < MaxSoundEvents) out.Events[static_cast<size_t>(out.Count++)] = e;
}

// The two channels' gains at a column of the view: constant power across
// it, never quite one channel alone. Worked out once for every column.
struct Pan {
  int32_t Left = 0;
  int32_t Right = 0;
};

const Pan& PanAt(int32_t across) {
  static const std::array<Pan, kViewWidth> pans = [] {
    std::array<Pan, kViewWidth> t;
    const int64_t full = int64_t{32767} * 32767;
    for (int32_t x = 0; x < kViewWidth; ++x) {
      const int64_t right = 24 + static_cast<int64_t>(x) * (256 - 48) / (kViewWidth - 1);
      t[static_cast<size_t>(x)].Right =
          static_cast<int32_t>(WholeRoot(static_cast<uint64_t>(full * right / 256)));
      t[static_cast<size_t>(x)].Left =
          static_cast<int32_t>(WholeRoot(static_cast<uint64_t>(full * (256 - right) / 256)));
    }
    return t;
  }();
  return pans[static_cast<size_t>(across)];
}

int32_t Whole(double v) {
  return Low32(RoundAway(v));
}

}  // namespace

SoundEvent Placed(SoundKind k, int32_t x, int32_t y, const View& view) {
  SoundEvent e;
  e.Kind = k;
  const int64_t sx = static_cast<int64_t>(x) - view.ViewX;
  const int64_t sy = static_cast<int64_t>(y) - view.ViewY;
  const auto cx =
      static_cast<int32_t>(std::clamp<int64_t>(sx, -HearingRange - 1, kViewWidth + HearingRange));
  const auto cy =
      static_cast<int32_t>(std::clamp<int64_t>(sy, -HearingRange - 1, kViewHeight + HearingRange));
  const int32_t away = std::max(Outside(cx, kViewWidth), Outside(cy, kViewHeight));
  if (away >= HearingRange) return e;
  int32_t level = 0;  // 0 .. 32767
  if (away > 0) {
    level = 16384 * (HearingRange - away) / HearingRange;
  } else {
    // From the centre to the edge, in 256ths of the way (the farther axis).
    const int32_t fromX = std::abs(2 * cx - (kViewWidth - 1)) * 256 / (kViewWidth - 1);
    const int32_t fromY = std::abs(2 * cy - (kViewHeight - 1)) * 256 / (kViewHeight - 1);
    level = 32767 - (32767 - 20000) * std::max(fromX, fromY) / 256;
  }
  const Pan& pan = PanAt(std::clamp(cx, 0, kViewWidth - 1));
  e.GainLeft = pan.Left * level / 32767;
  e.GainRight = pan.Right * level / 32767;
  return e;
}

void FindSoundEvents(const World& w, const View& view, SoundEvents& out) {
  out.Count = 0;
  const CraftTable& table = w.crafts;
  for (int i = 1; i <= table.CraftCount; ++i) {
    const Craft& c = table[i];
    const int32_t x = Whole(c.X);
    const int32_t y = Whole(c.Y);
    if (!IsProjectile(c)) {
      if (c.Dead) Add(out, c.Side == 1 ? SoundKind::OursLost : SoundKind::EnemyLost, x, y, view);
      continue;
    }
    const uint8_t type = c.Weapons[1].Type;
    if (type < Beam || type > Torpedo) continue;
    // Launched in this frame: it has not acted yet, so its life is whole.
    if (c.LifeTime == ProjectileTable[type].LifeTime) {
      static constexpr SoundKind kLaunch[] = {SoundKind::BeamFired, SoundKind::BeamFired,
                                              SoundKind::BoltShot, SoundKind::MissileLaunched,
                                              SoundKind::TorpedoLaunched};
      Add(out, kLaunch[type], x, y, view);
    }
    // Dead with life left: it struck. A beam burns without a blow of its own.
    if (c.Dead && type != Beam && c.LifeTime != 1) Add(out, SoundKind::Hit, x, y, view);
  }
  // An explosion is new when it has aged once, in the frame that made it.
  for (int i = 1; i <= w.explosions.ExplosionCount; ++i) {
    const Explosion& e = w.explosions.Explosions[static_cast<size_t>(i)];
    if (e.Kind == 1 && e.FramesLeft == 6) Add(out, SoundKind::SmallExplosion, e.X, e.Y, view);
    if (e.Kind == 2 && e.FramesLeft == 13) Add(out, SoundKind::LargeExplosion, e.X, e.Y, view);
  }
}
