#pragma once

// Builders of small openAIP files for the reader and loader tests.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtTest>

namespace OpenAipFixture {

inline QByteArray header(const QByteArray &format = "1.1")
{
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OPENAIP VERSION=\"367810a\" DATAFORMAT=\"" +
         format + "\">\n";
}

// A whole file: root, container, records.
inline QByteArray file(const QByteArray &container, const QByteArray &records,
                       const QByteArray &format = "1.1")
{
  return header(format) + "<" + container + ">\n" + records + "</" + container + ">\n</OPENAIP>\n";
}

// The same as a real file may come: byte-order mark, CR LF line ends.
inline QByteArray asRealFile(QByteArray content)
{
  content.replace("\n", "\r\n");
  return "\xEF\xBB\xBF" + content;
}

// A GEOLOCATION element.
inline QByteArray geo(const QByteArray &lat, const QByteArray &lon,
                      const QByteArray &elev = "<ELEV UNIT=\"M\">500</ELEV>")
{
  return "<GEOLOCATION><LAT>" + lat + "</LAT><LON>" + lon + "</LON>" + elev + "</GEOLOCATION>";
}

inline QString write(const QString &folder, const QString &name, const QByteArray &content)
{
  QDir().mkpath(folder);
  const QString path = folder + QLatin1Char('/') + name;
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    qFatal("cannot write fixture %s", qPrintable(path));
  f.write(content);
  return path;
}

} // namespace OpenAipFixture
