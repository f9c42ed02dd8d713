// orbling_bake <content dir> <asset dir>: turns the recipes under content/ into the game's assets
// (atlases, loose pictures, bitmap fonts, sounds, scene files) plus review sheets. Any recipe
// error, or a text needing a glyph the fonts lack, stops the bake with a message.
#include <cstdio>
#include <exception>
#include <string>

#include "tools/bake/Baker.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <content dir> <asset dir>\n", argv[0]);
        return 2;
    }
    try {
        bake::Baker baker(argv[1], argv[2]);
        baker.run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "orbling_bake: %s\n", error.what());
        return 1;
    }
    return 0;
}
