#pragma once

#include <QString>

#include <optional>

class MainWindow;
struct CommandLine;

// The steps of every start: identity, start-up settings, neutral locale and
// the installation root; then the main window and the command line.
namespace Startup {

// The build date in the compiler's date form ("Nov 29 2014").
QString compileDate();

// Names the application, writes "/Main/CompileDate" and "/Path/InstallRoot",
// makes the C locale the default and writes the three start-up debug lines.
// A write beyond the file size limit (ulimit -f) fails like one on a full
// disk instead of ending the program.
// argv0 is the program path as given on the command line.
void initialise(const QString &argv0);

// The canonical folder that holds the program file.
QString installRoot(const QString &argv0);

// Builds and shows the main window and sets globalMainWindow, behind the
// splash screen when "/GeneralOptions/Logo" is on and splash is allowed.
MainWindow *createMainWindow(bool splash);

// Opens the catalogue and the file of the command line and writes the image.
// Answers the exit code when the run ends here (a batch run), nothing when
// the event loop is to run. A batch run that cannot open its file or write
// its image ends with a message on standard error and a non-zero code.
std::optional<int> processCommandLine(MainWindow &window, const CommandLine &line);

// Exit codes of a failed batch run.
inline constexpr int ExitUsage = 2; // a batch run without a file
inline constexpr int ExitFileNotOpened = 2;
inline constexpr int ExitImageNotWritten = 3;

// The largest side in pixels of an image written from the command line.
inline constexpr int MaxImageSide = 16384;

} // namespace Startup
