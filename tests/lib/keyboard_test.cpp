/*
 * Checks key reading, number formatting and the speaker switch. Keys are pushed into the emulated
 * keyboard as a character and a scan code, and ReadKeyCode reduces each to one byte.
 */
#include "lib/keyboard.h"

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/replay/script.h"

TEST(Keyboard, ReadKeyCodeTakesTheScanCodeOnlyForE0) {
  struct Case {
    const char* key;
    uint8_t code;
  };
  // A key with the character 0xE0 yields its scan code, so "del" and "S" both read as 0x53 and
  // cannot be told apart. A character of 0 stays 0, whatever the scan code.
  const Case cases[] = {{"s", 0x73},      {"S", 0x53},     {"esc", 0x1B},  {"enter", 0x0D},
                        {"pgup", 0x49},   {"pgdn", 0x51},  {"home", 0x47}, {"end", 0x4F},
                        {"ins", 0x52},    {"del", 0x53},   {"up", 0x48},   {"down", 0x50},
                        {"left", 0x4B},   {"right", 0x4D}, {"f1", 0},      {"f12", 0},
                        {"0x00:0x49", 0},  // the keypad's Page Up without Num Lock
                        {"1", 0x31}};
  HeadlessBackend b(true);
  PC pc(b);
  for (const Case& c : cases) {
    pc.Keyboard().Push(*KeyByName(c.key));
    ASSERT_TRUE(KeyWaiting(pc)) << c.key;
    EXPECT_EQ(ReadKeyCode(pc), c.code) << c.key;
    EXPECT_FALSE(KeyWaiting(pc)) << c.key;
  }
}

TEST(Keyboard, KeysComeInTheOrderTypedAndWaitingLeavesThem) {
  HeadlessBackend b(true);
  PC pc(b);
  EXPECT_FALSE(KeyWaiting(pc));
  pc.Keyboard().Push({'a', 0x1E});
  pc.Keyboard().Push({'b', 0x30});
  EXPECT_TRUE(KeyWaiting(pc));
  EXPECT_TRUE(KeyWaiting(pc));
  EXPECT_EQ(ReadKeyCode(pc), 'a');
  EXPECT_EQ(ReadKeyCode(pc), 'b');
  EXPECT_FALSE(KeyWaiting(pc));
}

TEST(Keyboard, NumberText) {
  EXPECT_EQ(NumberText(0), "0");
  EXPECT_EQ(NumberText(-200), "-200");
  EXPECT_EQ(NumberText(2147483647), "2147483647");
  // Written as a subtraction because 2147483648 does not fit an int, so the smallest value has no
  // direct literal.
  EXPECT_EQ(NumberText(-2147483647 - 1), "-2147483648");
}

TEST(Keyboard, SpeakerOffClearsOnlyTheTwoLowBits) {
  HeadlessBackend b(true);
  PC pc(b);
  // With every bit set beforehand, clearing any bit but 0 and 1 would give something other than
  // 0xFC.
  pc.Out(0x61, 0xFF);
  SpeakerOff(pc);
  EXPECT_EQ(pc.In(0x61), 0xFC);
}
