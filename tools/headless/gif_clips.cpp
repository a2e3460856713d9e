/*
 * Parses the clip option's text and records the screens of chosen frames into GIF files, with one
 * writer for each clip. Present opens a clip's writer at its first frame, adds the frames the clip
 * keeps and closes it after the last of these; Finish closes those still open when the run stops.
 * Frames have to arrive in rising order, and a clip whose first frame is never presented is never
 * opened.
 */
#include "tools/headless/gif_clips.h"

#include <charconv>

namespace {

// A whole number from 1 that fits 32 bits, making up all of text.
std::optional<uint32_t> FrameNumber(std::string_view text) {
  // Parsed in 64 bits so that a number just past 32 bits is seen as too large. Signs, blanks,
  // empty text and trailing characters all fail.
  uint64_t n = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || p != text.data() + text.size() || n < 1 || n > UINT32_MAX)
    return std::nullopt;
  return static_cast<uint32_t>(n);
}

}  // namespace

std::optional<GifClip> ParseGifClip(std::string_view text) {
  // The first colon ends the range, so the path may hold more of them: "1-9:a:b.gif" writes to
  // "a:b.gif".
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon + 1 == text.size()) return std::nullopt;
  std::string_view range = text.substr(0, colon);
  GifClip clip;
  clip.Path = std::string(text.substr(colon + 1));
  // Searched in the range alone, so slashes in the path are not taken for a step.
  const size_t slash = range.find('/');
  if (slash != std::string_view::npos) {
    std::optional<uint32_t> step = FrameNumber(range.substr(slash + 1));
    if (!step) return std::nullopt;
    clip.Step = *step;
    range = range.substr(0, slash);
  }
  const size_t dash = range.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  std::optional<uint32_t> first = FrameNumber(range.substr(0, dash));
  std::optional<uint32_t> last = FrameNumber(range.substr(dash + 1));
  if (!first || !last || *last < *first) return std::nullopt;
  clip.First = *first;
  clip.Last = *last;
  return clip;
}

void GifClips::Add(const GifClip& clip) {
  clips_.push_back(Open{clip, std::make_unique<GifWriter>()});
}

std::vector<GifClip> GifClips::Clips() const {
  std::vector<GifClip> clips;
  for (const Open& c : clips_)
    clips.push_back(c.Clip);
  return clips;
}

// Goes by the order of adding, not by the earliest start. The pointer leads into clips_, so a
// later Add may invalidate it.
const GifClip* GifClips::StartingAfter(uint32_t lastFrame) const {
  for (const Open& c : clips_) {
    if (c.Clip.First > lastFrame) return &c.Clip;
  }
  return nullptr;
}

bool GifClips::Present(const PC& pc, uint32_t frame, std::ostream& err) {
  bool ok = true;
  for (Open& c : clips_) {
    const GifClip& clip = c.Clip;
    // The test against First must come first, as the unsigned subtraction would wrap below it. A
    // clip 10-20/5 keeps 10, 15 and 20.
    if (frame < clip.First || frame > clip.Last || (frame - clip.First) % clip.Step != 0) continue;
    GifWriter& gif = *c.Writer;
    if (frame == clip.First && !gif.Open(clip.Path, clip.Step)) {
      err << "kestrom-headless: cannot write " << clip.Path << ": " << gif.Reason() << "\n";
      ok = false;
      continue;
    }
    // After a failed start the clip's later frames end here, without a further message.
    if (!gif.IsOpen()) continue;
    // With 10-21/5, frame 15 leaves 6 frames to go, so the file stays open; frame 20 leaves 1,
    // less than the step, and closes it.
    bool written = gif.Add(pc.DisplayMemory(), pc.Colours());
    // The last frame the clip keeps ends the file.
    if (written && clip.Last - frame < clip.Step) written = gif.Close();
    if (!written) {
      gif.Close();
      err << "kestrom-headless: cannot write " << clip.Path << ": " << gif.Reason() << "\n";
      ok = false;
    }
  }
  return ok;
}

GifClips::Finished GifClips::Finish(uint32_t lastFrame, std::ostream& err) {
  Finished f;
  for (Open& c : clips_) {
    GifWriter& gif = *c.Writer;
    if (lastFrame < c.Clip.First) {
      err << "kestrom-headless: " << c.Clip.Path << " not written: the run ended after frame "
          << lastFrame << ", before frame " << c.Clip.First << "\n";
      f.Unreached = true;
      continue;
    }
    // A clip not open by now was completed in Present or had its failure reported there.
    if (!gif.IsOpen()) continue;
    err << "kestrom-headless: " << c.Clip.Path << " ends at frame " << lastFrame
        << ", where the run ended\n";
    if (!gif.Close()) {
      err << "kestrom-headless: cannot write " << c.Clip.Path << ": " << gif.Reason() << "\n";
      f.WriteFailed = true;
    }
  }
  return f;
}
