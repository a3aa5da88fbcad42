// Scene and level-template files: JSON object trees with components and their field values.
//
//   { "scene": "gLevelScene",
//     "templates": { "level01": "levels/level01.json" },
//     "objects": [ { "name": "Canvas", "tag": "Untagged", "active": true,
//                    "position": [0, 0, 0], "euler": [0, 180, 0], "scale": [1, 1, 1],
//                    "components": [ { "class": "UIManager", "fields": { "startScreen": "@Canvas/Start" } }
//                    ], "children": [ ... ] } ] }
//
// A field that holds an object or a component takes "@path" (names from the scene root, or in a
// template from the template's root); a template field takes "#name" of the "templates" table.
// Every problem is reported as "file: place: what", and a file with any problem builds nothing.
//
// The scene and level files are read and checked as JSON when the scenes are listed or a scene that
// uses them is opened, each to be read whole only when built. `sums.json` beside them lists each file
// as the generator wrote it, with its length, its sum (platform/core/text_sum.h, as 16 hex digits)
// and the name it gives ("scene", or a template's root name):
//
//   { "levels/level01.json": { "bytes": 6257, "sum": "39006b9b299e60c2", "name": "Level" } }
//
// A file exactly as listed is taken as checked; any other is checked in full, so a file edited by
// hand only costs its check. A list that cannot be read is logged.
//
// A scene with a SpriteSheet (platform/ui/sprite_sheet.h) has every sprite name it uses checked
// against it; a name the sheet lacks is a warning, and the image draws nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"

namespace rt::content {

struct LoadReport {
    std::vector<std::string> errors;
    // Problems that build the scene anyway: a sprite name the scene's sprite sheet does not hold.
    std::vector<std::string> warnings;
    bool ok() const { return errors.empty(); }
};

// Builds the scene file `path` (relative to `contentDir`) into `world`. On any error the objects it
// made are destroyed again and the report lists every problem found.
LoadReport loadScene(World& world, const std::string& contentDir, const std::string& path);

// Parses `text` as if it were the file `fileName`; templates are read from `contentDir`.
LoadReport loadSceneText(World& world, const std::string& contentDir, const std::string& fileName,
                         const std::string& text);

// Registers every scene file in `contentDir`/scenes under the name its "scene" entry gives. Returns the
// names in file order; files that cannot be read are logged and skipped. The file of the scene
// `opening`, about to be opened, when it names the scene first (as the game's files do), is parsed
// whole here instead of only checked, and that scene's first build takes the document.
std::vector<std::string> registerScenes(Engine& engine, const std::string& contentDir,
                                        std::string_view opening = {});

// The content folder the build was made with, or $RUNTOSS_CONTENT when that is set.
std::string defaultContentDir();

} // namespace rt::content
