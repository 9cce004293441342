/*
 * Defines the category objects that the header declares, each with QtInfoMsg as its threshold, so
 * debug lines stay silent until a filter rule enables them.
 */
#include "base/logcategories.h"

Q_LOGGING_CATEGORY(lcApp, "tevra.app", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMap, "tevra.map", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMapData, "tevra.mapdata", QtInfoMsg)
Q_LOGGING_CATEGORY(lcFiles, "tevra.files", QtInfoMsg)
Q_LOGGING_CATEGORY(lcNetwork, "tevra.network", QtInfoMsg)
Q_LOGGING_CATEGORY(lcFlights, "tevra.flights", QtInfoMsg)
Q_LOGGING_CATEGORY(lcConfig, "tevra.config", QtInfoMsg)
Q_LOGGING_CATEGORY(lcRecorder, "tevra.recorder", QtInfoMsg)
Q_LOGGING_CATEGORY(lcEvaluation, "tevra.evaluation", QtInfoMsg)
