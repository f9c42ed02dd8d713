// Checks the baked content tree against what the game names: atlases and their frames, loose
// pictures, bitmap fonts, sounds, the text table, and that Chinese text was drawn with real glyphs.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Root of the baked output that nearly all tests read; the source tree below serves only the text
// table test.
const std::string kAssets = ORBLING_ASSET_DIR;
// The repository root is two levels above the fixture directory.
const std::string kContent =
    (std::filesystem::path(ORBLING_FIXTURE_DIR).parent_path().parent_path() / "content").string();

// A file that can't be opened yields an empty string and no error, so callers notice it through a
// failed parse or a size check. Binary mode keeps sound data free of newline conversion.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// The pattern must hold exactly one int conversion. The width is a minimum, so
// "Description_%02d.png" gives Description_07.png for 7 and Description_120.png for 120. Results
// longer than 63 characters are cut.
std::string numbered(const char* pattern, int n) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, n);
    return buffer;
}

// Both ends are included; a first number above the last gives an empty list.
std::vector<std::string> range(const char* pattern, int first, int last) {
    std::vector<std::string> names;
    for (int n = first; n <= last; ++n) names.push_back(numbered(pattern, n));
    return names;
}

// Pixels from the texture's top left corner. The right and bottom edges, x + w and y + h, lie just
// outside the frame.
struct FrameRect {
    int x, y, w, h;
};

struct Atlas {
    std::string texture;
    std::map<std::string, FrameRect> frames;
};

// The files are named .plist but hold JSON. A failed parse is recorded with EXPECT, since ASSERT
// can't be used in a function that returns a value, and the caller then gets an atlas with no
// texture name and no frames.
Atlas loadAtlas(const std::string& name) {
    Atlas atlas;
    rapidjson::Document document;
    document.Parse(readFile(kAssets + "/image/" + name).c_str());
    EXPECT_FALSE(document.HasParseError()) << name;
    if (document.HasParseError() || !document.IsObject()) return atlas;
    // From here on the layout is taken for granted: a texture string and a frames object whose
    // entries each have four integers.
    atlas.texture = document["texture"].GetString();
    for (const auto& frame : document["frames"].GetObject())
        atlas.frames[frame.name.GetString()] = {frame.value["x"].GetInt(), frame.value["y"].GetInt(),
                                                frame.value["w"].GetInt(), frame.value["h"].GetInt()};
    return atlas;
}

const std::vector<std::string> kSharedAtlases = {"character.plist", "character2.plist", "shared.plist",
                                                 "loading.plist"};
// Indexed by the language number used throughout, 0 to 2, so language 1 turns common_ui into
// common_ui_cn.plist. The first two are the Chinese ones.
const char* const kSuffix[3] = {"", "_cn", "_eng"};

std::vector<std::string> languageAtlases(int language) {
    std::vector<std::string> names;
    for (const char* base : {"common_ui", "common_ui2", "common_ui3"})
        names.push_back(std::string(base) + kSuffix[language] + ".plist");
    return names;
}

// Pictures without text, loaded at start-up.
std::vector<std::string> sharedFrameNames() {
    // Build pictures have three digits here, as in Build_001.png, but two as loose files, as in
    // Build_01.png; the two patterns are not interchangeable.
    std::vector<std::string> names = range("Character_%02d.png", 1, 40);
    for (const auto& list : {range("Food_%02d.png", 1, 6), range("Status_%02d.png", 1, 3),
                             range("Planet_%02d.png", 1, 9), range("Build_%03d.png", 1, 9)})
        names.insert(names.end(), list.begin(), list.end());
    for (const char* name : {"coin.png", "sell.png", "sell_open.png", "empty.png"}) names.push_back(name);
    return names;
}

// Pictures that carry text, one set per language.
std::vector<std::string> textFrameNames() {
    std::vector<std::string> names = {"word_03.png", "word_06.png", "word_07.png", "word_08.png", "word_15.png",
                                      "word_34.png", "word_35.png", "word_36.png", "word_37.png", "Gin_1.png",
                                      "Gin_2.png",   "Gout_1.png",  "Gout_2.png",  "Cancel.png",  "button_06.png"};
    for (const auto& list :
         {range("AlienName_%02d.png", 1, 40), range("Description_%02d.png", 1, 120), range("FoodName_%02d.png", 1, 5),
          range("PlanetName_%02d.png", 1, 9), range("BuildName_%02d.png", 1, 9), range("condition_%02d.png", 1, 7)})
        names.insert(names.end(), list.begin(), list.end());
    return names;
}

// Returns a surface the caller must free, or null if loading or converting fails. RGBA32 fixes the
// byte order as red, green, blue, alpha on every platform, which is what the pixel reads at x * 4
// and x * 4 + 3 rely on.
SDL_Surface* loadPng(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return converted;
}

// Share of the frame's pixels that are more than half opaque.
double inkCoverage(SDL_Surface* texture, const FrameRect& r) {
    // Six inked pixels in a 10 by 10 frame give 0.06. An empty rectangle divides 0 by 0, and the
    // resulting NaN fails the callers' greater-than checks, so a missing frame can't slip through.
    long inked = 0;
    for (int y = r.y; y < r.y + r.h; ++y) {
        // Rows are stepped by pitch, in bytes, because a row may be padded beyond four bytes per
        // pixel.
        const auto* row = static_cast<const Uint8*>(texture->pixels) + y * texture->pitch;
        for (int x = r.x; x < r.x + r.w; ++x)
            if (row[x * 4 + 3] > 127) ++inked;
    }
    return double(inked) / (double(r.w) * r.h);
}

TEST(BakedContent, EveryAtlasParsesAndItsFramesLieInsideItsTexture) {
    // Four shared atlases plus three for each of three languages make 13.
    std::vector<std::string> all = kSharedAtlases;
    for (int language = 0; language < 3; ++language)
        for (const auto& name : languageAtlases(language)) all.push_back(name);
    for (const auto& name : all) {
        SCOPED_TRACE(name);
        Atlas atlas = loadAtlas(name);
        // Without this an atlas with no frames would pass, since the loop below would have nothing
        // to check. A failed ASSERT also ends the whole test, leaving later atlases unchecked.
        ASSERT_FALSE(atlas.frames.empty());
        SDL_Surface* texture = loadPng(kAssets + "/image/" + atlas.texture);
        ASSERT_NE(texture, nullptr) << IMG_GetError();
        for (const auto& [frame, r] : atlas.frames) {
            // A frame may touch the edge: x = 60 and w = 4 fit a texture 64 wide, while x = 61
            // does not.
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= texture->w &&
                        r.y + r.h <= texture->h)
                << frame;
        }
        SDL_FreeSurface(texture);
    }
}

// A filtered sample at a frame's edge reaches half a texel outside it; the pixel ring around each
// frame must repeat the frame's own edge, or a small picture stretched across the screen (the
// guide's darkening) fades out towards the screen's edges.
TEST(BakedContent, EveryFrameIsRingedWithItsOwnEdgePixels) {
    std::vector<std::string> all = kSharedAtlases;
    for (int language = 0; language < 3; ++language)
        for (const auto& name : languageAtlases(language)) all.push_back(name);
    for (const auto& name : all) {
        SCOPED_TRACE(name);
        Atlas atlas = loadAtlas(name);
        SDL_Surface* texture = loadPng(kAssets + "/image/" + atlas.texture);
        ASSERT_NE(texture, nullptr) << IMG_GetError();
        // Returns all four channels, so colour hidden under fully transparent pixels has to match
        // too; filtering would blend it in.
        auto pixel = [texture](int x, int y) {
            const auto* row = static_cast<const Uint8*>(texture->pixels) + y * texture->pitch;
            return std::array<Uint8, 4>{row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
        };
        for (const auto& [frame, r] : atlas.frames) {
            int mismatches = 0;
            // Walks the frame enlarged by one pixel on each side: a 2 by 2 frame gives 16
            // positions, of which 12 form the ring, corners included.
            for (int y = r.y - 1; y <= r.y + r.h; ++y)
                for (int x = r.x - 1; x <= r.x + r.w; ++x) {
                    bool ring = x < r.x || y < r.y || x == r.x + r.w || y == r.y + r.h;
                    // Skips the frame's inside, and ring positions beyond the texture, which have
                    // no pixel to read.
                    if (!ring || x < 0 || y < 0 || x >= texture->w || y >= texture->h) continue;
                    // Clamping finds the nearest pixel of the frame. For a frame starting at (10,
                    // 20), the ring corner (9, 19) is compared with (10, 20), and (9, 25) with
                    // (10, 25).
                    int edgeX = std::clamp(x, r.x, r.x + r.w - 1), edgeY = std::clamp(y, r.y, r.y + r.h - 1);
                    if (pixel(x, y) != pixel(edgeX, edgeY)) ++mismatches;
                }
            EXPECT_EQ(mismatches, 0) << frame;
        }
        SDL_FreeSurface(texture);
    }
}

TEST(BakedContent, EveryNamedFrameResolvesInEachLanguageWithoutDuplicates) {
    std::vector<std::string> shared = sharedFrameNames(), text = textFrameNames();
    for (int language = 0; language < 3; ++language) {
        SCOPED_TRACE(language);
        // Maps each frame to the atlas that first supplied it. It starts afresh per language,
        // because the same text frames are meant to recur in the atlases of other languages.
        std::map<std::string, std::string> owner;
        std::set<std::string> languageFrames;
        for (const auto& list : {kSharedAtlases, languageAtlases(language)})
            for (const auto& name : list)
                for (const auto& [frame, r] : loadAtlas(name).frames) {
                    // On a duplicate, emplace leaves the first entry in place, so the message can
                    // name both atlases.
                    EXPECT_TRUE(owner.emplace(frame, name).second)
                        << frame << " is in both " << owner[frame] << " and " << name;
                    if (name.rfind("common_ui", 0) == 0) languageFrames.insert(frame);
                }
        for (const auto& frame : shared) EXPECT_TRUE(owner.count(frame)) << frame;
        // Being found somewhere isn't enough here: a text picture in a shared atlas would show the
        // same language to everyone.
        for (const auto& frame : text)
            EXPECT_TRUE(languageFrames.count(frame)) << frame << " is not a language picture";
    }
}

TEST(BakedContent, EmptyPictureIsFullyTransparent) {
    Atlas shared = loadAtlas("shared.plist");
    // Guards the lookup below, where a missing name would insert a rectangle of zeros and the
    // loops would then check nothing.
    ASSERT_TRUE(shared.frames.count("empty.png"));
    SDL_Surface* texture = loadPng(kAssets + "/image/" + shared.texture);
    ASSERT_NE(texture, nullptr);
    const FrameRect& r = shared.frames["empty.png"];
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            EXPECT_EQ(static_cast<const Uint8*>(texture->pixels)[y * texture->pitch + x * 4 + 3], 0);
    SDL_FreeSurface(texture);
}

TEST(BakedContent, LoosePicturesHaveTheirSizes) {
    // A width of 0 means that the size is free and the picture only has to load.
    struct Case {
        std::string path;
        int w, h;
    };
    std::vector<Case> cases;
    for (const auto& name : range("plant/Scenes_%02d.png", 1, 9)) cases.push_back({name, 720, 1280});
    for (const auto& name : range("building/Build_%02d.png", 1, 9)) cases.push_back({name, 0, 0});
    for (const Case& c : cases) {
        SDL_Surface* picture = loadPng(kAssets + "/" + c.path);
        ASSERT_NE(picture, nullptr) << c.path;
        if (c.w) {
            EXPECT_EQ(picture->w, c.w) << c.path;
            EXPECT_EQ(picture->h, c.h) << c.path;
        }
        SDL_FreeSurface(picture);
    }
}

TEST(BakedContent, BitmapFontsCoverDigitsAndSignsAndPointInsideTheirPages) {
    for (const char* font : {"fonts/digital_01.fnt", "fonts/digital_02.fnt"}) {
        SCOPED_TRACE(font);
        std::istringstream lines(readFile(kAssets + "/" + font));
        ASSERT_TRUE(lines.good());
        std::string line, page;
        std::set<int> chars;
        int scaleW = 0, scaleH = 0;
        std::vector<std::array<int, 4>> rects;
        while (std::getline(lines, line)) {
            char file[128];
            int id, x, y, w, h;
            // Fields marked with an asterisk are read but neither stored nor counted, so 2 means
            // both scales were found. The fields must come in this order.
            if (std::sscanf(line.c_str(), "common lineHeight=%*d base=%*d scaleW=%d scaleH=%d", &scaleW, &scaleH) == 2)
                continue;
            // Reads up to the closing quote, at most 127 characters, which leaves room for the
            // terminator.
            if (std::sscanf(line.c_str(), "page id=0 file=\"%127[^\"]\"", file) == 1) page = file;
            // Only a full match of five numbers counts; a "chars count=" line already differs at
            // its fifth letter and yields none.
            if (std::sscanf(line.c_str(), "char id=%d x=%d y=%d width=%d height=%d", &id, &x, &y, &w, &h) == 5) {
                chars.insert(id);
                rects.push_back({x, y, w, h});
            }
        }
        for (char c : std::string("0123456789+-:/?")) EXPECT_TRUE(chars.count(c)) << c;
        for (const auto& r : rects) EXPECT_TRUE(r[0] + r[2] <= scaleW && r[1] + r[3] <= scaleH);
        SDL_Surface* picture = loadPng(kAssets + "/fonts/" + page);
        ASSERT_NE(picture, nullptr) << page;
        // Glyph rectangles are measured against the scale given in the font file, so a page of
        // another size would put each of them over the wrong pixels.
        EXPECT_EQ(picture->w, scaleW);
        EXPECT_EQ(picture->h, scaleH);
        SDL_FreeSurface(picture);
    }
}

TEST(BakedContent, SoundsAreShortOggVorbisEffects) {
    const char* const files[] = {"01_Button.ogg", "02_Cancel.ogg",  "03_Buy.ogg",     "04_Suck.ogg",
                                 "05_Wall.ogg",   "06_Touch_1.ogg", "07_Touch_2.ogg", "08_AKiTa.ogg"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        std::string data = readFile(kAssets + "/music/" + file);
        ASSERT_GT(data.size(), 100u);
        EXPECT_EQ(data.compare(0, 4, "OggS"), 0);
        // Ogg is only a container; this marker tells Vorbis from other codecs stored in it.
        EXPECT_NE(data.find("vorbis"), std::string::npos);
        // The granule position of the last page is the length in samples (44100 per second).
        size_t last = data.rfind("OggS");
        ASSERT_NE(last, std::string::npos);
        uint64_t granule = 0;
        // The position is eight bytes, lowest first, starting 6 bytes into the page header, so the
        // loop runs from the highest down. Bytes 44 AC followed by zeros give 0xAC44 = 44100, one
        // second. The cast stops bytes above 127 from being sign-extended and overwriting the
        // higher bits.
        for (int i = 7; i >= 0; --i) granule = granule << 8 | static_cast<unsigned char>(data[last + 6 + i]);
        double seconds = double(granule) / 44100.0;
        EXPECT_GT(seconds, 0.05);
        EXPECT_LT(seconds, 1.5);
    }
}

TEST(BakedContent, EveryTextKeyHasAllThreeLanguages) {
    int keys = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kContent + "/text")) {
        if (entry.path().extension() != ".json") continue;
        rapidjson::Document document;
        document.Parse(readFile(entry.path().string()).c_str());
        ASSERT_FALSE(document.HasParseError()) << entry.path();
        for (const auto& item : document.GetObject()) {
            ++keys;
            for (const char* language : {"tw", "cn", "en"}) {
                // The order of the tests matters: indexing a member that doesn't exist is an
                // assertion failure in rapidjson. An empty string counts as lacking.
                bool present = item.value.IsObject() && item.value.HasMember(language) &&
                               item.value[language].IsString() && item.value[language].GetStringLength() > 0;
                EXPECT_TRUE(present) << item.name.GetString() << " lacks " << language;
            }
        }
    }
    // Keeps a folder without any text files from passing unnoticed.
    EXPECT_GT(keys, 0);
}

TEST(BakedContent, ChineseTextIsDrawnWithRealGlyphs) {
    rapidjson::Document report;
    report.Parse(readFile(kAssets + "/review/bake_report.json").c_str());
    ASSERT_FALSE(report.HasParseError());
    // Zero unknown glyphs means nothing unless some text was drawn, so both counts are checked.
    EXPECT_GT(report["texts"].GetInt(), 0);
    EXPECT_EQ(report["unknownGlyphs"].GetInt(), 0);
    // Two different names in each Chinese language: both inked, and not the same picture.
    for (int language : {0, 1}) {
        Atlas atlas = loadAtlas("common_ui2" + std::string(kSuffix[language]) + ".plist");
        SDL_Surface* texture = loadPng(kAssets + "/image/" + atlas.texture);
        ASSERT_NE(texture, nullptr);
        const FrameRect& a = atlas.frames["AlienName_01.png"];
        const FrameRect& b = atlas.frames["AlienName_02.png"];
        EXPECT_GT(inkCoverage(texture, a), 0.05);
        EXPECT_GT(inkCoverage(texture, b), 0.05);
        // Stored trimmed to their ink: names of other lengths differ in size already.
        if (a.w != b.w || a.h != b.h) {
            // The early continue bypasses the release at the end of the loop, so the surface is
            // freed here.
            SDL_FreeSurface(texture);
            continue;
        }
        // Same-sized names are compared by alpha alone, as that holds the shape of the strokes.
        // Placeholder boxes drawn for missing glyphs would come out alike for names of equal
        // length.
        long differing = 0;
        for (int y = 0; y < a.h; ++y)
            for (int x = 0; x < a.w; ++x) {
                const Uint8* pa =
                    static_cast<const Uint8*>(texture->pixels) + (a.y + y) * texture->pitch + (a.x + x) * 4;
                const Uint8* pb =
                    static_cast<const Uint8*>(texture->pixels) + (b.y + y) * texture->pitch + (b.x + x) * 4;
                if (pa[3] != pb[3]) ++differing;
            }
        // More than a twentieth of the pixels must differ: for 100 by 20 that is over 100 of 2000,
        // enough to rule out a few stray edge pixels.
        EXPECT_GT(differing, a.w * a.h / 20);
        SDL_FreeSurface(texture);
    }
}

}  // namespace
