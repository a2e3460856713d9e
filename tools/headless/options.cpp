/*
 * Turns the argument vector into RunnerOptions in two steps. CLI11 first splits the words, keeping
 * each value as plain text and recording the order of the options. ParseRunnerOptions then walks
 * that order and hands each value to Take, which checks and stores it. The first fault goes
 * through Usage and gives exit code 64, while an empty result tells the caller to run. Values are
 * stored during the walk, so the options may be partly filled when an exit code comes back.
 */
#include "tools/headless/options.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <iostream>
#include <map>

#include "platform/files/output_file.h"
#include "platform/replay/script.h"

namespace {

// Goes to standard output for --help and to standard error after each usage fault. The ranges it
// names are enforced in Take and its parsers, so change both together.
const char* const kHelp =
    "usage: kestrom-headless [options]\n"
    "  --data DIR       run in DIR as the working directory (default: the current one\n"
    "                   when it holds the data, else KESTROM_DATA or the installed data)\n"
    "  --home DIR       write logs and files into DIR instead, reading there first\n"
    "  --seed N         seed the generator with N instead of the time of day\n"
    "  --script FILE    input per frame; may also carry a seed line\n"
    "  --frames N       type Esc in frame N, so the run ends after that frame\n"
    "  --arg TEXT       the program's first command-line argument (VERSION, for example)\n"
    "  --no-mouse       the mouse driver reports that it is absent\n"
    "  --dump N:FILE    after the screen copy of frame N, write the screen: FILE.png (in any\n"
    "                   case) as an indexed PNG with the colours in force, any other name as\n"
    "                   64,000 raw bytes\n"
    "  --state N:FILE   after frame N (0: after start-up), write the game's state as JSON\n"
    "  --gif N-M:FILE   frames N to M as an animated GIF (N-M/K: every K-th frame); a clip\n"
    "                   that runs past the run's end ends with it\n"
    "  --wav FILE       the run's sound: 48,000 samples a second, 16-bit stereo\n"
    "  --help           this text\n"
    "  --version        the program's name and version\n"
    "The run must end: give --frames N or a script that types esc. A --dump, --state\n"
    "or --gif for a frame after the last one is refused, and one that the run does not\n"
    "reach (it ended early) makes a run that ended with 0 end with 64.\n"
    "Script lines: 'seed N' (first, 0..2^64-1, like --seed), 'F mouse X Y',\n"
    "'F press|release left|right|middle|shift|ctrl|alt', 'F key K' with K a character,\n"
    "esc enter space tab backspace pgup pgdn home end ins del up down left right\n"
    "f1..f12, hash (for #, which starts a comment) or a raw pair 0xE0:0x49.\n";

// What each option that takes a value says when it has none or a wrong one.
const std::map<std::string, std::string> kNeeds = {
    {"--data", "--data needs a directory"},
    {"--home", "--home needs a directory"},
    {"--seed", "--seed needs a number from 0 to 18446744073709551615"},
    {"--script", "--script needs a file"},
    {"--frames", "--frames needs a frame number from 1"},
    {"--arg", "--arg needs a text"},
    {"--dump", "--dump needs N:FILE"},
    {"--state", "--state needs N:FILE"},
    {"--gif", "--gif needs N-M:FILE or N-M/K:FILE, 1 <= N <= M, K >= 1"},
    {"--wav", "--wav needs a file"},
};

// The whole text must be the number: for "12x" the parse stops at the x, p is not the end, and the
// result is false although v is already 12. Empty text, a sign, a leading space and a value beyond
// 64 bits fail too.
bool ParseUnsigned(const std::string& s, uint64_t& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

// Splits at the first colon, so the path may hold more of them: "12:a:b.png" gives frame 12 and
// path "a:b.png". On failure out is untouched.
bool ParseFrameFile(const std::string& s, const char* option, FrameFile& out) {
  size_t colon = s.find(':');
  uint64_t n = 0;
  // The test for a missing colon comes first because the others use its position. The bound on n
  // keeps the narrowing cast below from wrapping a large frame number to a small one. An empty
  // path is refused.
  if (colon == std::string::npos || !ParseUnsigned(s.substr(0, colon), n) || n > UINT32_MAX ||
      colon + 1 == s.size())
    return false;
  out.Frame = static_cast<uint32_t>(n);
  out.Path = s.substr(colon + 1);
  out.Option = option;
  return true;
}

// Writes a text that was asked for (--help, --version): 0, or 1 when it
// could not be written.
int Say(const std::string& text) {
  return WriteStandardOutput("kestrom-headless", text) ? 0 : 1;
}

// One option's value as given, checked and put into the options: a usage
// fault's message, or empty.
std::string Take(const std::string& name, const std::string& v, RunnerOptions& o) {
  uint64_t n = 0;
  // A repeated option with a single field overwrites the earlier value, so the last one wins,
  // while --dump and --state append to their lists.
  if (name == "--data") {
    o.Dirs.Data = v;
  } else if (name == "--home") {
    o.Dirs.Home = v;
  } else if (name == "--seed") {
    if (!ParseSeed(v, n)) return kNeeds.at(name);
    o.Seed = n;
  } else if (name == "--script") {
    o.ScriptPath = v;
  } else if (name == "--frames") {
    // Zero is refused, and it is also the initial value of Frames, so a stored zero means that no
    // frame count was given.
    if (!ParseUnsigned(v, n) || n == 0 || n > UINT32_MAX) return kNeeds.at(name);
    o.Frames = static_cast<uint32_t>(n);
  } else if (name == "--arg") {
    o.Arg = v;
  } else if (name == "--dump" || name == "--state") {
    FrameFile f;
    // FrameFile keeps only the pointer to the option's name. Literals outlive it, whereas name
    // belongs to one pass of the caller's loop and would leave the pointer dangling.
    if (!ParseFrameFile(v, name == "--dump" ? "--dump" : "--state", f)) return kNeeds.at(name);
    (name == "--dump" ? o.Dumps : o.States).push_back(f);
  } else if (name == "--gif") {
    std::optional<GifClip> clip = ParseGifClip(v);
    if (!clip) return kNeeds.at(name);
    o.Gifs.Add(*clip);
  } else if (name == "--wav") {
    o.WavPath = v;
  }
  return "";
}

}  // namespace

std::optional<int> ParseRunnerOptions(int argc, char** argv, RunnerOptions& o) {
  CLI::App app;
  // Without arguments this removes CLI11's built-in help flag, which would clash with the --help
  // added below and would end the parse by an exception instead of in the order given.
  app.set_help_flag();
  // Unknown words are collected in remaining() instead of throwing, so they can be reported in
  // this program's own wording.
  app.allow_extras();
  app.add_flag("--help");
  app.add_flag("--version");
  app.add_flag("--no-mouse");
  // TakeAll keeps the values of a repeated option, which CLI11 would otherwise reject by default
  // for single-value options.
  for (const auto& need : kNeeds)
    app.add_option(need.first)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError&) {
    // An option without its value, which can only be the last word.
    const std::string last = argc > 1 ? argv[argc - 1] : "";
    // A command line ending in a bare "--seed" finds its entry here and reports the number range
    // it needs.
    auto need = kNeeds.find(last);
    return Usage(need != kNeeds.end() ? need->second : "unknown option '" + last + "'");
  }
  // This runs before the walk, so a stray word is a fault even when --help stands before it.
  if (std::vector<std::string> extra = app.remaining(); !extra.empty())
    return Usage("unknown option '" + extra.front() + "'");
  // In the order given: the first fault, or --help or --version, ends it.
  std::map<const CLI::Option*, size_t> taken;
  for (const CLI::Option* option : app.parse_order()) {
    const std::string name = option->get_name();
    // A result of 0 is still an engaged optional, so the caller has to test for a value, not for a
    // nonzero number.
    if (name == "--help") return Say(kHelp);
    if (name == "--version") return Say(std::string("kestrom-headless ") + KESTROM_VERSION + "\n");
    if (name == "--no-mouse") {
      o.NoMouse = true;
      continue;
    }
    // An option appears in the order once per use, but its values share one list. The counter
    // starts at 0 and pairs them: for "--dump 3:a --dump 5:b" the first visit reads "3:a" and the
    // second "5:b".
    const std::string& value = option->results().at(taken[option]++);
    if (std::string fault = Take(name, value, o); !fault.empty()) return Usage(fault);
  }
  return std::nullopt;
}

std::string Named(const FrameFile& f) {
  return std::string(f.Option) + " " + std::to_string(f.Frame) + ":" + f.Path;
}

int Usage(const std::string& what) {
  std::cerr << "kestrom-headless: " << what << "\n" << kHelp;
  return kUsageError;
}
