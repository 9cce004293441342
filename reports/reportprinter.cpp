/*
 * Prepares a printer for a report and lets the user confirm or change the set-up in a dialog
 * before anything is painted.
 */
#include "reports/reportprinter.h"

#include "base/applicationfolders.h"
#include "base/userinteraction.h"

#include <QAbstractPrintDialog>
#include <QPrintDialog>
#include <QPrinter>

bool ReportPrinter::prepare(QPrinter &printer, const QString &sheet, const QString &title)
{
  printer.setDocName(sheet);
  printer.setCreator(QStringLiteral("Tevra " TEVRA_VERSION));
  // The ".pdf" suffix makes printing to a file write a PDF.
  printer.setOutputFileName(ApplicationFolders::dataDirectory() + QLatin1Char('/') + sheet + QStringLiteral(".pdf"));

  // The dialog works on the caller's printer, so the values set above are its starting values and
  // the user's choices are in the printer on return.
  QPrintDialog dialog(&printer, UserInteraction::parentWindow());
  dialog.setWindowTitle(title);
  dialog.setSizeGripEnabled(true);
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintSelection
                    | QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintShowPageSize);
  return UserInteraction::instance().execDialog(dialog) == QDialog::Accepted;
}
