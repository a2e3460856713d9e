// The host's environment variables, looked up through a function so that
// tests can give their own.
#pragma once

#include <functional>

// Looks up one environment variable; null when it is not set.
using EnvLookup = std::function<const char*(const char* name)>;
