// The arctangent of the game's own, the same to the last bit on every
// machine, compiler and C library.
//
// Only additions, subtractions, multiplications, divisions and comparisons of
// doubles, each rounded once to the nearest (no fused multiply-add, no wider
// type): IEEE 754 fixes the result of every one of them, so the whole
// function gives one result everywhere. The error stays within a hair above
// half a unit in the last place: the result is the double nearest to the
// arctangent or, at worst, its neighbour for values a hair from a tie.
#pragma once

// The arctangent in -pi/2..pi/2. +-0 gives +-0, +-infinity gives +-pi/2 (the
// double nearest to it), NaN gives NaN.
double ArcTan(double x);
