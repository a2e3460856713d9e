/*
 * Counts timer ticks in an interrupt handler and holds the frame loop to that count. TickCount is
 * the only field both sides touch, hence atomic; WaitFrame needs the timer installed, or its wait
 * finds no new tick.
 */
#include "lib/gl_speed.h"

namespace {

void TickEntry(void* context) {
  auto* s = static_cast<Speed*>(context);
  TimerTick(*s, *s->Machine);
}

}  // namespace

void SpeedStart(Speed& s) { s.TickCount = 0; }

void TimerTick(Speed& s, PC& pc) {
  uint8_t t = static_cast<uint8_t>(s.TickCount.load() + 1);
  if (t > 181) t = static_cast<uint8_t>(t - 181);
  s.TickCount.store(t);
  pc.Out(0x20, 0x20);
}

void InstallTimer(Speed& s, PC& pc) {
  // A second install would save TickEntry itself as the old handler, and RestoreTimer could no
  // longer bring back the real one.
  if (s.Installed) return;
  s.Installed = true;
  s.SavedHandler = pc.GetVector(TimerInterrupt);
  s.Machine = &pc;
  pc.SetVector(TimerInterrupt, InterruptHandler{TickEntry, &s});
}

void RestoreTimer(Speed& s, PC& pc) {
  if (!s.Installed) return;
  pc.SetVector(TimerInterrupt, s.SavedHandler);
  s.Installed = false;
}

void WaitFrame(Speed& s, PC& pc, uint8_t n) {
  s.WaitCounter = static_cast<uint8_t>(s.WaitCounter + 1);
  if (s.WaitCounter != n) return;
  s.WaitCounter = 0;
  s.IdleCount = 0;
  uint64_t start = pc.Nanoseconds();
  while (s.TickCount.load() == s.LastTick) pc.WaitForTick();
  uint64_t waited = pc.Nanoseconds() - start;
  s.IdleCount = static_cast<int32_t>(waited / 10000u);
  // Taking the current count drops ticks missed during a slow frame instead of catching up on
  // them.
  s.LastTick = s.TickCount.load();
}
