/*
 * Paints a framed panel in the middle of the picture, then three lines of text over it, each with
 * its own ink and row.
 */
#include "platform/session/start_card.h"

const char* const StartCardLines[3] = {"Kestrom", "Click to start",
                                       "F1 help \u2014 hold Alt for the map"};

void DrawStartCard(RgbPicture& pic) {
  constexpr int kWidth = 220;
  constexpr int kHeight = 44;
  constexpr int kLeft = (PictureWidth - kWidth) / 2;
  constexpr int kTop = (PictureHeight - kHeight) / 2;
  const uint32_t edge = Rgb(120, 140, 190);
  FillRect(pic, kLeft, kTop, kWidth, kHeight, Rgb(16, 20, 36), 232);
  // The edges lie inside the filled rectangle and go on after it, or the fill would cover them.
  FillRect(pic, kLeft, kTop, kWidth, 1, edge);
  FillRect(pic, kLeft, kTop + kHeight - 1, kWidth, 1, edge);
  FillRect(pic, kLeft, kTop, 1, kHeight, edge);
  FillRect(pic, kLeft + kWidth - 1, kTop, 1, kHeight, edge);
  const uint32_t inks[3] = {Rgb(150, 200, 255), Rgb(255, 255, 255), Rgb(170, 180, 200)};
  const int rows[3] = {kTop + 6, kTop + 18, kTop + 31};
  for (int i = 0; i < 3; ++i) {
    const char* line = StartCardLines[i];
    // Centred on the picture, which is also the card's centre.
    DrawHostText(pic, (PictureWidth - HostTextWidth(line)) / 2, rows[i], line, inks[i]);
  }
}
