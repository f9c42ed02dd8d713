// FontBaker: writes bitmap fonts in the AngelCode text format (info, common, page, chars, char
// lines) with one page PNG beside each .fnt, glyphs drawn with a gradient fill and an outline.
#pragma once

#include <string>

#include "tools/bake/Json.h"

namespace bake {

// Bakes every font of the recipe list {"fonts": [...]} into `outDir`.
void bakeFonts(const JsonValue& recipes, const std::string& outDir);

}  // namespace bake
