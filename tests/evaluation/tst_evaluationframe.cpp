/*
 * Drives an evaluation window through its child widgets and checks the settings it stores and the
 * size and scroll position of its graph. Widgets are found by type and picked by index, so the
 * tests depend on the order of the frame's spin boxes, sliders and check boxes. Tests that need a
 * flight open it through the fixture before they build the window, and the stored choices pass
 * through the shared globalSettings.
 */
#include "evaluation/evaluationframe.h"

#include "evaluation/evaluationdialog.h"
#include "evaluation/evaluationview.h"
#include "evaluationfixture.h"
#include "testenv.h"

#include <QCheckBox>
#include <QLabel>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>

class TestEvaluationFrame : public QObject
{
  Q_OBJECT

private slots:
  void init();
  void cleanup();
  void freshInstallation();
  void choicesAreKept();
  void storedValuesAreClamped_data();
  void storedValuesAreClamped();
  void newTimeScaleKeepsTheMiddleInView();
  void graphFillsTheAreaWhenFirstShown();

private:
  // Qt Test runs init() before and cleanup() after every test function and every data row, so no
  // fixture is carried from one case to the next.
  std::unique_ptr<EvaluationFixture> fixture;
};

void TestEvaluationFrame::init()
{
  fixture = std::make_unique<EvaluationFixture>();
}

void TestEvaluationFrame::cleanup()
{
  fixture.reset();
}

void TestEvaluationFrame::freshInstallation()
{
  EvaluationDialog window;
  EvaluationFrame *frame = window.getFrame();
  const QList<QSpinBox *> boxes = frame->findChildren<QSpinBox *>();
  // A failed QCOMPARE returns from the test, so the at() calls below never run past the end of the
  // list.
  QCOMPARE(boxes.size(), 3);
  QCOMPARE(boxes.at(0)->value(), 10);
  QCOMPARE(boxes.at(1)->text(), QStringLiteral("Auto"));
  QCOMPARE(boxes.at(2)->text(), QStringLiteral("Auto"));
  for (QSlider *slider : frame->findChildren<QSlider *>())
    QCOMPARE(slider->value(), 0);
  for (QCheckBox *box : frame->findChildren<QCheckBox *>())
    QVERIFY(box->isChecked());
  QCOMPARE(frame->getTaskStart(), 0);
  QCOMPARE(frame->getTaskEnd(), 0);
}

void TestEvaluationFrame::choicesAreKept()
{
  {
    EvaluationDialog window;
    EvaluationFrame *frame = window.getFrame();
    const QList<QSpinBox *> boxes = frame->findChildren<QSpinBox *>();
    boxes.at(0)->setValue(20);
    boxes.at(1)->setValue(5);
    boxes.at(2)->setValue(150);
    const QList<QSlider *> sliders = frame->findChildren<QSlider *>();
    sliders.at(0)->setValue(3); // altitude
    sliders.at(1)->setValue(4); // vario
    sliders.at(2)->setValue(6); // speed
    frame->findChildren<QCheckBox *>().at(1)->click(); // vario off
  }
  // The window is gone by now, so it does not matter whether it writes a choice at once or only
  // when it is destroyed.
  QCOMPARE(globalSettings->value(QStringLiteral("/Evaluation/ScaleTime")).toInt(), 20);
  QCOMPARE(globalSettings->value(QStringLiteral("/Evaluation/ScaleVario")).toInt(), 5);
  QCOMPARE(globalSettings->value(QStringLiteral("/Evaluation/ScaleSpeed")).toInt(), 150);
  QCOMPARE(globalSettings->value(QStringLiteral("/Evaluation/AltitudeSmoothness")).toInt(), 3);
  QCOMPARE(globalSettings->value(QStringLiteral("/Evaluation/VarioSmoothness")).toInt(), 4);
  QCOMPARE(globalSettings->value(QStringLiteral("/Evaluation/SpeedSmoothness")).toInt(), 6);
  QCOMPARE(globalSettings->value(QStringLiteral("/Evaluation/Vario")).toBool(), false);
  QCOMPARE(globalSettings->value(QStringLiteral("/Evaluation/Altitude")).toBool(), true);

  // A second window must start from the stored values, not from the defaults: slider 6 instead of
  // 0, vario unchecked instead of checked.
  EvaluationDialog again;
  const QList<QSlider *> sliders = again.getFrame()->findChildren<QSlider *>();
  QCOMPARE(sliders.at(2)->value(), 6);
  QVERIFY(!again.getFrame()->findChildren<QCheckBox *>().at(1)->isChecked());
}

void TestEvaluationFrame::storedValuesAreClamped_data()
{
  QTest::addColumn<QString>("key");
  QTest::addColumn<int>("stored");
  QTest::addColumn<int>("kept");
  QTest::newRow("time scale 0") << "/Evaluation/ScaleTime" << 0 << 1;
  QTest::newRow("time scale 99") << "/Evaluation/ScaleTime" << 99 << 60;
  QTest::newRow("negative smoothness") << "/Evaluation/VarioSmoothness" << -3 << 0;
  QTest::newRow("speed scale 900") << "/Evaluation/ScaleSpeed" << 900 << 350;
}

void TestEvaluationFrame::storedValuesAreClamped()
{
  QFETCH(QString, key);
  QFETCH(int, stored);
  globalSettings->setValue(key, stored);
  {
    // Building and destroying the window without touching a control is enough: the corrected value
    // must reach the settings, not just the widget.
    EvaluationDialog window;
  }
  QTEST(globalSettings->value(key).toInt(), "kept");
}

void TestEvaluationFrame::newTimeScaleKeepsTheMiddleInView()
{
  Flight *flight = fixture->open(EvaluationFixture::straightRoute(7201, 0.0));
  EvaluationDialog window;
  window.resize(900, 600);
  window.show();
  QCoreApplication::processEvents();
  EvaluationFrame *frame = window.getFrame();
  QScrollArea *area = frame->getScrollArea();
  QSpinBox *timeBox = frame->findChildren<QSpinBox *>().at(0);

  // Scroll so that 11:00 stands in the middle, then double the scale.
  const int middle = 3600 / 10 + 100;
  // At 10 s per pixel and 100 pixels of left margin, 11:00 lies at 3600 / 10 + 100 = 460. The
  // scroll bar holds the left edge of the visible part, so half the width is taken off.
  area->horizontalScrollBar()->setValue(middle - area->width() / 2);
  // setValue() keeps to the bar's range, so the time really in the middle is worked out from the
  // value the bar took.
  const int shownMiddle =
    flight->getStartTime() + (area->horizontalScrollBar()->value() + area->width() / 2 - 100) * 10;
  timeBox->setValue(20);
  QCoreApplication::processEvents();
  const int x = frame->getView()->timeToX(shownMiddle);
  const int left = area->horizontalScrollBar()->value();
  // Being in view is enough; the exact middle is not demanded. At 20 s per pixel 11:00 moves to
  // 3600 / 20 + 100 = 280.
  QVERIFY2(x >= left && x <= left + area->viewport()->width(), qPrintable(QString::number(x)));
}

void TestEvaluationFrame::graphFillsTheAreaWhenFirstShown()
{
  // The flight arrives while the window is hidden (a closed dock); the
  // graph must take the height the area has once the window is shown.
  fixture->open(EvaluationFixture::mixedRoute());
  QWidget dock;
  // The dock owns the window through the parent argument, so there is no delete.
  auto *window = new EvaluationDialog(&dock);
  auto *layout = new QVBoxLayout(&dock);
  layout->addWidget(window);
  window->slotShowFlightData();
  dock.resize(900, 700);
  dock.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dock));
  QScrollArea *area = window->getFrame()->getScrollArea();
  EvaluationView *view = window->getFrame()->getView();
  // Keeps the comparisons below from passing on a collapsed area.
  QVERIFY(area->viewport()->height() > 100);
  QCOMPARE(view->graphHeight(), area->viewport()->height());
  QCOMPARE(view->height(), area->viewport()->height());

  // And follows it when only the area changes, the frame keeping its size.
  auto *splitter = qobject_cast<QSplitter *>(area->parentWidget());
  QVERIFY(splitter);
  // Without a minimum height the area can give way when the label is set to 120 pixels; the dock
  // itself is not resized.
  area->setMinimumHeight(0);
  window->getFrame()->findChild<QLabel *>()->setFixedHeight(120);
  QCoreApplication::processEvents();
  QCOMPARE(view->graphHeight(), area->viewport()->height());
}

TEVRA_TEST_MAIN(TestEvaluationFrame)
#include "tst_evaluationframe.moc"
