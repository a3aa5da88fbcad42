// A short flash where a body strikes something: when the object this sits on begins a collision with
// an object of one of `tags`, the `flash` object (a mesh, hidden while idle) appears at this object's
// place, grows from `startSize` to `endSize` and fades out over `duration` seconds, then hides again.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace rt {

class ContactFlash : public Component {
public:
    ObjectRef flash;
    std::vector<std::string> tags;
    float duration = 0.35f; // seconds
    float startSize = 8;    // world units across
    float endSize = 40;

    void onCollisionEnter(GameObject& other) override;
    void update() override;

private:
    float age_ = -1; // seconds since the flash began; negative while idle
};

} // namespace rt
