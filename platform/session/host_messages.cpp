/*
 * Keeps one timed line and two marks, and draws them over a picture. The caller passes the time
 * in, so a line is not erased when it runs out: Line, Shows and ChangesAt compare the time with
 * until_. Draw makes the text drawable first and then wraps it, so that the widths counted are
 * those of the characters drawn.
 */
#include "platform/session/host_messages.h"

#include <algorithm>

namespace {

constexpr int kCell = 6;
constexpr size_t kColumns = (PictureWidth - 8) / kCell;
constexpr uint32_t kBand = Rgb(16, 20, 36);
constexpr uint32_t kEdge = Rgb(120, 140, 190);
constexpr uint32_t kInk = Rgb(255, 255, 255);
constexpr uint32_t kMarkRed = Rgb(230, 40, 40);

// The ellipsis as the font can draw it.
std::string Drawable(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (utf8.compare(i, 3, "\u2026") == 0) {
      out += "...";
      // The ellipsis is three bytes long; the loop's own step passes the third.
      i += 2;
    } else {
      out += utf8[i];
    }
  }
  return out;
}

// Characters of UTF-8 text, as the font's cells count them.
size_t Columns(const std::string& utf8) {
  return static_cast<size_t>(HostTextWidth(utf8) / kCell);
}

// The bytes of the first n characters.
size_t BytesOf(const std::string& utf8, size_t n) {
  size_t i = 0;
  for (; i < utf8.size() && n > 0; --n) {
    // Steps over a lead byte and then its continuation bytes, so a cut at the result never splits
    // a character. If the text has fewer than n characters, the result is its full size.
    ++i;
    while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80)
      ++i;
  }
  return i;
}

}  // namespace

const char* const FleetHintText = "Your fleet waits up and to the left \u2014 hold Alt for the map";

std::string ScreenshotSavedText(const std::string& path) {
  return "Screenshot " + path + " saved";
}

std::string GifStartedText() {
  return "Recording a GIF\u2026 (Shift+F12 stops)";
}

std::string GifSavedText(const std::string& path, uint32_t frames) {
  return "GIF " + path + " saved (" + std::to_string(frames) +
         (frames == 1 ? " frame)" : " frames)");
}

std::string CannotWriteText(const std::string& what, const std::string& path,
                            const std::string& reason) {
  return "Cannot write " + what + " " + path + ": " + reason;
}

void HostMessages::Say(std::string line, uint64_t nowNs, uint64_t forNs) {
  line_ = std::move(line);
  until_ = nowNs + forNs;
}

void HostMessages::Withdraw(const std::string& line) {
  // No time is below 0, so the line is gone at once. Comparing the text keeps a newer message from
  // being taken away by the owner of an older one.
  if (line_ == line) until_ = 0;
}

std::string HostMessages::Line(uint64_t nowNs) const {
  return nowNs < until_ ? line_ : std::string();
}

bool HostMessages::Shows(uint64_t nowNs) const {
  return gif_ || recording_ || nowNs < until_;
}

std::optional<uint64_t> HostMessages::ChangesAt(uint64_t nowNs) const {
  // At until_ itself Line is already empty, so a redraw at that moment shows the line gone.
  if (nowNs < until_) return until_;
  return std::nullopt;
}

void HostMessages::Draw(RgbPicture& pic, uint64_t nowNs) const {
  // The marks: a red dot and what is being written, right-aligned.
  std::string mark;
  if (recording_) mark = "REC";
  if (gif_) mark += mark.empty() ? "GIF" : " GIF";
  if (!mark.empty()) {
    const int right = 279;
    // The 10 pixels hold the dot and its gaps. "REC GIF" is 42 pixels wide, so the band starts at
    // 279 - 42 - 10 = 227, the dot at 230 and the text at 236.
    const int x = right - HostTextWidth(mark) - 10;
    FillRect(pic, x, 1, right - x, 9, kBand, 192);
    FillRect(pic, x + 3, 3, 5, 5, kMarkRed);
    DrawHostText(pic, x + 9, 2, mark, kInk);
  }
  const std::string line = Line(nowNs);
  if (line.empty()) return;
  const std::vector<std::string> lines = WrapLine(Drawable(line), kColumns);
  // Two lines give 2 * 7 + 5 = 19 pixels, with the band's top edge at row 181 of 200.
  const int height = static_cast<int>(lines.size()) * 7 + 5;
  const int top = PictureHeight - height;
  FillRect(pic, 0, top, PictureWidth, height, kBand, 224);
  FillRect(pic, 0, top, PictureWidth, 1, kEdge);
  for (size_t i = 0; i < lines.size(); ++i) {
    DrawHostText(pic, (PictureWidth - HostTextWidth(lines[i])) / 2,
                 top + 2 + static_cast<int>(i) * 7, lines[i], kInk);
  }
}

std::vector<std::string> WrapLine(const std::string& utf8, size_t columns) {
  std::vector<std::string> lines;
  std::string rest = utf8;
  // columns must be at least 1, so that each pass takes something off rest.
  while (Columns(rest) > columns) {
    const size_t most = BytesOf(rest, columns);
    // The last blank within the line (dropped), or the last slash (kept).
    const size_t blank = rest.rfind(' ', most);
    const size_t slash = most > 0 ? rest.rfind('/', most - 1) : std::string::npos;
    size_t cut = most;
    size_t skip = 0;
    // The later of the two break points wins, which fills the line best. A blank at position 0 is
    // passed over, as it would give an empty line.
    if (blank != std::string::npos && blank > 0 && (slash == std::string::npos || blank > slash)) {
      cut = blank;
      skip = 1;
    } else if (slash != std::string::npos && slash > 0) {
      cut = slash + 1;
    }
    lines.push_back(rest.substr(0, cut));
    rest.erase(0, cut + skip);
  }
  // What is left is added even when empty, so the result has at least one line.
  lines.push_back(rest);
  return lines;
}
