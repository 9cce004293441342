/*
 * Tests the login dialog's contract with its caller, who passes two strings by reference: they are
 * emptied on construction, filled from the edits by accept() and left empty by reject(). The edits
 * are looked up by object name, so renaming them in the dialog breaks the lookups here.
 */
#include "network/authdialog.h"
#include "testenv.h"

#include <QLineEdit>

class TestAuthDialog : public QObject
{
  Q_OBJECT

private slots:
  void acceptAndReject_data();
  void acceptAndReject();
  void userFieldAsWideAsALongTitle();
};

void TestAuthDialog::acceptAndReject_data()
{
  QTest::addColumn<bool>("accept");
  QTest::addColumn<QString>("user");
  QTest::addColumn<QString>("password");
  QTest::newRow("accepted") << true << "pilot" << "secret";
  QTest::newRow("accepted empty") << true << "" << "";
  QTest::newRow("rejected") << false << "pilot" << "secret";
}

void TestAuthDialog::acceptAndReject()
{
  QFETCH(bool, accept);
  QFETCH(QString, user);
  QFETCH(QString, password);
  // Non-empty start values make the clearing in the constructor visible.
  QString userOut = "stale";
  QString passwordOut = "stale";
  AuthDialog dialog(userOut, passwordOut, "realm at host");
  // The caller's strings start empty.
  QVERIFY(userOut.isEmpty() && passwordOut.isEmpty());
  auto *passwordEdit = dialog.findChild<QLineEdit *>("password");
  QCOMPARE(passwordEdit->echoMode(), QLineEdit::Password);
  dialog.findChild<QLineEdit *>("user")->setText(user);
  passwordEdit->setText(password);
  if (accept)
    dialog.accept();
  else
    dialog.reject();
  QCOMPARE(dialog.result(), accept ? int(QDialog::Accepted) : int(QDialog::Rejected));
  // After a reject the typed text must not reach the caller: the string stays empty although the
  // edit holds "pilot".
  QCOMPARE(userOut, accept ? user : QString());
  QCOMPARE(passwordOut, accept ? password : QString());
}

void TestAuthDialog::userFieldAsWideAsALongTitle()
{
  QString user;
  QString password;
  const QString title = "A realm with a rather long name at downloads.example.org";
  AuthDialog dialog(user, password, title);
  // Measured in the dialog's own font, so the expected width follows whatever font the platform
  // supplies.
  const QFontMetrics metrics(dialog.font());
  QVERIFY(dialog.findChild<QLineEdit *>("user")->minimumWidth() >= metrics.horizontalAdvance(title));
}

TEVRA_TEST_MAIN(TestAuthDialog)
#include "tst_authdialog.moc"
