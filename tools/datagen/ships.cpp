/*
 * Draws each ship kind from a fixed list of shapes and sorts the kinds into families. MakeShip
 * looks up the family, turns it into a lamp ramp and hands that to the kind's own drawing
 * function, which builds a ShipDrawing and returns it shaded. The pictures all have odd widths, so
 * pixel centres lie at x = 0, 1, 2 and so on from the centre line, and at y = 0.5, 1.5 and so on.
 * A bound that falls on a centre includes that pixel in a Box, which is why neighbouring boxes may
 * share a row that the later one wins.
 */
#include "tools/datagen/ships.h"

#include <cstdio>

#include "tools/datagen/palette.h"
#include "tools/datagen/ship_drawing.h"

// Two digits with a leading zero: kind 7 gives "ship07.ep", kind 12 "ship12.ep".
std::string ShipFileName(int kind) {
  char name[16];
  std::snprintf(name, sizeof name, "ship%02d.ep", kind);
  return name;
}

namespace {

// The player's opening fleet brings in 14, 2, 1, 15, 7 and 8, the enemy's
// 9, 10, 5, 6 and 13; the test keys alone bring in the others.
constexpr int PlayerKinds[] = {14, 2, 1, 15, 7, 8};
constexpr int EnemyKinds[] = {9, 10, 5, 6, 13};
// Together the three lists hold each kind from 1 to 15 once. FamilyOf never reads this one: it
// calls a kind neutral when the other two lack it.
constexpr int NeutralKinds[] = {3, 4, 11, 12};

// The running lights of each family.
int LampOf(Family family) {
  // Only the lamps follow the family lists. The plating ramps are fixed in each drawing function,
  // so moving a kind to another list leaves its hull and wing colours as they were.
  switch (family) {
    case Family::Player:
      return Ramp::Signal;
    case Family::Enemy:
      return Ramp::Crimson;
    case Family::Neutral:
      break;
  }
  return Ramp::Lamp;
}

// Kind 1: a cruiser, an arrow hull with swept wings.
EpPicture Cruiser(int lamp) {
  ShipDrawing s(21, 27);
  s.Polygon({{0, 0}, {1.5, 3}, {3, 8}, {3.5, 16}, {4, 22}, {3, 25}, {0, 25}}, Part::Hull);
  s.Polygon({{3, 10}, {10.5, 19}, {10.5, 23}, {7, 23}, {3.5, 20}}, Part::Wing);
  // One column wide, so no pixel of it reaches depth 2 and it takes the darker gun level.
  s.Box(6.5, 14, 7.5, 19, Part::Gun);
  s.Box(0, 14, 1.5, 20, Part::Plate);
  s.Box(1, 23.5, 3.5, 25.5, Part::Engine);
  // Row 25, centred at 25.5, lies in both this box and the engine's; drawn later, the flame takes
  // it and the engine keeps rows 23 and 24.
  s.Box(1, 25.5, 3.5, 27, Part::Flame);
  // Covers rows 5 to 7 of the centre column and one pixel on either side in row 6: a cross whose
  // middle alone has depth 2 and shines at level 10.
  s.Ellipse(0, 6.5, 1, 1.8, Part::Glass);
  s.Dot(10, 22, Part::Lamp);
  return s.Shade({Ramp::Steel, Ramp::Blue, lamp});
}

// Kind 2: a heavy frigate, a blocky hull between two engine pods.
EpPicture Frigate(int lamp) {
  ShipDrawing s(23, 29);
  s.Polygon({{0, 0}, {2, 1}, {4, 4}, {5, 10}, {6, 20}, {6, 25}, {0, 25}}, Part::Hull);
  // Must come before the pod, which covers columns 6 to 8 of this box and leaves column 5 as a
  // strip between hull and pod.
  s.Box(5, 11, 8, 18, Part::Plate);
  s.Ellipse(8.5, 15, 3, 9, Part::Wing);
  s.Ellipse(8.5, 7.5, 1.2, 1.5, Part::Gun);
  s.Box(7, 22.5, 10, 24.5, Part::Flame);
  s.Box(0, 10, 2.5, 22, Part::Plate);
  s.Box(1.5, 25, 5, 27, Part::Engine);
  s.Box(1.5, 27, 5, 29, Part::Flame);
  s.Ellipse(0, 5, 1.2, 1.8, Part::Glass);
  s.Dot(9, 6, Part::Lamp);
  return s.Shade({Ramp::Silver, Ramp::Blue, lamp});
}

// Kind 3: a saucer with two forward prongs.
EpPicture Saucer(int lamp) {
  ShipDrawing s(19, 21);
  // Drawn before the disc, which hides the prongs' roots from row 4 on.
  s.Box(2, 0, 3.6, 7, Part::Wing);
  s.Ellipse(0, 12, 9.5, 8.3, Part::Hull);
  // Each smaller ellipse covers the middle of the one before, leaving rings; in the reverse order
  // only the hull would remain.
  s.Ellipse(0, 12, 6.2, 5.4, Part::Plate);
  s.Ellipse(0, 12, 2.6, 2.6, Part::Glass);
  s.Ellipse(4, 19.5, 1.5, 1.5, Part::Flame);
  s.Dot(9, 12, Part::Lamp);
  return s.Shade({Ramp::Console, Ramp::Iron, lamp});
}

// Kind 4: a long dart with forward-swept wings.
EpPicture Dart(int lamp) {
  ShipDrawing s(17, 23);
  s.Polygon({{0, 0}, {1.5, 5}, {2.5, 12}, {2.5, 20.5}, {0, 20.5}}, Part::Hull);
  // The tip, at y 8 to 11, lies ahead of the root at 16 to 19.5, which gives the forward sweep.
  s.Polygon({{2, 16}, {8.5, 8}, {8.5, 11}, {2.5, 19.5}}, Part::Wing);
  s.Polygon({{2, 17}, {5, 20.5}, {5, 22}, {2.5, 21}}, Part::Wing);
  s.Box(7.5, 5, 8.5, 9, Part::Gun);
  s.Box(0, 20.5, 1.5, 23, Part::Flame);
  s.Ellipse(0, 7, 0.8, 1.8, Part::Glass);
  // Replaces the foremost pixel of the gun, so it has to follow it.
  s.Dot(8, 5, Part::Lamp);
  return s.Shade({Ramp::Iron, Ramp::Console, lamp});
}

// Kind 5: an interceptor, a short body between two forward-reaching wing tips.
EpPicture Interceptor(int lamp) {
  ShipDrawing s(11, 11);
  s.Polygon({{0, 0}, {1.2, 2.5}, {1.6, 9}, {0, 9.5}}, Part::Hull);
  s.Polygon({{1.2, 6}, {4.2, 1.5}, {5.5, 2.5}, {5.5, 8}, {1.6, 9.3}}, Part::Wing);
  s.Ellipse(0, 4, 0.6, 1.2, Part::Glass);
  // Just the centre column, rows 9 and 10.
  s.Box(0, 9.2, 0.6, 11, Part::Flame);
  s.Dot(5, 2, Part::Lamp);
  return s.Shade({Ramp::Crimson, Ramp::Bronze, lamp});
}

// Kind 6: a hammerhead, a crossbar on a long neck over the engine block.
EpPicture Hammerhead(int lamp) {
  ShipDrawing s(23, 27);
  s.Box(0, 4, 2.5, 22, Part::Hull);
  s.Polygon({{0, 0}, {8, 1}, {11.5, 3}, {11.5, 7}, {8, 8}, {0, 8}}, Part::Wing);
  // The same part as the neck, so Shade sees one piece and draws no seam where they join.
  s.Polygon({{0, 12}, {5, 15}, {7, 22}, {5, 24.5}, {0, 24.5}}, Part::Hull);
  s.Box(0, 15.5, 2, 21, Part::Plate);
  s.Box(1, 24.5, 4.5, 25.5, Part::Engine);
  s.Box(1, 25.5, 4.5, 27, Part::Flame);
  s.Ellipse(0, 4, 1.2, 1.5, Part::Glass);
  s.Dot(11, 5, Part::Lamp);
  return s.Shade({Ramp::Orange, Ramp::Bronze, lamp});
}

// Kind 7: a claw, two arms reaching forward around the body.
EpPicture Claw(int lamp) {
  ShipDrawing s(21, 25);
  s.Polygon({{5, 13}, {7, 3}, {8, 0}, {9.2, 0}, {10.5, 4}, {10.5, 13}, {9, 19}, {5, 21}},
            Part::Wing);
  // The body's widest column is 4 and the arms begin at column 5, so the two touch without a gap;
  // a narrower body would come loose from the arms.
  s.Ellipse(0, 14, 5, 8, Part::Hull);
  s.Ellipse(0, 15, 2.5, 4.5, Part::Plate);
  s.Box(0, 21, 2.5, 23, Part::Engine);
  s.Box(0, 23, 2.5, 25, Part::Flame);
  s.Ellipse(0, 9.5, 1.2, 1.8, Part::Glass);
  s.Dot(8, 1, Part::Lamp);
  return s.Shade({Ramp::Steel, Ramp::Blue, lamp});
}

// Kind 8: a strike ship with four wings in an X.
EpPicture Striker(int lamp) {
  ShipDrawing s(19, 23);
  s.Polygon({{0, 0}, {1.5, 4}, {2.5, 14}, {2.5, 20}, {0, 20}}, Part::Hull);
  s.Polygon({{2, 12}, {9.5, 8}, {9.5, 10.5}, {2.5, 16}}, Part::Wing);
  s.Polygon({{2, 15.5}, {9.5, 19}, {9.5, 21.5}, {2.5, 19.5}}, Part::Wing);
  s.Box(8.5, 4.5, 9.5, 8.5, Part::Gun);
  // Starting at 0.5 leaves out the centre column, so the mirror image makes a second, separate
  // nozzle.
  s.Box(0.5, 20, 2, 21, Part::Engine);
  s.Box(0.5, 21, 2, 23, Part::Flame);
  s.Ellipse(0, 5.5, 1, 1.8, Part::Glass);
  s.Dot(9, 19, Part::Lamp);
  return s.Shade({Ramp::Silver, Ramp::Blue, lamp});
}

// Kind 9: twin hulls joined by a bridge.
EpPicture TwinHull(int lamp) {
  ShipDrawing s(17, 21);
  // The outline stays clear of the centre line, so mirroring yields two hulls instead of one.
  s.Polygon({{5, 0}, {6.5, 3}, {7.5, 9}, {7.5, 17}, {6.5, 18}, {3.5, 18}, {2.5, 17}, {2.5, 4}},
            Part::Hull);
  // Reaches column 3, the hull's innermost, and so ties the two halves together.
  s.Box(0, 7, 3, 12.5, Part::Wing);
  s.Box(3.5, 10, 6.5, 15, Part::Plate);
  s.Box(3.5, 18, 6.5, 19, Part::Engine);
  s.Box(3.5, 19, 6.5, 21, Part::Flame);
  s.Ellipse(0, 9.5, 1.2, 1.5, Part::Glass);
  s.Ellipse(5, 4, 0.8, 1.3, Part::Gun);
  s.Dot(7, 9, Part::Lamp);
  return s.Shade({Ramp::Bronze, Ramp::Crimson, lamp});
}

// Kind 10: the battleship, long and broad, with turrets along its back.
EpPicture Battleship(int lamp) {
  // The longest side of all the ships. The 48 pixel icon has room for 48 - 3 = 45 pixels, so this
  // picture fits it exactly, and one row more would shut it out.
  ShipDrawing s(35, 45);
  s.Polygon({{0, 0}, {2, 2}, {3.5, 6}, {5, 12}, {6.5, 20}, {7, 30}, {8, 38}, {6, 42}, {0, 42}},
            Part::Hull);
  s.Polygon({{5, 13}, {11, 17}, {13, 23}, {13, 32}, {9.5, 36}, {6, 34}}, Part::Wing);
  // Overlaps the inner wing and is the same part, so both are shaded as one surface.
  s.Polygon({{7, 24}, {16, 32}, {17.5, 37}, {17.5, 39}, {13.5, 39}, {8, 37}}, Part::Wing);
  s.Box(0, 27, 2.5, 36, Part::Plate);
  s.Box(9, 21, 11, 30, Part::Plate);
  s.Ellipse(0, 14, 1.8, 1.8, Part::Gun);
  s.Ellipse(0, 20, 2.2, 2.2, Part::Gun);
  // Sits on the side plate and must follow it. Mirrored, it adds two turrets to the two on the
  // centre line.
  s.Ellipse(10, 25.5, 1.6, 1.6, Part::Gun);
  s.Box(2, 38, 7, 42, Part::Engine);
  s.Box(2.5, 42, 6.5, 45, Part::Flame);
  s.Box(14, 37, 17, 40, Part::Engine);
  s.Box(14.5, 40, 16.5, 42, Part::Flame);
  s.Ellipse(0, 8, 1.3, 2.4, Part::Glass);
  // Lands on the corner of the outer engine in the last column, so it comes after that box.
  s.Dot(17, 37, Part::Lamp);
  return s.Shade({Ramp::Bronze, Ramp::Crimson, lamp});
}

// Kind 11: a carrier, a long flight deck between two hangar pods.
EpPicture Carrier(int lamp) {
  ShipDrawing s(29, 35);
  s.Polygon({{0, 0}, {2.5, 2}, {5, 6}, {6.5, 12}, {7, 30}, {5.5, 32.5}, {0, 32.5}}, Part::Hull);
  s.Polygon({{6.5, 9}, {10, 6.5}, {13, 8.5}, {14.5, 13}, {14.5, 27}, {13, 30}, {6.5, 30}},
            Part::Wing);
  s.Box(9, 9.5, 12.5, 11.5, Part::Engine);
  s.Box(10, 14, 12.5, 26, Part::Plate);
  s.Box(0, 8, 1.6, 30, Part::Plate);
  // With dx = 0 a dot is its own mirror, so this makes four single lamps down the deck. They lie
  // on the centre plate and would vanish if it were drawn later.
  for (int y : {10, 15, 20, 25})
    s.Dot(0, y, Part::Lamp);
  s.Box(2.5, 32.5, 6, 33.5, Part::Engine);
  s.Box(2.5, 33.5, 6, 35, Part::Flame);
  s.Box(10, 30, 12.5, 31.5, Part::Flame);
  s.Ellipse(0, 4.5, 1, 1.6, Part::Glass);
  s.Dot(14, 14, Part::Lamp);
  return s.Shade({Ramp::Console, Ramp::Iron, lamp});
}

// Kind 12: a needle-nosed ship inside a ring.
EpPicture RingShip(int lamp) {
  ShipDrawing s(19, 25);
  s.Ellipse(0, 15, 9.5, 6.5, Part::Wing);
  // Cuts the ellipse down to a ring. It must come before the hull, or it would cut that away too.
  // In row 15 the hull then fills columns 0 to 2, columns 3 to 6 stay transparent and the ring
  // takes 7 to 9.
  s.Ellipse(0, 15, 7, 4.2, Part::None);
  s.Polygon({{0, 0}, {1, 5}, {2.5, 9}, {3, 17}, {2.5, 22}, {0, 22}}, Part::Hull);
  s.Box(0, 12, 1.5, 18, Part::Plate);
  s.Box(0, 22, 1.5, 23, Part::Engine);
  s.Box(0, 23, 1.5, 25, Part::Flame);
  s.Ellipse(0, 8.5, 0.9, 1.6, Part::Glass);
  s.Dot(9, 15, Part::Lamp);
  return s.Shade({Ramp::Iron, Ramp::Console, lamp});
}

// Kind 13: a fast arrowhead with a notched tail.
EpPicture Arrowhead(int lamp) {
  ShipDrawing s(15, 17);
  // The corner at (2, 13) lies ahead of (5, 15.5) and makes the notch; the flame is drawn into it
  // afterwards.
  s.Polygon({{0, 0}, {2, 4}, {6, 12}, {7.5, 15.5}, {5, 15.5}, {2, 13}, {0, 14}}, Part::Hull);
  s.Polygon({{2.5, 8}, {3.5, 7}, {4.5, 13}, {3.5, 14}}, Part::Wing);
  s.Box(0, 13.5, 1.5, 17, Part::Flame);
  s.Ellipse(0, 6, 0.8, 1.8, Part::Glass);
  s.Dot(7, 14, Part::Lamp);
  return s.Shade({Ramp::Crimson, Ramp::Orange, lamp});
}

// Kind 14: a scout, a thin needle with small wings.
EpPicture Scout(int lamp) {
  ShipDrawing s(11, 13);
  s.Polygon({{0, 0}, {1, 3}, {1.6, 9}, {1.6, 11}, {0, 11}}, Part::Hull);
  s.Polygon({{1, 6.5}, {5.5, 9}, {5.5, 11}, {1.5, 10.5}}, Part::Wing);
  // A half width of 0.6 takes in the centre column alone, as does that of the window.
  s.Box(0, 11, 0.6, 13, Part::Flame);
  s.Ellipse(0, 4, 0.6, 1, Part::Glass);
  s.Dot(5, 9, Part::Lamp);
  return s.Shade({Ramp::Silver, Ramp::Blue, lamp});
}

// Kind 15: a fighter-bomber with canards and bomb pods.
EpPicture Bomber(int lamp) {
  ShipDrawing s(15, 17);
  s.Polygon({{0, 0}, {1.5, 3}, {2.5, 8}, {2.5, 14.5}, {0, 14.5}}, Part::Hull);
  s.Polygon({{2, 5}, {5, 4}, {5, 6}, {2.5, 7.5}}, Part::Wing);
  s.Polygon({{2.5, 9}, {7.5, 12}, {7.5, 14.5}, {2.5, 14}}, Part::Wing);
  // Covers columns 4 and 5, rows 9 to 12, and so sticks out a little ahead of the wing it hangs
  // on.
  s.Ellipse(4.5, 11, 0.8, 2, Part::Gun);
  s.Box(0, 14.5, 1.5, 17, Part::Flame);
  s.Ellipse(0, 5, 0.8, 1.5, Part::Glass);
  s.Dot(7, 12, Part::Lamp);
  return s.Shade({Ramp::Steel, Ramp::Blue, lamp});
}

}  // namespace

// The spans point into constant arrays that last for the whole run, so callers may keep them.
std::span<const int> KindsOf(Family family) {
  switch (family) {
    case Family::Player:
      return PlayerKinds;
    case Family::Enemy:
      return EnemyKinds;
    case Family::Neutral:
      break;
  }
  return NeutralKinds;
}

// Searches the player's and the enemy's lists; a number in neither, even one that is no ship kind,
// counts as neutral.
Family FamilyOf(int kind) {
  for (Family f : {Family::Player, Family::Enemy}) {
    for (int k : KindsOf(f))
      if (k == kind) return f;
  }
  return Family::Neutral;
}

EpPicture MakeShip(int kind) {
  const int lamp = LampOf(FamilyOf(kind));
  // A new kind needs a case here as well as a higher ShipKinds, and an entry in a family list;
  // without the case it is drawn as the single pixel below.
  switch (kind) {
    case 1:
      return Cruiser(lamp);
    case 2:
      return Frigate(lamp);
    case 3:
      return Saucer(lamp);
    case 4:
      return Dart(lamp);
    case 5:
      return Interceptor(lamp);
    case 6:
      return Hammerhead(lamp);
    case 7:
      return Claw(lamp);
    case 8:
      return Striker(lamp);
    case 9:
      return TwinHull(lamp);
    case 10:
      return Battleship(lamp);
    case 11:
      return Carrier(lamp);
    case 12:
      return RingShip(lamp);
    case 13:
      return Arrowhead(lamp);
    case 14:
      return Scout(lamp);
    case 15:
      return Bomber(lamp);
    default:
      // One pixel rather than none, so the longer side by which the icon code divides is never 0.
      return EpPicture(1, 1);
  }
}
