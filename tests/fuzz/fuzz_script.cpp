// The input script, as --replay and kestrom-headless --script read it: a
// script that parses must format back to the same events, read the same
// without what follows its last line end, and its events must reach the
// devices without harm.
#include "platform/headless/headless.h"
#include "platform/replay/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Script script;
  std::string error;
  if (!ParseScript(text, script, error)) {
    if (error.rfind("line ", 0) != 0) __builtin_trap();
    return 0;
  }
  std::string again = script.Seed ? "seed " + std::to_string(*script.Seed) + "\n" : "";
  uint32_t last = 0;
  for (const ScriptEvent& e : script.Events) {
    if (e.Frame < last || e.Frame == 0) __builtin_trap();
    last = e.Frame;
    again += FormatScriptEvent(e) + "\n";
  }
  Script back;
  if (!ParseScript(again, back, error) || back.Seed != script.Seed ||
      back.Events.size() != script.Events.size())
    __builtin_trap();
  for (size_t i = 0; i < back.Events.size(); ++i) {
    if (FormatScriptEvent(back.Events[i]) != FormatScriptEvent(script.Events[i])) __builtin_trap();
  }
  // What follows the last line end is never used: the whole lines alone read
  // the same (a cut recording never plays a shorter seed or a changed event).
  const size_t end = text.find_last_of("\r\n");
  Script whole;
  if (!ParseScript(end == std::string_view::npos ? "" : text.substr(0, end + 1), whole, error) ||
      whole.Seed != script.Seed || whole.Events.size() != script.Events.size())
    __builtin_trap();
  for (size_t i = 0; i < whole.Events.size(); ++i) {
    if (FormatScriptEvent(whole.Events[i]) != FormatScriptEvent(script.Events[i])) __builtin_trap();
  }
  HeadlessBackend host(true);
  PC pc(host);
  pc.Mouse().Reset();
  for (const ScriptEvent& e : script.Events)
    ApplyScriptEvent(pc, e);
  const MouseDriver& m = pc.Mouse();
  if (m.X < m.MinX || m.X > m.MaxX || m.Y < m.MinY || m.Y > m.MaxY) __builtin_trap();
  return 0;
}
