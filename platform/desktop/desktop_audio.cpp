#include "platform/desktop/desktop_audio.h"

#include <fcntl.h>
#include <unistd.h>

#include <optional>

namespace {

constexpr int kRate = 48000;
constexpr uint32_t kPairBytes = 4;
constexpr uint32_t kMostQueued = kRate / 4 * kPairBytes;

// Standard error held on /dev/null while it lives: the sound libraries
// under SDL write their own lines there when they find no device, and the
// player is told once, by us.
class QuietErrors {
 public:
  QuietErrors() : saved_(::dup(2)) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
    if (null >= 0) ::close(null);
  }
  ~QuietErrors() {
    if (saved_ < 0) return;
    ::dup2(saved_, 2);
    ::close(saved_);
  }
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

 private:
  int saved_;
};

}  // namespace

DesktopAudio::~DesktopAudio() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
}

void DesktopAudio::Open() {
  std::optional<QuietErrors> quiet(std::in_place);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    quiet.reset();
    notes_ << "kestrom: no sound: " << SDL_GetError() << "\n";
    return;
  }
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 512;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  quiet.reset();
  if (device_ == 0) {
    notes_ << "kestrom: no sound: " << SDL_GetError() << "\n";
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
  stopped_ = false;
}

void DesktopAudio::Play(const int16_t* pairs, size_t count) {
  if (count == 0) return;
  if (!tried_) {
    tried_ = true;
    Open();
  }
  if (device_ == 0) return;
  const uint32_t queued = SDL_GetQueuedAudioSize(device_);
  if (queued > kMostQueued) SDL_ClearQueuedAudio(device_);
  if (queued == 0 || queued > kMostQueued) {
    silence_.assign(2 * count, 0);
    SDL_QueueAudio(device_, silence_.data(), static_cast<uint32_t>(count * kPairBytes));
  }
  SDL_QueueAudio(device_, pairs, static_cast<uint32_t>(count * kPairBytes));
  if (stopped_) SDL_PauseAudioDevice(device_, 0);
  stopped_ = false;
}

void DesktopAudio::Silence() {
  if (device_ == 0) return;
  SDL_ClearQueuedAudio(device_);
  // The device stands too, so that a paused game takes no time for it.
  SDL_PauseAudioDevice(device_, 1);
  stopped_ = true;
}
