/*
 * Checks the text format of scripts and recordings from both ends: lines parsed into events,
 * events written back as lines, and events applied to an emulated PC. ParseScript fills a Script
 * with the seed, events, notes and a warning, or returns false with an error that names the line.
 * ApplyScriptEvent hands one event to the devices, while ScriptPlayer keeps its place in the list
 * and applies what has come due.
 */
#include "platform/replay/script.h"

#include <gtest/gtest.h>

#include "platform/headless/headless.h"

TEST(Script, ParsesEveryEventKind) {
  Script s;
  std::string error;
  ASSERT_TRUE(
      ParseScript("seed 12345\n"
                  "# a comment\n"
                  "10 mouse 140 100   # trailing comment\n"
                  "10 press left\r\n"
                  "12 release left\n"
                  "\n"
                  "20 key s\n"
                  "20 key pgup\n"
                  "21 key 0xE0:0x49\n"
                  "22 press alt\n",
                  s, error))
      << error;
  ASSERT_TRUE(s.Seed.has_value());
  EXPECT_EQ(*s.Seed, 12345u);
  // Seven events from ten lines: the seed, the comment line and the blank one make none, and the
  // CR before one line end is dropped.
  ASSERT_EQ(s.Events.size(), 7u);
  EXPECT_EQ(s.Events[0].Action, ScriptAction::Mouse);
  EXPECT_EQ(s.Events[0].X, 140);
  EXPECT_EQ(s.Events[0].Y, 100);
  EXPECT_EQ(s.Events[1].Action, ScriptAction::Press);
  EXPECT_EQ(s.Events[1].Button, ScriptButton::Left);
  EXPECT_EQ(s.Events[2].Frame, 12u);
  EXPECT_EQ(s.Events[3].Key.Char, 's');
  EXPECT_EQ(s.Events[4].Key.Char, 0xE0);
  EXPECT_EQ(s.Events[4].Key.Scan, 0x49);
  EXPECT_EQ(s.Events[5].Key.Scan, 0x49);
  EXPECT_EQ(s.Events[6].Button, ScriptButton::Alt);
}

TEST(Script, RejectsFaultsWithTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"5 key s\n3 key s\n", "line 2: frames must not decrease"},
      {"5 key s\nseed 4\n", "line 2: the seed line must come first"},
      {"0 key s\n", "line 1: a frame number from 1"},
      {"x key s\n", "line 1: a frame number from 1"},
      {"4 jump\n", "line 1: unknown event 'jump'"},
      {"4 key nosuchkey\n", "line 1: unknown key"},
      {"4 press thumb\n", "line 1: press and release need left, right, middle, shift, ctrl or alt"},
      {"4 mouse 1\n", "line 1: mouse needs two screen coordinates"},
      {"4\n", "line 1: an event after the frame number"},
  };
  for (const Case& c : cases) {
    Script s;
    std::string error;
    EXPECT_FALSE(ParseScript(c.text, s, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(Script, AnEndCutOffMidLineIsLeftOutWithAWarning) {
  // A recording whose writer was killed: everything up to the last whole line
  // counts. A last line without its end is never used, even one that reads:
  // it may be a longer line cut short.
  struct Case {
    const char* text;
    size_t events;
    const char* warning;
  };
  const std::string whole = "seed 8\n5 key s\n9 mouse 140 100\n";
  const Case cases[] = {
      {"12 mouse 14", 2, "line 4: mouse needs two screen coordinates, cut off; read up to line 3"},
      {"12 press le", 2,
       "line 4: press and release need left, right, middle, shift, ctrl or alt, cut off; read up "
       "to line 3"},
      {"12", 2, "line 4: an event after the frame number, cut off; read up to line 3"},
      {"1", 2, "line 4: frames must not decrease, cut off; read up to line 3"},
      {"12 ke", 2, "line 4: unknown event 'ke', cut off; read up to line 3"},
      {"# frames 1", 2, ""},
      {"12 key s", 2, "line 4: no line end, cut off; read up to line 3"},
      {"12 mouse 14 1", 2, "line 4: no line end, cut off; read up to line 3"},
      {"", 2, ""},
  };
  for (const Case& c : cases) {
    Script s;
    std::string error;
    ASSERT_TRUE(ParseScript(whole + c.text, s, error)) << c.text << ": " << error;
    EXPECT_EQ(s.Events.size(), c.events) << c.text;
    EXPECT_EQ(s.Warning, c.warning) << c.text;
    ASSERT_TRUE(s.Seed);
    EXPECT_EQ(*s.Seed, 8u);
  }
  // A fault on a whole line is still refused.
  Script s;
  std::string error;
  // The same words that only warn without a line end are an error with one, as a finished line
  // cannot have been cut.
  EXPECT_FALSE(ParseScript(whole + "12 mouse 14\n", s, error));
  EXPECT_EQ(error, "line 4: mouse needs two screen coordinates");
}

TEST(Script, FormattedEventsParseBackToThemselves) {
  const char* lines[] = {"3 mouse -5 199", "3 press middle", "4 release ctrl",  "5 key esc",
                         "5 key Q",        "6 key f11",      "7 key 0x00:0x47", "8 key space"};
  for (const char* line : lines) {
    Script s;
    std::string error;
    ASSERT_TRUE(ParseScript(std::string(line) + "\n", s, error)) << line << ": " << error;
    ASSERT_EQ(s.Events.size(), 1u);
    // The lines are in the form the formatter writes, so the text compares exactly. 0x00:0x47
    // comes back as its two codes in place of a name, and Q keeps its case.
    EXPECT_EQ(FormatScriptEvent(s.Events[0]), line);
  }
}

TEST(Script, EventsReachTheDevices) {
  HeadlessBackend b(true);
  PC pc(b);
  pc.Mouse().Reset();
  // Sets the right limit to 638, which is script column 319 doubled. The lower limit of 199 met
  // further down is not set here and comes with the mouse's own state.
  pc.Mouse().SetLimitsX(0, 638);
  Script s;
  std::string error;
  ASSERT_TRUE(
      ParseScript("1 mouse 140 100\n1 press right\n1 press shift\n1 key g\n"
                  "2 mouse 400 300\n2 release right\n2 press ctrl\n",
                  s, error));
  for (const ScriptEvent& e : s.Events) {
    if (e.Frame == 1) ApplyScriptEvent(pc, e);
  }
  EXPECT_EQ(pc.Mouse().X, 280);  // the driver's doubled coordinate
  EXPECT_EQ(pc.Mouse().Y, 100);
  EXPECT_EQ(pc.Mouse().Buttons, 2);
  EXPECT_EQ(pc.KeyFlags(), KeyFlagLeftShift);
  EXPECT_EQ(pc.Keyboard().Peek().Char, 'g');
  for (const ScriptEvent& e : s.Events) {
    if (e.Frame == 2) ApplyScriptEvent(pc, e);
  }
  EXPECT_EQ(pc.Mouse().X, 638);  // held inside the limits
  EXPECT_EQ(pc.Mouse().Y, 199);
  EXPECT_EQ(pc.Mouse().Buttons, 0);
  EXPECT_EQ(pc.KeyFlags(), KeyFlagLeftShift | KeyFlagCtrl);
}

TEST(Script, HashHasAKeyName) {
  // A # starts a comment in a script, so the key for that character needs a name.
  std::optional<KeyStroke> hash = KeyByName("hash");
  ASSERT_TRUE(hash);
  EXPECT_EQ(hash->Char, '#');
  EXPECT_EQ(hash->Scan, 0x04);  // Shift with 3 on the US layout
  EXPECT_EQ(KeyName(*hash), "hash");
  Script s;
  std::string error;
  ASSERT_TRUE(ParseScript("7 key hash # the key, then a comment\n", s, error)) << error;
  ASSERT_EQ(s.Events.size(), 1u);
  EXPECT_EQ(s.Events[0].Key.Char, '#');
  EXPECT_EQ(FormatScriptEvent(s.Events[0]), "7 key hash");
}

TEST(Script, TheSeedLineTakesEveryNumberOfSixtyFourBits) {
  struct Case {
    const char* text;
    bool valid;
    uint64_t seed;
  };
  const Case cases[] = {
      {"0", true, 0},
      {"12345", true, 12345},
      {"9223372036854775808", true, 9223372036854775808u},  // beyond a signed 64-bit number
      {"18446744073709551615", true, UINT64_MAX},
      {"18446744073709551616", false, 0},
      {"-1", false, 0},
      {"+1", false, 0},
      {"0x10", false, 0},
      {"12a", false, 0},
      {"", false, 0},
  };
  // Each text goes through ParseSeed and through a seed line, which must agree. Digits alone are
  // taken: no sign, no 0x, nothing after them. 18446744073709551616, one past the largest, is
  // refused and not wrapped to 0.
  for (const Case& c : cases) {
    uint64_t seed = 0;
    EXPECT_EQ(ParseSeed(c.text, seed), c.valid) << c.text;
    if (c.valid) {
      EXPECT_EQ(seed, c.seed) << c.text;
    }
    Script s;
    std::string error;
    EXPECT_EQ(ParseScript(std::string("seed ") + c.text + "\n1 key s\n", s, error), c.valid)
        << c.text << ": " << error;
    if (c.valid) {
      EXPECT_EQ(s.Seed, c.seed) << c.text;
    }
  }
}

TEST(Script, APlayerAppliesEachFramesEventsOnceAndTellsTheKeysTaken) {
  Script s;
  std::string error;
  ASSERT_TRUE(ParseScript("2 mouse 10 20\n2 press shift\n3 key a\n5 key b\n", s, error)) << error;
  HeadlessBackend backend(true);
  PC pc(backend);
  ScriptPlayer player(s);
  EXPECT_TRUE(player.Play(pc, 1).empty());
  EXPECT_FALSE(player.Done());
  EXPECT_TRUE(player.Play(pc, 2).empty());
  EXPECT_EQ(pc.Mouse().X, 20);  // the driver counts two units a column
  EXPECT_NE(pc.KeyFlags() & KeyFlagLeftShift, 0);
  // Play applies the events not yet applied up to the frame given, so skipped frames lose nothing.
  // Only keys are returned: frame 2 moved the mouse and pressed Shift, yet gave an empty list.
  std::vector<KeyStroke> keys = player.Play(pc, 6);  // frames 3 to 6 at once
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].Char, 'a');
  EXPECT_EQ(keys[1].Char, 'b');
  EXPECT_TRUE(player.Done());
  EXPECT_TRUE(player.Play(pc, 7).empty());
  EXPECT_EQ(pc.Keyboard().Count(), 2);

  // A full keyboard buffer drops what does not fit, as the BIOS does: keys
  // of a later frame played before the game took those of an earlier one.
  std::string many;
  // Split as 15 and 5, since the parser refuses more than 15 keys in one frame.
  for (int i = 0; i < 20; ++i)
    many += i < 15 ? "1 key x\n" : "2 key x\n";
  ASSERT_TRUE(ParseScript(many, s, error)) << error;
  // A fresh PC, as the first still has two keys waiting and would have room for only 13 more. Play
  // reports just the keys that went in, 15 of the 20.
  PC other(backend);
  EXPECT_EQ(ScriptPlayer(s).Play(other, 2).size(), 15u);
}

TEST(Script, TheDesktopGamesClosingNoteTellsTheFramesThatRan) {
  struct Case {
    const char* text;
    std::optional<uint32_t> frames;
  } cases[] = {
      {"seed 1\n5 key s\n# frames 300\n", 300},
      {"5 key s  # frames 12\n", 12},  // a note is a note wherever it stands
      {"# frames 0\n", 0},
      {"5 key s\n# frames\n", std::nullopt},
      {"5 key s\n# frames 12 more\n", std::nullopt},
      {"5 key s\n# frames twelve\n", std::nullopt},
      {"5 key s\n# the frames 12\n", std::nullopt},
      {"5 key s\n# frames 99999999999\n", std::nullopt},
      {"5 key s\n# frames 12", std::nullopt},  // cut off: it may have been 120
  };
  // A note counts when it is exactly the word frames and one number that fits 32 bits, on a line
  // with its end. Otherwise it is a plain comment: the script still parses and FramesRun stays
  // empty, which is not the same as a note of 0.
  for (const Case& c : cases) {
    Script s;
    std::string error;
    ASSERT_TRUE(ParseScript(c.text, s, error)) << c.text << ": " << error;
    EXPECT_EQ(s.FramesRun, c.frames) << c.text;
  }
}

// A recording's notes of the fleets, for a replay's timeline: read from
// their comment lines, anything else there ignored as any comment is.
TEST(Script, FleetNotesAreReadFromTheirCommentsAndChangeNothingElse) {
  Script s;
  std::string error;
  ASSERT_TRUE(
      ParseScript("seed 2\n# fleets 182 40 51\n10 key s\n# fleets 364 x 1\n"
                  "# fleets 364 39 50 extra\n# fleets 546 38 49\n",
                  s, error))
      << error;
  // Two of the four notes are kept: the one with x for a number and the one with a word too many
  // are dropped whole. Frame 182 stands before the event of frame 10, so notes are outside the
  // rule that frames must not decrease.
  ASSERT_EQ(s.Fleets.size(), 2u);
  EXPECT_EQ(s.Fleets[0].Frame, 182u);
  EXPECT_EQ(s.Fleets[0].Yours, 40);
  EXPECT_EQ(s.Fleets[0].Enemy, 51);
  EXPECT_EQ(s.Fleets[1].Frame, 546u);
  ASSERT_EQ(s.Events.size(), 1u);
  EXPECT_EQ(FormatScriptEvent(s.Events[0]), "10 key s");
}
