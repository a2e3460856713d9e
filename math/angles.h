// Distances and angles on reals.
#pragma once

// Thrown by ArcSin for an argument outside -1..1: the program writes
// "****** Fonction arcsin ******" and "********* OVERFLOW **********" and ends
// with exit code 0.
struct DomainStop {};

double Distance(double x1, double y1, double x2, double y2);
double ArcSin(double x);
double RadToDeg(double x);
double AngleOf(double s, double c);
int Direction(double x1, double y1, double x2, double y2, double& d);
