#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;

// Asks for a user name and a password. Run it through the user interaction
// seam; after QDialog::Accepted the caller's two strings hold what was typed,
// otherwise they stay empty. The line edits are named "user" and "password".
class AuthDialog : public QDialog
{
  Q_OBJECT

public:
  AuthDialog(QString &user, QString &password, const QString &title, QWidget *parent = nullptr);
  ~AuthDialog() override;

  // Says below the fields that the password travels readable (a login over
  // plain http).
  void setUnencryptedWarning(bool show);

public slots:
  void accept() override;
  void reject() override;

private:
  QString &userName;
  QString &password;
  QLineEdit *userEdit = nullptr;
  QLineEdit *passwordEdit = nullptr;
  QLabel *unencryptedLabel = nullptr;
};
