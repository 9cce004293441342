/*
 * Turns the program's argument list into a CommandLine value. parse() walks the list once from
 * left to right, moving on by two where an option takes its value and by one otherwise; width()
 * and height() convert the collected size texts only when asked. Errors are not reported here: the
 * caller tests the result and can print usage().
 */
#include "app/commandline.h"

#include <QCoreApplication>

namespace {
// toInt() clears ok for an empty text, for letters and for a number beyond the int range, so
// "640px" gives 0 and not 640.
int decimal(const QString &text)
{
  bool ok = false;
  const int value = text.toInt(&ok, 10);
  return ok ? value : 0;
}
} // namespace

CommandLine CommandLine::parse(const QStringList &arguments)
{
  CommandLine line;
  const qsizetype count = arguments.size();
  qsizetype i = 0;
  while (i < count) {
    const QString &argument = arguments.at(i);
    if (argument == QLatin1String("--batch") || argument == QLatin1String("-b")) {
      line.batch = true;
      ++i;
    } else if (argument == QLatin1String("--export-png") || argument == QLatin1String("-e")) {
      line.exportPng = true;
      // A value is taken only when at least one more argument follows it.
      if (i + 2 < count) {
        line.exportUrl = arguments.at(i + 1);
        i += 2;
      } else {
        line.exportUrl = QStringLiteral("file:tevra_map.png");
        ++i;
      }
    } else if (argument == QLatin1String("--height") || argument == QLatin1String("-h")) {
      if (i + 2 < count) {
        line.heightText = arguments.at(i + 1);
        i += 2;
      } else {
        ++i;
      }
    } else if (argument == QLatin1String("--width") || argument == QLatin1String("-w")) {
      // For "tevra -w 800 a.igc" count is 4 and i is 1: 3 < 4 holds, 800 becomes the width and i
      // moves to 3, the file.
      if (i + 2 < count) {
        line.widthText = arguments.at(i + 1);
        i += 2;
      } else {
        ++i;
      }
    } else if (argument == QLatin1String("--nocomment") || argument == QLatin1String("-c")) {
      line.comment = false;
      ++i;
    } else if (argument == QLatin1String("--waypoints") && i + 1 < count) {
      line.catalog = arguments.at(i + 1);
      i += 2;
    } else {
      // Without this test the program path at index 0 would be taken as the file to open.
      if (i > 0) {
        line.fileName = argument;
        line.fileGiven = true;
      }
      ++i;
    }
  }
  return line;
}

int CommandLine::width() const
{
  return decimal(widthText);
}

int CommandLine::height() const
{
  return decimal(heightText);
}

QString CommandLine::usage()
{
  return QCoreApplication::translate(
    "CommandLine",
    "Usage: tevra [options] [file]\n"
    "Opens a flight or task file, or runs without one.\n"
    "  -b, --batch             open the file (and write the image), then end; needs a file\n"
    "  -e, --export-png URL    write the map as a PNG image to a file URL (file:tevra_map.png)\n"
    "  -w, --width PIXELS      width of the image (640)\n"
    "  -h, --height PIXELS     height of the image (480)\n"
    "  -c, --nocomment         no caption on the image\n"
    "  --waypoints FILE        open this waypoint catalogue\n");
}
