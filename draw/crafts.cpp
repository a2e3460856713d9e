#include "draw/crafts.h"

uint8_t SideColour(uint8_t side) {
  switch (side) {
    case 1: return 30;
    case 2: return 20;
    case 3: return 40;
    case 4: return 50;
    case 20: return 170;
    case 30: return 170;
    case 40: return 160;
    default: return 5;
  }
}
