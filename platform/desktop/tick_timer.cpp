#include "platform/desktop/tick_timer.h"

#include <signal.h>

#include <chrono>

namespace {

constexpr uint64_t kPitHz = 1193182;
constexpr uint64_t kTimerDivisor = 65536;

}  // namespace

uint64_t TickTimeNs(uint64_t n) {
  // n x 65,536 / 1,193,182 seconds, split so that no product overflows.
  uint64_t cycles = n * kTimerDivisor;
  return cycles / kPitHz * 1000000000u + cycles % kPitHz * 1000000000u / kPitHz;
}

void TickTimer::Start(std::function<void()> onTick) {
  if (thread_.joinable()) return;
  onTick_ = std::move(onTick);
  stop_ = false;
  thread_ = std::thread([this] { Run(); });
}

void TickTimer::Stop() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void TickTimer::Hold(bool held) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    held_ = held;
  }
  wake_.notify_all();
}

void TickTimer::Run() {
  // Ctrl+C and termination are the main thread's business.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  auto start = std::chrono::steady_clock::now();
  std::unique_lock<std::mutex> guard(lock_);
  for (uint64_t n = 1;; ++n) {
    for (;;) {
      const auto due = start + std::chrono::nanoseconds(TickTimeNs(n));
      if (!wake_.wait_until(guard, due, [this] { return stop_ || held_; })) break;
      if (stop_) return;
      const auto heldSince = std::chrono::steady_clock::now();
      wake_.wait(guard, [this] { return stop_ || !held_; });
      if (stop_) return;
      start += std::chrono::steady_clock::now() - heldSince;
    }
    guard.unlock();
    onTick_();
    guard.lock();
  }
}
