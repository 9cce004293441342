#pragma once

#include <QLoggingCategory>

// One logging category per area of the program. Debug output is off by
// default; turn an area on with QT_LOGGING_RULES, for example
//   QT_LOGGING_RULES="tevra.map.debug=true"
// Warnings stay on. A test that reads a debug line turns its area on with
// QLoggingCategory::setFilterRules.
Q_DECLARE_LOGGING_CATEGORY(lcApp)        // tevra.app: start-up, main window, object tree, shared widgets
Q_DECLARE_LOGGING_CATEGORY(lcMap)        // tevra.map: map widget, redraw, projection, looks, elements
Q_DECLARE_LOGGING_CATEGORY(lcMapData)    // tevra.mapdata: map contents, tiles, airspace and point files
Q_DECLARE_LOGGING_CATEGORY(lcFiles)      // tevra.files: waypoint catalogues, task files
Q_DECLARE_LOGGING_CATEGORY(lcNetwork)    // tevra.network: downloads, HTTP client
Q_DECLARE_LOGGING_CATEGORY(lcFlights)    // tevra.flights: flight files, analysis, optimisation
Q_DECLARE_LOGGING_CATEGORY(lcConfig)     // tevra.config: configuration dialog, languages
Q_DECLARE_LOGGING_CATEGORY(lcRecorder)   // tevra.recorder: recorder dialog and drivers
Q_DECLARE_LOGGING_CATEGORY(lcEvaluation) // tevra.evaluation: evaluation windows, 3-D view
