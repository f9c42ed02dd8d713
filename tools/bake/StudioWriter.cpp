/*
 * Expands each scene source into plain JSON, checks the result against the manifest and writes it
 * out. Each source gets its own output document and its own scope of numbers; an Expander then
 * walks the tree recursively, unrolling repeats and dropping unwanted elements in arrays, laying
 * templates and bindings in objects, and evaluating expressions in strings. A scope is extended by
 * copying it on the way down, so a binding reaches the subtree below it and not its siblings.
 */
#include "tools/bake/StudioWriter.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tools/bake/Expr.h"
#include "tools/bake/Json.h"

namespace bake {

namespace {

using Allocator = rapidjson::Document::AllocatorType;

// Variables in scope: numbers (for expressions) and strings (for "${name}" only).
struct Scope {
    Variables numbers;
    std::map<std::string, std::string> strings;
};

// Keeps references to the templates and the allocator, so both must outlive it. expand is the
// entry point, and the private steps call back into it for nested values.
class Expander {
public:
    Expander(const JsonValue& templates, Allocator& allocator) : templates_(templates), allocator_(allocator) {}

    // Builds a new value and leaves the source untouched. Numbers, booleans and nulls are
    // deep-copied as they are.
    rapidjson::Value expand(const JsonValue& value, const Scope& vars) {
        if (value.IsString()) return expandString(value.GetString(), vars);
        if (value.IsArray()) {
            rapidjson::Value out(rapidjson::kArrayType);
            for (const auto& item : value.GetArray()) {
                // "repeat" and "when" take effect here, on array elements; on an object reached
                // any other way expandObject merely drops those keys.
                if (item.IsObject() && item.HasMember("repeat")) {
                    // "when" is tested once per copy with the loop variable bound: k from 0 to 2
                    // with "when": "k" keeps the copies for 1 and 2.
                    for (const Scope& bound : repetitions(item["repeat"], vars))
                        if (wanted(item, bound)) out.PushBack(expandObject(item, bound), allocator_);
                } else if (wanted(item, vars)) {
                    out.PushBack(expand(item, vars), allocator_);
                }
            }
            return out;
        }
        if (value.IsObject()) return expandObject(value, vars);
        rapidjson::Value copy;
        copy.CopyFrom(value, allocator_);
        return copy;
    }

private:
    // An element with "when" is kept only when its expression (after its own "with") is above 0.
    bool wanted(const JsonValue& item, const Scope& outer) {
        if (!item.IsObject() || !item.HasMember("when")) return true;
        Scope vars = bind(item, outer);
        return numberOf(item["when"], vars.numbers) > 0;
    }

    // Gives one scope per loop value, each a full copy of the outer scope plus the loop variable.
    // The range is evaluated in the outer scope, so the element's own "with" is not visible to it.
    std::vector<Scope> repetitions(const JsonValue& repeat, const Scope& outer) {
        std::string name = text(repeat, "var");
        const Variables& vars = outer.numbers;
        std::vector<Scope> result;
        auto bind = [&](double v) {
            Scope bound = outer;
            bound.numbers[name] = v;
            result.push_back(bound);
        };
        if (has(repeat, "values")) {
            for (const auto& v : repeat["values"].GetArray())
                bind(v.IsString() ? evaluate(v.GetString(), vars) : v.GetDouble());
        } else {
            // Both ends are inclusive and cut to whole numbers: 1 to 3.7 gives 1, 2, 3. If "to" is
            // below "from", the element yields no copies.
            int from = int(numberOf(member(repeat, "from"), vars)), to = int(numberOf(member(repeat, "to"), vars));
            for (int v = from; v <= to; ++v) bind(v);
        }
        return result;
    }

    // The leading "=" is optional here, unlike in ordinary strings, because the value can only
    // mean a number: "=k" and "k" evaluate alike.
    double numberOf(const JsonValue& value, const Variables& vars) {
        if (value.IsNumber()) return value.GetDouble();
        std::string s = value.GetString();
        return evaluate(s[0] == '=' ? s.substr(1) : s, vars);
    }

    // The object's "with" bindings over the outer scope: "=expr" and numbers bind numbers,
    // other strings bind strings.
    Scope bind(const JsonValue& object, const Scope& outer) {
        Scope vars = outer;
        if (has(object, "with"))
            for (const auto& binding : object["with"].GetObject()) {
                std::string key = binding.name.GetString();
                // Right-hand sides are evaluated in outer, not in vars, so bindings of one "with"
                // cannot see each other: with k = 1 outside, {"k": 5, "j": "=k"} sets j to 1.
                if (binding.value.IsString() && binding.value.GetString()[0] != '=')
                    vars.strings[key] = expandString(binding.value.GetString(), outer).GetString();
                else vars.numbers[key] = numberOf(binding.value, outer.numbers);
            }
        return vars;
    }

    // The order decides who wins: bindings come first, then the template's members, then the
    // object's own. The template is expanded with the bindings already in scope and may itself use
    // another template.
    rapidjson::Value expandObject(const JsonValue& object, const Scope& outer) {
        Scope vars = bind(object, outer);
        rapidjson::Value out(rapidjson::kObjectType);
        if (has(object, "use")) {
            std::string name = text(object, "use");
            if (!has(templates_, name.c_str())) throw std::runtime_error("no template \"" + name + "\"");
            rapidjson::Value base = expandObject(templates_[name.c_str()], vars);
            for (auto& m : base.GetObject())
                out.AddMember(rapidjson::Value(m.name, allocator_), rapidjson::Value(m.value, allocator_), allocator_);
        }
        for (const auto& m : object.GetObject()) {
            std::string key = m.name.GetString();
            if (key == "use" || key == "with" || key == "repeat" || key == "when") continue;
            rapidjson::Value value = expand(m.value, vars);
            // AddMember does not look for an existing name, so the template's member has to go
            // first or the output would hold it twice. The value is replaced whole, not merged: an
            // own "children" array discards the template's.
            if (out.HasMember(key.c_str())) out.RemoveMember(key.c_str());
            // key is a local string, so the name is copied into the allocator.
            out.AddMember(rapidjson::Value(key.c_str(), allocator_), value, allocator_);
        }
        return out;
    }

    // Gives a number for a string that starts with "=", and a string otherwise, even if the text
    // is nothing but one "${...}".
    rapidjson::Value expandString(const std::string& s, const Scope& scope) {
        const Variables& vars = scope.numbers;
        if (!s.empty() && s[0] == '=') {
            double v = evaluate(s.substr(1), vars);
            // Whole results are written as integers despite floating-point noise: 2.9999999999
            // becomes 3, while 2.5 stays a fraction.
            if (std::fabs(v - std::round(v)) < 1e-9) return rapidjson::Value(int64_t(std::llround(v)));
            return rapidjson::Value(v);
        }
        std::string out;
        for (size_t i = 0; i < s.size();) {
            if (s.compare(i, 2, "${") == 0) {
                size_t end = s.find('}', i);
                if (end == std::string::npos) throw std::runtime_error("unclosed ${ in \"" + s + "\"");
                std::string expr = s.substr(i + 2, end - i - 2);
                int width = 0;
                size_t colon = expr.find(':');
                // What follows the colon is a minimum width filled with zeros: in "Food${k:02}"
                // with k = 7, expr becomes "k", width becomes 2 and the result is "Food07".
                // Without a colon the width stays 0 and nothing is padded.
                if (colon != std::string::npos) {
                    width = std::stoi(expr.substr(colon + 1));
                    expr = expr.substr(0, colon);
                }
                // A string binding is tried first, by exact name; anything else is evaluated as an
                // expression and rounded to a whole number, so 2.5 prints as 3.
                auto named = scope.strings.find(expr);
                if (named != scope.strings.end()) {
                    out += named->second;
                } else {
                    char buffer[32];
                    std::snprintf(buffer, sizeof buffer, "%0*lld", width, std::llround(evaluate(expr, vars)));
                    out += buffer;
                }
                i = end + 1;
            } else {
                out += s[i++];
            }
        }
        return rapidjson::Value(out.c_str(), allocator_);
    }

    const JsonValue& templates_;
    Allocator& allocator_;
};

// Searches depth first, the node itself before its children, so the first match in that order wins
// when a name occurs twice. The result points into the tree and is valid only while the tree is
// left alone.
const JsonValue* findNode(const JsonValue& node, const std::string& name) {
    if (text(node, "name") == name) return &node;
    if (has(node, "children"))
        for (const auto& child : node["children"].GetArray())
            if (const JsonValue* found = findNode(child, name)) return found;
    return nullptr;
}

// The kinds that a manifest entry of "Widget" accepts.
bool isWidget(const std::string& kind) {
    return kind == "ImageView" || kind == "Button" || kind == "TextBMFont" || kind == "LoadingBar" ||
           kind == "PageView" || kind == "Layout" || kind == "Panel";
}

// Manifest paths: "Name" anywhere in the tree, "Scope>Name" inside the subtree of Scope.
void verify(const JsonValue& root, const std::string& file, const JsonValue& expected) {
    for (const auto& entry : expected.GetObject()) {
        std::string path = entry.name.GetString(), kind = entry.value.GetString();
        const JsonValue* scope = &root;
        size_t start = 0;
        // Each part before a ">" narrows the scope: for "Menu>List>Item" the loop finds Menu, then
        // List inside it, and leaves Item for the search below. A part that is not found must end
        // the loop, since the next step would dereference null.
        for (size_t split; (split = path.find('>', start)) != std::string::npos; start = split + 1) {
            scope = findNode(*scope, path.substr(start, split - start));
            if (!scope) break;
        }
        const JsonValue* node = scope ? findNode(*scope, path.substr(start)) : nullptr;
        if (!node) throw std::runtime_error(file + ": no node \"" + path + "\"");
        std::string actual = text(*node, "kind");
        // "Node" in the manifest asks only that the node exists, whatever its kind.
        bool fits = kind == "Node" || actual == kind || (kind == "Widget" && isWidget(actual));
        if (!fits) throw std::runtime_error(file + ": node \"" + path + "\" is a " + actual + ", not a " + kind);
    }
}

}  // namespace

// The first source that fails ends the run with an exception; scene files written before it stay
// in place.
void writeStudioFiles(const std::string& sourceDir, const std::string& outDir) {
    rapidjson::Document manifest = loadJson(sourceDir + "/manifest.json");
    std::filesystem::create_directories(outDir);
    for (const auto& entry : std::filesystem::directory_iterator(sourceDir)) {
        if (entry.path().extension() != ".json" || entry.path().filename() == "manifest.json") continue;
        // The manifest's name for the file: Menu.json is listed as "studio/Menu.csb", though it is
        // written straight into outDir.
        std::string file = "studio/" + entry.path().stem().string() + ".csb";
        try {
            rapidjson::Document source = loadJson(entry.path().string());
            rapidjson::Document out(rapidjson::kObjectType);
            // RapidJSON moves added values in without copying them, so whatever goes into out must
            // be built with out's own allocator.
            Allocator& allocator = out.GetAllocator();
            Scope vars;
            if (has(source, "vars"))
                for (const auto& v : source["vars"].GetObject()) vars.numbers[v.name.GetString()] = v.value.GetDouble();
            rapidjson::Value noTemplates(rapidjson::kObjectType);
            // The Expander holds a reference, so the empty fallback has to be a named object that
            // lives as long as it does.
            Expander expander(has(source, "templates") ? source["templates"] : noTemplates, allocator);
            out.AddMember("version", 1, allocator);
            out.AddMember("root", expander.expand(member(source, "root"), vars), allocator);
            if (has(source, "timeline"))
                out.AddMember("timeline", expander.expand(source["timeline"], vars), allocator);
            // The check runs on the expanded tree and before the file is opened, so a mismatch
            // leaves nothing newly written. A source the manifest does not list is written without
            // a check.
            if (has(manifest, file.c_str())) verify(out["root"], file, manifest[file.c_str()]["nodes"]);
            rapidjson::StringBuffer buffer;
            rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
            writer.SetIndent(' ', 1);
            out.Accept(writer);
            std::ofstream stream(outDir + "/" + entry.path().stem().string() + ".csb", std::ios::binary);
            stream << buffer.GetString() << "\n";
            if (!stream) throw std::runtime_error("cannot write");
        } catch (const std::exception& error) {
            throw std::runtime_error(file + ": " + error.what());
        }
    }
    for (const auto& listed : manifest.GetObject())
        if (!std::filesystem::exists(outDir + "/" + std::filesystem::path(listed.name.GetString()).filename().string()))
            throw std::runtime_error(std::string("the manifest lists ") + listed.name.GetString() +
                                     ", which has no source");
}

}  // namespace bake
