#include "platform/desktop/desktop_audio.h"

#include <fcntl.h>
#include <unistd.h>

#include <optional>

namespace {

constexpr int kRate = 48000;
constexpr uint32_t kPairBytes = 4;
constexpr uint32_t kMostQueued = kRate / 4 * kPairBytes;
// A device silenced this long is closed: a paused device's thread still
// wakes for every buffer it would have played.
constexpr uint64_t kCloseAfterNs = 1000000000;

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
  if (!ready_ && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    quiet.reset();
    failed_ = true;
    notes_ << "kestrom: no sound: " << SDL_GetError() << "\n";
    return;
  }
  ready_ = true;
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 512;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  quiet.reset();
  if (device_ == 0) {
    failed_ = true;
    notes_ << "kestrom: no sound: " << SDL_GetError() << "\n";
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

void DesktopAudio::Play(const int16_t* pairs, size_t count) {
  if (count == 0) return;
  if (device_ == 0 && !failed_) Open();
  if (device_ == 0) return;
  const uint32_t queued = SDL_GetQueuedAudioSize(device_);
  if (queued > kMostQueued) SDL_ClearQueuedAudio(device_);
  if (queued == 0 || queued > kMostQueued) {
    silence_.assign(2 * count, 0);
    SDL_QueueAudio(device_, silence_.data(), static_cast<uint32_t>(count * kPairBytes));
  }
  SDL_QueueAudio(device_, pairs, static_cast<uint32_t>(count * kPairBytes));
  if (silentSince_) SDL_PauseAudioDevice(device_, 0);
  silentSince_.reset();
}

void DesktopAudio::Silence(uint64_t nowNs) {
  if (device_ == 0) return;
  SDL_ClearQueuedAudio(device_);
  SDL_PauseAudioDevice(device_, 1);
  if (!silentSince_) silentSince_ = nowNs;
}

std::optional<uint64_t> DesktopAudio::CloseAt() const {
  if (device_ == 0 || !silentSince_) return std::nullopt;
  return *silentSince_ + kCloseAfterNs;
}

void DesktopAudio::Idle(uint64_t nowNs) {
  const std::optional<uint64_t> at = CloseAt();
  if (!at || nowNs < *at) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  silentSince_.reset();
}
