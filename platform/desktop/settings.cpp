/*
 * Fills a DesktopSettings from environment variables, starting at the struct's defaults. A field
 * changes only when its variable is set and its text is accepted; otherwise the default stays, and
 * a rejected text leaves a line in warnings.
 */
#include "platform/desktop/settings.h"

#include <charconv>

bool ParseWhole(std::string_view s, int lo, int hi, int& out) {
  // Three digits at most keep the value within 999, so from_chars cannot overflow and its result
  // goes unchecked. "007" gives 7, while "+7" fails at the digit test.
  if (s.empty() || s.size() > 3) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  int v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

namespace {

void ReadSwitch(const EnvLookup& env, const char* name, bool& value, std::ostream& warnings) {
  const char* text = env(name);
  if (!text) return;
  int v = 0;
  if (ParseWhole(text, 0, 1, v))
    value = v == 1;
  else
    warnings << "kestrom: " << name << " must be 0 or 1; ignored\n";
}

}  // namespace

DesktopSettings ReadSettings(const EnvLookup& env, const std::filesystem::path& workDir,
                             std::ostream& warnings) {
  DesktopSettings s;
  if (const char* text = env("KESTROM_SCALE")) {
    if (!ParseWhole(text, 1, 16, s.Scale))
      warnings << "kestrom: KESTROM_SCALE must be a whole number from 1 to 16; ignored\n";
  }
  ReadSwitch(env, "KESTROM_ASPECT", s.Aspect, warnings);
  ReadSwitch(env, "KESTROM_FULLSCREEN", s.Fullscreen, warnings);
  ReadSwitch(env, "KESTROM_AUTOPAUSE", s.AutoPause, warnings);
  ReadSwitch(env, "KESTROM_OWN_SCALING", s.OwnScaling, warnings);
  ReadSwitch(env, "KESTROM_SOUND", s.Sound, warnings);
  if (const char* text = env("KESTROM_RECORD")) {
    // An empty name joined to workDir would give the directory itself.
    if (*text != 0)
      s.RecordPath = (workDir / text).lexically_normal().string();  // an absolute one stays
    else
      warnings << "kestrom: KESTROM_RECORD needs a file name; ignored\n";
  }
  return s;
}
