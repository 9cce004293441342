/*
 * Presets a printer for a sheet and lets the user confirm it in a print dialog; nothing is printed
 * here, and the result only tells whether the user accepted.
 */
#include "flights/reportprinter.h"

#include "base/globalsettings.h"
#include "base/userinteraction.h"

#include <QAbstractPrintDialog>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>

QString ReportPrinter::applicationDataDirectory()
{
  return globalSettings->value(QStringLiteral("/Path/ApplicationDataDirectory"),
                               QDir::homePath() + QStringLiteral("/Tevra"))
    .toString();
}

bool ReportPrinter::prepare(QPrinter &printer, const QString &sheet, const QString &title)
{
  printer.setDocName(sheet);
  printer.setCreator(QStringLiteral("Tevra 4.9.0"));
  // The ".pdf" suffix makes printing to a file write a PDF.
  printer.setOutputFileName(applicationDataDirectory() + QLatin1Char('/') + sheet + QStringLiteral(".pdf"));

  // Created after the presets above, since the dialog works on this printer.
  QPrintDialog dialog(&printer, UserInteraction::parentWindow());
  dialog.setWindowTitle(title);
  dialog.setSizeGripEnabled(true);
  // Replaces the whole option set, so an option not listed here is off.
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintSelection
                    | QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintShowPageSize);
  return UserInteraction::instance().execDialog(dialog) == QDialog::Accepted;
}
