// Animated GIFs of the screen.
//
// Every picture holds the exact palette indices of the display memory. The
// file's global colour table is the palette of its first picture; a picture
// shown with other colours carries them in a colour table of its own. Each
// 6-bit component is widened to 8 bits as in the PNG screenshots. A picture
// that keeps the colours of the one before stores only the box of pixels that
// changed, with the unchanged ones transparent, so a battle compresses well.
//
// The pictures are timed at the game's own rate, two frames per timer tick
// (about 36.4 frames a second): each picture stands for `step` frames, and its
// delay in hundredths of a second is rounded so that the delays never drift
// from the game's clock (3, 3, 2, 3, ... for step 1). The animation loops.
#pragma once

#include <cstdint>
#include <string>

#include "platform/files/output_file.h"
#include "platform/pc/pc.h"

struct GifFileType;

class GifWriter {
 public:
  GifWriter() = default;
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;
  ~GifWriter();

  // Starts a new file at path. Each picture added stands for `step` frames of
  // the game (step >= 1). A file of that name is replaced, once the GIF is
  // whole, or with replace false left alone (errno is then EEXIST). False when
  // the file cannot be created. The file is written whole or not at all
  // (platform/files/output_file.h).
  bool Open(const std::string& path, uint32_t step = 1, bool replace = true);
  // Appends a picture of the screen in these colours. False once anything
  // could not be written.
  bool Add(const Page& screen, const ColourTable& colours);
  // Ends the file and puts it in place. True when every picture was written;
  // a GIF without any picture is not written and counts as a failure. On a
  // failure the file of that name stays as it was.
  bool Close();
  // The system's reason for the last failure ("No space left on device").
  const std::string& Reason() const { return reason_; }

  bool IsOpen() const { return file_ != nullptr; }
  uint32_t Pictures() const { return pictures_; }
  const std::string& Path() const { return path_; }

 private:
  bool Start(const ColourTable& colours);
  bool Put(const Page& screen, const ColourTable& colours);

  GifFileType* file_ = nullptr;
  OutputFile out_;
  std::string path_;
  std::string reason_;
  uint32_t step_ = 1;
  uint32_t pictures_ = 0;
  bool failed_ = false;
  ColourTable global_{};    // the file's global colour table, 6-bit components
  ColourTable previous_{};  // the colours of the last picture
  Page shown_{};            // what a viewer shows after the last picture
  Page picture_{};          // the box being written, row by row
};

// The delay of picture `index` (from 0) of an animation in which each picture
// stands for `step` frames, in hundredths of a second.
uint16_t GifDelay(uint32_t index, uint32_t step);
