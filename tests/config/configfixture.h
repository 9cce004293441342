/*
 * Builds the matrix, map configuration and map contents that are reached through global pointers,
 * and takes them down again. A test creates one fixture on its stack, may fill the map with
 * loadPoints(), calls open() and then works on the dialog's pages by object name. Two fixtures
 * must not overlap, since each sets and clears the same globals.
 */
#pragma once

#include "base/globalsettings.h"
#include "base/scripteduserinteraction.h"
#include "config/tevraconfig.h"
#include "elements/basemapelement.h"
#include "geo/mapmatrix.h"
#include "mapdata/mapcontents.h"
#include "looks/mapconfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <memory>

// The process-wide objects the configuration dialog works with, wired as the
// main window wires them: a freshly read map configuration initialises the
// matrix.
class ConfigFixture
{
public:
  ConfigFixture()
  {
    scripted = ScriptedUserInteraction::installNew();
    matrix = std::make_unique<MapMatrix>();
    globalMapMatrix = matrix.get();
    config = std::make_unique<MapConfig>();
    globalMapConfig = config.get();
    // Connected before slotReadConfig(), because a signal sent with no receiver is lost and the
    // matrix would miss the first reading.
    QObject::connect(config.get(), &MapConfig::configChanged, matrix.get(), &MapMatrix::slotInitMatrix);
    QObject::connect(matrix.get(), &MapMatrix::displayMatrixValues, config.get(), &MapConfig::slotSetMatrixValues);
    config->slotReadConfig();
    BaseMapElement::setMapGlobals(matrix.get(), config.get());
    contents = std::make_unique<MapContents>();
    globalMapContents = contents.get();
  }

  ~ConfigFixture()
  {
    // The dialog goes first, while the globals it works with still exist; the rest follows in
    // reverse order of creation. If the dialog is already gone the pointer is null and nothing
    // happens.
    delete dialog.data();
    contents.reset();
    globalMapContents = nullptr;
    BaseMapElement::setMapGlobals(nullptr, nullptr);
    config.reset();
    globalMapConfig = nullptr;
    matrix.reset();
    globalMapMatrix = nullptr;
    UserInteraction::install(nullptr);
  }

  ConfigFixture(const ConfigFixture &) = delete;
  ConfigFixture &operator=(const ConfigFixture &) = delete;

  // Replaces the previous dialog, so widget pointers taken from that one are dead afterwards.
  TevraConfig *open()
  {
    delete dialog.data();
    dialog = new TevraConfig(nullptr);
    return dialog;
  }

  QWidget *pageWidget(const char *pageName) const { return dialog->findChild<QWidget *>(QLatin1String(pageName)); }

  // Null if the page or the named child does not exist; without a child name, the first T found
  // inside the page. Needs an open dialog.
  template <class T>
  T *page(const char *pageName, const char *childName = nullptr) const
  {
    QWidget *p = dialog->findChild<QWidget *>(QLatin1String(pageName));
    if (!p)
      return nullptr;
    return childName ? p->findChild<T *>(QLatin1String(childName)) : p->findChild<T *>();
  }

  // Presses a button of the dialog and lets a closed dialog go.
  void press(const char *buttonName)
  {
    dialog->findChild<QPushButton *>(QLatin1String(buttonName))->click();
    // Deferred deletes wait for an event loop that the test function has not returned to;
    // delivering them here destroys such a dialog at once and sets the QPointer to null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Airfields (type 2) and gliding sites (type 10) in the map contents, read
  // from an openAIP file of the map folder.
  void loadPoints(const QList<std::tuple<QString, QString, QString>> &sites)
  {
    const QString root = MapContents::getMapRootDirectory();
    for (const char *folder : {"airspaces", "points", "landscape"})
      QDir().mkpath(root + '/' + folder);
    QByteArray records;
    int n = 0;
    for (const auto &[name, type, country] : sites) {
      // Sites lie 0.01 degrees apart in list order, so the second one is at 47.01.
      const QByteArray lat = QByteArray::number(47.0 + 0.01 * n++, 'f', 2);
      records += "<AIRPORT TYPE=\"" + type.toLatin1() + "\"><COUNTRY>" + country.toLatin1() + "</COUNTRY><NAME>" +
                 name.toUtf8() + "</NAME><GEOLOCATION><LAT>" + lat +
                 "</LAT><LON>11.0</LON><ELEV UNIT=\"M\">500</ELEV></GEOLOCATION></AIRPORT>\n";
    }
    QFile file(root + "/points/de_wpt.aip");
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OPENAIP VERSION=\"1\" DATAFORMAT=\"1.1\">\n"
               "<WAYPOINTS>\n" +
               records + "</WAYPOINTS>\n</OPENAIP>\n");
    file.close();
    // The reload alone leaves the point lists empty; the steps after it fill them.
    contents->slotReloadPointData();
    matrix->createMatrix(QSize(400, 300));
    contents->proofeSection(false);
  }

  ScriptedUserInteraction *scripted = nullptr;
  std::unique_ptr<MapMatrix> matrix;
  std::unique_ptr<MapConfig> config;
  std::unique_ptr<MapContents> contents;
  QPointer<TevraConfig> dialog;
};
