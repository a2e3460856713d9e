// The PC's timer: IRQ 0 at 1,193,182 / 65,536 Hz (about 18.2 ticks a
// second), on its own thread. Tick n is due at n x 65,536 / 1,193,182
// seconds after the start, so the schedule never drifts. While held, no tick
// comes, and the schedule moves on by the time held: the PC's time stands.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

// Nanoseconds from the start to tick n.
uint64_t TickTimeNs(uint64_t n);

class TickTimer {
 public:
  TickTimer() = default;
  TickTimer(const TickTimer&) = delete;
  TickTimer& operator=(const TickTimer&) = delete;
  ~TickTimer() { Stop(); }

  // Calls onTick on the timer's thread at every tick until Stop.
  void Start(std::function<void()> onTick);
  void Stop();
  // Holds the ticks back (the PC is paused) or lets them run on.
  void Hold(bool held);

 private:
  void Run();

  std::function<void()> onTick_;
  std::thread thread_;
  std::mutex lock_;
  std::condition_variable wake_;
  bool stop_ = false;
  bool held_ = false;
};
