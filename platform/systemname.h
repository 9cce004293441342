#pragma once

#include <QString>

namespace Platform {

// The name of the operating system the program runs on, as one token of
// letters ("Linux", "Windows", "macOS", "FreeBSD" ...): for the User-Agent
// of the downloads.
QString systemName();

} // namespace Platform
