// StudioWriter: turns the scene-file sources (content/studio/*.json) into the game's scene files
// ("studio/<name>.csb", the engine's JSON scene format) and checks them against the manifest of
// nodes the game binds.
//
// A source is a scene file plus three conveniences, all resolved at bake time:
//  - "vars": named numbers; strings starting with "=" are expressions over them ("=x0 + 40"), and
//    "${expr}" or "${expr:02}" inside a string is replaced by the value ("Food${k}Btn");
//  - "templates": named node objects; {"use": "slot", "with": {"k": 3}, ...} is that template with
//    the bindings and the object's other members laid over it;
//  - "repeat": an array element {"repeat": {"var": "k", "from": 1, "to": 12}, ...} stands for one
//    copy per value (or {"var": "k", "values": [...]}).
#pragma once

#include <string>

namespace bake {

// Writes one scene file per source into `outDir` and verifies `manifest` (JSON: file name ->
// {node path -> kind}); a missing node or a wrong kind is a bake error.
void writeStudioFiles(const std::string& sourceDir, const std::string& outDir);

}  // namespace bake
