/*
 * Builds a small login form and hands the typed text back through two strings that belong to the
 * caller. The constructor empties them, accept() fills them and reject() leaves them alone, so
 * their content counts only after the dialog has closed with Accepted.
 */
#include "network/authdialog.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Both strings are kept by reference and must outlive the dialog.
AuthDialog::AuthDialog(QString &user, QString &passwordText, const QString &title, QWidget *parent)
  : QDialog(parent), userName(user), password(passwordText)
{
  userName.clear();
  password.clear();

  // Run on the stack through the seam, so it does not delete itself on close.
  setObjectName(QStringLiteral("AuthDialog"));
  setWindowTitle(title);
  setSizeGripEnabled(true);

  userEdit = new QLineEdit(this);
  userEdit->setObjectName(QStringLiteral("user"));
  passwordEdit = new QLineEdit(this);
  passwordEdit->setObjectName(QStringLiteral("password"));
  passwordEdit->setEchoMode(QLineEdit::Password);

  auto *form = new QFormLayout();
  form->addRow(tr("User:"), userEdit);
  form->addRow(tr("Password:"), passwordEdit);

  unencryptedLabel = new QLabel(tr("The connection is not encrypted: the password can be read on its way."),
                                this);
  unencryptedLabel->setObjectName(QStringLiteral("unencrypted"));
  unencryptedLabel->setWordWrap(true);
  // Hidden until setUnencryptedWarning() asks for it.
  unencryptedLabel->setVisible(false);

  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
  buttons->setCenterButtons(true);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  // Without this, a focused Cancel button would become the default and take the Enter key.
  buttons->button(QDialogButtonBox::Cancel)->setAutoDefault(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &AuthDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &AuthDialog::reject);

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(unencryptedLabel);
  layout->addWidget(buttons);

  const QFontMetrics metrics(font());
  // The field is wide enough for fifteen asterisks or the title, whichever is wider.
  userEdit->setMinimumWidth(qMax(metrics.horizontalAdvance(QStringLiteral("***************")),
                                 metrics.horizontalAdvance(title)));
}

AuthDialog::~AuthDialog() = default;

void AuthDialog::setUnencryptedWarning(bool show)
{
  unencryptedLabel->setVisible(show);
}

void AuthDialog::accept()
{
  // The strings are written before done(), because done() ends the dialog's event loop and the
  // caller reads them next.
  userName = userEdit->text();
  password = passwordEdit->text();
  done(QDialog::Accepted);
}

void AuthDialog::reject()
{
  done(QDialog::Rejected);
}
