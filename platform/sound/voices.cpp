#include "platform/sound/voices.h"

namespace {

constexpr uint32_t Ms(uint32_t ms) {
  return ms * (SampleRate / 1000);
}

// Few, distinct sounds, soft at the top so that an hour of battle never
// tires: the weapons short and quiet, the explosions low, the losses a tone
// of their own for each side.
const std::array<VoiceParams, SoundKinds> kVoices = {{
    // Beam: a soft falling hum.
    {Wave::Triangle, 980, 620, 32767, 0, 0, 1, Ms(4), Ms(110), 5000, 2, 3},
    // Bolt: a short zap.
    {Wave::Square, 1500, 420, 20000, 0, 0, 2, Ms(1), Ms(70), 4200, 2, 3},
    // Missile: a rising hiss.
    {Wave::Saw, 260, 700, 14000, 5, 14000, 2, Ms(20), Ms(260), 5200, 2, 3},
    // Torpedo: a deep swell.
    {Wave::Triangle, 190, 95, 32767, 24, 6000, 1, Ms(40), Ms(420), 7000, 1, 2},
    // Hit: a dull knock.
    {Wave::Square, 240, 120, 12000, 4, 20000, 2, Ms(1), Ms(45), 5500, 3, 3},
    // Small explosion: a crackle.
    {Wave::None, 0, 0, 0, 10, 32767, 2, Ms(2), Ms(320), 8500, 3, 4},
    // Large explosion: a rumble with a falling thump under it.
    {Wave::Square, 70, 32, 9000, 27, 32767, 3, Ms(6), Ms(950), 11000, 3, 4},
    // One of ours lost: a falling tone.
    {Wave::Triangle, 523, 262, 32767, 0, 0, 1, Ms(15), Ms(650), 6500, 1, 2},
    // An enemy lost: a short rising tone.
    {Wave::Triangle, 392, 784, 32767, 0, 0, 1, Ms(10), Ms(300), 4500, 1, 2},
}};

}  // namespace

const VoiceParams& VoiceOf(SoundKind k) {
  return kVoices[static_cast<size_t>(k)];
}
