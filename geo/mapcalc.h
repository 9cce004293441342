#pragma once

#include "geo/wgspoint.h"

#include <QRect>
#include <QString>

#include <ctime>

class FlightPoint;
class Waypoint;

// Geodesy and small conversions on a sphere of 6371 km. Positions are in
// 1/600000 degree unless radians or degrees are named; distances in km.

// Great-circle distance by the haversine formula.
double haversineDistance(double lat1, double lon1, double lat2, double lon2);
double distance(const Waypoint *wp1, const Waypoint *wp2);
double distance(const Waypoint *wp, const FlightPoint *fix);
double distance(const FlightPoint *fix1, const FlightPoint *fix2);
double distance(const WGSPoint *p1, const WGSPoint *p2);
// Flat-earth approximation.
double flatDistance(double lat1, double lon1, double lat2, double lon2);
// Spherical law of cosines.
double cosineLawDistance(double lat1, double lon1, double lat2, double lon2);

// km/h over the fix's steps; 0 without a time step.
float computeSpeed(const FlightPoint &fix);
// m/s over the fix's steps; 0 without a time step.
double computeVario(const FlightPoint &fix);
// Flat-earth bearing from fix1 to fix2, radians 0 to 2 pi; 0 for equal positions.
float computeBearing(const FlightPoint &fix1, const FlightPoint &fix2);

// Direction of the vector (a, b) from the a axis toward the b axis, 0 to 2 pi.
double polarAngle(double a, double b);
// Initial great-circle course from the second position to the first,
// degrees from true north, 0 up to below 360; 0 for equal positions. Every
// course shown to the user comes from here.
double courseDegrees(int lat1, int lon1, int lat2, int lon2);
// A course in whole degrees, 0 to 359: 359.5 and more read 0.
int roundedCourse(double degrees);
// Spherical angle between sides a and b (km) opposite side c; 0 for a
// degenerate triangle.
double angleFromSides(double a, double b, double c);
// Initial great-circle course from 1 to 2 turned by pi; radians, longitudes
// positive west.
double trueCourse(double lat1, double lon1, double lat2, double lon2);
// The point distance km from (lat, lon) (radians, longitude positive west)
// on the course (radians); east positive, truncated.
WGSPoint destinationPoint(double lat, double lon, double course, double distance);
// Screen direction from position 1 to position 2 through globalMapMatrix;
// up is 0, right pi/2.
float mapBearing(int lat1, int lon1, int lat2, int lon2);
double bisectorOfBearings(int lat0, int lon0, int lat1, int lon1, int lat2, int lon2);
// Bisector of the smaller angle between two directions (radians).
double bisectorOfAngles(double a, double b);
double normalizeRadians(double angle);
int normalizeDegrees(int angle);
// b - a wrapped into [-180, 180].
int degreesDifference(int a, int b);
// b - a wrapped into [-pi, pi].
double radiansDifference(double a, double b);

double unitsToRadians(int value);
// Whole position units, truncated toward zero.
double radiansToUnits(double radians);

// The 2-degree map tile as a rectangle with x = longitude and y = latitude
// (corner 1 north-west); the null rectangle (0, 0, -1, -1) for a number
// out of range.
QRect tileRect(unsigned short tile);
// Number of the tile whose rectangle holds the position (degrees).
int tileNumber(double latitude, double longitude);
// Rectangle with x = latitude and y = longitude around a position.
QRect areaAroundPoint(int latitude, int longitude, double radius);

// Clock time of day in UTC: "hh:mm" or "hh:mm:ss", zero- or blank-padded.
QString formatTime(std::time_t time, bool zeroPad = false, bool withSeconds = false);
// Hours:minutes(:seconds) of a duration; hourBlank pads the hours with a
// blank and the rest with zeros.
QString formatDuration(int seconds, bool zeroPad = false, bool withSeconds = false,
                       bool hourBlank = false);
// Time value of 00:00:00 UTC of the date; a month name ("Jan" .. "Dec", any
// case) replaces the month number, an unknown name gives January.
std::time_t dateToTime(int year, int month, int day, const char *monthName = nullptr);
// Degrees, minutes and truncated seconds with the hemisphere letter.
QString formatPosition(int value, bool isLatitude);
