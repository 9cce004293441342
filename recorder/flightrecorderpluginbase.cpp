/*
 * Implements the part of a recorder driver that needs no device, including the one-time handover
 * of its error text.
 */
#include "recorder/flightrecorderpluginbase.h"

FlightRecorderPluginBase::FlightRecorderPluginBase(QObject *parent)
  : QObject(parent)
{
}

FlightRecorderPluginBase::~FlightRecorderPluginBase() = default;

QString FlightRecorderPluginBase::lastError()
{
  QString text;
  text.swap(errorText);
  return text;
}
