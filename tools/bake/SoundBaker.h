// SoundBaker: synthesises the sound effects from their recipes (voices with waveform, pitch
// sweep, envelope) and writes them as Ogg Vorbis files.
#pragma once

#include <string>
#include <vector>

#include "tools/bake/Json.h"

namespace bake {

constexpr int kSampleRate = 44100;

// Renders one effect recipe to mono samples in -1..1 (peak-normalised to the recipe's gain).
std::vector<float> synthesise(const JsonValue& effect);
void writeOgg(const std::vector<float>& samples, const std::string& path);
// Bakes every effect of {"effects": [...]} into `outDir`.
void bakeSounds(const JsonValue& recipes, const std::string& outDir);

}  // namespace bake
