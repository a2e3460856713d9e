// gl_log: plain text logs, written line by line.
//
// Every line opens the file for appending, writes and closes it, so the file
// on disk is complete up to the last line written even when the game stops
// abnormally: the last line of the start log names the stage that failed.
#pragma once

#include <cstdint>
#include <string>

#include "shell/dos.h"

constexpr bool LogEnabled = true;

struct LogModule {
  uint16_t LogResult = 0;  // result of the last open attempt
};

// Remembers name in log and creates the file empty. Returns LogResult.
uint16_t LogOpen(LogModule& m, const Dos& dos, const std::string& name, std::string& log);

// Appends text as one line to the log's file; nothing when it cannot be opened.
void LogLine(LogModule& m, const Dos& dos, const std::string& text, const std::string& log);
