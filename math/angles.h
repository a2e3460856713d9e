// Distances and angles on reals.
//
// Inside these functions angles are radians; only Direction returns degrees,
// as a heading: h points along (sin h, cos h), 0 down the screen, 90 to the right.
#pragma once

// Thrown by ArcSin for an argument outside -1..1: the program writes
// "****** Fonction arcsin ******" and "********* OVERFLOW **********" and ends
// with exit code 0.
struct DomainStop {};

// The distance between two points.
// A coordinate difference divided by a distance, held inside -1..1 (a NaN
// counts as 0) so that it can go to ArcSin without reaching the domain stop.
double UnitQuotient(double q);

double Distance(double x1, double y1, double x2, double y2);

// The arcsine in -pi/2..pi/2; 0, 1 and -1 give exact results. Throws DomainStop
// outside -1..1.
double ArcSin(double x);

double RadToDeg(double x);

// The angle 0..2pi whose sine is s, the half of the circle chosen by the sign of c.
double AngleOf(double s, double c);

// The heading in whole degrees 0..360 from (x1, y1) towards (x2, y2), an exact
// half going to the even neighbour; d receives the distance, 0.001 for
// coincident points (which give 180).
int Direction(double x1, double y1, double x2, double y2, double& d);
