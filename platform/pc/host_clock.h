// The host's time of day, as DOS reports it: hours, minutes, seconds and
// hundredths of the local time.
#pragma once

#include "platform/pc/pc.h"

TimeOfDay HostTimeOfDay();
