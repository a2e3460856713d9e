#!/usr/bin/python3
"""Prints the exact numbers that the game's math keeps as plain data.

  sines    the sine of every whole degree 0..90, rounded to the nearest double
           (math/tables.cpp): the tables take every other degree from these
  arctans  the arctangent of k/32 for k = 0..32 and pi/2 less it, each as a
           pair of doubles, the nearest double and the nearest double to
           what it leaves (math/arctan.cpp)
  checks   the sines and the cosines of the 361 whole degrees to 31 digits
           (tests/math/tables_test.cpp)

Everything is worked out with Python's decimal module at 80 digits, far more
than a double's 17, and each value goes to the nearest double exactly once
(Python's float() of a decimal string is correctly rounded). Run as
  /usr/bin/python3 scripts/exact_values.py sines|arctans|checks
"""
import decimal
import math
import sys
from decimal import Decimal

decimal.getcontext().prec = 80


def pi():
    """Pi by Machin's formula: 16 atan(1/5) - 4 atan(1/239)."""
    return 16 * atan_small(Decimal(1) / 5) - 4 * atan_small(Decimal(1) / 239)


def atan_small(x):
    """The arctangent by its series, for |x| well below 1."""
    total, power, n = Decimal(0), x, 1
    while True:
        term = power / n
        if abs(term) < Decimal(10) ** -90:
            return total
        total += term
        power *= -x * x
        n += 2


def arctan(x):
    """The arctangent for 0 <= x <= 1: halve the angle four times, then the series."""
    for _ in range(4):
        x = x / (1 + (1 + x * x).sqrt())
    return 16 * atan_small(x)


def sin_cos(x):
    """The sine and the cosine by their series, for |x| <= 2 pi."""
    s, c = Decimal(0), Decimal(0)
    term, n = Decimal(1), 0
    while abs(term) > Decimal(10) ** -90 or n < 4:
        if n % 2 == 0:
            c += term if n % 4 == 0 else -term
        else:
            s += term if n % 4 == 1 else -term
        n += 1
        term = term * x / n
    return s, c


def nearest(v):
    """The nearest double to v; ties cannot happen for these irrational values,
    and the script refuses any value within 2^-60 of a double's tie point."""
    d = float(v)
    exact = Decimal(d)
    lo, hi = sorted((d, float.fromhex(neighbour(d, v > exact))))
    gap = Decimal(hi) - Decimal(lo)
    if gap and abs(abs(v - exact) - gap / 2) < gap * Decimal(2) ** -60:
        sys.exit(f"{v} lies too near a tie point")
    return d


def pair(v):
    hi = nearest(v)
    return f"{{{hi.hex()}, {float(v - Decimal(hi)).hex()}}}"


def neighbour(d, up):
    return math.nextafter(d, math.inf if up else -math.inf).hex()


def degree(i):
    """The sine and the cosine of i degrees, to 70 places: the series leaves
    errors far below that, so 0, 1/2 and 1 come out exact."""
    places = Decimal(10) ** -70
    return tuple(v.quantize(places) + 0 for v in sin_cos(pi() * i / 180))


def text(v):
    return "0" if v == 0 else f"{v:.30e}"


def main():
    what = sys.argv[1] if len(sys.argv) > 1 else ""
    if what == "sines":
        for i in range(91):
            s, _ = degree(i)
            print(f"    {nearest(s).hex()},  // sin {i}")
    elif what == "arctans":
        for k in range(33):
            a = arctan(Decimal(k) / 32)
            print(f"    {{{pair(a)}, {pair(pi() / 2 - a)}}},  // atan({k}/32)")
    elif what == "checks":
        for i in range(361):
            s, c = degree(i)
            nearest(s), nearest(c)  # refuses a value near a tie point
            print(f'    {{"{text(s)}", "{text(c)}"}},  // {i}')
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
