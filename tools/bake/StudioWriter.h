// StudioWriter: turns the scene-file sources under content/studio into the game's scene files.
#pragma once

#include <string>

namespace bake {

// Writes one scene file per source into `outDir`.
void writeStudioFiles(const std::string& sourceDir, const std::string& outDir);

}  // namespace bake
