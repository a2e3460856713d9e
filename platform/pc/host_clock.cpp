/*
 * Splits one reading of the system clock into local time and hundredths, so that both belong to
 * the same instant; 987 ms gives 98 hundredths.
 */
#include "platform/pc/host_clock.h"

#include <chrono>
#include <ctime>

TimeOfDay HostTimeOfDay() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  TimeOfDay t;
  t.Hour = static_cast<uint8_t>(local.tm_hour);
  t.Minute = static_cast<uint8_t>(local.tm_min);
  t.Second = static_cast<uint8_t>(local.tm_sec);
  t.Hundredths = static_cast<uint8_t>(ms % 1000 / 10);
  return t;
}
