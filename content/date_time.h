// The clock of the update check: the moment of the last complete download is kept as a local
// time with its kind (as the cache file stores it) and compared, in UTC milliseconds since
// 1970-01-01, with the platform's last-update time.
#pragma once

#include <cstdint>
#include <string>

#include "engine/serialization/nrbf_format.h"

namespace Rovanter {

Engine::Nrbf::DateTime NowLocal();
double UnixMillisecondsNowUtc();
// Local and unspecified times are taken as the device's local time, converted with the UTC
// offset of that moment.
double UnixMilliseconds(const Engine::Nrbf::DateTime& time);
Engine::Nrbf::DateTime FromUnixMilliseconds(double milliseconds);  // kind Utc
// "12/23/2026 05:50:24" (month/day/year, 24-hour clock), the time as its kind states it.
std::string FormatDateTime(const Engine::Nrbf::DateTime& time);

}  // namespace Rovanter
