#include "ui/commandview.h"

#include "shell/game.h"

// TODO(interface issue): the command view.
void CommandView(Game&) {}
