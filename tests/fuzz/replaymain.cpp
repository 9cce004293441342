// Replays the seed corpus and the kept crash inputs of a fuzz target, for
// builds without libFuzzer. Arguments: folders or files.
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

// Runs the linked fuzz target once on each file named as an argument or found in a named folder
// and its subfolders. A failed check ends the whole process through the target's own abort, so the
// exit code 1 from main stands for files that could not be opened.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

static int runFile(const QString &path)
{
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
    return 1;
  }
  const QByteArray bytes = f.readAll();
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
  return 0;
}

int main(int argc, char **argv)
{
  std::string home = "/tmp/tevra-fuzz-XXXXXX";
  // mkdtemp replaces the X's inside home itself, so the variable set here and the removal at the
  // end both name the folder that was really made.
  if (::mkdtemp(home.data()))
    ::setenv("HOME", home.c_str(), 1);
  int files = 0;
  int failures = 0;
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    const QFileInfo info(arg);
    if (info.isDir()) {
      QDirIterator it(arg, QDir::Files, QDirIterator::Subdirectories);
      while (it.hasNext()) {
        failures += runFile(it.next());
        ++files;
      }
    } else if (info.isFile()) {
      failures += runFile(arg);
      ++files;
    }
  }
  QDir(QString::fromStdString(home)).removeRecursively();
  std::printf("replayed %d inputs\n", files);
  return failures == 0 ? 0 : 1;
}
