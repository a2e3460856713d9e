/*
 * Builds the 44-byte header field by field and then the samples, each number low byte first
 * whatever the host's byte order.
 */
#include "platform/sound/wav_file.h"

#include "platform/sound/voices.h"

namespace {

void Put(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::string WavBytes(const std::vector<int16_t>& samples) {
  const auto data = static_cast<uint32_t>(samples.size() * 2);
  std::string out;
  out.reserve(44 + data);
  out += "RIFF";
  // Counts what follows this field: the header less its first 8 bytes, and the samples.
  Put(out, 36 + data, 4);
  out += "WAVEfmt ";
  Put(out, 16, 4);
  Put(out, 1, 2);  // whole-number samples
  Put(out, 2, 2);  // two channels
  Put(out, SampleRate, 4);
  Put(out, SampleRate * 4, 4);  // bytes a second
  Put(out, 4, 2);               // bytes a pair
  Put(out, 16, 2);              // bits a sample
  out += "data";
  Put(out, data, 4);
  // The cast keeps the bits of a negative sample: -2 goes out as FE FF.
  for (int16_t s : samples)
    Put(out, static_cast<uint16_t>(s), 2);
  return out;
}
