// Json: reading the recipe files (JSON) with clear errors naming the file and member.
#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "tools/bake/Colour.h"

namespace bake {

using JsonValue = rapidjson::Value;

// Parses a whole file; throws with the file name and offset on a syntax error.
rapidjson::Document loadJson(const std::string& path);

double number(const JsonValue& object, const char* key, double fallback);
int integer(const JsonValue& object, const char* key, int fallback);
std::string text(const JsonValue& object, const char* key, const std::string& fallback = "");
bool flag(const JsonValue& object, const char* key, bool fallback);
Colour colour(const JsonValue& object, const char* key, const Colour& fallback);
bool has(const JsonValue& object, const char* key);
// Member that must exist; throws naming the key.
const JsonValue& member(const JsonValue& object, const char* key);
std::vector<double> numbers(const JsonValue& object, const char* key);

}  // namespace bake
