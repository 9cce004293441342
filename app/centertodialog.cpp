/*
 * Lets the user type a map centre and sends it out as a signal. setPosition() fills the two
 * fields, the Ok button runs slotOk(), which checks both before it emits centerTo(), and Cancel
 * closes without a signal.
 */
#include "app/centertodialog.h"

#include "base/userinteraction.h"
#include "widgets/latedit.h"
#include "widgets/longedit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CenterToDialog::CenterToDialog(QWidget *parent)
  : QDialog(parent)
{
  setObjectName(QStringLiteral("CenterToDialog"));
  setWindowTitle(tr("Center to ..."));
  setAttribute(Qt::WA_DeleteOnClose);

  auto *layout = new QGridLayout(this);
  layout->setContentsMargins(3, 3, 3, 3);

  latEdit = new LatEdit(this, 1);
  latEdit->setMinimumWidth(150);
  longEdit = new LongEdit(this, 1);
  longEdit->setMinimumWidth(150);

  auto *ok = new QPushButton(QStringLiteral("&Ok"), this);
  ok->setDefault(true);
  auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);

  layout->addWidget(new QLabel(tr("Latitude"), this), 0, 0);
  layout->addWidget(latEdit, 0, 1, 1, 2);
  layout->addWidget(new QLabel(tr("Longitude"), this), 1, 0);
  layout->addWidget(longEdit, 1, 1, 1, 2);
  layout->addWidget(ok, 2, 1);
  layout->addWidget(cancel, 2, 2);

  // Return in a field reaches the default button through the dialog.
  connect(ok, &QPushButton::clicked, this, &CenterToDialog::slotOk);
  connect(cancel, &QPushButton::clicked, this, &QDialog::close);

  latEdit->degreeField()->setFocus();
}

CenterToDialog::~CenterToDialog() = default;

void CenterToDialog::setPosition(int latitude, int longitude)
{
  latEdit->setCoordinate(latitude);
  longEdit->setCoordinate(longitude);
}

void CenterToDialog::slotOk()
{
  // Latitude is checked before longitude and the first bad field ends the slot, so one message
  // appears at a time and the focus lands in the field to correct.
  for (const CoordEdit *edit : {static_cast<const CoordEdit *>(latEdit), static_cast<const CoordEdit *>(longEdit)}) {
    QString message;
    if (!edit->checkInput(&message)) {
      UserInteraction::warning(this, tr("Center to ..."), message.toHtmlEscaped());
      edit->degreeField()->setFocus();
      return;
    }
  }

  // The dialog leaves the screen before the signal, so the slots it triggers do not work behind a
  // visible dialog. close() comes last because it leads to the deletion.
  hide();
  const int longitude = longEdit->getCoordinate();
  const int latitude = latEdit->getCoordinate();
  emit centerTo(latitude, longitude);
  close();
}
