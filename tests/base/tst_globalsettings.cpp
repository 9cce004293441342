/*
 * Checks the permission bits of the settings file on disk after a first and a second write, both
 * for a new file and for one that others could read. Each look at the mode follows a sync() or a
 * GlobalSettings::reset(), which bring the values to disk; after a reset() the next use of
 * globalSettings works on a fresh object.
 */
#include "base/globalsettings.h"

#include "testenv.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <sys/stat.h>
#include <sys/types.h>

// The settings file may hold a proxy password: it is the owner's alone from
// its creation and after every write.
class TestGlobalSettings : public QObject
{
  Q_OBJECT

private:
  // Returns 0 if the file can't be examined, which never equals 0600, so a missing file fails the
  // comparison.
  static mode_t mode(const QString &path)
  {
    struct stat status{};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
      return 0;
    return status.st_mode & 0777;
  }

private slots:
  // Under mask 022 a file created with the usual 0666 gets 0644, so a strict mask in the caller's
  // environment can't make the test pass.
  void init() { previousMask = ::umask(022); }

  void cleanup()
  {
    GlobalSettings::reset();
    ::umask(previousMask);
  }

  void fileIsOwnerOnly_data()
  {
    QTest::addColumn<QByteArray>("before"); // null: no file yet
    QTest::addColumn<bool>("syncAtOnce");   // else written as the object goes
    QTest::newRow("first start") << QByteArray() << true;
    QTest::newRow("first start, written at the end") << QByteArray() << false;
    QTest::newRow("file of an older run, readable by all") << QByteArray("[Main]\nOld=kept\n") << true;
    QTest::newRow("older file, written at the end") << QByteArray("[Main]\nOld=kept\n") << false;
  }

  void fileIsOwnerOnly()
  {
    QFETCH(QByteArray, before);
    QFETCH(bool, syncAtOnce);
    GlobalSettings::reset();
    const QString path = globalSettings->fileName();
    // Dropped before the file is removed, so the old object can't write over the prepared one.
    GlobalSettings::reset();
    QFile::remove(path);
    if (!before.isNull()) {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(before);
      file.close();
      QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                            QFile::ReadOther));
    }

    globalSettings->setValue("/Proxy/Value", "ann:secret@proxy.example:8080");
    if (syncAtOnce)
      globalSettings->sync();
    else
      GlobalSettings::reset();
    QCOMPARE(mode(path), mode_t(0600));

    // A second write keeps it so; what the file held stays.
    globalSettings->setValue("/Main/Next", 2);
    GlobalSettings::reset();
    QCOMPARE(mode(path), mode_t(0600));
    QCOMPARE(globalSettings->value("/Proxy/Value").toString(), QString("ann:secret@proxy.example:8080"));
    if (!before.isNull())
      QCOMPARE(globalSettings->value("/Main/Old").toString(), QString("kept"));
  }

private:
  mode_t previousMask = 022;
};

TEVRA_TEST_GUILESS_MAIN(TestGlobalSettings)
#include "tst_globalsettings.moc"
