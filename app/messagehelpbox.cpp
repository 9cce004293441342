/*
 * Lays out an icon, a read-only text, a check box and an OK button, and overrides the two ways in
 * which a dialog normally ends.
 */
#include "app/messagehelpbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>

MessageHelpBox::MessageHelpBox(QWidget *parent, const QString &title)
  : QDialog(parent)
{
  setWindowTitle(title);
  setModal(true);
  setSizeGripEnabled(true);

  auto *icon = new QLabel(this);
  const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(iconSize));
  icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

  text = new QTextEdit(this);
  text->setReadOnly(true);

  showAgain = new QCheckBox(tr("&Show this message again"), this);
  showAgain->setChecked(true);

  auto *ok = new QPushButton(tr("&OK"), this);
  ok->setDefault(true);
  // accept() calls the virtual done(), so the click ends in the override below.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto *grid = new QGridLayout(this);
  grid->addWidget(icon, 0, 0, Qt::AlignTop);
  grid->addWidget(text, 0, 1);
  grid->addWidget(showAgain, 1, 1, Qt::AlignTop);
  grid->addWidget(ok, 2, 0, 1, 2, Qt::AlignCenter);
  grid->setColumnStretch(1, 42);
  grid->setRowStretch(0, 42);

  ok->setFocus();
}

MessageHelpBox::~MessageHelpBox() = default;

void MessageHelpBox::setMessage(const QString &html)
{
  text->setMinimumSize(500, 300);
  text->setHtml(html);
  show();
}

void MessageHelpBox::done(int)
{
  // With the box cleared the result is 0, so QDialog emits rejected() although OK was clicked.
  QDialog::done(showAgain->isChecked() ? 1 : 0);
}

// Left empty on purpose: the dialog stays visible, and QDialog's close event is then ignored too.
void MessageHelpBox::reject()
{
}
