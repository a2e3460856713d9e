/*
 * Both functions cut their text to 255 characters, pass it to Dos and keep the DOS error code it
 * returns in LogResult.
 */
#include "shell/gl_log.h"

uint16_t LogOpen(LogModule& m, const Dos& dos, const std::string& name, std::string& log) {
  if (!LogEnabled) return m.LogResult;
  log = name.substr(0, 255);
  m.LogResult = static_cast<uint16_t>(dos.CreateText(log));
  return m.LogResult;
}

void LogLine(LogModule& m, const Dos& dos, const std::string& text, const std::string& log) {
  if (!LogEnabled) return;
  m.LogResult = static_cast<uint16_t>(dos.AppendLine(log, text.substr(0, 255)));
}
