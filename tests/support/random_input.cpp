/*
 * Makes one random player action, or none, at the start of each frame, after the base class has
 * done its own work. The draws share one seeded generator, so adding or moving a draw changes all
 * the input after it.
 */
#include "support/random_input.h"

namespace {

constexpr uint8_t kKeys[] = {'t', 'g', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'I', 'Q', 'x'};

}  // namespace

void RandomPlayer::FrameStart(PC& pc, uint32_t frame) {
  HeadlessBackend::FrameStart(pc, frame);
  Act(pc);
}

void RandomPlayer::Act(PC& pc) {
  MouseDriver& mouse = pc.Mouse();
  // A running burst takes the frame over: its key is pushed and no random number is taken.
  if (burstLeft_ > 0) {
    --burstLeft_;
    pc.Keyboard().Push({static_cast<uint8_t>(burstKey_), 0});
    return;
  }
  switch (Random(rng_, 40)) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:  // wander
      mouse.MoveBy(Random(rng_, 81) - 40, Random(rng_, 41) - 20);
      break;
    case 6:  // jump anywhere, edges included
      mouse.SetPosition(Random(rng_, 640), Random(rng_, 200));
      break;
    case 7:
      // XOR flips the button and leaves it so, which makes a press last over frames and turns
      // moves into drags.
      mouse.Buttons ^= 1;
      break;  // left down or up: clicks and drags
    case 8:
      mouse.Buttons ^= 2;
      break;
    case 9:
      mouse.Buttons ^= 4;
      break;
    case 10:
      pc.KeyFlags() ^= KeyFlagAlt;
      break;
    case 11:
      pc.KeyFlags() ^= KeyFlagLeftShift;
      break;
    case 12:
      pc.KeyFlags() ^= KeyFlagCtrl;
      break;
    case 13:
    case 14:
      pc.Keyboard().Push({kKeys[Random(rng_, sizeof kKeys)], 0});
      break;
    case 15:
      pc.Keyboard().Push({0xE0, static_cast<uint8_t>(Random(rng_, 2) ? 0x49 : 0x51)});
      break;
    case 16: {  // a burst of s, f or d
      const int keys[] = {'s', 'f', 'd'};
      burstKey_ = keys[Random(rng_, 3)];
      // Lasts 20 to 219 frames, starting with the next one.
      burstLeft_ = 20 + Random(rng_, 200);
      break;
    }
    default:
      break;
  }
}
