/*
 * Puts one 3-D view into a resizable window: slotShowFlightData passes a flight change on to the
 * view by a signal, and showing the window hands out the help text.
 */
#include "evaluation/igc3ddialog.h"

#include "evaluation/igc3dscene.h"
#include "evaluation/igc3dview.h"

#include <QHBoxLayout>

Igc3DDialog::Igc3DDialog(QWidget *parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("Igc3DDialog"));
  setWindowTitle(tr("IGC - 3D View"));
  setModal(false);
  setSizeGripEnabled(true);
  setAttribute(Qt::WA_DeleteOnClose);
  view = new Igc3DView(this);
  view->setMinimumWidth(500);
  view->setMinimumHeight(650);
  connect(this, &Igc3DDialog::flightChanged, view, &Igc3DView::slotShowFlight);
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view);
  // A starting size for the scene; the view replaces it with its own size at its next resize
  // event.
  view->getScene()->height = 650.0f;
  view->getScene()->width = 500.0f;
}

Igc3DDialog::~Igc3DDialog() = default;

void Igc3DDialog::slotShowFlightData()
{
  emit flightChanged();
}

void Igc3DDialog::showEvent(QShowEvent *event)
{
  QDialog::showEvent(event);
  QString help = Igc3DView::helpText();
  emit igc3dHelp(help);
}

void Igc3DDialog::resizeEvent(QResizeEvent *event)
{
  QDialog::resizeEvent(event);
}
