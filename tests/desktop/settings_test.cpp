/*
 * Feeds ReadSettings rows of environment values through a lookup function, so the process's real
 * environment plays no part. Each row gets a fresh warnings stream, whose lines are counted beside
 * the settings read. A refused value must therefore both leave the default in place and write one
 * line.
 */
#include "platform/desktop/settings.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

struct SettingsCase {
  std::map<std::string, std::string> Env;
  // 0 when unset and also when refused: "16" gives 16 with no warning, "17" gives 0 with one.
  int Scale;
  bool Aspect;
  bool Fullscreen;
  // A relative name is resolved against the "/play" passed in: "../b.txt" becomes "/b.txt", while
  // an absolute path stays as it is.
  std::string Record;
  int Warnings;
};

int CountLines(const std::string& s) {
  int n = 0;
  for (char c : s)
    n += c == '\n';
  return n;
}

TEST(DesktopSettings, EnvironmentValuesAreParsedStrictly) {
  const SettingsCase cases[] = {
      {{}, 0, true, false, "", 0},
      {{{"KESTROM_SCALE", "3"}}, 3, true, false, "", 0},
      {{{"KESTROM_SCALE", "16"}}, 16, true, false, "", 0},
      {{{"KESTROM_SCALE", "0"}}, 0, true, false, "", 1},
      {{{"KESTROM_SCALE", "17"}}, 0, true, false, "", 1},
      {{{"KESTROM_SCALE", "3x"}}, 0, true, false, "", 1},
      {{{"KESTROM_SCALE", " 3"}}, 0, true, false, "", 1},
      {{{"KESTROM_SCALE", "-2"}}, 0, true, false, "", 1},
      {{{"KESTROM_SCALE", ""}}, 0, true, false, "", 1},
      {{{"KESTROM_SCALE", "0003"}}, 0, true, false, "", 1},
      {{{"KESTROM_ASPECT", "0"}}, 0, false, false, "", 0},
      {{{"KESTROM_ASPECT", "1"}}, 0, true, false, "", 0},
      {{{"KESTROM_ASPECT", "no"}}, 0, true, false, "", 1},
      {{{"KESTROM_FULLSCREEN", "1"}}, 0, true, true, "", 0},
      {{{"KESTROM_FULLSCREEN", "2"}}, 0, true, false, "", 1},
      {{{"KESTROM_RECORD", "battle.txt"}}, 0, true, false, "/play/battle.txt", 0},
      {{{"KESTROM_RECORD", "../b.txt"}}, 0, true, false, "/b.txt", 0},
      {{{"KESTROM_RECORD", "/r/battle.txt"}}, 0, true, false, "/r/battle.txt", 0},
      {{{"KESTROM_RECORD", ""}}, 0, true, false, "", 1},
      {{{"KESTROM_SCALE", "2"}, {"KESTROM_ASPECT", "0"}, {"KESTROM_FULLSCREEN", "yes"}},
       2,
       false,
       false,
       "",
       1},
  };
  for (const SettingsCase& c : cases) {
    std::ostringstream warnings;
    DesktopSettings s = ReadSettings(
        [&](const char* name) -> const char* {
          // Null means not set and brings no warning, unlike a variable set to "". The pointer is
          // into the row's own map, which outlives the call.
          auto it = c.Env.find(name);
          return it == c.Env.end() ? nullptr : it->second.c_str();
        },
        "/play", warnings);
    // Names only the first variable in the map's sorted order, so the last row is labelled
    // KESTROM_ASPECT=0.
    std::string what =
        c.Env.empty() ? "nothing set" : c.Env.begin()->first + "=" + c.Env.begin()->second;
    EXPECT_EQ(s.Scale, c.Scale) << what;
    EXPECT_EQ(s.Aspect, c.Aspect) << what;
    EXPECT_EQ(s.Fullscreen, c.Fullscreen) << what;
    EXPECT_EQ(s.RecordPath, c.Record) << what;
    EXPECT_EQ(CountLines(warnings.str()), c.Warnings) << what << ": " << warnings.str();
  }
}

// The default here is true, so only the warning count tells a refused "off" from an accepted "1".
TEST(DesktopSettings, AutoPauseIsOnUnlessTurnedOff) {
  const struct {
    const char* Value;  // null: not set
    bool AutoPause;
    int Warnings;
  } cases[] = {
      {nullptr, true, 0}, {"0", false, 0}, {"1", true, 0}, {"off", true, 1}, {"", true, 1}};
  for (const auto& c : cases) {
    std::ostringstream warnings;
    DesktopSettings s = ReadSettings(
        [&](const char* name) -> const char* {
          // Other names read as not set, so a warning can only concern this variable.
          return std::string(name) == "KESTROM_AUTOPAUSE" ? c.Value : nullptr;
        },
        "/play", warnings);
    std::string what = c.Value ? c.Value : "not set";
    EXPECT_EQ(s.AutoPause, c.AutoPause) << what;
    EXPECT_EQ(CountLines(warnings.str()), c.Warnings) << what;
  }
}

}  // namespace
