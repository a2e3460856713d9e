// The background picture "ep\bgpic.ep", read into the background page.
#include <memory>

#include "fuzz_support.h"
#include "platform/headless/headless.h"
#include "shell/game.h"
#include "shell/program.h"

// LoadBackground fills a page of game->vga, so AllocPages has to run before it. The input passes
// when the load finishes or stops with an error that Clean catches.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Put("ep\\bgpic.ep", data, size);
  HeadlessBackend backend(true);
  PC pc(backend);
  auto game = std::make_unique<Game>(pc, fuzz::Services());
  AllocPages(game->vga, 2);
  fuzz::Clean([&] { LoadBackground(*game); });
  return 0;
}
