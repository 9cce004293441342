/*
 * Keeps the waypoints of one catalogue in a list that owns them, with an index from each name to
 * the first waypoint bearing it, and moves them between list and files. load() picks a reader by
 * the file name; the readers feed insertWaypoint(), between beginReading() and endReading(), and
 * it settles name clashes, asking the user where needed. A reading that succeeds makes its file
 * the catalogue's path, which save() writes to. Writers fill a memory buffer in writeAtomically(),
 * which replaces the file only once the content is complete. Code that changes the list has to
 * keep the index in step.
 */
#include "waypoints/waypointcatalog.h"

#include "base/globalsettings.h"
#include "base/logcategories.h"
#include "base/userinteraction.h"
#include "elements/waypoint.h"
#include "geo/homesite.h"
#include "platform/loginname.h"
#include "platform/regularfile.h"
#include "waypoints/cambridgedatfile.h"
#include "waypoints/cupfile.h"
#include "waypoints/filserda4file.h"
#include "waypoints/filsertxtfile.h"
#include "waypoints/waitcursor.h"
#include "waypoints/waypointbinaryfile.h"
#include "waypoints/waypointxmlfile.h"
#include "waypoints/welt2000import.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QSaveFile>

// Shared by all catalogues: the constructor passes over a path in here when it looks for an
// unnamed one, since a catalogue not saved yet does not show on disk.
QSet<QString> WaypointCatalog::openCatalogPaths;
// Goes on counting across catalogues, so a second unnamed catalogue does not start at 1 again.
int WaypointCatalog::unnamedCounter = 1;

namespace {

const QLatin1String unknownUser("<Unknown user>");

QString waypointDirectory()
{
  // The default waypoint directory falls back to the application data directory, and that to the
  // folder Tevra in the user's home.
  const QString dataDirectory =
    globalSettings
      ->value(QStringLiteral("/Path/ApplicationDataDirectory"), QDir::homePath() + QStringLiteral("/Tevra"))
      .toString();
  return globalSettings->value(QStringLiteral("/Path/DefaultWaypointDirectory"), dataDirectory)
    .toString();
}

// The fields a name clash compares: an insertion that agrees in all of them
// is the same waypoint again.
bool sameRecord(const Waypoint &a, const Waypoint &b)
{
  // Numbers are compared exactly: even a small rounding difference between two file formats counts
  // as a clash.
  return a.name == b.name && a.type == b.type && a.position.lat() == b.position.lat() &&
         a.position.lon() == b.position.lon() && a.description == b.description &&
         a.icao == b.icao && a.comment == b.comment && a.country == b.country &&
         a.elevation == b.elevation && a.frequency == b.frequency &&
         a.importance == b.importance && a.bisector == b.bisector &&
         a.legDistance == b.legDistance && a.fixTime == b.fixTime;
}

QString boldFileMessage(const QString &fileName, const QString &text)
{
  // fileName is escaped here, text is not: callers escape whatever they put into it, or its markup
  // takes effect.
  return QStringLiteral("<html><B>%1</B><BR>").arg(fileName.toHtmlEscaped()) + text +
         QStringLiteral("</html>");
}

// The largest file of each format read (lower-case name): a DA4 file is a
// memory image of 28500 bytes, a Welt2000 file a few MB; the others hold
// at most some 100,000 waypoints.
qint64 maxFileBytes(const QString &lower)
{
  // 65536 bytes, above both DA4 sizes, so a file of a slightly wrong length still gets to
  // readFilserDA4(), whose message names that length.
  if (lower.endsWith(QLatin1String(".da4")))
    return 64 * 1024;
  if (lower.endsWith(QLatin1String("welt2000.txt")))
    return 32 * RegularFile::MiB;
  return 64 * RegularFile::MiB;
}

QString selectedFileMessage(const QString &pattern, const QString &fileName)
{
  return QStringLiteral("<html>") + pattern.arg(fileName.toHtmlEscaped()) +
         QStringLiteral("</html>");
}

} // namespace

WaypointCatalog::WaypointCatalog(const QString &catalogName)
{
  const QString directory = waypointDirectory();

  if (!catalogName.isEmpty()) {
    name = catalogName;
    const QString fileName = QFileInfo(name).fileName();
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // alps becomes alps.tevrawp and alps.cup stays; a dot in a folder name does not count as a
    // suffix, because fileName holds the last part alone.
    if (dot < 0 || dot == fileName.size() - 1)
      name += QStringLiteral(".tevrawp");
    // A bare name goes into the waypoint directory; a name with a folder in it is the path as
    // given.
    if (QFileInfo(name).fileName() == name)
      path = directory + QLatin1Char('/') + name;
    else
      path = name;
  } else {
    // Each try uses up a number, and a name is free when neither a file nor an open catalogue has
    // its path. After 1000 tries the last name stands, free or not.
    for (int tries = 0; tries < 1000; ++tries) {
      name = tr("unnamed") + QString::number(unnamedCounter++);
      path = directory + QLatin1Char('/') + name + QStringLiteral(".tevrawp");
      if (!QFileInfo::exists(path) && !openCatalogPaths.contains(path))
        break;
    }
  }

  openCatalogPaths.insert(path);
  qCDebug(lcFiles).noquote() << "WaypointCatalog(): New WaypointCatalog" << QLatin1Char('"') + path + QLatin1Char('"')
                     << "created";
}

WaypointCatalog::~WaypointCatalog()
{
  qDeleteAll(waypoints);
  openCatalogPaths.remove(path);
}

QString WaypointCatalog::userName()
{
  // Evaluated once per run, on the first call; the login name is not looked up again.
  static const QString user = [] {
    const QString login = Platform::loginName();
    return login.isEmpty() ? QString(unknownUser) : login;
  }();
  return user;
}

WGSPoint WaypointCatalog::getCenterPoint()
{
  // The home site is looked up at each call, so one changed meanwhile shows here; any other kind
  // of centre returns the stored point.
  if (centerKind == HomeSiteCenter) {
    centerPoint = HomeSite::position();
  }
  return centerPoint;
}

Waypoint *WaypointCatalog::findWaypoint(const QString &name, int &index)
{
  Waypoint *found = findWaypoint(name);
  // Takes a walk through the list, so the overload without index is cheaper where the position is
  // not needed.
  index = found ? int(waypoints.indexOf(found)) : -1;
  return found;
}

Waypoint *WaypointCatalog::findWaypoint(const QString &name)
{
  // The result either bears the name or is null: an index entry is believed only while its
  // waypoint still has that name, otherwise the index is built anew and asked once more.
  Waypoint *found = nameIndex.value(name);
  if (found && found->name != name) {
    // Renamed in place without telling us.
    rebuildNameIndex();
    found = nameIndex.value(name);
  }
  return found;
}

void WaypointCatalog::reserve(int total)
{
  waypoints.reserve(total);
  nameIndex.reserve(total);
}

void WaypointCatalog::rebuildNameIndex()
{
  nameIndex.clear();
  nameIndex.reserve(waypoints.size());
  for (Waypoint *waypoint : std::as_const(waypoints)) {
    // The first of several waypoints with one name wins, the same rule appendWaypoint() and
    // takeWaypoint() keep.
    if (!nameIndex.contains(waypoint->name))
      nameIndex.insert(waypoint->name, waypoint);
  }
}

// The caller owns the result; dropping it deletes the waypoint, as removeWaypoint() does.
// Waypoints behind index move up by one, so positions found before are out of date. An index out
// of range gives null.
std::unique_ptr<Waypoint> WaypointCatalog::takeWaypoint(int index)
{
  if (index < 0 || index >= waypoints.size())
    return nullptr;
  std::unique_ptr<Waypoint> taken(waypoints.takeAt(index));
  // If the entry belongs to another waypoint of the same name, it stays right and nothing is
  // searched.
  if (nameIndex.value(taken->name) == taken.get()) {
    nameIndex.remove(taken->name);
    // Another waypoint of that name (renamed in place) becomes the first.
    for (Waypoint *waypoint : std::as_const(waypoints)) {
      if (waypoint->name == taken->name) {
        nameIndex.insert(waypoint->name, waypoint);
        break;
      }
    }
  }
  return taken;
}

bool WaypointCatalog::removeWaypoint(const QString &name)
{
  int index = -1;
  if (!findWaypoint(name, index))
    return false;
  takeWaypoint(index);
  return true;
}

// Takes the waypoint without a clash question, so names may occur twice; the index then keeps
// pointing to the earlier one.
void WaypointCatalog::appendWaypoint(std::unique_ptr<Waypoint> waypoint)
{
  if (!waypoint)
    return;
  if (!nameIndex.contains(waypoint->name))
    nameIndex.insert(waypoint->name, waypoint.get());
  waypoints.append(waypoint.release());
}

void WaypointCatalog::clear()
{
  // Pointers to these waypoints that callers still hold are invalid from here on.
  qDeleteAll(waypoints);
  waypoints.clear();
  nameIndex.clear();
}

// Takes over the waypoint from the call on, whatever the outcome: it is kept in the list or
// deleted. The result tells a reader whether to go on, not whether the waypoint was stored: it is
// true also for a duplicate and for a No, and false only for an abort.
bool WaypointCatalog::insertWaypoint(Waypoint *waypoint)
{
  if (!waypoint)
    return true;
  // Counts duplicates and refused waypoints too, so that reportReading() can tell a file without
  // waypoints from one whose waypoints were all known already.
  ++offered;
  std::unique_ptr<Waypoint> incoming(waypoint);

  int index = -1;
  Waypoint *existing = findWaypoint(incoming->name, index);
  if (!existing) {
    nameIndex.insert(incoming->name, incoming.get());
    waypoints.append(incoming.release());
    return true;
  }
  // The unique_ptr must let go of a waypoint that is in the list already, or it would delete it
  // under the list.
  if (existing == incoming.get()) {
    incoming.release(); // already ours
    return true;
  }
  if (sameRecord(*existing, *incoming))
    return true;

  // NoButton stands for no answer yet; an earlier answer for all settles the clash without a box.
  QMessageBox::StandardButton answer = clashAnswerForAll;
  if (answer == QMessageBox::NoButton)
    answer = askAboutClash(*incoming);
  switch (answer) {
  case QMessageBox::YesToAll:
  case QMessageBox::Yes:
    // The old waypoint is deleted with the discarded result, and the new one goes to the end of
    // the list, not to the old place.
    takeWaypoint(index);
    // takeWaypoint() may have moved the entry to another waypoint of the same name, which comes
    // earlier in the list and keeps it.
    if (!nameIndex.contains(incoming->name))
      nameIndex.insert(incoming->name, incoming.get());
    waypoints.append(incoming.release());
    return true;
  case QMessageBox::No:
  case QMessageBox::NoToAll:
    return true;
  default: // Abort, or the box closed
    return false;
  }
}

QMessageBox::StandardButton WaypointCatalog::askAboutClash(const Waypoint &incoming)
{
  const QString text =
    QStringLiteral("<html>") +
    tr("A waypoint with the name<BR><BR><B>%1</B><BR><BR>is already in current catalog.<BR><BR>Do you want to "
       "replace the existing waypoint?")
      .arg(incoming.name.toHtmlEscaped()) +
    QStringLiteral("</html>");
  // While a file is read, one answer may settle every clash left in it.
  QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Abort;
  if (readingFile)
    buttons |= QMessageBox::YesToAll | QMessageBox::NoToAll;
  const QMessageBox::StandardButton answer =
    UserInteraction::warning(UserInteraction::parentWindow(), tr("Waypoint exists"), text, buttons, QMessageBox::Yes);
  // A plain Yes or No is not kept, so the next clash asks again.
  if (readingFile && (answer == QMessageBox::YesToAll || answer == QMessageBox::NoToAll))
    clashAnswerForAll = answer;
  // An answer that was not among the buttons, such as NoButton, is taken as Abort, and the
  // existing waypoint stays.
  if (!buttons.testFlag(answer))
    return QMessageBox::Abort; // the box closed
  return answer;
}

void WaypointCatalog::beginReading()
{
  offered = 0;
  readingFile = true;
  clashAnswerForAll = QMessageBox::NoButton;
}

void WaypointCatalog::endReading()
{
  // offered keeps its count, since reportReading() reads it after this call.
  readingFile = false;
  clashAnswerForAll = QMessageBox::NoButton;
}

// Cuts a line at the commas outside quotes. The fields keep their quotes and blanks for
// unquoteCsvField(): a, "b,c",d gives three fields, the second still in quotes with its leading
// blank. ok turns false at a quote that is not closed, and the fields before it are returned. The
// caller's line is trimmed in place.
QStringList WaypointCatalog::splitCsvLine(QString &line, bool &ok)
{
  line = line.trimmed();
  QStringList fields;
  fields.reserve(16);
  const qsizetype length = line.size();
  qsizetype pos = 0;

  while (true) {
    qsizetype searchFrom = pos;
    qsizetype quote = pos;
    while (quote < length && (line.at(quote) == QLatin1Char(' ') || line.at(quote) == QLatin1Char('\t')))
      ++quote;
    // A quote opens a quoted field only as its first character after blanks; elsewhere it is plain
    // text.
    if (quote < length && line.at(quote) == QLatin1Char('"')) {
      if (quote + 1 >= length) {
        ok = false;
        return fields;
      }
      qsizetype closing = -1;
      for (qsizetype i = quote + 1; i < length; ++i) {
        if (line.at(i) != QLatin1Char('"'))
          continue;
        if (i + 1 < length && line.at(i + 1) == QLatin1Char('"')) {
          ++i; // a doubled quote stands for one quote
          continue;
        }
        closing = i;
        break;
      }
      if (closing < 0) {
        ok = false;
        return fields;
      }
      // The comma is looked for behind the closing quote, so text between that quote and the comma
      // stays in the field.
      searchFrom = closing;
    }

    const qsizetype comma = line.indexOf(QLatin1Char(','), searchFrom);
    if (comma < 0) {
      // An empty line arrives here with pos and length 0 and gives one empty field, not an empty
      // list.
      fields.append(pos < length ? line.mid(pos) : QString());
      ok = true;
      return fields;
    }
    fields.append(line.mid(pos, comma - pos));
    pos = comma + 1;
    // A comma at the very end opens no further field: a,b, gives two fields and a,b,, gives three.
    if (pos >= length) {
      ok = true;
      return fields;
    }
  }
}

QString WaypointCatalog::unquoteCsvField(const QString &field)
{
  // Blanks outside the quotes go and those inside stay; the field "A ""B""" gives A "B".
  const QString text = field.trimmed();
  if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"'))) {
    QString inner = text.mid(1, text.size() - 2);
    if (inner.contains(QLatin1Char('"')))
      inner.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return inner;
  }
  if (!text.contains(QLatin1Char('"')))
    return text;
  // In a field not wholly in quotes, stray quotes are dropped: 5" pipe gives 5 pipe.
  QString plain = text;
  plain.remove(QLatin1Char('"'));
  return plain;
}

QString WaypointCatalog::quoteCsvField(const QString &field, bool force)
{
  QString text = field;
  // One record is one line.
  text.replace(QLatin1Char('\r'), QLatin1Char(' '));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  // Blanks at either end need quotes because unquoteCsvField() trims what stands outside them. A
  // line break at the end has become a blank by now and so counts too.
  const bool needsQuotes = force || text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                           text.trimmed().size() != text.size();
  if (!needsQuotes)
    return text;
  text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return QLatin1Char('"') + text + QLatin1Char('"');
}

QString WaypointCatalog::shortName(const QString &name)
{
  // Cut after upper-casing, which can lengthen a text: Großraden has 9 letters, becomes GROSSRADEN
  // and is cut to GROSSRAD.
  QString result = name.toUpper().left(8);
  if (!result.isEmpty() && result.back().isHighSurrogate())
    result.chop(1);
  return result;
}

bool WaypointCatalog::load(const QString &fileName)
{
  const QString lower = fileName.toLower();
  // Every reader reads its file whole: a device would never end, a FIFO
  // block it. A missing file is each reader's own message.
  const qint64 maxBytes = maxFileBytes(lower);
  if (const RegularFile::Problem problem = RegularFile::check(fileName, maxBytes);
      problem == RegularFile::Problem::NotRegular || problem == RegularFile::Problem::TooLarge) {
    UserInteraction::critical(UserInteraction::parentWindow(), tr("Error occurred!"),
                              boldFileMessage(fileName, RegularFile::reason(problem, maxBytes).toHtmlEscaped()));
    return false;
  }
  if (lower.endsWith(QLatin1String(".tevrawp")))
    return readXml(fileName);
  // Has to be tested before .txt, which this name ends in as well.
  if (lower.endsWith(QLatin1String("welt2000.txt")))
    return readWelt2000(fileName);
  if (lower.endsWith(QLatin1String(".txt")))
    return readFilserTXT(fileName);
  if (lower.endsWith(QLatin1String(".da4")))
    return readFilserDA4(fileName);
  if (lower.endsWith(QLatin1String(".cup")))
    return readCupFile(fileName);
  if (lower.endsWith(QLatin1String(".dat")))
    return readDatFile(fileName);
  // Reads nothing and reports success, leaving list and path as they were.
  if (lower.endsWith(QLatin1String(".dbt")))
    return true;
  return readBinary(fileName);
}

bool WaypointCatalog::save(bool askName)
{
  // The Welt2000 file is read only: no format of ours may replace it.
  const auto isWelt2000 = [](const QString &name) {
    return name.toLower().endsWith(QLatin1String("welt2000.txt"));
  };
  const bool welt2000 = isWelt2000(path);
  // path is changed below before the writing, because writeXml() and writeBinary() take their
  // target from it; this copy restores it when the writing fails.
  const QString previousPath = path;
  QString fileName = path;

  // Asks for a name when told to, when the catalogue has no file yet, and when its file is one
  // that is only read.
  if (askName || !onDisk || welt2000) {
    const QString filter =
      tr("All formats") +
      QStringLiteral(" (*.dat *.DAT *.dbt *.DBT *.cup *.CUP *.tevrawp *.TEVRAWP *.pmw *.PMW *.txt *.TXT);;") +
      tr("Tevra") + QStringLiteral(" (*.tevrawp *.TEVRAWP);;") + tr("Pelmora") +
      QStringLiteral(" (*.pmw *.PMW);;") + tr("Cambrigde") + QStringLiteral(" (*.dat *.DAT);;") +
      tr("Filser txt") + QStringLiteral(" (*.txt *.TXT);;") + tr("Filser da4") +
      QStringLiteral(" (*.da4 *.DA4);;") + tr("SeeYou") + QStringLiteral(" (*.cup *.CUP);;") +
      tr("Any file") + QStringLiteral(" (*.*)");
    fileName = UserInteraction::instance().saveFileName(UserInteraction::parentWindow(),
                                                        tr("Save waypoint catalog"), path, filter);
    if (fileName.isEmpty())
      return false;
    if (isWelt2000(fileName)) {
      UserInteraction::warning(UserInteraction::parentWindow(), tr("Error occurred!"),
                               boldFileMessage(fileName, tr("is a Welt2000 file, which is only read. Please choose "
                                                            "another name.")));
      return false;
    }
    // load() reads nothing from a ".dbt" file: a catalogue saved as one
    // could not be opened again.
    if (fileName.toLower().endsWith(QLatin1String(".dbt"))) {
      UserInteraction::warning(UserInteraction::parentWindow(), tr("Error occurred!"),
                               boldFileMessage(fileName, tr("Volkslogger files cannot be written. Please choose "
                                                            "another format.")));
      return false;
    }
    path = fileName;
  }

  const QString lower = fileName.toLower();
  bool written = false;
  // The same suffixes load() knows, with binary as the format for the rest, so that a saved file
  // is read back by the matching reader.
  if (lower.endsWith(QLatin1String(".tevrawp")))
    written = writeXml();
  else if (lower.endsWith(QLatin1String(".txt")))
    written = writeFilserTXT(fileName);
  else if (lower.endsWith(QLatin1String(".da4")))
    written = writeFilserDA4(fileName);
  else if (lower.endsWith(QLatin1String(".dat")))
    written = writeDat(fileName);
  else if (lower.endsWith(QLatin1String(".cup")))
    written = writeCup(fileName);
  else
    written = writeBinary();
  // A file that was not written does not become the catalogue's file; one
  // that was, in any format, holds the catalogue as it is now.
  if (!written) {
    path = previousPath;
    return false;
  }
  modified = false;
  onDisk = true;
  return true;
}

bool WaypointCatalog::openForReading(QFile &file, OpenMessages messages) const
{
  const QString fileName = file.fileName();
  QWidget *parent = UserInteraction::parentWindow();
  const QFileInfo info(fileName);
  const bool textMessages = messages == OpenMessages::Text || messages == OpenMessages::TextUnreadable;

  // Existence, size and opening are tested in this order, so that each failure can have a message
  // of its own.
  if (!info.exists()) {
    switch (messages) {
    case OpenMessages::Xml:
      UserInteraction::critical(parent, tr("Error occurred!"), boldFileMessage(fileName, tr("not found!")));
      break;
    case OpenMessages::Binary:
      UserInteraction::critical(parent, tr("Error occurred!"),
                                tr("<html><B>Catalog %1</B><BR>not found!</html>").arg(fileName.toHtmlEscaped()));
      break;
    case OpenMessages::Text:
    case OpenMessages::TextUnreadable:
      UserInteraction::critical(parent, tr("Error occurred!"),
                                selectedFileMessage(tr("The selected file<BR><B>%1</B><BR>does not exist!"), fileName));
      break;
    case OpenMessages::None:
      break;
    }
    return false;
  }

  // Only the text formats stop at an empty file here; for the others it goes on to the reader.
  if (textMessages && info.size() == 0) {
    UserInteraction::warning(parent, tr("Error occurred!"),
                             selectedFileMessage(tr("The selected file<BR><B>%1</B><BR>is empty!"), fileName));
    return false;
  }

  if (!file.open(QIODevice::ReadOnly)) {
    switch (messages) {
    case OpenMessages::Xml:
      UserInteraction::critical(parent, tr("Error occurred!"), boldFileMessage(fileName, tr("permission denied!")));
      break;
    case OpenMessages::Binary:
      UserInteraction::critical(parent, tr("Error occurred!"),
                                boldFileMessage(fileName, QStringLiteral("permission denied!")));
      break;
    case OpenMessages::TextUnreadable:
      UserInteraction::warning(parent, tr("Error occurred!"),
                               selectedFileMessage(tr("The selected file<BR><B>%1</B><BR>is not readable!"), fileName));
      break;
    case OpenMessages::Text:
    case OpenMessages::None:
      break;
    }
    return false;
  }
  return true;
}

bool WaypointCatalog::writeAtomically(const QString &fileName, bool showMessages,
                                      const std::function<bool(QIODevice &)> &writer) const
{
  QWidget *parent = UserInteraction::parentWindow();
  // reason goes to the log as it is, text into an HTML box, so text has to come escaped.
  const auto fail = [&](const QString &reason, const QString &text) {
    qWarning().noquote() << "WaypointCatalog: writing" << fileName << "failed:" << reason;
    if (showMessages)
      UserInteraction::critical(parent, tr("Error occurred!"), boldFileMessage(fileName, text));
    return false;
  };

  // The reason of the system, but in words of our own where the user can
  // mend it.
  const auto notWritten = [](const QString &reason) {
    return tr("could not be written: %1").arg(reason.toHtmlEscaped());
  };
  const auto notOpened = [&fileName, &notWritten](const QString &reason) {
    // The system's reason comes last: a folder, a missing parent folder and missing rights are
    // named first, in that order.
    const QFileInfo info(fileName);
    if (info.isDir())
      return tr("is a folder, not a file!");
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir())
      return tr("cannot be written: the folder %1 does not exist!").arg(folder.filePath().toHtmlEscaped());
    if (!folder.isWritable() || (info.exists() && !info.isWritable()))
      return tr("permission denied!");
    return notWritten(reason);
  };

  QByteArray bytes;
  {
    // The content is made in full before the target is touched, so a writer that fails leaves the
    // old file as it was.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!writer(buffer))
      return fail(QStringLiteral("no content"), tr("could not be written!"));
  }

  // Unbuffered, so that a write cut short by a full disk shows in the
  // count: a buffered QSaveFile commits such a cut file as a success.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    return fail(file.errorString(), notOpened(file.errorString()));
  // A write cut short is tried on: the next one gives the reason.
  qint64 done = 0;
  while (done < bytes.size()) {
    const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
    if (written <= 0)
      break;
    done += written;
  }
  if (done != bytes.size() || file.size() != bytes.size()) {
    // Fetched before cancelWriting(), which sets an error text of its own.
    const QString reason = file.errorString();
    file.cancelWriting();
    return fail(reason, notWritten(reason));
  }
  // Up to here the bytes lie in a temporary file; commit() puts it in the place of the target in
  // one step.
  if (!file.commit())
    return fail(file.errorString(), notWritten(file.errorString()));
  return true;
}

bool WaypointCatalog::readFile(const QString &fileName, OpenMessages messages,
                               const std::function<bool(QIODevice &, ReadReport &)> &reader)
{
  QFile file(fileName);
  if (!openForReading(file, messages))
    return false;
  ReadReport report;
  {
    // The block ends the wait cursor before reportReading() opens its message box.
    const WaitCursor wait;
    beginReading();
    const bool read = reader(file, report);
    endReading();
    // A refused file does not become the catalogue's file: path and onDisk stay as they were.
    if (!read)
      return false;
    finishReading(fileName);
  }
  reportReading(fileName, report);
  return true;
}

void WaypointCatalog::reportReading(const QString &fileName, const ReadReport &report, const QString &nothing) const
{
  QWidget *parent = UserInteraction::parentWindow();
  // One message at most: skipped records go before the warning about no waypoints.
  if (report.skipped > 0) {
    if (report.records)
      UserInteraction::warning(
        parent, tr("Records skipped"),
        boldFileMessage(fileName, tr("%n waypoint record(s) could not be read and were skipped. Saving the catalog "
                                     "to this file would lose them.",
                                     nullptr, report.skipped)));
    else
      UserInteraction::warning(
        parent, tr("Lines skipped"),
        boldFileMessage(fileName, tr("%n line(s) could not be read and were skipped. Saving the catalog to this "
                                     "file would lose them.",
                                     nullptr, report.skipped)));
    return;
  }
  // A file that is rightly empty gets no warning; nothing, when given, replaces the usual text and
  // goes into the HTML unescaped.
  if (offered == 0 && !report.emptyFile)
    UserInteraction::warning(
      parent, tr("No waypoints"),
      boldFileMessage(fileName, nothing.isEmpty() ? tr("gave no waypoints. Saving the catalog to this file would "
                                                       "replace what it holds.")
                                                  : nothing));
}

void WaypointCatalog::finishReading(const QString &fileName)
{
  // From now on save() writes to this file unless told to ask, a Welt2000 file excepted.
  path = fileName;
  onDisk = true;
}

bool WaypointCatalog::readXml(const QString &fileName)
{
  return readFile(fileName, OpenMessages::Xml, [this, &fileName](QIODevice &device, ReadReport &report) {
    return WaypointXmlFile::read(device, fileName, *this, report);
  });
}

bool WaypointCatalog::writeXml()
{
  const WaitCursor wait;
  const bool written = writeAtomically(path, true, [this](QIODevice &device) {
    return WaypointXmlFile::write(device, waypoints, userName());
  });
  if (written) {
    modified = false;
    onDisk = true;
  }
  return written;
}

bool WaypointCatalog::readBinary(const QString &fileName)
{
  return readFile(fileName, OpenMessages::Binary, [this, &fileName](QIODevice &device, ReadReport &report) {
    if (WaypointBinaryFile::read(device, *this, report))
      return true;
    // Every file of an unknown suffix ends here: the user learns why the
    // catalogue stays empty before saving it over that file.
    UserInteraction::critical(UserInteraction::parentWindow(), tr("Error occurred!"),
                              boldFileMessage(fileName, tr("is not a waypoint catalog file!")));
    return false;
  });
}

bool WaypointCatalog::writeBinary()
{
  const WaitCursor wait;
  const bool written = writeAtomically(path, true, [this](QIODevice &device) {
    return WaypointBinaryFile::write(device, waypoints);
  });
  if (written) {
    modified = false;
    onDisk = true;
  }
  return written;
}

bool WaypointCatalog::readFilserTXT(const QString &fileName)
{
  qCDebug(lcFiles).noquote() << "WaypointCatalog::readFilserTXT:" << QLatin1Char('"') + fileName + QLatin1Char('"');
  return readFile(fileName, OpenMessages::TextUnreadable, [this, &fileName](QIODevice &device, ReadReport &report) {
    // Any text is accepted as this format; lines that cannot be read are counted in report
    // instead.
    FilserTxtFile::read(device, fileName, *this, report);
    return true;
  });
}

bool WaypointCatalog::writeFilserTXT(const QString &fileName)
{
  qCDebug(lcFiles, "WaypointCatalog::writeFilserTXT (%s)", qPrintable(fileName));
  const WaitCursor wait;
  return writeAtomically(fileName, true, [this](QIODevice &device) {
    return FilserTxtFile::write(device, waypoints);
  });
}

bool WaypointCatalog::readFilserDA4(const QString &fileName)
{
  qCDebug(lcFiles, "WaypointCatalog::readFilserDA4 (%s)", qPrintable(fileName));
  return readFile(fileName, OpenMessages::TextUnreadable, [this, &fileName](QIODevice &device, ReadReport &report) {
    if (FilserDa4File::read(device, *this, report))
      return true;
    UserInteraction::critical(UserInteraction::parentWindow(), tr("Error occurred!"),
                              boldFileMessage(fileName, tr("is no Filser DA4 file: it is %1 bytes long, a DA4 file is "
                                                           "%2.")
                                                          .arg(device.size())
                                                          .arg(FilserDa4File::FileSize)));
    return false;
  });
}

bool WaypointCatalog::writeFilserDA4(const QString &fileName)
{
  qCDebug(lcFiles).noquote() << "WaypointCatalog::writeFilserDA4:" << QLatin1Char('"') + fileName + QLatin1Char('"')
                     << "with" << waypoints.size() << "item(s)";
  QWidget *parent = UserInteraction::parentWindow();
  // plan() takes the first 600 waypoints and no more, so a larger catalogue is refused before it.
  if (waypoints.size() > FilserDa4File::MaxWaypoints) {
    UserInteraction::critical(parent, tr("To much waypoints!"),
                              tr("A DA4 waypoint file can only contain up to 600 waypoints. ") +
                                tr("Your file contains %1.").arg(waypoints.size()));
    return false;
  }

  // The file written over stays as it was where the catalogue did not
  // change it; tasks whose points are gone would be lost, which the user
  // decides.
  QByteArray previous;
  {
    // At most 28501 bytes are read: one more than the larger DA4 size, enough to show that a
    // longer file is no DA4 file. The block closes the old file before it is replaced.
    QFile old(fileName);
    if (RegularFile::check(fileName, maxFileBytes(fileName.toLower())) == RegularFile::Problem::None &&
        old.open(QIODevice::ReadOnly))
      previous = old.read(FilserDa4File::OldFileSize + 1);
  }
  // Planned before the writing, so the number of lost tasks is known while the user can still say
  // no, and the planned bytes are the ones written.
  const FilserDa4File::Plan plan = FilserDa4File::plan(previous, waypoints);
  if (plan.lost > 0) {
    const QString text =
      QStringLiteral("<html>") +
      tr("The file<BR><B>%1</B><BR>holds %2 task(s) with points that are not in this catalog. These tasks will be "
         "lost.<BR><BR>Do you want to overwrite the file?")
        .arg(fileName.toHtmlEscaped())
        .arg(plan.lost) +
      QStringLiteral("</html>");
    if (UserInteraction::question(parent, tr("Tasks will be lost"), text, QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No) != QMessageBox::Yes)
      return false;
  }

  const WaitCursor wait;
  return writeAtomically(fileName, true, [&plan](QIODevice &device) {
    return FilserDa4File::write(device, plan);
  });
}

bool WaypointCatalog::readCupFile(const QString &fileName)
{
  qCDebug(lcFiles).noquote() << "WaypointCatalog::readCupFile" << QLatin1Char('"') + fileName + QLatin1Char('"');
  return readFile(fileName, OpenMessages::Text, [this](QIODevice &device, ReadReport &report) {
    report.skipped = CupFile::read(device, *this);
    return true;
  });
}

bool WaypointCatalog::writeCup(const QString &fileName)
{
  qCDebug(lcFiles).noquote() << "WaypointCatalog::writeCup:" << QLatin1Char('"') + fileName + QLatin1Char('"');
  const WaitCursor wait;
  // The tasks of the file written over stay: the catalogue holds none.
  QString tasks;
  {
    // The old file is read and closed before writeAtomically() replaces it; a missing or irregular
    // one leaves tasks empty.
    QFile old(fileName);
    // Only a file's tasks: a FIFO in its place would block the save.
    if (RegularFile::check(fileName, maxFileBytes(fileName.toLower())) == RegularFile::Problem::None &&
        old.open(QIODevice::ReadOnly))
      tasks = CupFile::taskSection(old.readAll());
  }
  return writeAtomically(fileName, true, [this, &tasks](QIODevice &device) {
    return CupFile::write(device, waypoints, tasks);
  });
}

bool WaypointCatalog::readDatFile(const QString &fileName)
{
  qCDebug(lcFiles).noquote() << "WaypointCatalog::readDatFile" << QLatin1Char('"') + fileName + QLatin1Char('"');
  return readFile(fileName, OpenMessages::TextUnreadable, [this](QIODevice &device, ReadReport &report) {
    report.skipped = CambridgeDatFile::read(device, *this);
    return true;
  });
}

bool WaypointCatalog::writeDat(const QString &fileName)
{
  qCDebug(lcFiles, "WaypointCatalog::writeDat (%s)", qPrintable(fileName));
  const WaitCursor wait;
  // The substitute for an unknown login is no real name, so the writer gets an empty creator.
  const QString creator = userName() == unknownUser ? QString() : userName();
  return writeAtomically(fileName, true, [this, &creator](QIODevice &device) {
    return CambridgeDatFile::write(device, waypoints, creator);
  });
}

// Follows the steps of readFile() by itself, because the country question has to come between
// opening the file and showing the wait cursor. The file is opened first, so nobody is asked about
// one that cannot be read.
bool WaypointCatalog::readWelt2000(const QString &fileName)
{
  qCDebug(lcFiles).noquote() << "WaypointCatalog::readWelt2000" << QLatin1Char('"') + fileName + QLatin1Char('"');
  QFile file(fileName);
  if (!openForReading(file, OpenMessages::Text))
    return false;

  QWidget *parent = UserInteraction::parentWindow();
  const QString filterKey = QStringLiteral("/Waypoints/Welt2000Filter");
  QInputDialog question(parent);
  question.setWindowTitle(tr("Country filter"));
  question.setLabelText(tr("2 letter country codes to be read:"));
  question.setInputMode(QInputDialog::TextInput);
  question.setTextEchoMode(QLineEdit::Normal);
  question.setTextValue(globalSettings->value(filterKey, QString()).toString());
  if (UserInteraction::instance().execDialog(question) != QDialog::Accepted)
    return false;
  const QString entry = question.textValue();
  // An empty entry ends like a cancel, without a message.
  if (entry.isEmpty())
    return false;

  const QStringList countries = Welt2000Import::countryCodes(entry);
  if (countries.isEmpty()) {
    UserInteraction::warning(parent, tr("Error occurred!"),
                             QStringLiteral("<html>") +
                               tr("Your country entries were wrong! Two letter codes are only allowed. Use spaces to "
                                  "separate them from each other.") +
                               QStringLiteral("</html>"));
    return false;
  }
  // Stored as typed and only once it gave codes, so the next question starts from an entry that
  // was accepted.
  globalSettings->setValue(filterKey, entry);

  ReadReport report;
  {
    const WaitCursor wait;
    beginReading();
    const Welt2000Import::Counts counts =
      Welt2000Import::read(file, QSet<QString>(countries.cbegin(), countries.cend()), *this);
    endReading();
    // No point record at all means another kind of file; records that gave no waypoint of the
    // chosen countries lead to the message passed to reportReading() below.
    if (counts.records == 0) {
      UserInteraction::critical(parent, tr("Error occurred!"),
                                boldFileMessage(fileName, tr("is no Welt2000 file: none of its lines is a point "
                                                             "record.")));
      return false;
    }
    report.skipped = counts.skipped;
    finishReading(fileName);
  }
  reportReading(fileName, report,
                tr("holds no waypoints of the countries %1.")
                  .arg(countries.join(QStringLiteral(", ")).toHtmlEscaped()));
  return true;
}
