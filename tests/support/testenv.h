#pragma once

#include <QByteArray>
#include <QString>
#include <QtTest>

namespace TestEnv {

// Points HOME and the XDG folders at a fresh temporary folder, sets TZ=UTC and
// LANG=C.UTF-8 (unless the run set another zone or language on purpose), so
// no test reads or writes a real home or real settings. Call before the
// application object exists.
void prepare();

// The temporary home of this test run.
QString home();

// Runs after the application object exists: test mode of QStandardPaths,
// organisation and application names.
void init();

// Removes the temporary home.
void cleanup();

// A file below tests/data.
QString dataPath(const QString &relative);

// Writes a file of that name into the temporary home; its path.
QString writeFile(const QString &name, const QByteArray &bytes);

} // namespace TestEnv

// Replaces QTEST_MAIN: a widget-capable application in the test environment.
#define TEVRA_TEST_MAIN(TestObject)                                                                \
  int main(int argc, char *argv[])                                                                 \
  {                                                                                                \
    TestEnv::prepare();                                                                            \
    int rc = 0;                                                                                    \
    {                                                                                              \
      QApplication app(argc, argv);                                                                \
      TestEnv::init();                                                                             \
      TestObject tc;                                                                               \
      QTEST_SET_MAIN_SOURCE_PATH                                                                   \
      rc = QTest::qExec(&tc, argc, argv);                                                          \
    }                                                                                              \
    TestEnv::cleanup();                                                                            \
    return rc;                                                                                     \
  }

// Replaces QTEST_GUILESS_MAIN for logic-only tests.
#define TEVRA_TEST_GUILESS_MAIN(TestObject)                                                        \
  int main(int argc, char *argv[])                                                                 \
  {                                                                                                \
    TestEnv::prepare();                                                                            \
    int rc = 0;                                                                                    \
    {                                                                                              \
      QCoreApplication app(argc, argv);                                                            \
      TestEnv::init();                                                                             \
      TestObject tc;                                                                               \
      QTEST_SET_MAIN_SOURCE_PATH                                                                   \
      rc = QTest::qExec(&tc, argc, argv);                                                          \
    }                                                                                              \
    TestEnv::cleanup();                                                                            \
    return rc;                                                                                     \
  }
