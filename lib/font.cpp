/*
 * Turns a table of readable dot patterns into glyph tables at compile time and draws strings from
 * them pixel by pixel. The one pattern table feeds three results: the pixels of each glyph, its
 * character code and the reverse lookup from character to glyph, so they agree by construction.
 * DrawText takes each text byte through the reverse lookup to a glyph number, then writes that
 * glyph's ink with PutPixel, which does the clipping.
 */
#include "lib/font.h"

namespace {

// Glyph j draws the character FontChars[j]; rows from the top, X is ink.
struct GlyphPattern {
  // The byte a text must contain to get this glyph; as a number it does not depend on the encoding
  // of the source.
  uint8_t Char;
  // Five groups of five marks with a blank between them, 29 characters in all; BuildGlyphs drops
  // the blanks.
  const char* Rows;
};

// An entry's place here is its glyph number less one, so inserting or moving an entry renumbers
// the glyphs after it. A new entry also needs FontGlyphCount raised, and that count must stay
// below 256 because the reverse lookup holds glyph numbers in a byte.
constexpr GlyphPattern kGlyphPatterns[FontGlyphCount] = {
    {0x41, "..X.. .X.X. .X.X. X...X X...X"},  // 1 A
    {0x42, "XXXX. X...X XXXX. X...X XXXX."},  // 2 B
    {0x43, ".XXXX X.... X.... X.... .XXXX"},  // 3 C
    {0x44, "XXXX. X...X X...X X...X XXXX."},  // 4 D
    {0x45, "XXXXX X.... XXXX. X.... XXXXX"},  // 5 E
    {0x46, "XXXXX X.... XXXX. X.... X...."},  // 6 F
    {0x47, ".XXXX X.... X..XX X...X .XXXX"},  // 7 G
    {0x48, "X...X X...X XXXXX X...X X...X"},  // 8 H
    {0x49, ".XXX. ..X.. ..X.. ..X.. .XXX."},  // 9 I
    {0x4A, ".XXX. ..X.. ..X.. ..X.. XX..."},  // 10 J
    {0x4B, "X...X X..X. XXX.. X..X. X...X"},  // 11 K
    {0x4C, "X.... X.... X.... X.... XXXXX"},  // 12 L
    {0x4D, "X...X XX.XX X.X.X X...X X...X"},  // 13 M
    {0x4E, "X...X XX..X X.X.X X..XX X...X"},  // 14 N
    {0x4F, ".XXX. X...X X...X X...X .XXX."},  // 15 O
    {0x50, "XXXX. X...X XXXX. X.... X...."},  // 16 P
    {0x51, ".XXX. X...X X...X X..XX .XXX."},  // 17 Q
    {0x52, "XXXX. X...X XXXX. X..X. X...X"},  // 18 R
    {0x53, ".XXXX X.... .XXX. ....X XXXX."},  // 19 S
    {0x54, "XXXXX ..X.. ..X.. ..X.. ..X.."},  // 20 T
    {0x55, "X...X X...X X...X X...X .XXX."},  // 21 U
    {0x56, "X...X X...X X...X .X.X. ..X.."},  // 22 V
    {0x57, "X...X X...X X.X.X XX.XX X...X"},  // 23 W
    {0x58, "X...X .X.X. ..X.. .X.X. X...X"},  // 24 X
    {0x59, "X...X .X.X. ..X.. ..X.. ..X.."},  // 25 Y
    {0x5A, "XXXXX ...X. ..X.. .X... XXXXX"},  // 26 Z
    {0x30, ".XXX. X..XX X.X.X XX..X .XXX."},  // 27 0
    {0x31, "....X ....X ....X ....X ....X"},  // 28 1
    {0x32, "XXXXX ....X XXXXX X.... XXXXX"},  // 29 2
    {0x33, "XXXXX ....X .XXXX ....X XXXXX"},  // 30 3
    {0x34, "X...X X...X XXXXX ....X ....X"},  // 31 4
    {0x35, "XXXXX X.... XXXXX ....X XXXXX"},  // 32 5
    {0x36, "XXXXX X.... XXXXX X...X XXXXX"},  // 33 6
    {0x37, "XXXXX ....X ....X ....X ....X"},  // 34 7
    {0x38, "XXXXX X...X XXXXX X...X XXXXX"},  // 35 8
    {0x39, "XXXXX X...X XXXXX ....X XXXXX"},  // 36 9
    {0x21, "..X.. ..X.. ..X.. ..... ..X.."},  // 37 !
    {0x3F, ".XXX. ...X. ..XX. ..... ..X.."},  // 38 ?
    {0x2E, "..... ..... ..... ..... ..X.."},  // 39 .
    {0x2C, "..... ..... ..... ..X.. .XX.."},  // 40 ,
    {0x3A, "..... ..X.. ..... ..X.. ....."},  // 41 :
    {0x20, "..... ..... ..... ..... ....."},  // 42 blank
    {0x2D, "..... ..... XXXXX ..... ....."},  // 43 -
    {0x2B, "..X.. ..X.. XXXXX ..X.. ..X.."},  // 44 +
    {0x2A, "X.X.X .XXX. XXXXX .XXX. X.X.X"},  // 45 *
    {0x2F, "....X ...X. ..X.. .X... X...."},  // 46 /
    {0x3D, "..... XXXXX ..... XXXXX ....."},  // 47 =
    {0x5C, "X.... .X... ..X.. ...X. ....X"},  // 48 backslash
    {0x7C, "..X.. ..X.. ..X.. ..X.. ..X.."},  // 49 vertical bar
    {0x3E, ".X... ..X.. ...X. ..X.. .X..."},  // 50 >
    {0x3C, "...X. ..X.. .X... ..X.. ...X."},  // 51 <
    {0x29, "X.... .X... .X... .X... X...."},  // 52 )
    {0x28, "....X ...X. ...X. ...X. ....X"},  // 53 (
    {0x5D, ".XXX. ...X. ...X. ...X. .XXX."},  // 54 ]
    {0x5B, ".XXX. .X... .X... .X... .XXX."},  // 55 [
    {0x25, "X...X ...X. ..X.. .X... X...X"},  // 56 %
    {0x23, ".X.X. XXXXX .X.X. XXXXX .X.X."},  // 57 #
    {0x24, ".XXXX X.X.. .XXX. ..X.X XXXX."},  // 58 $
    {0x5E, "..X.. .X.X. X...X ..... ....."},  // 59 ^
    {0x61, "X.... .X... ..X.. .X.X. X...X"},  // 60 a
    {0x62, "X.... X.... XXXX. X...X XXXX."},  // 61 b
    {0x63, "..... ..... .XXX. X.... .XXX."},  // 62 c
    {0x64, "....X ....X .XXXX X...X .XXXX"},  // 63 d
    {0x65, "..... .XXX. XXXXX X.... .XXXX"},  // 64 e
    {0x66, "..XX. ..X.. .XXX. ..X.. ..X.."},  // 65 f
    {0x67, ".XXX. X...X .XXXX ....X .XXX."},  // 66 g
    {0x68, "X.... X.... XXXX. X...X X...X"},  // 67 h
    {0x69, "..X.. ..... ..X.. ..X.. ..X.."},  // 68 i
    {0x6A, "..X.. ..... ..X.. ..X.. .XX.."},  // 69 j
    {0x6B, "X.... X.... X.XX. XX... X.XX."},  // 70 k
    {0x6C, "..X.. ..X.. ..X.. ..X.. ..XX."},  // 71 l
    {0x6D, "..... ..... XXXX. X.X.X X.X.X"},  // 72 m
    {0x6E, "..... ..... .XXX. .X..X .X..X"},  // 73 n
    {0x6F, "..... ..... .XXX. X...X .XXX."},  // 74 o
    {0x70, "..... XXXX. X...X XXXX. X...."},  // 75 p
    {0x71, "..... .XXX. X...X .XXXX ....X"},  // 76 q
    {0x72, "..... ..... .XXX. .X... .X..."},  // 77 r
    {0x73, "..... ..... .XXXX ..X.. XXXX."},  // 78 s
    {0x74, "..X.. .XXX. ..X.. ..X.. ..XX."},  // 79 t
    {0x75, "..... ..... .X..X .X..X .XXXX"},  // 80 u
    {0x76, "..... ..... .X..X .X..X ..XX."},  // 81 v
    {0x77, "..... ..... X.X.X X.X.X .X.X."},  // 82 w
    {0x78, "..... ..... .X.X. ..X.. .X.X."},  // 83 x
    {0x79, "..... X...X .X.X. ..X.. .X..."},  // 84 y
    {0x7A, "..... ..... XXXX. ..X.. XXXX."},  // 85 z
    {0x84, ".X.X. ..... .XX.X X..XX .XX.X"},  // 86 a umlaut
    {0x94, ".X.X. ..... .XXX. X...X .XXX."},  // 87 o umlaut
    {0x81, ".X.X. ..... X...X X...X .XXX."},  // 88 u umlaut
    {0x8E, ".X.X. ..... .XXX. XXXXX X...X"},  // 89 A umlaut
    {0x99, ".X.X. ..... .XXX. X...X .XXX."},  // 90 O umlaut
    {0x9A, ".X.X. ..... X...X X...X .XXX."},  // 91 U umlaut
    {0x40, ".XXX. XX.XX XX.XX XXXX. .XXXX"},  // 92 at sign
    {0x27, "...X. ..X.. ..... ..... ....."},  // 93 '
    {0x26, ".XX.. X..X. .XXXX X..X. .XXXX"},  // 94 &
    {0x5F, "..... ..... ..... ..... XXXXX"},  // 95 _
    {0x22, ".X..X X..X. ..... ..... ....."},  // 96 "
    {0x7E, ".XXXX X.XX. X.X.. X.XX. .XXXX"},  // 97 ~
    {0x01, ".XXXX XX..X X.... X.XX. .XXXX"},  // 98 code 01h
    {0x03, ".XXX. XXXXX XXXXX XXXXX .XXX."},  // 99 code 03h
    {0x18, "..X.. .XXX. XXXXX ..X.. ..X.."},  // 100 code 18h
    {0x19, "..X.. ..X.. XXXXX .XXX. ..X.."},  // 101 code 19h
    {0x1B, "..X.. .XX.. XXXXX .XX.. ..X.."},  // 102 code 1Bh
    {0x1A, "..X.. ..XX. XXXXX ..XX. ..X.."},  // 103 code 1Ah
    {0x00, "XXXXX XXXXX XXXXX XXXXX XXXXX"},  // 104 code 00h
};

constexpr std::array<Glyph, FontGlyphCount + 1> BuildGlyphs() {
  std::array<Glyph, FontGlyphCount + 1> glyphs{};
  for (int j = 1; j <= FontGlyphCount; ++j) {
    const char* p = kGlyphPatterns[j - 1].Rows;
    int b = 0;
    for (; *p != 0; ++p) {
      if (*p == ' ') continue;
      // b counts marks without the blanks: the second row of A, ".X.X.", starts at string index 6
      // but at b = 5, so its first ink lands in entry 6. A pattern with more than 25 marks would
      // index past the glyph and stop the compilation.
      glyphs[j][b++] = *p == 'X' ? 1 : 0;
    }
  }
  return glyphs;
}

constexpr std::array<uint8_t, FontGlyphCount + 1> BuildChars() {
  std::array<uint8_t, FontGlyphCount + 1> chars{};
  for (int j = 1; j <= FontGlyphCount; ++j)
    chars[j] = kGlyphPatterns[j - 1].Char;
  return chars;
}

// For each character the first glyph that draws it, 0 for none: what a search
// of FontChars from glyph 1 on finds.
constexpr std::array<uint8_t, 256> BuildGlyphOf() {
  // Real glyph numbers start at 1, which leaves 0 free to mean none. Character 00h is not such a
  // case: it maps to glyph 104, a solid block.
  std::array<uint8_t, 256> glyphOf{};
  // Counting down lets the lowest glyph number be written last, so it wins if two entries name the
  // same character.
  for (int j = FontGlyphCount; j >= 1; --j)
    glyphOf[kGlyphPatterns[j - 1].Char] = static_cast<uint8_t>(j);
  return glyphOf;
}
constexpr std::array<uint8_t, 256> kGlyphOf = BuildGlyphOf();

}  // namespace

// Both tables are fixed at compile time, so code that runs while other globals are being set up
// can already read them.
constinit const std::array<Glyph, FontGlyphCount + 1> FontGlyphs = BuildGlyphs();
constinit const std::array<uint8_t, FontGlyphCount + 1> FontChars = BuildChars();

void DrawText(const Clip& clip, uint16_t x, uint16_t y, std::string_view text, uint8_t colour,
              Page& page) {
  // Characters after the 255th are ignored.
  const size_t length = text.size() < 255 ? text.size() : 255;
  for (size_t i = 1; i <= length; ++i) {
    // Where char is signed, a code such as 84h would be negative and index outside the lookup
    // without this cast.
    const auto ch = static_cast<uint8_t>(text[i - 1]);
    const int j = kGlyphOf[ch];
    if (j == 0) continue;                              // no glyph: the cell stays empty
    // The offset wraps after 43 characters: the 43rd gets 6 * 42 = 252, the 44th gets 258 - 256 =
    // 2 and is drawn over the start of the text.
    const auto o = static_cast<uint8_t>(6 * (i - 1));  // held in 8 bits
    const Glyph& g = FontGlyphs[j];
    for (int l = 1; l <= 5; ++l) {
      for (int k = 1; k <= 5; ++k) {
        // Only ink is written, so the old picture shows through the gaps; a caller replacing text
        // must clear the place first.
        if (g[(l - 1) * 5 + (k - 1)] != 1) continue;
        // The sums wrap at 16 bits, which lets text hang over the left or top edge: with x = 65534
        // (-2), column 1 gives 65535 and is clipped, while column 3 gives 65537 and lands on 1.
        PutPixel(clip, static_cast<uint16_t>(x + o + k), static_cast<uint16_t>(y + l), colour,
                 page);
      }
    }
  }
}
