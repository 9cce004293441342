/*
 * Makes three certificates with their private keys by running the openssl command in a folder,
 * then loads what a TLS test needs into Qt objects. generate() writes the extension file first
 * because the signing step reads it, then runs four commands that hand files on to one another.
 * The members are assigned only after the four have succeeded, and the result is true only if none
 * of them is null.
 */
#include "testcertificates.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtDebug>

namespace {

bool run(const QString &folder, const QStringList &arguments)
{
  QProcess openssl;
  openssl.setWorkingDirectory(folder);
  openssl.setProcessChannelMode(QProcess::MergedChannels);
  openssl.start(QStringLiteral("openssl"), arguments);
  // waitForFinished() also returns false when the program could not be started, so a missing
  // openssl command ends here too, after 30 seconds at most if it hangs.
  if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
    qWarning() << "openssl" << arguments << "failed:" << openssl.readAll();
    return false;
  }
  return true;
}

QByteArray read(const QString &path)
{
  QFile file(path);
  // A file that cannot be opened gives empty bytes, which make a null certificate or key that
  // generate() notices at its end.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// -nodes leaves the keys unencrypted, so openssl asks for no passphrase and QSslKey needs none.
const QStringList ecKey{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                        QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};

} // namespace

bool TestCertificates::generate(const QString &folder)
{
  QDir().mkpath(folder);
  QFile extensions(QDir(folder).filePath(QStringLiteral("server.ext")));
  if (!extensions.open(QIODevice::WriteOnly))
    return false;
  extensions.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
  // Closing flushes the text to disk before another process reads it as -extfile.
  extensions.close();

  // The order is fixed: the third command signs server.csr from the second with ca.crt and ca.key
  // from the first. && stops at the first failure.
  const bool made =
    run(folder, QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey +
                  QStringList{"-keyout", "ca.key", "-out", "ca.crt", "-days", "2", "-subj", "/O=Tevra tests/CN=Tevra Test CA",
                              "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"}) &&
    run(folder, QStringList{QStringLiteral("req")} + ecKey +
                  QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/O=Tevra tests/CN=127.0.0.1"}) &&
    run(folder, QStringList{"x509", "-req", "-in", "server.csr", "-CA", "ca.crt", "-CAkey", "ca.key",
                            "-CAcreateserial", "-out", "server.crt", "-days", "2", "-extfile", "server.ext"}) &&
    run(folder, QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey +
                  QStringList{"-keyout", "self.key", "-out", "self.crt", "-days", "2", "-subj",
                              "/O=Somebody/CN=Self-signed 127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
  if (!made)
    return false;

  const QDir dir(folder);
  ca = QSslCertificate(read(dir.filePath("ca.crt")));
  signedCertificate = QSslCertificate(read(dir.filePath("server.crt")));
  // QSslKey has to be told the algorithm; Ec matches the keys that ecKey asks for.
  signedKey = QSslKey(read(dir.filePath("server.key")), QSsl::Ec);
  selfSigned = QSslCertificate(read(dir.filePath("self.crt")));
  selfSignedKey = QSslKey(read(dir.filePath("self.key")), QSsl::Ec);
  return !ca.isNull() && !signedCertificate.isNull() && !signedKey.isNull() && !selfSigned.isNull() &&
         !selfSignedKey.isNull();
}
