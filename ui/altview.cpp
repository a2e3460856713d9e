#include "ui/altview.h"

#include "shell/game.h"

// TODO(interface issue): the map view.
void AltView(Game&) {}
