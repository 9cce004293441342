/*
 * Leads the user through two pages: choosing where the task starts and ends, then running the
 * optimization engine over the flight's fixes and showing its answer as HTML. The constructor
 * builds the pages and calls setupOptimization, which copies the fixes and gives the engine
 * pointers to them. slotSetTimes passes the chosen range to the engine, and slotStartOptimization
 * runs it and writes the result table. optimizeTaskOLC wraps all this in a modal dialog and stores
 * the result in the flight only after Finish. The copied fixes must not be resized while an engine
 * points at them.
 */
#include "evaluation/optimizationwizard.h"

#include "base/userinteraction.h"
#include "evaluation/evaluationdialog.h"
#include "evaluation/evaluationframe.h"
#include "flights/flight.h"
#include "flights/optimization.h"
#include "geo/mapcalc.h"
#include "geo/wgspoint.h"
#include "mapdata/mapcontents.h"
#include "mapview/map.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWizardPage>

OptimizationWizard::OptimizationWizard(QWidget *parent) : QWizard(parent)
{
  setObjectName(QStringLiteral("OptimizationWizard"));
  setWindowTitle(tr("OLC Optimization"));
  setModal(false);
  setSizeGripEnabled(true);
  setWizardStyle(QWizard::ModernStyle);
  setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":/pics/task_48.png")));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

  page1 = new QWizardPage(this);
  page1->setTitle(tr("Task start and end times"));
  page1->setSubTitle(tr("Define start and end point of flight by using the mouse buttons."));
  auto *layout1 = new QVBoxLayout(page1);
  layout1->setContentsMargins(10, 10, 10, 10);
  layout1->setSpacing(5);
  // Created without a parent; adding it to the layout of page1 makes that page its parent, which
  // then deletes it.
  evaluation = new EvaluationDialog(nullptr);
  layout1->addWidget(evaluation);
  auto *row = new QHBoxLayout;
  auto *box = new QGroupBox(tr("Task Start/End Point"), page1);
  auto *grid = new QGridLayout(box);
  startHeight = new QLabel(box);
  endTime = new QLabel(box);
  heightDifference = new QLabel(box);
  differenceCaption = new QLabel(box);
  startTime = new QLabel(box);
  startCaption = new QLabel(box);
  endCaption = new QLabel(box);
  endHeight = new QLabel(box);
  timeDifference = new QLabel(box);
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
  grid->addWidget(startCaption, 0, 0);
  grid->addWidget(startTime, 0, 1, right);
  grid->addWidget(startHeight, 0, 2, right);
  grid->addWidget(endCaption, 1, 0);
  grid->addWidget(endTime, 1, 1, right);
  grid->addWidget(endHeight, 1, 2, right);
  grid->addWidget(differenceCaption, 2, 0);
  grid->addWidget(timeDifference, 2, 1, right);
  grid->addWidget(heightDifference, 2, 2, right);
  setTimes = new QPushButton(tr("Set Times"), page1);
  row->addWidget(box);
  row->addStretch(5);
  row->addWidget(setTimes);
  row->addStretch(5);
  layout1->addLayout(row);
  addPage(page1);

  page2 = new QWizardPage(this);
  page2->setTitle(tr("Optimization"));
  page2->setSubTitle(tr("Use the buttons below to start or stop the OLC optimization."));
  auto *layout2 = new QVBoxLayout(page2);
  layout2->setContentsMargins(10, 10, 10, 10);
  layout2->setSpacing(10);
  result = new QTextBrowser(page2);
  result->setOpenLinks(false);
  layout2->addWidget(result);
  auto *frame = new QFrame(page2);
  frame->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
  auto *frameLayout = new QVBoxLayout(frame);
  frameLayout->setContentsMargins(10, 10, 10, 10);
  frameLayout->setSpacing(10);
  progress = new QProgressBar(frame);
  frameLayout->addWidget(progress);
  auto *buttons = new QHBoxLayout;
  start = new QPushButton(tr("Start Optimization"), frame);
  stop = new QPushButton(tr("Stop Optimization"), frame);
  // The two buttons are switched in opposition: slotStartOptimization enables this one and
  // disables the other, slotStopOptimization does the reverse.
  stop->setEnabled(false);
  buttons->addWidget(start);
  buttons->addStretch(5);
  buttons->addWidget(stop);
  frameLayout->addLayout(buttons);
  layout2->addWidget(frame);
  addPage(page2);

  // The order matters: languageChange writes placeholders into the value labels, and
  // setupOptimization, through slotSetTimes, replaces them with the flight's values. Called from
  // the constructor, both virtual calls run this class's versions, even when the object is of a
  // derived class.
  languageChange();
  connect(setTimes, &QPushButton::pressed, this, &OptimizationWizard::slotSetTimes);
  connect(stop, &QPushButton::pressed, this, &OptimizationWizard::slotStopOptimization);
  connect(start, &QPushButton::pressed, this, &OptimizationWizard::slotStartOptimization);
  setupOptimization();
}

OptimizationWizard::~OptimizationWizard()
{
  // The engine goes first: it points at the fixes and the progress bar.
  optimization.reset();
}

// Sets the captions and resets the six value labels to placeholders. A later call therefore wipes
// the shown times and heights until slotSetTimes runs again.
void OptimizationWizard::languageChange()
{
  // The paragraph tag makes the label read the text as rich text, which is what lets the align
  // attribute work.
  auto caption = [](const QString &text) {
    return QStringLiteral("<p align=\"right\">") + text + QStringLiteral(":</p>");
  };
  startCaption->setText(caption(tr("Start of Task")));
  endCaption->setText(caption(tr("End of Task")));
  differenceCaption->setText(caption(tr("Difference")));
  for (QLabel *label : {startTime, endTime, timeDifference})
    label->setText(QStringLiteral("11:11:11"));
  for (QLabel *label : {startHeight, endHeight, heightDifference})
    label->setText(QStringLiteral("1999m"));
}

// Keeps the HTML as it was given beside showing it, because a text browser returns its own
// rewritten form. resultHtml hands out the kept string.
void OptimizationWizard::setResult(const QString &html)
{
  shownResult = html;
  result->setHtml(html);
}

// Joins the texts of the two labels, so it follows whatever they show: right after languageChange
// it gives "11:11:11 1999m".
QString OptimizationWizard::startTimeText() const
{
  return startTime->text() + QLatin1Char(' ') + startHeight->text();
}

QString OptimizationWizard::endTimeText() const
{
  return endTime->text() + QLatin1Char(' ') + endHeight->text();
}

// Takes the flight from the global map contents, not from a caller. If the current element is
// missing or is not a flight, the constructor's call leaves no engine, and the slots that need one
// do nothing with it.
void OptimizationWizard::setupOptimization()
{
  BaseFlightElement *element = globalMapContents != nullptr ? globalMapContents->getFlight() : nullptr;
  if (element == nullptr || element->getTypeID() != int(MapElementType::Flight)) {
    flight = nullptr;
    return;
  }
  // The type ID checked above is what makes this static cast valid.
  flight = static_cast<Flight *>(element);
  fixes.clear();
  route.clear();
  const int n = flight->getRouteLength();
  fixes.reserve(size_t(n));
  for (int i = 0; i < n; ++i)
    fixes.push_back(flight->getPoint(i));
  // The pointers are taken once the vector has its final size; a vector that still grew could move
  // its elements and leave them dangling.
  for (FlightPoint &fix : fixes)
    route.append(&fix);
  // The engine has to exist before slotSetTimes is called below, since that slot returns at once
  // without it.
  optimization = std::make_unique<Optimization>(0u, unsigned(n), route, progress);
  evaluation->slotShowFlightData();
  slotSetTimes();
  setResult(QStringLiteral("<DIV ALIGN=CENTER>") + tr("The task has not been optimized for the OLC, yet!") +
            QStringLiteral("<br><br>") + tr("Press <i>Start Optimization</i> to begin.") +
            QStringLiteral("</DIV>"));
}

// Reads the two cursors of the evaluation window, shows their times, heights and differences, and
// gives the same two indices to the engine. Moving a cursor alone changes nothing here; the button
// must be pressed, or setupOptimization run.
void OptimizationWizard::slotSetTimes()
{
  if (flight == nullptr || !optimization)
    return;
  const int s = evaluation->getFrame()->getTaskStart();
  const int e = evaluation->getFrame()->getTaskEnd();
  const FlightPoint p1 = flight->getPoint(s);
  const FlightPoint p2 = flight->getPoint(e);
  const int span = p2.time - p1.time;
  startTime->setText(QStringLiteral("%1").arg(formatTime(std::time_t(p1.time), true, true)));
  endTime->setText(QStringLiteral("%1").arg(formatTime(std::time_t(p2.time), true, true)));
  // A negative stretch (end before start) shows its length with a sign.
  timeDifference->setText(QStringLiteral("%1").arg(
    (span < 0 ? QStringLiteral("-") : QString()) + formatTime(std::time_t(span < 0 ? -qint64(span) : span), true, true)));
  // End minus start, so a loss of height is negative: from 2000 m down to 900 m gives -1100, which
  // is below -1000 and shown in red. A loss of exactly 1000 m is still green.
  const int d = p2.mslAltitude() - p1.mslAltitude();
  startHeight->setText(QStringLiteral("%1m").arg(p1.mslAltitude()));
  endHeight->setText(QStringLiteral("%1m").arg(p2.mslAltitude()));
  heightDifference->setText(QStringLiteral("%1m").arg(d));
  QPalette palette = heightDifference->palette();
  palette.setBrush(heightDifference->foregroundRole(), QBrush(d < -1000 ? QColor(255, 0, 0) : QColor(0, 128, 0)));
  heightDifference->setPalette(palette);
  heightDifference->setAutoFillBackground(true);
  // Negative indices are raised to 0 before the cast, as -1 would otherwise turn into the largest
  // unsigned value.
  optimization->setTimes(unsigned(std::max(0, s)), unsigned(std::max(0, e)));
}

// Without an engine the answer is -1.0 and both output arguments stay untouched; callers test for
// a negative distance before they use them.
double OptimizationWizard::optimizationResult(int *indices, double *points)
{
  if (!optimization)
    return -1.0;
  return optimization->optimizationResult(indices, points);
}

// Runs the engine and, if it has a result, replaces the text of the second page with a table of
// the nine points, a summary and, where needed, a height warning.
void OptimizationWizard::slotStartOptimization()
{
  if (!optimization)
    return;
  // The run is enabled and the buttons are switched before run(), because the result is read as
  // soon as that call returns.
  optimization->enableRun();
  start->setEnabled(false);
  stop->setEnabled(true);
  optimization->run();
  // The wizard may have been closed meanwhile; the engine is still ours.
  std::array<int, 9> idx{};
  double points = 0.0;
  const double distance = optimizationResult(idx.data(), &points);
  // No finished run: the earlier text stays. After a stop by the user, slotStopOptimization has
  // already set the buttons back.
  if (distance < 0.0)
    return;
  stop->setEnabled(false);
  start->setEnabled(true);

  // One caption for each of the nine result indices, in the same order. The macro only marks the
  // strings for translation; tr() in the loop below looks them up in the current language.
  static const char *const captions[9] = {
    QT_TR_NOOP("Begin of Soaring"), QT_TR_NOOP("Begin of Task"), QT_TR_NOOP("1.Turnpoint"),
    QT_TR_NOOP("2.Turnpoint"),      QT_TR_NOOP("3.Turnpoint"),   QT_TR_NOOP("4.Turnpoint"),
    QT_TR_NOOP("5.Turnpoint"),      QT_TR_NOOP("End of Task"),   QT_TR_NOOP("End of Soaring")};
  QString text = QStringLiteral("<div align=\"center\"><b>") + tr("Optimization Result") +
                 QStringLiteral("</b></div><table align=\"center\" CELLPADDING=3><thead><tr>");
  text += QStringLiteral("<th scope=col></th><th scope=col>") + tr("Time") + QStringLiteral("</th><th scope=col>") +
          tr("Latitude") + QStringLiteral("</th><th scope=col>") + tr("Longitude") +
          QStringLiteral("</th><th ALIGN=right scope=col>") + tr("Distance") + QStringLiteral("</th></tr></thead><tbody>");
  for (int row = 0; row < 9; ++row) {
    // The indices count from the first fix of the flight, as the engine's list was filled from
    // this vector in the same order.
    const FlightPoint &fix = fixes.at(size_t(idx[size_t(row)]));
    text += QStringLiteral("<tr><td>") + tr(captions[row]) + QStringLiteral("</td><td>") +
            formatTime(std::time_t(fix.time), true, true) + QStringLiteral("</td><td>") +
            WGSPoint::positionText(fix.position.lat(), true) + QStringLiteral("</td><td>") +
            WGSPoint::positionText(fix.position.lon(), false);
    // Rows 2 to 7 end the six legs of the task, each measured from the row before: row 2 shows
    // begin of task to first turnpoint, row 7 fifth turnpoint to end of task. The soaring points
    // and the begin of the task get an empty cell.
    if (row >= 2 && row <= 7) {
      const FlightPoint &before = fixes.at(size_t(idx[size_t(row - 1)]));
      text += QStringLiteral("</td><td ALIGN=right>") +
              QStringLiteral("%1km</td></tr>").arg(::distance(&fix, &before), 0, 'f', 2);
    } else {
      text += QStringLiteral("</td><td></td></tr>");
    }
  }
  text += QStringLiteral("</tbody></table>");
  text += QStringLiteral("<br><table align=\"center\"><tr><th>") + tr("Summary:") + QStringLiteral(" ") +
          tr("Distance:") + QString::asprintf(" %.2f km  ", distance) + QStringLiteral(" ") + tr("Points(raw):") +
          QString::asprintf(" %.2f", points) + QStringLiteral("</th></tr></table>");
  // The same limit as in slotSetTimes, but between the first and last points of the result: 1800 m
  // at the begin and 700 m at the end give -1100 and the warning. It is only text; Finish stays
  // possible.
  if (fixes.at(size_t(idx[8])).mslAltitude() - fixes.at(size_t(idx[0])).mslAltitude() < -1000)
    text += QStringLiteral("<div align=\"center\"><br><b>") +
            tr("WARNING! THE HEIGHT DIFFERENCE IS TOO LARGE!<br>This is not a valid OLC task. Go back and correct "
               "the start and/or end times.") +
            QStringLiteral("</b></div>");
  text += QStringLiteral("<div align=\"center\"><br>") +
          tr("If you want to use this task and replace the old one, press <i>Finish</i>, otherwise press "
             "<i>Cancel</i>") +
          QStringLiteral("</div>");
  setResult(text);
}

// Sets the buttons back first, then asks the engine to stop. If a run is in progress,
// slotStartOptimization carries on after its run() call returns.
void OptimizationWizard::slotStopOptimization()
{
  start->setEnabled(true);
  stop->setEnabled(false);
  if (optimization)
    optimization->stopRun();
}

// Links the embedded evaluation window to flight changes and its cursor to the map. Each call adds
// the connections again, so one call per wizard is enough; a null map just leaves out the cursor.
void OptimizationWizard::setMapContents(Map *map)
{
  if (globalMapContents != nullptr)
    connect(globalMapContents, &MapContents::currentFlightChanged, evaluation, &EvaluationDialog::slotShowFlightData);
  if (map != nullptr)
    connect(evaluation, &EvaluationDialog::showCursor, map, &Map::slotDrawCursor);
}

bool OptimizationWizard::optimizeTaskOLC(Flight *flight, Map *map)
{
  if (flight == nullptr)
    return false;
  OptimizationWizard wizard(map);
  wizard.setMapContents(map);
  // Any way of closing the dialog other than accepting it drops the result and leaves the flight
  // as it was.
  if (UserInteraction::instance().execDialog(wizard) != QDialog::Accepted)
    return false;
  std::array<int, 9> indices{};
  double points = 0.0;
  const double distance = wizard.optimizationResult(indices.data(), &points);
  // The wizard worked on the current flight of the map contents, which need not be the one passed
  // in. The indices fit only the flight they were computed from, so a mismatch is refused.
  if (distance < 0.0 || wizard.flight != flight)
    return false;
  return flight->setOlcResult(indices, points, distance);
}
