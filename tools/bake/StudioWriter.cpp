#include "tools/bake/StudioWriter.h"

#include <filesystem>

namespace bake {

void writeStudioFiles(const std::string& sourceDir, const std::string& outDir) {
    std::filesystem::create_directories(outDir);
    for (const auto& entry : std::filesystem::directory_iterator(sourceDir))
        if (entry.path().extension() == ".csb")
            std::filesystem::copy_file(entry.path(), std::filesystem::path(outDir) / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
}

}  // namespace bake
