#pragma once

#include <QString>

namespace Platform {

// The login name of the user running the process, from the password
// database, else from $USER or $LOGNAME; empty when none is known.
QString loginName();

} // namespace Platform
