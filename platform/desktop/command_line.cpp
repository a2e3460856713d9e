#include "platform/desktop/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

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
    "File names are taken from the working directory.\n"
    "VERSION appends the version banners of the game's modules to VERSION.LOG.\n"
    "In the window: F1 help, F9 pause, F6 one frame, F7/F8 slower/faster, F11 fullscreen,\n"
    "F12 screenshot, Shift+F12 GIF, Ctrl+F10 release the mouse.\n";

namespace {

// The options' values as CLI11 leaves them, before they are checked.
struct Given {
  std::string Data, Home, Scale, Record, Replay;
};

constexpr const char* kFlags[] = {"--fullscreen",   "--window", "--square-pixels",
                                  "--no-autopause", "--help",   "--version"};

// The parser of the options; the game's own arguments are left over.
void Describe(CLI::App& app, Given& given) {
  app.set_help_flag();  // --help is an option like the others, and -h none
  app.prefix_command();
  app.add_option("--data", given.Data);
  app.add_option("--home", given.Home);
  app.add_option("--scale", given.Scale);
  app.add_option("--record", given.Record);
  app.add_option("--replay", given.Replay);
  for (const char* flag : kFlags)
    app.add_flag(flag);
}

// A switch given a value (--window=1), among the arguments the options took;
// empty when none is.
std::string SwitchWithValue(const std::vector<std::string>& taken) {
  for (const std::string& a : taken) {
    for (std::string_view flag : kFlags) {
      if (a.size() > flag.size() && a.compare(0, flag.size(), flag) == 0 && a[flag.size()] == '=')
        return std::string(flag);
    }
  }
  return "";
}

// The option named at the start of CLI11's message ("--scale: 1 required ...").
const CLI::Option* Named(const CLI::App& app, const std::string& message) {
  const std::string name = message.substr(0, message.find(':'));
  for (const CLI::Option* o : app.get_options()) {
    if (o->check_name(name)) return o;
  }
  return nullptr;
}

fs::path Absolute(const std::string& name, const fs::path& workDir) {
  return (fs::path(name).is_absolute() ? fs::path(name) : workDir / name).lexically_normal();
}

// A value the option needs; false with error set when it is empty.
bool Value(const CLI::App& app, const char* name, const std::string& given, std::string& error) {
  if (app.count(name) == 0 || !given.empty()) return true;
  error = std::string(name) + " needs a value";
  return false;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, const fs::path& workDir,
                      CommandLine& out, std::string& error) {
  out = CommandLine{};
  CLI::App app;
  Given given;
  Describe(app, given);
  try {
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    const CLI::Option* option = Named(app, e.what());
    error = option ? option->get_name() + " needs a value" : e.what();
    return false;
  }

  std::vector<std::string> rest = app.remaining();
  if (!rest.empty() && rest.front() == "--") {
    rest.erase(rest.begin());
  } else if (!rest.empty() && rest.front().size() >= 2 && rest.front()[0] == '-') {
    error = "unknown option '" + rest.front().substr(0, rest.front().find('=')) + "'";
    return false;
  }
  const std::string flag =
      SwitchWithValue({args.begin(), args.end() - static_cast<long>(rest.size())});
  if (!flag.empty()) {
    error = flag + " takes no value";
    return false;
  }
  out.GameArguments = rest;

  for (const auto& [name, value] :
       {std::pair<const char*, const std::string&>{"--data", given.Data},
        {"--home", given.Home},
        {"--scale", given.Scale},
        {"--record", given.Record},
        {"--replay", given.Replay}}) {
    if (!Value(app, name, value, error)) return false;
  }
  if (app.count("--scale")) {
    int scale = 0;
    if (!ParseWhole(given.Scale, 1, 16, scale)) {
      error = "--scale needs a whole number from 1 to 16, not '" + given.Scale + "'";
      return false;
    }
    out.Scale = scale;
  }
  if (app.count("--data")) out.Dirs.Data = Absolute(given.Data, workDir).string();
  if (app.count("--home")) out.Dirs.Home = Absolute(given.Home, workDir).string();
  if (app.count("--record")) out.RecordPath = Absolute(given.Record, workDir).string();
  if (app.count("--replay")) out.ReplayPath = Absolute(given.Replay, workDir).string();
  for (const CLI::Option* o : app.parse_order()) {  // the last of --fullscreen and --window counts
    if (o->check_name("--fullscreen")) out.Fullscreen = true;
    if (o->check_name("--window")) out.Fullscreen = false;
  }
  out.SquarePixels = app.count("--square-pixels") > 0;
  out.NoAutoPause = app.count("--no-autopause") > 0;
  out.Help = app.count("--help") > 0;
  out.Version = app.count("--version") > 0;
  return true;
}

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
  std::error_code ec;
  return ParseCommandLine(args, fs::current_path(ec), out, error);
}

bool CheckDataOption(const CommandLine& line, std::string& error) {
  std::error_code ec;
  if (line.Dirs.Data.empty() || fs::is_directory(line.Dirs.Data, ec)) return true;
  error = "--data needs a directory; there is none at " + line.Dirs.Data;
  return false;
}

void ApplyCommandLine(const CommandLine& line, DesktopSettings& settings) {
  if (line.Scale) settings.Scale = *line.Scale;
  if (line.Fullscreen) settings.Fullscreen = *line.Fullscreen;
  if (line.SquarePixels) settings.Aspect = false;
  if (line.NoAutoPause) settings.AutoPause = false;
  if (!line.RecordPath.empty()) settings.RecordPath = line.RecordPath;
}
