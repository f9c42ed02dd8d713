/*
 * Loads a JSON file and reads typed members out of its objects. The optional readers follow one
 * rule: an absent member yields the fallback, while a present one of the wrong type throws, so a
 * mistyped recipe is not silently replaced by defaults. A JSON null counts as present.
 */
#include "tools/bake/Json.h"

#include <rapidjson/error/en.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace bake {

rapidjson::Document loadJson(const std::string& path) {
    // Binary mode keeps the bytes as they are, so the reported error offset matches the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string content = buffer.str();
    rapidjson::Document document;
    // Parse copies strings into the document, which therefore does not depend on content after the
    // return.
    document.Parse(content.c_str());
    if (document.HasParseError())
        throw std::runtime_error(path + ": " + rapidjson::GetParseError_En(document.GetParseError()) + " at offset " +
                                 std::to_string(document.GetErrorOffset()));
    return document;
}

// The type test comes first because HasMember may only be called on an object; any other value
// simply has no members.
bool has(const JsonValue& object, const char* key) { return object.IsObject() && object.HasMember(key); }

const JsonValue& member(const JsonValue& object, const char* key) {
    if (!has(object, key)) throw std::runtime_error(std::string("missing member \"") + key + "\"");
    return object[key];
}

double number(const JsonValue& object, const char* key, double fallback) {
    if (!has(object, key)) return fallback;
    if (!object[key].IsNumber()) throw std::runtime_error(std::string("member \"") + key + "\" is not a number");
    return object[key].GetDouble();
}

int integer(const JsonValue& object, const char* key, int fallback) {
    // Fractions are cut toward zero, so 2.9 becomes 2.
    return static_cast<int>(number(object, key, fallback));
}

std::string text(const JsonValue& object, const char* key, const std::string& fallback) {
    if (!has(object, key)) return fallback;
    if (!object[key].IsString()) throw std::runtime_error(std::string("member \"") + key + "\" is not a string");
    return object[key].GetString();
}

bool flag(const JsonValue& object, const char* key, bool fallback) {
    if (!has(object, key)) return fallback;
    if (!object[key].IsBool()) throw std::runtime_error(std::string("member \"") + key + "\" is not a bool");
    return object[key].GetBool();
}

Colour colour(const JsonValue& object, const char* key, const Colour& fallback) {
    if (!has(object, key)) return fallback;
    // text rejects a member that is not a string before the colour is parsed.
    return Colour::parse(text(object, key));
}

// An absent member gives an empty list, not an error.
std::vector<double> numbers(const JsonValue& object, const char* key) {
    std::vector<double> result;
    if (!has(object, key)) return result;
    const JsonValue& list = object[key];
    if (!list.IsArray()) throw std::runtime_error(std::string("member \"") + key + "\" is not a list");
    for (const auto& item : list.GetArray()) result.push_back(item.GetDouble());
    return result;
}

}  // namespace bake
