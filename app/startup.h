#pragma once

#include <QString>

// The first steps of every start: identity, start-up settings, neutral locale
// and the installation root.
namespace Startup {

// The build date in the compiler's date form ("Nov 29 2014").
QString compileDate();

// Names the application, writes "/Main/CompileDate" and "/Path/InstallRoot",
// makes the C locale the default and writes the three start-up debug lines.
// argv0 is the program path as given on the command line.
void initialise(const QString &argv0);

// The canonical folder that holds the program file.
QString installRoot(const QString &argv0);

} // namespace Startup
