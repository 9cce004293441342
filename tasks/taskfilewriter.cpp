/*
 * Turns tasks into the XML text that TaskFileReader takes in and puts it on disk. document()
 * builds the whole tree in memory, with waypointElement() making one flat element per point, and
 * write() opens the file only when those bytes are complete. Attribute names must stay the same as
 * in the reader, which takes a missing one as 0 or an empty text. safeFileName() and withSuffix()
 * work on plain strings and write() calls neither, so the caller applies them first.
 */
#include "tasks/taskfilewriter.h"

#include "elements/runway.h"
#include "elements/waypoint.h"
#include "tasks/flighttask.h"

#include <QByteArray>
#include <QDomDocument>
#include <QSaveFile>

namespace {

// Up to six significant digits, fixed or exponent form, whichever is
// shorter, always with a decimal point.
QString number(float value)
{
  return QString::number(double(value), 'g', 6);
}

// Only the first runway of a point goes into the file; further ones are dropped.
QDomElement waypointElement(QDomDocument &doc, const Waypoint &point)
{
  QDomElement element = doc.createElement(QStringLiteral("Waypoint"));
  element.setAttribute(QStringLiteral("Name"), point.name);
  element.setAttribute(QStringLiteral("Description"), point.description);
  element.setAttribute(QStringLiteral("ICAO"), point.icao);
  element.setAttribute(QStringLiteral("Type"), QString::number(point.type));
  element.setAttribute(QStringLiteral("Latitude"), QString::number(point.position.lat()));
  element.setAttribute(QStringLiteral("Longitude"), QString::number(point.position.lon()));
  element.setAttribute(QStringLiteral("Elevation"), number(point.elevation));
  element.setAttribute(QStringLiteral("Frequency"), number(point.frequency));
  element.setAttribute(QStringLiteral("Comment"), point.comment);
  if (point.runways.isEmpty()) {
    for (const char *name : {"Landable", "Runway", "Length", "Surface"})
      element.setAttribute(QLatin1String(name), QStringLiteral("0"));
  } else {
    const Runway &runway = point.runways.first();
    element.setAttribute(QStringLiteral("Landable"), runway.isOpen ? QStringLiteral("1") : QStringLiteral("0"));
    // Both directions share one number, a byte each: 9 and 27 give 256 * 9 + 27 = 2331, which the
    // reader splits again by shift and mask.
    element.setAttribute(QStringLiteral("Runway"),
                         QString::number(256 * int(runway.heading.first) + int(runway.heading.second)));
    // The fraction is cut off (799.9 gives 799), because the reader takes a length that is no
    // integer as 0.
    element.setAttribute(QStringLiteral("Length"), QString::number(qint64(runway.length)));
    element.setAttribute(QStringLiteral("Surface"), QString::number(runway.surface));
  }
  return element;
}

} // namespace

QByteArray TaskFileWriter::document(const QList<FlightTask *> &tasks)
{
  // The reader accepts a file by this document type name, not by the name of the root element.
  QDomDocument doc(QStringLiteral("TevraTask"));
  doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                  QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
  QDomElement root = doc.createElement(QStringLiteral("TevraTask"));
  doc.appendChild(root);
  for (FlightTask *task : tasks) {
    QDomElement element = doc.createElement(QStringLiteral("Task"));
    element.setAttribute(QStringLiteral("Name"), task->getFileName());
    element.setAttribute(QStringLiteral("Type"), task->getTaskTypeString());
    element.setAttribute(QStringLiteral("PlanningType"), QString::number(task->getPlanningType()));
    element.setAttribute(QStringLiteral("PlanningDirection"), QString::number(task->getPlanningDirection()));
    root.appendChild(element);
    for (const Waypoint *point : task->getWPList())
      element.appendChild(waypointElement(doc, *point));
  }
  return doc.toByteArray(4);
}

bool TaskFileWriter::write(const QString &path, const QList<FlightTask *> &tasks, QString *error)
{
  QSaveFile file(path);
  const QByteArray bytes = document(tasks);
  // The steps run in this order and stop at the first failure; a short write counts as one, so
  // commit() never puts a partial text in place.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    // Read before cancelWriting(), so the text belongs to the step that failed.
    if (error)
      *error = file.errorString();
    file.cancelWriting();
    return false;
  }
  return true;
}

QString TaskFileWriter::safeFileName(const QString &taskName)
{
  QString name;
  for (const QChar c : taskName) {
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.category() == QChar::Other_Control)
      name.append(QLatin1Char('_'));
    else
      name.append(c);
  }
  // Trimmed before the dots go, since a leading blank would hide them from the loop: " .plan"
  // becomes "plan".
  name = name.trimmed();
  // No name of dots only ("." and ".." above all), and none hidden.
  while (name.startsWith(QLatin1Char('.')))
    name.remove(0, 1);
  if (name.isEmpty())
    name = QStringLiteral("task");
  return name;
}

QString TaskFileWriter::withSuffix(const QString &path)
{
  // The suffix has nine characters; a shorter path is compared whole and gets it appended.
  if (path.right(9).toLower() == QLatin1String(".tevratsk"))
    return path;
  return path + QStringLiteral(".tevratsk");
}
