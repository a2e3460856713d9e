#include "shell/overlay.h"

#include "shell/game.h"

// TODO(screen issue): the five texts and the cursor.
void DrawStatusOverlay(Game& g) { FrameRate(g.frame, g.pc); }

void DrawMouseCursor(Game& g) { g.overlay.CursorKind = 1; }
