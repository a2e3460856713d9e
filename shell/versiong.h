// VersionG: the module banners, collected in "VERSION.LOG" when the game is
// started with the single argument "VERSION".
#pragma once

#include <string>

#include "shell/dos.h"

// The maker's mark at the end of every banner.
extern const char* const MakersMark;

// Appends banner to "VERSION.LOG" when the first argument is exactly "VERSION".
// When the file can be neither opened nor created, writes two lines to standard
// output and stops the program with exit code 1 (throws ProgramStop).
void RegisterVersion(const Dos& dos, const std::string& banner);

// The banner line of a module: name, four blanks, version, four blanks, mark.
std::string Banner(const std::string& module, const std::string& version);
