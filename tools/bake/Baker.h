// Baker: runs the bake steps in order and writes the review sheets and the bake report.
#pragma once

#include <string>

#include "tools/bake/Atlas.h"
#include "tools/bake/Shapes.h"
#include "tools/bake/Strings.h"
#include "tools/bake/TextPainter.h"

namespace bake {

class Baker {
public:
    Baker(std::string contentDir, std::string assetDir);
    void run();

private:
    void bakeAliens();
    void bakeIcons(const Image& alien);
    void bakeInterface();
    void bakeScenes();
    void bakeStudio();
    void writeReview();
    void writeReport() const;

    std::string content_;
    std::string assets_;
    Strings strings_;
    ShapeLibrary shapes_;
    TextPainter text_;
    AtlasSet atlases_;
    std::vector<Image> reviewAliens_;
};

}  // namespace bake
