/*
 * Sets colours through the VGA's ports, one at a time or all 256 in file order from a palette
 * file.
 */
#include "lib/gl_fade.h"

void SetColor(PC& pc, uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  pc.Out(0x3C8, index);
  pc.Out(0x3C9, red);
  pc.Out(0x3C9, green);
  pc.Out(0x3C9, blue);
}

void LoadPalette(PC& pc, const Dos& dos, const std::string& fileName) {
  constexpr uint32_t place = FaultPlace(0x0003, 0x0020);
  ByteFile f;
  dos.OpenRead(fileName, f, place);
  dos.Skip(f, 60, place);
  for (int i = 0; i < 256; ++i) {
    uint8_t rgb[3];
    dos.Read(f, rgb, 3, place);
    // The bytes go out unscaled, so the file must already hold the DAC's 6-bit levels, 0..63.
    SetColor(pc, static_cast<uint8_t>(i), rgb[0], rgb[1], rgb[2]);
  }
  dos.Close(f);
}
