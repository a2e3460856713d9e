/*
 * Turns the program's arguments into a CommandLine and lays the result over the DesktopSettings.
 * CLI11 only sorts the arguments into raw strings, switches and leftovers; the checks around it
 * reword its errors and refuse what it lets pass. ParseCommandLine works in a fixed order: parse,
 * split off the game's own arguments, look for faults in the rest, and only then convert numbers
 * and paths. CheckDataOption and ApplyCommandLine work on its finished result, where an empty
 * string or an unset optional means that the option was not given.
 */
#include "platform/desktop/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

// The limits printed here stand as plain numbers in ValuesAreRight and ParseCommandLine too, so a
// new limit has to be entered in all three places.
const char* const DesktopUsage =
    "usage: kestrom [options] [VERSION]\n"
    "  --data DIR       read the game's data from DIR\n"
    "  --home DIR       keep the player's files (logs, screenshots, recordings) in DIR\n"
    "  --scale N        show the screen N times enlarged, 1 to 16\n"
    "  --fullscreen     start in fullscreen\n"
    "  --window         start in a window\n"
    "  --square-pixels  square pixels instead of the 4:3 shape\n"
    "  --no-autopause   play on when the window loses the focus\n"
    "  --mute           start with the sound off (F5 turns it on)\n"
    "  --volume N       the sound's loudness, 0 to 100 (default 100)\n"
    "  --record FILE    record the seed and every frame's input as a script\n"
    "  --replay FILE    watch a recording (its seed, its input) up to its end, then play on;\n"
    "                   Left/Right, Page Up/Down, Home and End seek\n"
    "  --help           this text\n"
    "  --version        the program's name and version\n"
    "File names are taken from the working directory.\n"
    "VERSION appends the version banners of the game's modules to VERSION.LOG.\n"
    "In the window: F1 help, F9 pause, F5 sound, F6 one frame, F7/F8 slower/faster,\n"
    "F11 fullscreen, F12 screenshot, Shift+F12 GIF, Ctrl+F10 release the mouse.\n";

namespace {

// The options' values as CLI11 leaves them, before they are checked.
struct Given {
  // Numbers are kept as text too, so that ParseWhole judges them and an error can quote what was
  // typed.
  std::string Data, Home, Scale, Record, Replay, Volume;
};

// Each name here must also be bound in Describe: ValuesAreRight looks it up with get_option, which
// throws for an option the parser does not know.
constexpr const char* kValueOptions[] = {"--data",   "--home",   "--scale",
                                         "--record", "--replay", "--volume"};
// Describe registers the switches from this list and TakenFault checks them against it, so a new
// switch is entered once here and read in ParseCommandLine.
constexpr const char* kFlags[] = {"--fullscreen", "--window", "--square-pixels", "--no-autopause",
                                  "--mute",       "--help",   "--version"};

// The parser of the options; the game's own arguments are left over.
void Describe(CLI::App& app, Given& given) {
  app.set_help_flag();  // --help is an option like the others, and -h none
  // Parsing stops at the first argument that is no option, and everything from there on is left
  // over: in "--mute VERSION --help" the game gets both VERSION and --help.
  app.prefix_command();
  // The parser writes through these pointers, so given must live until the parse is done. A
  // repeated option is no error: "--scale 2 --scale 3" leaves "3" in given.Scale.
  for (auto [name, value] : {std::pair<const char*, std::string*>{"--data", &given.Data},
                             {"--home", &given.Home},
                             {"--scale", &given.Scale},
                             {"--record", &given.Record},
                             {"--replay", &given.Replay},
                             {"--volume", &given.Volume}})
    app.add_option(name, *value)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  for (const char* flag : kFlags)
    app.add_flag(flag);
}

// What is wrong in the arguments the options took, which CLI11 lets pass: a
// switch given a value (--window=1), an empty value after "=" (--data=),
// which CLI11 would take from the next argument. Empty when nothing is.
std::string TakenFault(const std::vector<std::string>& taken) {
  for (const std::string& a : taken) {
    for (std::string_view flag : kFlags) {
      // "--window" has 8 characters, so in "--window=1" the "=" stands at index 8, just behind the
      // name.
      if (a.size() > flag.size() && a.compare(0, flag.size(), flag) == 0 && a[flag.size()] == '=')
        return std::string(flag) + " takes no value";
    }
    for (std::string_view option : kValueOptions) {
      // Only the bare "--data=" matches, one character longer than "--data"; "--data=x" is longer
      // and passes.
      if (a.size() == option.size() + 1 && a.compare(0, option.size(), option) == 0 &&
          a.back() == '=')
        return std::string(option) + " needs a value";
    }
  }
  return "";
}

// The option named at the start of CLI11's message ("--scale: 1 required ...").
const CLI::Option* Named(const CLI::App& app, const std::string& message) {
  // Without a colon, find gives npos and the whole message is looked up as a name. When no option
  // matches, the caller shows CLI11's message as it is.
  const std::string name = message.substr(0, message.find(':'));
  for (const CLI::Option* o : app.get_options()) {
    if (o->check_name(name)) return o;
  }
  return nullptr;
}

// Works on the text alone, so the file need not exist yet: "rec/../a.txt" in /games becomes
// /games/a.txt. Symbolic links are not resolved.
fs::path Absolute(const std::string& name, const fs::path& workDir) {
  return (fs::path(name).is_absolute() ? fs::path(name) : workDir / name).lexically_normal();
}

// Every value given, not only the last one, which counts: none empty, every
// scale a whole number in range. False with error set at the first wrong one.
bool ValuesAreRight(const CLI::App& app, std::string& error) {
  // Expects error to be empty on entry, as a text left in it would refuse the first value. An
  // option that was not given has no results and is passed over.
  for (const char* name : kValueOptions) {
    for (const std::string& value : app.get_option(name)->results()) {
      // Only receives the number for the check; ParseCommandLine converts the value that counts
      // once more.
      int whole = 0;
      if (value.empty()) {
        error = std::string(name) + " needs a value";
      } else if (std::string_view(name) == "--scale" && !ParseWhole(value, 1, 16, whole)) {
        error = "--scale needs a whole number from 1 to 16, not '" + value + "'";
      } else if (std::string_view(name) == "--volume" && !ParseWhole(value, 0, 100, whole)) {
        error = "--volume needs a whole number from 0 to 100, not '" + value + "'";
      }
      if (!error.empty()) return false;
    }
  }
  return true;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, const fs::path& workDir,
                      CommandLine& out, std::string& error) {
  // Starting from a fresh CommandLine keeps nothing of an earlier parse. After a fault out may be
  // partly filled, so it counts only when the result is true; error is then empty.
  out = CommandLine{};
  CLI::App app;
  Given given;
  Describe(app, given);
  try {
    // CLI11 takes the arguments of a vector from its back, so they are handed over in reverse.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    const CLI::Option* option = Named(app, e.what());
    error = option ? option->get_name() + " needs a value" : e.what();
    return false;
  }

  std::vector<std::string> rest = app.remaining();
  // The "--" itself is dropped and what follows goes to the game even with a dash in front: "--
  // -x" passes on "-x".
  if (!rest.empty() && rest.front() == "--") {
    rest.erase(rest.begin());
  } else if (!rest.empty() && rest.front().size() >= 2 && rest.front()[0] == '-') {
    error = "unknown option '" + rest.front().substr(0, rest.front().find('=')) + "'";
    return false;
  }
  // The leftovers are the tail of args, so cutting off that many leaves what the options took. For
  // "--mute -- VERSION" rest holds one entry and the first two are checked; "--" matches no name.
  error = TakenFault({args.begin(), args.end() - static_cast<long>(rest.size())});
  if (!error.empty()) return false;
  out.GameArguments = rest;

  if (!ValuesAreRight(app, error)) return false;
  // The count tells a given option from an absent one. ParseWhole cannot fail here, since
  // ValuesAreRight has already passed the same text.
  if (app.count("--scale")) {
    int scale = 0;
    ParseWhole(given.Scale, 1, 16, scale);
    out.Scale = scale;
  }
  if (app.count("--volume")) {
    int volume = 0;
    ParseWhole(given.Volume, 0, 100, volume);
    out.Volume = volume;
  }
  // Only given names are made absolute: an empty one would turn into the working directory and
  // look like a choice.
  if (app.count("--data")) out.Dirs.Data = Absolute(given.Data, workDir).string();
  if (app.count("--home")) out.Dirs.Home = Absolute(given.Home, workDir).string();
  if (app.count("--record")) out.RecordPath = Absolute(given.Record, workDir).string();
  if (app.count("--replay")) out.ReplayPath = Absolute(given.Replay, workDir).string();
  for (const CLI::Option* o : app.parse_order()) {  // the last of --fullscreen and --window counts
    // With neither option given Fullscreen stays unset, and ApplyCommandLine leaves the setting
    // alone.
    if (o->check_name("--fullscreen")) out.Fullscreen = true;
    if (o->check_name("--window")) out.Fullscreen = false;
  }
  out.SquarePixels = app.count("--square-pixels") > 0;
  out.NoAutoPause = app.count("--no-autopause") > 0;
  out.Mute = app.count("--mute") > 0;
  out.Help = app.count("--help") > 0;
  out.Version = app.count("--version") > 0;
  return true;
}

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
  // With an error code current_path does not throw; if it fails the path is empty and relative
  // names stay relative.
  std::error_code ec;
  return ParseCommandLine(args, fs::current_path(ec), out, error);
}

bool CheckDataOption(const CommandLine& line, std::string& error) {
  // The error code keeps is_directory from throwing: a path that cannot be examined counts as no
  // directory.
  std::error_code ec;
  if (line.Dirs.Data.empty() || fs::is_directory(line.Dirs.Data, ec)) return true;
  error = "--data needs a directory; there is none at " + line.Dirs.Data;
  return false;
}

// The switches work one way only: leaving out --mute does not turn on a sound that the settings
// have off. A volume of 0 still counts as given, because the optional is tested and not its
// number. The directories and the replay path are not copied here.
void ApplyCommandLine(const CommandLine& line, DesktopSettings& settings) {
  if (line.Scale) settings.Scale = *line.Scale;
  if (line.Fullscreen) settings.Fullscreen = *line.Fullscreen;
  if (line.SquarePixels) settings.Aspect = false;
  if (line.NoAutoPause) settings.AutoPause = false;
  if (line.Mute) settings.Sound = false;
  if (line.Volume) settings.Volume = *line.Volume;
  if (!line.RecordPath.empty()) settings.RecordPath = line.RecordPath;
}
