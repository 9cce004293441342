#pragma once

#include <cstdint>

// The recorder's glider, logging and variometer settings.
struct RecorderConfigData
{
  // Bits of unitFlags; a clear bit means the metric unit.
  enum UnitBit : std::uint8_t {
    VarioKnots = 1,
    AltitudeFeet = 2,
    TemperatureFahrenheit = 4,
    QnhInchHg = 8,
    DistanceNauticalMiles = 16,
    DistanceStatuteMiles = 32,
    SpeedKnots = 64,
    SpeedMph = 128
  };

  std::int32_t bestGlideRatio = 0;
  std::int32_t bestGlideSpeed = 0;   // km/h
  std::int32_t speedAtTwoMsSink = 0; // km/h
  std::int32_t dryWeightKg = 0;
  std::int32_t maxBallastLitres = 0;
  bool sinkToneOn = false;
  std::int32_t approachRadiusM = 0;
  std::int32_t arrivalRadiusM = 0;
  std::int32_t slowLogIntervalS = 0;
  std::int32_t fastLogIntervalS = 0;
  std::int32_t minFlightTimeMin = 0;
  std::int32_t minLoggingSpeedKmh = 0;
  std::int32_t audioDeadBandKmh = 0;
  std::uint8_t unitFlags = 0;
  std::int32_t goalAltitudeM = 0;
};
