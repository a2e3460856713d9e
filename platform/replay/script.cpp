/*
 * Reads script text into a Script, writes events back as text and plays them into the PC's
 * devices. Parse does the reading for both ParseScript and ReadScriptFile: it takes one line at a
 * time, strips the comment after looking for notes in it, and appends at most one event. It keeps
 * the events in frame order, which ScriptPlayer relies on to get by with a single index. KeyName
 * and KeyByName must agree, or a written key would not read back as the same stroke.
 */
#include "platform/replay/script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <sstream>

#include "platform/files/input_file.h"

namespace {

struct NamedKey {
  const char* Name;
  KeyStroke Key;
};

// The keys a script can name, as an enhanced keyboard's BIOS reports them.
constexpr std::array<NamedKey, 28> kNamedKeys = {{
    {"esc", EscStroke},     {"enter", {0x0D, 0x1C}},     {"space", {0x20, 0x39}},
    {"tab", {0x09, 0x0F}},  {"backspace", {0x08, 0x0E}}, {"pgup", {0xE0, 0x49}},
    {"pgdn", {0xE0, 0x51}}, {"home", {0xE0, 0x47}},      {"end", {0xE0, 0x4F}},
    {"ins", {0xE0, 0x52}},  {"del", {0xE0, 0x53}},       {"up", {0xE0, 0x48}},
    {"down", {0xE0, 0x50}}, {"left", {0xE0, 0x4B}},      {"right", {0xE0, 0x4D}},
    {"f1", {0x00, 0x3B}},   {"f2", {0x00, 0x3C}},        {"f3", {0x00, 0x3D}},
    {"f4", {0x00, 0x3E}},   {"f5", {0x00, 0x3F}},        {"f6", {0x00, 0x40}},
    {"f7", {0x00, 0x41}},   {"f8", {0x00, 0x42}},        {"f9", {0x00, 0x43}},
    {"f10", {0x00, 0x44}},  {"f11", {0x00, 0x85}},       {"f12", {0x00, 0x86}},
    {"hash", {'#', 0x04}},  // '#' itself starts a comment
}};

// Scan codes of the US layout for the printable characters, by character.
uint8_t ScanOfChar(char ch) {
  // A character's place in its row gives its scan code: 'd' and 'D' are at index 2 of the third
  // row, so 0x1E + 2 = 0x20. Each shifted row must be as long as its plain one, because the loop
  // looks for the end in kRows alone.
  static constexpr const char* kRows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`",
                                          "\\zxcvbnm,./"};
  static constexpr const char* kShifted[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~",
                                             "|ZXCVBNM<>?"};
  static constexpr uint8_t kFirstScan[] = {0x02, 0x10, 0x1E, 0x2B};
  if (ch == ' ') return 0x39;
  for (int row = 0; row < 4; ++row) {
    for (int i = 0; kRows[row][i] != 0; ++i) {
      if (kRows[row][i] == ch || kShifted[row][i] == ch)
        return static_cast<uint8_t>(kFirstScan[row] + i);
    }
  }
  return 0;
}

// The whole text must be the number: "12a" is refused because p stops at the 'a', though v has
// been set to 12 by then, so v counts only when true is returned. The prefix is removed by hand
// since from_chars does not take "0x".
bool ParseNumber(std::string_view s, long long& v, int base = 10) {
  if (base == 16 && (s.starts_with("0x") || s.starts_with("0X"))) s.remove_prefix(2);
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
  return ec == std::errc() && p == s.data() + s.size();
}

std::optional<ScriptButton> ButtonByName(std::string_view s) {
  if (s == "left") return ScriptButton::Left;
  if (s == "right") return ScriptButton::Right;
  if (s == "middle") return ScriptButton::Middle;
  if (s == "shift") return ScriptButton::Shift;
  if (s == "ctrl") return ScriptButton::Ctrl;
  if (s == "alt") return ScriptButton::Alt;
  return std::nullopt;
}

const char* ButtonName(ScriptButton b) {
  switch (b) {
    case ScriptButton::Left:
      return "left";
    case ScriptButton::Right:
      return "right";
    case ScriptButton::Middle:
      return "middle";
    case ScriptButton::Shift:
      return "shift";
    case ScriptButton::Ctrl:
      return "ctrl";
    case ScriptButton::Alt:
      return "alt";
  }
  // Reached just for a value outside the enum.
  return "left";
}

// The words are views into the line, not copies, so the text behind it must outlive them. Runs of
// blanks give no empty words.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
      ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
      ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

}  // namespace

std::optional<KeyStroke> KeyByName(std::string_view name) {
  // A single character is taken as itself before any other form is tried, so "5" is the key 5 and
  // ":" is a key, not half of a raw pair. Space and characters outside printable ASCII are refused
  // here.
  if (name.size() == 1) {
    auto ch = static_cast<unsigned char>(name[0]);
    if (ch < 0x21 || ch > 0x7E) return std::nullopt;
    return KeyStroke{ch, ScanOfChar(name[0])};
  }
  for (const NamedKey& k : kNamedKeys) {
    if (name == k.Name) return k.Key;
  }
  size_t colon = name.find(':');
  if (colon != std::string_view::npos) {
    long long c = 0;
    long long s = 0;
    // Both halves are hexadecimal with or without the prefix, so "E0:49" equals "0xE0:0x49". The
    // range test comes before the casts, which would otherwise cut 0x1E0 down to 0xE0.
    if (ParseNumber(name.substr(0, colon), c, 16) && ParseNumber(name.substr(colon + 1), s, 16) &&
        c >= 0 && c <= 255 && s >= 0 && s <= 255) {
      return KeyStroke{static_cast<uint8_t>(c), static_cast<uint8_t>(s)};
    }
  }
  return std::nullopt;
}

// Tries the table, then the bare character, then the raw pair. The bare character is used only if
// its scan code is the one KeyByName would give back: 0x61 with 0x1E is "a", while 0x61 with 0x00
// becomes "0x61:0x00", which keeps both bytes.
std::string KeyName(KeyStroke k) {
  for (const NamedKey& n : kNamedKeys) {
    if (n.Key.Char == k.Char && n.Key.Scan == k.Scan) return n.Name;
  }
  // '#' with another scan code would start a comment: it is written as a raw pair.
  if (k.Char >= 0x21 && k.Char <= 0x7E && k.Char != '#' &&
      ScanOfChar(static_cast<char>(k.Char)) == k.Scan)
    return std::string(1, static_cast<char>(k.Char));
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%02X:0x%02X", k.Char, k.Scan);
  return buf;
}

bool ParseSeed(std::string_view text, uint64_t& seed) {
  // The first character must be a digit, so a sign is refused. The value is parsed as uint64_t
  // rather than through ParseNumber, whose long long ends at 2^63 - 1.
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
  return ec == std::errc() && p == text.data() + text.size();
}

namespace {

// The next line of text and what follows it. A line ends at "\n", "\r\n" or a
// lone "\r"; cutOff is set for a last line without its end.
std::string_view NextLine(std::string_view& text, bool& cutOff) {
  const size_t end = text.find_first_of("\r\n");
  cutOff = end == std::string_view::npos;
  std::string_view line = text.substr(0, end);
  if (cutOff) {
    text = {};
  } else {
    // A "\r\n" is skipped as one end, or each such line would be followed by an empty one and the
    // line numbers in messages would double.
    const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    text = text.substr(end + (crlf ? 2 : 1));
  }
  return line;
}

// Parses text into out. foreign is set when the fault is on the first line
// that is not a comment and that line is neither a seed line nor an event:
// the text is not a script at all.
bool Parse(std::string_view text, Script& out, std::string& error, bool& foreign) {
  out = Script{};
  foreign = false;
  // At most one event a line: room for them all at once, so that a large
  // script takes its events' memory and no more.
  size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  // Text with lone "\r" ends has no "\n" to count. The 1 added below is for a last line without an
  // end; a low count costs no more than a reallocation.
  if (lines == 0) lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\r'));
  out.Events.reserve(lines + 1);
  uint32_t lastFrame = 0;
  // Frames start at 1, so 0 matches no frame and the first key starts a new count.
  uint32_t keyFrame = 0;
  int keysInFrame = 0;
  int lineNo = 0;
  bool sawLine = false;
  while (!text.empty()) {
    bool cutOff = false;
    std::string_view line = NextLine(text, cutOff);
    ++lineNo;
    size_t hash = line.find('#');
    // Notes are looked for before the comment is cut away, also behind an event on the same line.
    // One that does not fit its form or ranges is passed over as a plain comment, and a later
    // "frames" note replaces an earlier one.
    if (hash != std::string_view::npos) {
      // The desktop game's closing note, "# frames N": how many frames ran.
      std::vector<std::string_view> note = Words(line.substr(hash + 1));
      long long frames = 0;
      if (note.size() == 2 && note[0] == "frames" && ParseNumber(note[1], frames) && frames >= 0 &&
          frames <= UINT32_MAX && !cutOff)
        out.FramesRun = static_cast<uint32_t>(frames);
      long long yours = 0;
      long long enemy = 0;
      if (note.size() == 4 && note[0] == "fleets" && ParseNumber(note[1], frames) &&
          ParseNumber(note[2], yours) && ParseNumber(note[3], enemy) && frames >= 0 &&
          frames <= UINT32_MAX && yours >= 0 && enemy >= 0 && yours <= 65535 && enemy <= 65535 &&
          !cutOff)
        out.Fleets.push_back(FleetNote{static_cast<uint32_t>(frames), static_cast<int>(yours),
                                       static_cast<int>(enemy)});
      line = line.substr(0, hash);
    }
    std::vector<std::string_view> w = Words(line);
    // Blank and comment lines do not count as the first line, so a recording may open with
    // comments and still have its seed line accepted.
    if (w.empty()) continue;
    const bool first = !sawLine;
    sawLine = true;
    // A last line without its end (a recording cut off by a crash or a kill)
    // is never used: what it said may be cut short ("seed 17" of "seed 1720083").
    auto cut = [&](const std::string& what) {
      out.Warning = "line " + std::to_string(lineNo) + ": " + what + ", cut off; read up to line " +
                    std::to_string(lineNo - 1);
      if (!first) return true;
      error = "line " + std::to_string(lineNo) + ": " + what +
              ", cut off, with no whole line before it";
      out.Warning.clear();
      return false;
    };
    auto fail = [&](const std::string& what) {
      // A fault in a cut-off line may come from the cut itself, such as "10 mous", so it ends the
      // reading with a warning instead of refusing the whole script.
      if (cutOff) return cut(what);
      error = "line " + std::to_string(lineNo) + ": " + what;
      // "hello" on the first line marks the text as foreign, while "0 key a" is a script with a
      // bad frame number.
      foreign = first && w[0] != "seed" && (w[0].empty() || w[0][0] < '0' || w[0][0] > '9');
      return false;
    };
    long long n = 0;
    if (w[0] == "seed") {
      if (out.Seed || !out.Events.empty()) return fail("the seed line must come first");
      uint64_t seed = 0;
      if (w.size() != 2 || !ParseSeed(w[1], seed))
        return fail("seed needs one number from 0 to 18446744073709551615");
      // Tested before the seed is stored, as a shortened number still parses well.
      if (cutOff) return cut("no line end");
      out.Seed = seed;
      continue;
    }
    if (!ParseNumber(w[0], n) || n < 1 || n > UINT32_MAX) return fail("a frame number from 1");
    auto frame = static_cast<uint32_t>(n);
    // Equal frames are allowed: events of one frame are applied in the order of their lines.
    if (frame < lastFrame) return fail("frames must not decrease");
    if (w.size() < 2) return fail("an event after the frame number");
    ScriptEvent e;
    e.Frame = frame;
    if (w[1] == "mouse") {
      long long x = 0;
      long long y = 0;
      if (w.size() != 4 || !ParseNumber(w[2], x) || !ParseNumber(w[3], y) || x < -32768 ||
          x > 32767 || y < -32768 || y > 32767)
        return fail("mouse needs two screen coordinates");
      e.Action = ScriptAction::Mouse;
      e.X = static_cast<int>(x);
      e.Y = static_cast<int>(y);
    } else if (w[1] == "press" || w[1] == "release") {
      // A wrong number of words and an unknown name both end as nullopt, so one message serves for
      // both.
      std::optional<ScriptButton> b = w.size() == 3 ? ButtonByName(w[2]) : std::nullopt;
      if (!b) return fail("press and release need left, right, middle, shift, ctrl or alt");
      e.Action = w[1] == "press" ? ScriptAction::Press : ScriptAction::Release;
      e.Button = *b;
    } else if (w[1] == "key") {
      std::optional<KeyStroke> k = w.size() == 3 ? KeyByName(w[2]) : std::nullopt;
      if (!k) return fail("unknown key");
      e.Action = ScriptAction::Key;
      e.Key = *k;
    } else {
      return fail("unknown event '" + Escaped(w[1]) + "'");
    }
    // Comes after the event's own checks, so that a faulty line is reported by its fault, and
    // before the event is stored: "10 mouse 140 10" could be the start of "10 mouse 140 100".
    if (cutOff) return cut("no line end");
    if (e.Action == ScriptAction::Key) {
      // One counter is enough because frames never decrease, so a frame's keys cannot resume after
      // another frame's. With a capacity of 15, the sixteenth key of a frame is refused, whatever
      // mouse or button events lie between. Events already stored stay in out, so a caller must go
      // by the result.
      keysInFrame = frame == keyFrame ? keysInFrame + 1 : 1;
      keyFrame = frame;
      if (keysInFrame > KeyboardBuffer::Capacity)
        return fail("frame " + std::to_string(frame) + " types more than " +
                    std::to_string(KeyboardBuffer::Capacity) +
                    " keys, more than the keyboard buffer holds");
    }
    out.Events.push_back(e);
    lastFrame = frame;
  }
  return true;
}

}  // namespace

bool ParseScript(std::string_view text, Script& out, std::string& error) {
  bool foreign = false;
  return Parse(text, out, error, foreign);
}

bool ReadScriptFile(const std::string& path, Script& out, ScriptFileError& error) {
  // Both results are reset first, so nothing of an earlier call remains if the read fails.
  out = Script{};
  error = ScriptFileError{};
  const std::string used = AbsolutePath(path);
  std::string text;
  std::string reason;
  if (!ReadRegularFile(path, kMaxScriptBytes, text, reason)) {
    error.Unreadable = true;
    error.Message = "cannot read " + Escaped(used) + ": " + reason;
    return false;
  }
  bool foreign = false;
  std::string fault;
  const bool ok = Parse(text, out, fault, foreign);
  // Frees the file's text at once, up to 64 MB of it. Nothing in out or fault points into it:
  // events hold values and messages are strings of their own.
  std::string().swap(text);
  if (!ok) {
    error.Message = foreign ? Escaped(used) + " is not a Kestrom recording (" + fault + ")"
                            : Escaped(used) + ": " + fault;
    return false;
  }
  if (!out.Warning.empty()) out.Warning = Escaped(used) + ": " + out.Warning;
  return true;
}

// Writes the form Parse reads, such as "12 release left". The caller adds the line end, without
// which Parse would take a last line as cut off.
std::string FormatScriptEvent(const ScriptEvent& e) {
  std::ostringstream s;
  s << e.Frame << ' ';
  switch (e.Action) {
    case ScriptAction::Mouse:
      s << "mouse " << e.X << ' ' << e.Y;
      break;
    case ScriptAction::Press:
      s << "press " << ButtonName(e.Button);
      break;
    case ScriptAction::Release:
      s << "release " << ButtonName(e.Button);
      break;
    case ScriptAction::Key:
      s << "key " << KeyName(e.Key);
      break;
  }
  return s.str();
}

void ApplyScriptEvent(PC& pc, const ScriptEvent& e) {
  auto buttonBit = [](ScriptButton b) -> uint16_t {
    // Anything but left and right gives 4, and flagBit likewise falls back to Alt, so isButton
    // must choose between the two before either is called.
    return b == ScriptButton::Left ? 1 : b == ScriptButton::Right ? 2 : 4;
  };
  auto flagBit = [](ScriptButton b) -> uint8_t {
    return b == ScriptButton::Shift  ? KeyFlagLeftShift
           : b == ScriptButton::Ctrl ? KeyFlagCtrl
                                     : KeyFlagAlt;
  };
  bool isButton = e.Button == ScriptButton::Left || e.Button == ScriptButton::Right ||
                  e.Button == ScriptButton::Middle;
  switch (e.Action) {
    case ScriptAction::Mouse:
      // Script coordinates are screen pixels, while the mouse position counts two units a pixel
      // across and one down: 140 100 becomes 280, 100.
      pc.Mouse().SetPosition(e.X * 2, e.Y);
      break;
    case ScriptAction::Press:
      // Bits are set and cleared one at a time, so other buttons and shift keys held down stay as
      // they are.
      if (isButton)
        pc.Mouse().Buttons |= buttonBit(e.Button);
      else
        pc.KeyFlags() |= flagBit(e.Button);
      break;
    case ScriptAction::Release:
      if (isButton)
        pc.Mouse().Buttons &= static_cast<uint16_t>(~buttonBit(e.Button));
      else
        pc.KeyFlags() &= static_cast<uint8_t>(~flagBit(e.Button));
      break;
    case ScriptAction::Key:
      // Whether the buffer took the key is not reported here, which is why ScriptPlayer::Play
      // pushes keys itself.
      pc.Keyboard().Push(e.Key);
      break;
  }
}

std::vector<KeyStroke> ScriptPlayer::Play(PC& pc, uint32_t frame) {
  std::vector<KeyStroke> taken;
  // next_ carries over between calls, so a second call for the same frame applies nothing, and a
  // call that skips frames applies all their events at once, in order.
  for (; next_ < script_.Events.size() && script_.Events[next_].Frame <= frame; ++next_) {
    const ScriptEvent& e = script_.Events[next_];
    if (e.Action == ScriptAction::Key) {
      // A key the buffer has no room for is counted and passed over, not tried again. The count is
      // 0 just at the first drop, which fixes firstDropped_.
      if (pc.Keyboard().Push(e.Key)) {
        taken.push_back(e.Key);
      } else if (dropped_++ == 0) {
        firstDropped_ = e.Frame;
      }
    } else {
      ApplyScriptEvent(pc, e);
    }
  }
  return taken;
}

bool TypesEsc(const Script& script) {
  return std::any_of(script.Events.begin(), script.Events.end(), [](auto& e) {
    // The character alone decides, so an Esc written as a raw pair with another scan code counts
    // too.
    return e.Action == ScriptAction::Key && e.Key.Char == EscStroke.Char;
  });
}
