#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

// Every clip is mono 16-bit PCM at this rate: small files, and plenty for effects that go
// through a phone speaker.
inline constexpr int kSampleRate = 22050;

struct SynthClip {
    // File name inside assets/Game/Sound.
    std::string fileName;
    std::vector<std::int16_t> samples;
};

// The game's clips, synthesised from oscillators, seeded noise and envelopes. The same build
// makes the same samples on every run and machine: only exactly rounded arithmetic is used
// (no libm transcendental functions, whose last bits vary between libraries).
std::vector<SynthClip> SynthesizeAll();

// A mono PCM16 RIFF/WAVE file.
std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate);

}  // namespace soundgen
