#pragma once

#include <QString>

class QPrinter;

// The set-up the printed reports share: document name, creator, a PDF named
// after the sheet in the application data folder, and the print dialog
// through the user interaction seam.
class ReportPrinter
{
public:
  // Sets up the printer for the sheet (document name, creator, the output
  // file sheet + ".pdf") and runs the print dialog with the title over the
  // seam's parent window; true when the dialog was accepted.
  static bool prepare(QPrinter &printer, const QString &sheet, const QString &title);
};
