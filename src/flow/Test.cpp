/*
 * Logs a greeting, then one listing gathered from the skinned meshes at or below this object.
 */
#include "flow/Test.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/scene/mesh_renderer.h"

RT_CLASS(Test) {}

void Test::start() {
    rt::logWarning("hello");
    std::string listing;
    // Each mesh name is followed by its shapes, indented four spaces; a mesh without shapes gives
    // just its name.
    for (const rt::SkinnedMeshRenderer* mesh :
         gameObject().getComponentsInChildren<rt::SkinnedMeshRenderer>()) {
        listing += mesh->gameObject().name() + "\n";
        for (const std::string& shape : mesh->blendShapes) listing += "    " + shape + "\n";
    }
    rt::logWarning(listing);
}
