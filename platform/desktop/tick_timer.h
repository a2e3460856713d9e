// The PC's timer: IRQ 0 at 1,193,182 / 65,536 Hz (about 18.2 ticks a
// second), on its own thread, and the PC's time that it keeps. Tick n is due
// when the PC's time reaches TickTimeNs(n), so the schedule never drifts; at
// another speed of the PC the ticks come faster or slower from then on.
// While held, no tick comes and the PC's time stands.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/pc_speed.h"

class TickTimer {
 public:
  TickTimer();  // the PC's time starts now
  TickTimer(const TickTimer&) = delete;
  TickTimer& operator=(const TickTimer&) = delete;
  ~TickTimer() { Stop(); }

  // Calls onTick on the timer's thread at every tick until Stop.
  void Start(std::function<void()> onTick);
  void Stop();
  // Holds the ticks back (the PC is paused) or lets them run on.
  void Hold(bool held);
  void SetSpeed(PcSpeed speed);
  PcSpeed Speed();
  // The PC's time: nanoseconds since its start at its speeds, without the holds.
  uint64_t PcNow();
  // While held: the next tick, now and on the calling thread; the PC's time
  // moves on to it. False (and no tick) when not held.
  bool StepTick();
  // Moves the PC's time on (never back), as frames run elsewhere took it
  // there; the ticks it passes are not delivered.
  void AdvanceTo(uint64_t pcNs);

 private:
  void Run();
  void Changed();  // with lock_ held

  std::function<void()> onTick_;
  std::thread thread_;
  std::mutex lock_;
  std::condition_variable wake_;
  bool stop_ = false;
  PcTime time_;
  uint64_t next_ = 1;     // the next tick's number
  uint64_t changes_ = 0;  // holds, speeds and moves so far: the thread's wait starts again
};
