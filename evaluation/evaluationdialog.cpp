/*
 * Keeps the evaluation window in step with the current element of the map contents. A new element
 * is taken over in slotShowFlightData, which fills the texts through updateText and then hands the
 * flight, or null for other elements, to the graph frame. Cursor positions enter updateText as fix
 * indices and leave it as a cursor line, statistics and two map positions. The statistics are
 * remembered with their flight and indices, so the same stretch is not computed twice.
 */
#include "evaluation/evaluationdialog.h"

#include "base/globalsettings.h"
#include "evaluation/evaluationframe.h"
#include "evaluation/evaluationview.h"
#include "evaluation/evaluationtext.h"
#include "flights/flight.h"
#include "records/flightpoint.h"
#include "mapdata/mapcontents.h"

#include <QFileInfo>
#include <QShowEvent>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// Checks the type ID before the cast. Tasks and groups give null just as a missing element does,
// so callers need one test only.
Flight *asFlight(BaseFlightElement *element)
{
  if (element == nullptr || element->getTypeID() != int(MapElementType::Flight))
    return nullptr;
  return static_cast<Flight *>(element);
}

} // namespace

EvaluationDialog::EvaluationDialog(QWidget *parent) : QWidget(parent)
{
  setWindowTitle(tr("Flight Evaluation"));

  auto *splitter = new QSplitter(Qt::Vertical, this);
  frame = new EvaluationFrame(splitter, this);
  // These connections are the path into the frame: the flight goes to the graph, the cursor line
  // to the label below it.
  connect(this, &EvaluationDialog::flightChanged, frame, &EvaluationFrame::slotShowFlight);
  connect(this, &EvaluationDialog::textChanged, frame, &EvaluationFrame::slotUpdateCursorText);

  browser = new QTextBrowser(splitter);
  // A tiny minimum lets the user drag the splitter until the graph has nearly all the height.
  browser->setMinimumHeight(5);
  browser->setOpenLinks(false);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  layout->setSpacing(1);
  layout->addWidget(splitter);
  setMinimumSize(600, 200);

  // restoreGeometry returns false for missing or unreadable bytes, as on a first start; only then
  // is the default size used.
  if (!restoreGeometry(globalSettings->value(QStringLiteral("/EvaluationDialog/Geometry")).toByteArray()))
    resize(800, 600);
}

// The geometry is written here, so globalSettings must still exist when the window is destroyed.
EvaluationDialog::~EvaluationDialog()
{
  globalSettings->setValue(QStringLiteral("/EvaluationDialog/Geometry"), saveGeometry());
}

// Every change of the statistics goes through here, which keeps statisticsHtml() equal to what the
// browser was given.
void EvaluationDialog::setHtml(const QString &html)
{
  shownHtml = html;
  browser->setHtml(html);
}

void EvaluationDialog::slotShowFlightData()
{
  flight = globalMapContents != nullptr ? globalMapContents->getFlight() : nullptr;
  // The flight may have changed under the same address (optimised, new QNH).
  textFlight = nullptr;
  Flight *shown = asFlight(flight);
  QWidget *container = parentWidget();

  if (shown != nullptr) {
    // The title belongs to the parent widget that holds this one; without a parent there is none
    // to set.
    if (container != nullptr) {
      QString title = tr("Flight Evaluation") + QStringLiteral(": [") +
                      QFileInfo(shown->getFileName()).fileName() + QLatin1Char(']');
      const QString texts = shown->getHeaderTexts().pilotAndDate();
      if (!texts.isEmpty())
        title += QLatin1Char(' ') + texts;
      container->setWindowTitle(title);
    }
    // Starts with the whole flight: a route length of 200 gives the fixes 0 to 199.
    updateText(0, shown->getRouteLength() - 1, true);
  } else {
    if (container != nullptr)
      container->setWindowTitle(tr("Flight Evaluation"));
    // The indices are not read for anything but a flight; updateText picks its message by the
    // element's type and returns before using them.
    updateText(0, 0, false);
  }
  // Comes last, after the texts are set. Null tells the frame that there is no flight to draw.
  emit flightChanged(shown);
}

void EvaluationDialog::updateText(int first, int second, bool full)
{
  if (flight == nullptr) {
    // Each exit without statistics forgets the remembered stretch, so the next full call for a
    // flight has to fill the browser again.
    textFlight = nullptr;
    setHtml(QString());
    emit textChanged(QString());
    return;
  }
  switch (flight->getTypeID()) {
  case int(MapElementType::Flight):
    break;
  case int(MapElementType::Task):
    textFlight = nullptr;
    emit textChanged(QString());
    setHtml(QStringLiteral("<DIV ALIGN=CENTER>") + tr("Cannot evaluate task") + QStringLiteral("</DIV>"));
    return;
  case int(MapElementType::FlightGroup):
    textFlight = nullptr;
    emit textChanged(QString());
    setHtml(QStringLiteral("<DIV ALIGN=CENTER>") + tr("Cannot (yet) evaluate a flight group") +
            QStringLiteral("</DIV>"));
    return;
  default:
    textFlight = nullptr;
    setHtml(QString());
    return;
  }

  // Only a flight gets past the switch, which is what allows this cast.
  const Flight *shown = static_cast<const Flight *>(flight);
  const FlightPoint p1 = shown->getPoint(first);
  const FlightPoint p2 = shown->getPoint(second);
  emit textChanged(EvaluationText::cursorLine(p1, p2));

  if (full) {
    // A stretch already shown keeps its text: no second pass over the fixes.
    if (textFlight != flight || textFirst != first || textSecond != second) {
      // After fixes 10 to 50 were shown, another full call for 10 and 50 skips this, while 10 and
      // 51 computes anew. Flight and both indices must be stored together with the text they
      // describe.
      setHtml(EvaluationText::fullText(*shown, first, second));
      textFlight = flight;
      textFirst = first;
      textSecond = second;
    }
  } else {
    // The browser is emptied here, so a later full call with the same indices must not find them
    // remembered.
    textFlight = nullptr;
    setHtml(QString());
  }
  // Sent with or without statistics, so the map cursors follow each call for a flight.
  emit showCursor(p1.mapPosition, p2.mapPosition);
}

void EvaluationDialog::slotSetCursors(std::time_t first, std::time_t second)
{
  Flight *shown = asFlight(flight);
  if (shown == nullptr)
    return;
  frame->getView()->setCursors(shown, first, second);
}

// Passes on the address of the caller's fix, not a copy, so a receiver must not keep the pointer
// beyond the life of that fix. The position is not used.
void EvaluationDialog::slotShowFlightPoint(const QPoint &, const FlightPoint &fix)
{
  emit showFlightPoint(&fix);
}

// A null fix stands for no position, so receivers must test the pointer.
void EvaluationDialog::slotRemoveFlightPoint()
{
  emit showFlightPoint(nullptr);
}

void EvaluationDialog::resizeEvent(QResizeEvent *event)
{
  // The text depends on the flight and the cursors only, not on the size.
  QWidget::resizeEvent(event);
}

void EvaluationDialog::showEvent(QShowEvent *event)
{
  // A named variable is needed because the signal takes a non-const reference.
  QString help = QStringLiteral("<HTML>") +
                 tr("You can move the begin and end flags in the flight diagram by using the left mouse "
                    "button. Position the mouse pointer over the vertical bar under the flag, press the "
                    "left mouse button and move the bar to a new position. Release the mouse button at "
                    "the new position. The flag in the diagram is moved to this new position. In "
                    "parallel the flag at the map is moved too. <p>Another move possibility is to use "
                    "the middle or right mouse button. If you click in the diagram by using the middle "
                    "mouse button, the begin flag is moved to this new position. Using the right mouse "
                    "button will do the same with the end flag.</p><p>If you move the mouse pointer at "
                    "the map along the drawn flight, an orange triangle shows you the position in the "
                    "flight diagram.</p>") +
                 QStringLiteral("</HTML>");
  emit evaluationHelp(help);
  // Showing again the element already shown changes nothing.
  BaseFlightElement *current = globalMapContents != nullptr ? globalMapContents->getFlight() : nullptr;
  // Compares addresses only. An element altered in place is not noticed here and needs a call of
  // slotShowFlightData.
  if (current != flight)
    slotShowFlightData();
  event->accept();
}

void EvaluationDialog::hideEvent(QHideEvent *)
{
  emit windowHidden();
}
