#pragma once

#include <QString>
#include <QStringList>

// The arguments of the program. Options are compared exactly; index 0 is
// the program path. An option the program does not know is the file to open.
struct CommandLine
{
  QString fileName;                      // the last plain argument
  QString exportUrl;                     // where the map image is written
  QString widthText = QStringLiteral("640");
  QString heightText = QStringLiteral("480");
  QString catalog;                       // waypoint catalogue to open
  bool batch = false;                    // --batch, -b
  bool exportPng = false;                // --export-png, -e
  bool fileGiven = false;
  bool comment = true;                   // cleared by --nocomment, -c

  static CommandLine parse(const QStringList &arguments);

  // The options, for a command line that cannot be run.
  static QString usage();

  // The size texts as decimal numbers; a text that is no number gives 0.
  int width() const;
  int height() const;

  // Batch mode and the export take effect only when a file is named.
  bool isBatchRun() const { return batch && fileGiven; }
  bool exportsImage() const { return exportPng && fileGiven; }
  // A batch run needs a file: without one it would never end.
  bool batchWithoutFile() const { return batch && !fileGiven; }
};
