// The runner's outputs are written whole or not at all: a failed write leaves
// the file as it was (or absent) and says the file and the reason; devices
// and FIFOs are written straight and never removed; two outputs to one file
// are refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/fixture.h"

namespace fs = std::filesystem;

namespace {

// Writes of more than 2,048 bytes fail with "File too large", as they would
// on a nearly full disk; the game's own small logs still fit.
const char* const kSmallFiles = "trap '' XFSZ; ulimit -f 4;";

struct Output {
  const char* option;
  const char* frames;  // before the ':'
  const char* name;
};

const Output kOutputs[] = {
    {"--dump", "5", "shot.raw"},
    {"--dump", "5", "shot.png"},
    {"--state", "5", "state.json"},
    {"--gif", "2-5", "clip.gif"},
};

std::vector<std::string> Args(const fs::path& dir, const Output& o, const fs::path& file) {
  return {"--data",   dir.string(), "--seed", "5",
          "--frames", "5",          o.option, std::string(o.frames) + ":" + file.string()};
}

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool IsCharDevice(const char* path) {
  struct stat st {};
  return ::lstat(path, &st) == 0 && S_ISCHR(st.st_mode);
}

}  // namespace

TEST(OutputFiles, AFailedWriteLeavesTheFileAsItWasOrAbsentAndSaysWhy) {
  for (const Output& o : kOutputs) {
    for (const bool before : {true, false}) {
      const fs::path dir = fixture::GameDataCopy("output-fails");
      const fs::path out = fixture::TempDir("output-fails-out");
      if (before) fixture::WriteText(out / o.name, "the file before");
      const std::vector<std::string> names = Names(out);
      fixture::RunResult r =
          fixture::RunHeadless(Args(dir, o, out / o.name), {.Prefix = kSmallFiles});
      const std::string what =
          std::string(o.option) + " " + o.name + (before ? " over a file" : "");
      EXPECT_EQ(r.Code, 1) << what << ": " << r.Err;
      EXPECT_NE(r.Err.find("cannot write " + (out / o.name).string() + ": File too large"),
                std::string::npos)
          << what << ": " << r.Err;
      // Nothing left behind: no temporary file, no part of the output.
      EXPECT_EQ(Names(out), names) << what;
      if (before) {
        EXPECT_EQ(fixture::ReadText(out / o.name), "the file before") << what;
      }
    }
  }
}

TEST(OutputFiles, AWholeWriteReplacesTheFileAndKeepsALinkToIt) {
  for (const Output& o : kOutputs) {
    const fs::path dir = fixture::GameDataCopy("output-link");
    const fs::path out = fixture::TempDir("output-link-out");
    fixture::WriteText(out / o.name, "the file before");
    fs::create_symlink(out / o.name, out / "link");
    fixture::RunResult r = fixture::RunHeadless(Args(dir, o, out / "link"));
    EXPECT_EQ(r.Code, 0) << o.option << ": " << r.Err;
    EXPECT_TRUE(fs::is_symlink(out / "link")) << o.option;
    EXPECT_GT(fs::file_size(out / o.name), 1000u) << o.option;
    std::vector<std::string> names = {"link", o.name};
    std::sort(names.begin(), names.end());
    EXPECT_EQ(Names(out), names) << o.option;
  }
}

TEST(OutputFiles, ADeviceOrAFifoIsWrittenStraightAndNeverRemoved) {
  // "No space left on device", and the device stays, named or linked to.
  const fs::path out = fixture::TempDir("output-device");
  fs::create_symlink("/dev/full", out / "full");
  for (const Output& o : kOutputs) {
    for (const fs::path& target : {fs::path("/dev/full"), out / "full"}) {
      const fs::path dir = fixture::GameDataCopy("output-device-data");
      fixture::RunResult r = fixture::RunHeadless(Args(dir, o, target));
      EXPECT_EQ(r.Code, 1) << o.option << " " << target;
      EXPECT_NE(r.Err.find("cannot write " + target.string() + ": No space left on device"),
                std::string::npos)
          << r.Err;
      EXPECT_TRUE(IsCharDevice("/dev/full"));
      EXPECT_TRUE(fs::is_symlink(out / "full"));
    }
  }
  // A FIFO gets the whole output as it is written, and stays a FIFO.
  ASSERT_EQ(::mkfifo((out / "fifo").c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] {
    std::ifstream in(out / "fifo", std::ios::binary);
    received.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  });
  const fs::path dir = fixture::GameDataCopy("output-fifo");
  fixture::RunResult r =
      fixture::RunHeadless(Args(dir, kOutputs[0], out / "fifo"), {.TimeoutSeconds = 60});
  reader.join();
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(received.size(), 64000u);
  EXPECT_TRUE(fs::is_fifo(out / "fifo"));
}

TEST(OutputFiles, TwoOutputsToOneFileAreRefused) {
  const fs::path dir = fixture::GameDataCopy("output-twice");
  const fs::path out = fixture::TempDir("output-twice-out");
  struct Case {
    std::vector<std::string> outputs;
    std::string says;
  };
  const std::string gif = (out / "x.gif").string();
  const Case cases[] = {
      {{"--gif", "10-20:" + gif, "--dump", "15:" + gif}, "--dump 15:" + gif + " and --gif " + gif},
      {{"--state", "3:" + gif, "--state", "4:" + (out / "." / "x.gif").string()}, "--state 3:"},
      {{"--dump", "3:" + gif, "--dump", "4:" + gif}, "--dump 3:" + gif + " and --dump 4:"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--data", dir.string(), "--frames", "30"};
    args.insert(args.end(), c.outputs.begin(), c.outputs.end());
    fixture::RunResult r = fixture::RunHeadless(args);
    EXPECT_EQ(r.Code, 64) << c.says;
    EXPECT_NE(r.Err.find(c.says), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("write the same file"), std::string::npos) << r.Err;
    EXPECT_FALSE(fs::exists(out / "x.gif"));
  }
  // The very same output asked for twice is one file, written alike.
  fixture::RunResult r = fixture::RunHeadless(
      {"--data", dir.string(), "--frames", "5", "--dump", "3:" + gif, "--dump", "3:" + gif});
  EXPECT_EQ(r.Code, 0) << r.Err;
  // Several outputs may take turns on one device.
  r = fixture::RunHeadless(
      {"--data", dir.string(), "--frames", "5", "--state", "3:/dev/null", "--dump", "4:/dev/null"});
  EXPECT_EQ(r.Code, 0) << r.Err;
}

TEST(OutputFiles, HelpAndVersionSayAFailedWrite) {
  for (const char* option : {"--help", "--version"}) {
    fixture::RunResult r = fixture::RunHeadless({option}, {.Stdout = ">/dev/full"});
    EXPECT_EQ(r.Code, 1) << option;
    EXPECT_EQ(r.Err,
              "kestrom-headless: cannot write the standard output: No space left on device\n");
  }
}
