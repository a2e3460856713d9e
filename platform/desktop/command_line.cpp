#include "platform/desktop/command_line.h"

#include <string_view>

const char* const DesktopUsage =
    "usage: kestrom [options] [VERSION]\n"
    "  --data DIR       read the game's data from DIR\n"
    "  --home DIR       keep the player's files (logs, screenshots, recordings) in DIR\n"
    "  --scale N        show the screen N times enlarged, 1 to 16\n"
    "  --fullscreen     start in fullscreen\n"
    "  --window         start in a window\n"
    "  --square-pixels  square pixels instead of the 4:3 shape\n"
    "  --no-autopause   play on when the window loses the focus\n"
    "  --record FILE    record the seed and every frame's input as a script\n"
    "  --replay FILE    watch a recording (its seed, its input) up to its end, then play on;\n"
    "                   Left/Right, Page Up/Down, Home and End seek\n"
    "  --help           this text\n"
    "  --version        the program's name and version\n"
    "VERSION appends the version banners of the game's modules to VERSION.LOG.\n"
    "In the window: F1 help, F9 pause, F6 one frame, F7/F8 slower/faster, F11 fullscreen,\n"
    "F12 screenshot, Shift+F12 GIF, Ctrl+F10 release the mouse.\n";

namespace {

enum class Takes { Nothing, Value };

struct OptionName {
  std::string_view Name;
  Takes What;
};

constexpr OptionName kOptions[] = {
    {"--data", Takes::Value},           {"--home", Takes::Value},
    {"--scale", Takes::Value},          {"--fullscreen", Takes::Nothing},
    {"--window", Takes::Nothing},       {"--square-pixels", Takes::Nothing},
    {"--no-autopause", Takes::Nothing}, {"--record", Takes::Value},
    {"--replay", Takes::Value},         {"--help", Takes::Nothing},
    {"--version", Takes::Nothing},
};

const OptionName* Find(std::string_view name) {
  for (const OptionName& o : kOptions) {
    if (o.Name == name) return &o;
  }
  return nullptr;
}

// Stores one option with its value; false with error set when the value is wrong.
bool Take(std::string_view name, const std::string& value, CommandLine& out, std::string& error) {
  if (name == "--data") {
    out.Dirs.Data = value;
  } else if (name == "--home") {
    out.Dirs.Home = value;
  } else if (name == "--scale") {
    int scale = 0;
    if (!ParseWhole(value, 1, 16, scale)) {
      error = "--scale needs a whole number from 1 to 16, not '" + value + "'";
      return false;
    }
    out.Scale = scale;
  } else if (name == "--fullscreen") {
    out.Fullscreen = true;
  } else if (name == "--window") {
    out.Fullscreen = false;
  } else if (name == "--square-pixels") {
    out.SquarePixels = true;
  } else if (name == "--no-autopause") {
    out.NoAutoPause = true;
  } else if (name == "--record") {
    out.RecordPath = value;
  } else if (name == "--replay") {
    out.ReplayPath = value;
  } else if (name == "--help") {
    out.Help = true;
  } else if (name == "--version") {
    out.Version = true;
  }
  return true;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
  out = CommandLine{};
  size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") {
      ++i;
      break;
    }
    if (a.size() < 2 || a[0] != '-') break;  // the game's own arguments begin
    const size_t equals = a.find('=');
    const std::string_view name = std::string_view(a).substr(0, equals);
    const OptionName* option = Find(name);
    if (!option) {
      error = "unknown option '" + std::string(name) + "'";
      return false;
    }
    std::string value;
    if (option->What == Takes::Value) {
      if (equals != std::string::npos) {
        value = a.substr(equals + 1);
      } else if (i + 1 < args.size()) {
        value = args[++i];
      }
      if (value.empty()) {
        error = std::string(name) + " needs a value";
        return false;
      }
    } else if (equals != std::string::npos) {
      error = std::string(name) + " takes no value";
      return false;
    }
    if (!Take(name, value, out, error)) return false;
  }
  out.GameArguments.assign(args.begin() + static_cast<long>(i), args.end());
  return true;
}

void ApplyCommandLine(const CommandLine& line, DesktopSettings& settings) {
  if (line.Scale) settings.Scale = *line.Scale;
  if (line.Fullscreen) settings.Fullscreen = *line.Fullscreen;
  if (line.SquarePixels) settings.Aspect = false;
  if (line.NoAutoPause) settings.AutoPause = false;
  if (!line.RecordPath.empty()) settings.RecordPath = line.RecordPath;
}
