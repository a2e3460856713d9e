// Writing the screen to a file: an indexed PNG, or the 64,000 raw bytes.
#pragma once

#include <string>

#include "platform/pc/pc.h"

// FILE.png (in any case) becomes an indexed PNG with the colours in force; any other name
// gets the raw display memory. Written whole or not at all; false when it
// cannot be, with the system's reason.
bool WriteScreenDump(const PC& pc, const std::string& path, std::string& reason);
