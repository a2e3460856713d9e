// A recording taken back to a frame (F2): what it held after the frame is
// gone from the file, however the branch played on from there compares in
// length, and a stream that cannot seek is left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/replay/recorder.h"
#include "platform/replay/script.h"
#include "support/fixture.h"

namespace fs = std::filesystem;

namespace {

// n presses of the S key in one frame.
void Keys(Recorder& r, uint32_t frame, size_t n) {
  r.Frame(frame, DeviceState{}, DeviceState{}, std::vector<KeyStroke>(n, KeyStroke{'s', 0x1F}));
}

std::vector<std::string> Lines(const std::string& text) {
  Script s;
  std::string error;
  EXPECT_TRUE(ParseScript(text, s, error)) << error;
  std::vector<std::string> lines;
  for (const ScriptEvent& e : s.Events)
    lines.push_back(FormatScriptEvent(e));
  lines.push_back("frames " + std::to_string(s.FramesRun.value_or(0)));
  return lines;
}

TEST(RecorderRewind, TheBranchGivenUpIsGoneFromTheFileLongerOrShorter) {
  struct Case {
    const char* name;
    size_t after;  // keys recorded after going back
    std::vector<std::string> lines;
  } cases[] = {
      {"shorter", 0, {"10 key s", "frames 60"}},
      {"longer",
       8,
       {"10 key s", "60 key s", "60 key s", "60 key s", "60 key s", "60 key s", "60 key s",
        "60 key s", "60 key s", "frames 60"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = fixture::GameDataCopy(std::string("rewind-") + c.name) / "rec.txt";
    {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      Recorder r(out);
      r.Seed(3);
      Keys(r, 10, 1);
      Keys(r, 40, 2);
      r.Screenshot("kestrom-0001.png", 45);
      Keys(r, 50, 1);
      ASSERT_TRUE(r.Rewind(20));
      if (c.after > 0) Keys(r, 60, c.after);
      r.Finish(60);
    }
    const std::string text = fixture::ReadText(file);
    EXPECT_EQ(Lines(text), c.lines) << text;
    EXPECT_EQ(text.find("screenshot"), std::string::npos) << "taken in the branch given up";
  }
}

// A pipe's or a terminal's: written on, never positioned.
struct NoSeek : std::streambuf {
  std::string text;
  int overflow(int c) override {
    text += static_cast<char>(c);
    return c;
  }
};

TEST(RecorderRewind, AStreamThatCannotSeekIsLeftAsItWas) {
  NoSeek pipe;
  std::ostream out(&pipe);
  Recorder r(out);
  r.Seed(1);
  Keys(r, 10, 1);
  EXPECT_FALSE(r.Rewind(5));
  Keys(r, 20, 1);
  r.Finish(20);
  EXPECT_EQ(Lines(pipe.text), (std::vector<std::string>{"10 key s", "20 key s", "frames 20"}));
}

}  // namespace
