// A polyline drawn through world positions, such as the aim curve.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace rt {

class LineRenderer : public Component {
public:
    std::vector<Vec3> positions;
    std::string material; // the name of the material it is drawn with
    float width = 0.1f;   // world units
    Color color{1, 1, 1, 1};

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Keeps the first `count` positions and pads with the origin.
    void setPositionCount(int count);
    // Raises IndexOutOfRange for an index outside [0, positionCount).
    void setPosition(int index, Vec3 position);
    Vec3 getPosition(int index) const;
};

} // namespace rt
