#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QString>

// Certificates made at test time with the openssl command: a test CA, a
// server certificate it signed and a self-signed one, both for 127.0.0.1.
class TestCertificates
{
public:
  // Writes the files into folder; false (with a warning) when openssl fails.
  bool generate(const QString &folder);

  QSslCertificate ca;
  QSslCertificate signedCertificate;
  QSslKey signedKey;
  QSslCertificate selfSigned;
  QSslKey selfSignedKey;
};
