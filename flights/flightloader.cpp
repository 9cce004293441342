/*
 * Checks a file chosen as a flight, picks a reader by its suffix and passes the resulting fixes
 * and header on as a Flight. openFlight makes its checks from the cheapest to the open itself, so
 * each kind of refusal gets its own text and the readers receive an open, non-empty file. Both
 * readers end in handOver, which builds the flight and gives its ownership to the map contents.
 * The table of makers is shared by all loaders and must be filled before an IGC file is read,
 * which the constructor sees to.
 */
#include "flights/flightloader.h"

#include "base/progressform.h"
#include "base/userinteraction.h"
#include "flights/flight.h"
#include "flights/garmintrackreader.h"
#include "flights/igcreader.h"
#include "mapdata/mapcontents.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QFileInfo>

QHash<QString, QString> FlightLoader::manufacturers;

namespace {

QString html(const QString &text)
{
  return QStringLiteral("<html>") + text + QStringLiteral("</html>");
}

// The file name as it goes into a box's rich text.
QString shownName(const QFile &file)
{
  // A name may hold characters such as < or &, which the box would otherwise take for markup.
  return file.fileName().toHtmlEscaped();
}

void warning(const QString &title, const QString &text)
{
  UserInteraction::warning(UserInteraction::parentWindow(), title, html(text));
}

// The caller owns the form, so it goes away on whichever return ends the loading.
std::unique_ptr<ProgressForm> loadingProgress(const QFile &file, int maximum)
{
  return UserInteraction::instance().progress(
    UserInteraction::parentWindow(), QObject::tr("Loading flight..."),
    html(QObject::tr("Please wait while loading file<BR><B>%1</B>").arg(shownName(file))), maximum);
}

// Builds the flight of the fixes and hands it to the map contents.
bool handOver(const QFile &file, QList<FlightPoint> &fixes, const FlightHeader &header)
{
  // The fixes are moved on, not copied, so a caller must be done with its reader's list, the count
  // of fixes included, before it calls this.
  std::unique_ptr<Flight> flight = Flight::create(file.fileName(), std::move(fixes), header);
  if (!flight)
    return false;
  MapContents *contents = MapContents::instance();
  if (contents == nullptr) {
    qWarning("FlightLoader: no map contents to take the flight %s", file.fileName().toLatin1().constData());
    // The flight is still owned here, so this return deletes it.
    return false;
  }
  contents->appendFlight(std::move(flight));
  return true;
}

} // namespace

FlightLoader::FlightLoader(QObject *parent)
  : QObject(parent)
{
  // The table is static: a later loader finds it filled and leaves it alone.
  if (!manufacturers.isEmpty())
    return;
  static const char *const makers[][2] = {
    {"GCS", "Garrecht"},
    {"CAM", "Cambridge Aero Instruments"},
    {"DSX", "Data Swan/DSX"},
    {"EWA", "EW Avionics"},
    {"FIL", "Filser"},
    {"FLA", "Flarm"},
    {"SCH", "Scheffel"},
    {"ACT", "Aircotec"},
    {"NKL", "Nielsen Kellerman"},
    {"LXN", "LX Navigation"},
    {"IMI", "IMI Gliding Equipment"},
    {"NTE", "New Technologies s.r.l."},
    {"PES", "Peschges"},
    {"PRT", "Print Technik"},
    {"SDI", "Streamline Data Instruments"},
    {"TRI", "Triadis Engineering GmbH"},
    {"LXV", "LXNAV d.o.o."},
    {"WES", "Westerboer"},
    {"ZAN", "Zander"},
  };
  for (const auto &maker : makers)
    manufacturers.insert(QString::fromLatin1(maker[0]), QString::fromLatin1(maker[1]));
  // Translated once, when the table is filled; the text then stays in the language of that moment.
  manufacturers.insert(QStringLiteral("XXX"), QObject::tr("unknow manufacture"));
}

FlightLoader::~FlightLoader() = default;

void FlightLoader::slot_CancelLoad()
{
}

void FlightLoader::warnNoFlight(const QFile &file)
{
  warning(QObject::tr("File contains no flight"),
          QObject::tr("The selected file<BR><B>%1</B><BR>contains no flight!").arg(shownName(file)));
}

bool FlightLoader::openFlight(QFile &file)
{
  QFileInfo info(file);
  if (!info.exists()) {
    warning(QObject::tr("File does not exist"),
            QObject::tr("The selected file<BR><B>%1</B><BR>does not exist!").arg(shownName(file)));
    return false;
  }
  // The suffix is what follows the last dot, in lower case: "day.IGC" gives "igc", and the side
  // file "day.igc.tvp" gives "tvp", not "igc".
  const QString suffix = info.suffix().toLower();
  if (suffix == QLatin1String("tvp")) {
    warning(QObject::tr("Flight side file"),
            QObject::tr("Cannot open the selected file<BR><B>%1</B><BR>directly. Please open the flight file "
                        "instead.")
              .arg(shownName(file)));
    return false;
  }
  // Must come before the open, since opening a FIFO can block until something writes to it. An
  // empty refusal means that the file may be read; a text is shown below the file name, escaped
  // because it goes into rich text.
  if (const QString refusal = RegularFile::refusal(file.fileName(), MaxBytes); !refusal.isEmpty()) {
    warning(QObject::tr("Load flight failed!"),
            QObject::tr("The selected file<BR><B>%1</B><BR>").arg(shownName(file)) + refusal.toHtmlEscaped());
    return false;
  }
  if (info.size() == 0) {
    warning(QObject::tr("File is empty"),
            QObject::tr("The selected file<BR><B>%1</B><BR>is empty!").arg(shownName(file)));
    return false;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    warning(QObject::tr("No permission to file"),
            QObject::tr("You don't have permission to access file<BR><B>%1</B>").arg(shownName(file)));
    return false;
  }
  if (suffix == QLatin1String("igc"))
    return openIGC(file, info);
  if (suffix == QLatin1String("gdn") || suffix == QLatin1String("trk"))
    return openGardownFile(file, info);
  // Reached with the file already open; like the other returns after the open, it leaves the
  // closing to the file's owner.
  warning(QObject::tr("Unknown file extension"),
          QObject::tr("Couldn't open the file, because it has an unknown file extension"));
  return false;
}

bool FlightLoader::openIGC(QFile &file, QFileInfo &)
{
  std::unique_ptr<ProgressForm> progress = loadingProgress(file, 100);
  // The reader gets the table of makers that the constructor filled.
  IgcReader reader(file.fileName(), manufacturers);
  const IgcReader::Outcome outcome = reader.read(file, progress.get());
  // Everything needed is in the reader now. The file keeps its name after closing, so the messages
  // and handOver can still use it.
  file.close();
  // The user asked for this end, so no box follows.
  if (outcome == IgcReader::Outcome::Cancelled)
    return false;
  if (outcome == IgcReader::Outcome::SyntaxError) {
    warning(QObject::tr("Syntax-error in IGC-file"),
            QObject::tr("Syntax-error while loading igc-file<BR><B>%1</B><BR>Aborting!").arg(shownName(file)));
    return false;
  }
  // A flight needs two fixes: its analysis works on steps between fixes.
  if (reader.fixes().size() < 2) {
    warnNoFlight(file);
    return false;
  }
  // The form is still up while handOver builds the flight, so only its text changes.
  progress->setLabelText(html(QObject::tr("Please wait while checking airspaces")));
  return handOver(file, reader.fixes(), reader.header());
}

bool FlightLoader::openGardownFile(QFile &file, QFileInfo &)
{
  std::unique_ptr<ProgressForm> progress = loadingProgress(file, 200);
  GarminTrackReader reader(file.fileName());
  // Only a cancel is told apart here; whatever else the reader met shows in the number of fixes,
  // so a file without usable ones ends as "no flight".
  if (reader.read(file, progress.get()) == GarminTrackReader::Outcome::Cancelled)
    return false;
  if (reader.fixes().size() < 2) {
    warnNoFlight(file);
    return false;
  }
  // Only fixes are taken from this reader, so the header is filled here with a fixed word in place
  // of pilot, glider and source; fields not named keep their defaults.
  FlightHeader header;
  header.pilot = QStringLiteral("gardown");
  header.gliderType = QStringLiteral("gardown");
  header.gliderId = QStringLiteral("gardown");
  header.trackSource = QStringLiteral("gardown");
  // A Garmin device records the satellite altitude: above sea level as it
  // stands, and made a pressure altitude by the QNH for FL limits.
  header.altitudeSource = QObject::tr("GNSS altitude (the file has no pressure altitude)");
  return handOver(file, reader.fixes(), header);
}
