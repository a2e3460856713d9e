// A WAV file of 16-bit stereo samples at SampleRate: the header and the
// samples, little-endian, as one block of bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The file's bytes for the pairs in samples (left first).
std::string WavBytes(const std::vector<int16_t>& samples);
