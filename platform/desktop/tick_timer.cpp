/*
 * Runs a callback on a thread of its own whenever the clock in time_ reaches the next tick. While
 * the thread runs, lock_ guards time_, next_, stop_ and changes_; a call that alters the schedule
 * counts up changes_ and wakes the thread, which then works out its deadline afresh. The callback
 * runs without the lock, from Run or from StepTick.
 */
#include "platform/desktop/tick_timer.h"

#include <signal.h>

#include <algorithm>
#include <chrono>

namespace {

uint64_t SteadyNs() {
  auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count());
}

std::chrono::steady_clock::time_point SteadyPoint(uint64_t ns) {
  return std::chrono::steady_clock::time_point(
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::nanoseconds(ns)));
}

}  // namespace

TickTimer::TickTimer() : time_(SteadyNs()) {}

void TickTimer::Start(std::function<void()> onTick) {
  if (thread_.joinable()) return;
  onTick_ = std::move(onTick);
  stop_ = false;
  thread_ = std::thread([this] { Run(); });
}

void TickTimer::Stop() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    // Set under lock_, or the thread could test stop_, miss the notify and then sleep on.
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void TickTimer::Changed() {
  ++changes_;
  wake_.notify_all();
}

void TickTimer::Hold(bool held) {
  std::lock_guard<std::mutex> guard(lock_);
  if (time_.Held() == held) return;
  time_.Hold(held, SteadyNs());
  Changed();
}

void TickTimer::SetSpeed(PcSpeed speed) {
  std::lock_guard<std::mutex> guard(lock_);
  time_.SetSpeed(speed, SteadyNs());
  Changed();
}

PcSpeed TickTimer::Speed() {
  std::lock_guard<std::mutex> guard(lock_);
  return time_.Speed();
}

uint64_t TickTimer::PcNow() {
  std::lock_guard<std::mutex> guard(lock_);
  return time_.Now(SteadyNs());
}

bool TickTimer::StepTick() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (!time_.Held()) return false;
    time_.AdvanceTo(TickTimeNs(next_), SteadyNs());
    ++next_;
    Changed();
  }
  // Outside the lock, so that the callback may call PcNow or Speed without deadlock.
  onTick_();
  return true;
}

void TickTimer::AdvanceTo(uint64_t pcNs) {
  std::lock_guard<std::mutex> guard(lock_);
  const uint64_t now = SteadyNs();
  time_.AdvanceTo(pcNs, now);
  const uint64_t pc = time_.Now(now);
  // A tick lasts a little more than 54,925,401 ns: this is at most the tick due.
  next_ = std::max(next_, pc / 54925401u);
  // With next_ at 1 and pc at 100,000,000 the division gives 1; tick 1 has passed, so the loop
  // ends at 2, due near 109,850,000.
  while (TickTimeNs(next_) <= pc)
    ++next_;
  Changed();
}

void TickTimer::Run() {
  // Ctrl+C and termination are the main thread's business.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  std::unique_lock<std::mutex> guard(lock_);
  for (;;) {
    if (stop_) return;
    const uint64_t seen = changes_;
    auto stopOrChange = [&] { return stop_ || changes_ != seen; };
    if (time_.Held()) {
      wake_.wait(guard, stopOrChange);
      continue;
    }
    const auto due = SteadyPoint(time_.RealAt(TickTimeNs(next_)));
    // True means stopped or changed, so the loop starts over without a tick; false means the
    // deadline came.
    if (wake_.wait_until(guard, due, stopOrChange)) continue;
    ++next_;
    guard.unlock();
    onTick_();
    guard.lock();
  }
}
