/*
 * The overlay text and the cursor are drawn straight into a page, after the frame's view. The
 * versions that take a Game gather the clip, mouse and view from it and call the versions that do
 * the drawing. The cursor's colour is a request for one frame: it is used once and then set back
 * to 1.
 */
#include "shell/overlay.h"

#include <array>
#include <string>
#include <string_view>

#include "lib/font.h"
#include "lib/keyboard.h"
#include "lib/lines.h"
#include "math/round.h"
#include "shell/game.h"

namespace {

constexpr uint8_t kOverlayColour = 29;

// A label and a number as one text, made on the stack: the overlay is drawn in
// every frame and allocates nothing.
void DrawLabelled(const Clip& clip, uint16_t y, std::string_view label, int32_t n, Page& page) {
  // Both copies are bounded by the space left, so a long label shortens the number instead of
  // running past the array.
  std::array<char, 48> text{};
  std::string number = NumberText(n);  // at most 11 characters: no heap
  size_t length = label.copy(text.data(), text.size());
  length += number.copy(text.data() + length, text.size() - length);
  DrawText(clip, 1, y, std::string_view(text.data(), length), kOverlayColour, page);
}

}  // namespace

void DrawStatusOverlay(Page& page, const Clip& clip, int32_t idleCount, uint16_t frameRate,
                       const MouseRegs& mouse, const View& view, uint8_t key) {
  const auto mx = static_cast<int16_t>(mouse.MouseCX);
  const auto my = static_cast<int16_t>(mouse.MouseDX);
  // The mouse position is read as signed, so 0xFFFF counts as -1. The sum is made in 64 bits and
  // cannot overflow before Low32 reduces it.
  const int32_t worldX = Low32(int64_t{mx} + view.ViewX);
  const int32_t worldY = Low32(int64_t{my} + view.ViewY);
  DrawLabelled(clip, 1, "Verbl. Zeit: ", idleCount, page);
  DrawLabelled(clip, 8, "        FPS: ", frameRate, page);
  DrawLabelled(clip, 16, "m3: ", worldX, page);
  DrawLabelled(clip, 24, "m4: ", worldY, page);
  // There is no closing zero, so the length has to come from sizeof.
  const char keyText[] = {'k', 'e', 'y', ':', ' ', static_cast<char>(key)};
  DrawText(clip, 1, 40, std::string_view(keyText, sizeof keyText), kOverlayColour, page);
}

void DrawMouseCursor(Page& page, Clip& clip, Overlay& overlay, const MouseRegs& mouse) {
  // A kind of 0 returns before the reset below, so the cursor stays hidden until other code sets
  // another kind.
  if (overlay.CursorKind == 0) return;
  const int16_t savedRight = clip.ClipRight;
  clip.ClipRight = ScreenWidth - 1;
  uint8_t c = 6;
  switch (overlay.CursorKind) {
    case 1:
      c = 26;
      break;
    case 2:
      c = 30;
      break;
    case 3:
      c = 20;
      break;
    default:
      break;
  }
  const auto mx = static_cast<int16_t>(mouse.MouseCX);
  const auto my = static_cast<int16_t>(mouse.MouseDX);
  const int16_t mx6 = Low16(mx + 6);
  const int16_t mx10 = Low16(mx + 10);
  const int16_t my6 = Low16(my + 6);
  const int16_t my10 = Low16(my + 10);
  // With the mouse at (100, 50) the corners are (100, 50), (110, 56) and (106, 60); the edge
  // opposite the tip is one colour number lower.
  DrawLine(clip, mx, my, mx10, my6, c, page);
  DrawLine(clip, mx, my, mx6, my10, c, page);
  DrawLine(clip, mx6, my10, mx10, my6, Low8(c - 1), page);
  overlay.CursorKind = 1;
  clip.ClipRight = savedRight;
}

void DrawStatusOverlay(Game& g) {
  const uint16_t frameRate = FrameRate(g.frame, g.pc);
  DrawStatusOverlay(g.BackPage(), g.vga.clip, g.speed.IdleCount, frameRate, g.mouse, g.view,
                    g.input.Key);
}

void DrawMouseCursor(Game& g) {
  DrawMouseCursor(g.BackPage(), g.vga.clip, g.overlay, g.mouse);
}
