/*
 * Checks the base class of the map elements without needing a map: how constructor and setters
 * store their values, the static lookups between type ids and names, and what the base versions of
 * drawing and printing do. The lookups are first tested by tables and then against each other: an
 * id that has a name must come back from its text, and the number of such ids must agree with the
 * list of sorted names.
 */
#include "elements/basemapelement.h"

#include "testenv.h"

#include <QtTest>

// Qt Test runs the private slots in the order declared here. A slot ending in _data fills the
// table for the slot of the same name, whose QFETCH lines must use its column names and types.
class TestBaseMapElement : public QObject
{
  Q_OBJECT

private slots:
  void countryIsUpperCaseTwoLetters_data();
  void countryIsUpperCaseTwoLetters();
  void defaults();
  void sectionIdKeepsLargestTile();
  void typeIdToText_data();
  void typeIdToText();
  void textToTypeId_data();
  void textToTypeId();
  void sortedTypeNames();
  void everyNamedIdRoundTrips();
  void printingTheBaseWarns();
};

void TestBaseMapElement::countryIsUpperCaseTwoLetters_data()
{
  QTest::addColumn<QString>("given");
  QTest::addColumn<QString>("stored");
  QTest::newRow("two letters") << "de" << "DE";
  QTest::newRow("three letters") << "deu" << "DE";
  QTest::newRow("empty") << "" << "";
  QTest::newRow("one letter") << "a" << "A";
}

void TestBaseMapElement::countryIsUpperCaseTwoLetters()
{
  QFETCH(QString, given);
  QFETCH(QString, stored);

  const BaseMapElement element("Bern", int(MapElementType::City), 3, given);
  QCOMPARE(element.getCountry(), stored);

  // The setter has to shorten and capitalise as the constructor does, so the same row goes through
  // both: "deu" ends as "DE" either way.
  BaseMapElement other;
  other.setCountry(given);
  QCOMPARE(other.getCountry(), stored);
}

void TestBaseMapElement::defaults()
{
  const BaseMapElement element;
  QCOMPARE(element.getName(), QStringLiteral("???"));
  QCOMPARE(element.getTypeID(), 0);
  QCOMPARE(element.getCountry(), QStringLiteral("??"));
  QCOMPARE(element.getSectionID(), 0);
  QVERIFY(element.isDrawable());
}

void TestBaseMapElement::sectionIdKeepsLargestTile()
{
  // More than one byte can hold, so an id stored too narrowly would come back changed.
  BaseMapElement element("x", 0, 16200, "ch");
  QCOMPARE(element.getSectionID(), 16200);
  element.setSectionID(16199);
  QCOMPARE(element.getSectionID(), 16199);
}

void TestBaseMapElement::typeIdToText_data()
{
  QTest::addColumn<int>("id");
  QTest::addColumn<QString>("defaultText");
  QTest::addColumn<QString>("text");
  QTest::newRow("ambulance is an airport") << 9 << "x" << "Ambul. Airport";
  QTest::newRow("tacan") << 72 << "x" << "TACAN";
  QTest::newRow("not selected") << 0 << "x" << "(not selected)";
  QTest::newRow("comp point") << 20 << "x" << "Comp. Reporting Point";
  QTest::newRow("isoline has no name") << 39 << "unknown" << "unknown";
  QTest::newRow("flight has no name") << 52 << "" << "";
  QTest::newRow("unused 41") << 41 << "(unknown object)" << "(unknown object)";
  // -1 and 73 lie just outside the ids 0 to 72 and must give the default text.
  QTest::newRow("negative") << -1 << "d" << "d";
  QTest::newRow("beyond range") << 73 << "d" << "d";
}

void TestBaseMapElement::typeIdToText()
{
  QFETCH(int, id);
  QFETCH(QString, defaultText);
  QFETCH(QString, text);
  QCOMPARE(BaseMapElement::typeIdToText(id, defaultText), text);
}

void TestBaseMapElement::textToTypeId_data()
{
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("id");
  QTest::newRow("vor/dme") << "VOR/DME" << 17;
  QTest::newRow("obstacle group lighted") << "Obstacle group lighted" << 37;
  QTest::newRow("empty point") << "Empty Point" << 67;
  QTest::newRow("case matters") << "vor" << 0;
  // 0 is the id of this name and also the answer for unknown text; the result alone does not tell
  // the two apart.
  QTest::newRow("not selected is 0") << "(not selected)" << 0;
  QTest::newRow("empty text") << "" << 0;
  QTest::newRow("trailing blank") << "VOR " << 0;
  QTest::newRow("other language") << "Flugplatz" << 0;
}

void TestBaseMapElement::textToTypeId()
{
  QFETCH(QString, text);
  QFETCH(int, id);
  QCOMPARE(BaseMapElement::textToTypeId(text), id);
}

void TestBaseMapElement::sortedTypeNames()
{
  const QStringList &names = BaseMapElement::sortedTypeNames();
  QCOMPARE(names.size(), 35);
  const QStringList head{"(not selected)", "Aerial railway", "Airfield",
                         "Airport",        "Ambul. Airport", "Balloon"};
  QCOMPARE(names.mid(0, head.size()), head);
  QCOMPARE(names.last(), QStringLiteral("Village"));

  // Sorted by QString's own comparison, which goes by character code and not by locale, so "("
  // comes before the letters.
  QStringList sorted = names;
  std::sort(sorted.begin(), sorted.end());
  QCOMPARE(names, sorted);

  // The same list every time: the table is built once.
  QCOMPARE(&BaseMapElement::sortedTypeNames(), &names);
}

void TestBaseMapElement::everyNamedIdRoundTrips()
{
  int named = 0;
  for (int id = 1; id <= 72; ++id) {
    // The null default makes ids without a name return empty text, which skips them. If two ids
    // shared a name, one of them could not come back.
    const QString text = BaseMapElement::typeIdToText(id, QString());
    if (text.isEmpty())
      continue;
    ++named;
    QCOMPARE(BaseMapElement::textToTypeId(text), id);
  }
  // Every name but "(not selected)" belongs to an id from 1 to 72.
  QCOMPARE(named, 34);
}

void TestBaseMapElement::printingTheBaseWarns()
{
  BaseMapElement element;
  // Has to be announced before the call; the test also fails if the warning does not come.
  QTest::ignoreMessage(QtWarningMsg, "BaseMapElement::printMapElement is not implemented!");
  element.printMapElement(nullptr, false);
  QVERIFY(element.drawMapElement(nullptr));
  QVERIFY(element.getInfoString().isEmpty());
}

TEVRA_TEST_GUILESS_MAIN(TestBaseMapElement)
#include "tst_basemapelement.moc"
