/*
 * Turns the JSON recipes of the content folder into the asset tree, one step at a time. Aliens,
 * interface pictures and scene icons gather as frames in one shared atlas set, which is written
 * once the last step that adds to it has run; program icons, planet backgrounds and buildings go
 * to PNG files of their own. The string table and text painter are shared too, and are checked for
 * unused keys and unknown glyphs after the drawing that uses them.
 */
#include "tools/bake/Baker.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tools/bake/AlienPainter.h"
#include "tools/bake/ContactSheet.h"
#include "tools/bake/FontBaker.h"
#include "tools/bake/IconPainter.h"
#include "tools/bake/ScenePainter.h"
#include "tools/bake/SoundBaker.h"
#include "tools/bake/StudioWriter.h"
#include "tools/bake/UiPainter.h"

namespace bake {

namespace {

// Pictures in these atlases are painted once per language, each going to the atlas name plus that
// language's suffix.
bool isLanguageAtlas(const std::string& atlas) {
    return atlas == "common_ui" || atlas == "common_ui2" || atlas == "common_ui3";
}

// The level scales of the growth table, for the review sheet.
const std::vector<double> kLevelScales = {0.2, 0.5, 0.8, 1.2, 1.6};

// The alien on the program's icon.
constexpr int kIconPicture = 1;

}  // namespace

Baker::Baker(std::string contentDir, std::string assetDir)
    : content_(std::move(contentDir)), assets_(std::move(assetDir)) {}

// The order matters: the painters need the strings and shapes loaded first, the atlases can be
// written only after bakeScenes has added its frames, and the review needs both the filled atlases
// and the aliens kept by bakeAliens.
void Baker::run() {
    auto started = std::chrono::steady_clock::now();
    strings_.load(content_ + "/text");
    shapes_.load(content_ + "/art/shapes.json");
    bakeAliens();
    bakeInterface();
    // Asked after bakeInterface, the one step here that hands the string table to a painter; any
    // earlier, keys still to be drawn would count as unused. The message names just the first such
    // key.
    std::vector<std::string> unused = strings_.unused();
    if (!unused.empty()) throw std::runtime_error("text key \"" + unused.front() + "\" is not used by any picture");
    bakeScenes();
    atlases_.write(assets_ + "/image");
    rapidjson::Document fonts = loadJson(content_ + "/art/fonts.json");
    bakeFonts(fonts, assets_);
    rapidjson::Document sounds = loadJson(content_ + "/sound/effects.json");
    bakeSounds(sounds, assets_);
    bakeStudio();
    writeReview();
    writeReport();
    // Tested last so that the sheets and the report, which holds this count, are already written
    // when the bake fails.
    if (text_.unknownGlyphs() > 0)
        throw std::runtime_error(std::to_string(text_.unknownGlyphs()) + " glyphs are missing from the fonts");
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("orbling_bake: %d texts, done in %.1f s\n", text_.rendered(), seconds);
}

void Baker::bakeAliens() {
    // The document must outlive the painter, which keeps pointers into it.
    rapidjson::Document recipes = loadJson(content_ + "/art/aliens.json");
    AlienPainter painter(recipes);
    for (int picture : painter.pictures()) {
        char name[32];
        std::snprintf(name, sizeof name, "Character_%02d.png", picture);
        Image image = painter.paint(picture);
        // The review gets its own copy, drawn into a blank image of the same size, because the
        // picture itself is then moved into the atlas set. The copies follow the order of
        // pictures(), which writeReview relies on.
        reviewAliens_.push_back(Image(image.width(), image.height()));
        reviewAliens_.back().paste(image, 0, 0);
        atlases_.add(picture <= 20 ? "character" : "character2", name, std::move(image));
    }
    bakeIcons(painter.paint(kIconPicture));
}

// icons/hicolor/<N>x<N>/apps/orbling.png, laid out as the icon theme wants it, so the folder
// installs as it stands; the program also shows one as its window's icon.
void Baker::bakeIcons(const Image& alien) {
    std::vector<Image> icons;
    std::vector<std::string> paths;
    for (int size : iconSizes()) {
        icons.push_back(paintIcon(alien, size));
        paths.push_back(assets_ + "/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                        "/apps/orbling.png");
    }
    // Pointers are taken only once the vector has stopped growing, since a push_back could move
    // the images and leave earlier pointers dangling.
    std::vector<std::pair<const Image*, std::string>> jobs;
    for (size_t i = 0; i < icons.size(); ++i) jobs.push_back({&icons[i], paths[i]});
    writePngs(jobs);
}

void Baker::bakeInterface() {
    rapidjson::Document recipes = loadJson(content_ + "/art/ui.json");
    UiPainter painter(shapes_, strings_, text_, member(recipes, "styles"));
    for (const auto& recipe : member(recipes, "frames").GetArray()) {
        std::string namePattern = text(recipe, "name"), keyPattern = text(recipe, "key");
        std::string atlas = text(recipe, "atlas");
        std::vector<double> range = numbers(recipe, "range");
        // The range includes both ends, so [1, 3] gives three pictures; without a range the loop
        // runs once with index 0.
        int first = range.empty() ? 0 : int(range[0]), last = range.empty() ? 0 : int(range[1]);
        for (int index = first; index <= last; ++index) {
            std::string name = formatIndex(namePattern, index), key = formatIndex(keyPattern, index);
            // Errors are caught per picture to put the frame name in front of the message before
            // the bake stops.
            try {
                if (isLanguageAtlas(atlas)) {
                    for (int language = 0; language < kLanguageCount; ++language)
                        atlases_.add(atlas + atlasSuffix(language), name, painter.paint(recipe, key, language));
                } else {
                    // Other atlases hold one picture for all languages, so a recipe with a text
                    // key is refused. The recipe's density is passed on only here; frames in
                    // language atlases keep the default of 1.
                    if (!key.empty()) throw std::runtime_error("a picture with text belongs in a language atlas");
                    atlases_.add(atlas, name, painter.paint(recipe, key, 2), number(recipe, "density", 1.0));
                }
            } catch (const std::exception& error) {
                throw std::runtime_error(name + ": " + error.what());
            }
        }
    }
}

// Each planet and building yields two pictures: one saved as a file of its own and an icon added
// to the "shared" atlas, where a repeated icon name throws.
void Baker::bakeScenes() {
    rapidjson::Document recipes = loadJson(content_ + "/art/scenes.json");
    ScenePainter painter(shapes_);
    std::vector<Image> loose;
    std::vector<std::string> paths;
    loose.reserve(member(recipes, "planets").Size() + member(recipes, "buildings").Size());
    for (const auto& planet : member(recipes, "planets").GetArray()) {
        loose.push_back(painter.background(planet, 720, 1280));
        paths.push_back(assets_ + "/" + text(planet, "file"));
        atlases_.add("shared", text(planet, "icon"), painter.globe(planet, integer(planet, "iconSize", 128)));
    }
    for (const auto& building : member(recipes, "buildings").GetArray()) {
        loose.push_back(painter.building(building, integer(recipes, "buildingSize", 240), false));
        paths.push_back(assets_ + "/" + text(building, "file"));
        atlases_.add("shared", text(building, "icon"),
                     painter.building(building, integer(recipes, "buildingIconSize", 128), true));
    }
    for (const auto& frame : member(recipes, "frames").GetArray())
        atlases_.add(text(frame, "atlas"), text(frame, "name"),
                     painter.background(member(frame, "scene"), integer(frame, "w", 720), integer(frame, "h", 1280)));
    std::vector<std::pair<const Image*, std::string>> jobs;
    for (size_t i = 0; i < loose.size(); ++i) jobs.push_back({&loose[i], paths[i]});
    writePngs(jobs);
}

// The studio folder is optional: without it this step does nothing.
void Baker::bakeStudio() {
    std::string dir = content_ + "/studio";
    if (std::filesystem::exists(dir)) writeStudioFiles(dir, assets_ + "/studio");
}

void Baker::writeReview() {
    std::string dir = assets_ + "/review";
    std::vector<SheetItem> levels, plain;
    rapidjson::Document recipes = loadJson(content_ + "/art/aliens.json");
    AlienPainter painter(recipes);
    // The recipes are loaded again because only the images were kept. pictures[i] belongs to
    // reviewAliens_[i], as both follow the recipe order of the same file.
    std::vector<int> pictures = painter.pictures();
    for (size_t i = 0; i < reviewAliens_.size(); ++i) {
        char caption[64];
        std::snprintf(caption, sizeof caption, "Character_%02d (type %d)", pictures[i],
                      painter.typeOfPicture(pictures[i]));
        levels.push_back({caption, &reviewAliens_[i], kLevelScales});
        plain.push_back({caption, &reviewAliens_[i], {1.0}});
    }
    std::vector<Image> sheets;
    std::vector<std::string> paths;
    sheets.reserve(2 + atlases_.atlasNames().size());
    sheets.push_back(contactSheet(levels, 4, text_));
    paths.push_back(dir + "/aliens_levels.png");
    sheets.push_back(contactSheet(plain, 8, text_));
    paths.push_back(dir + "/aliens.png");
    for (const std::string& atlas : atlases_.atlasNames()) {
        std::vector<SheetItem> items;
        // These are the whole pictures at full density: writing the atlases trims and scales
        // copies and leaves the stored frames as they were.
        for (const Frame& frame : atlases_.frames(atlas)) items.push_back({frame.name, &frame.image, {}});
        sheets.push_back(contactSheet(items, 6, text_));
        paths.push_back(dir + "/atlas_" + atlas + ".png");
    }
    std::vector<std::pair<const Image*, std::string>> jobs;
    for (size_t i = 0; i < sheets.size(); ++i) jobs.push_back({&sheets[i], paths[i]});
    writePngs(jobs);
}

void Baker::writeReport() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("texts");
    writer.Int(text_.rendered());
    writer.Key("unknownGlyphs");
    writer.Int(text_.unknownGlyphs());
    writer.Key("strings");
    writer.Int(int(strings_.size()));
    writer.EndObject();
    std::filesystem::create_directories(assets_ + "/review");
    std::ofstream out(assets_ + "/review/bake_report.json", std::ios::binary);
    out << buffer.GetString() << "\n";
}

}  // namespace bake
