// The tags that mark the player's throwing targets, and the tag a target carries once it is spent.
#pragma once

#include <string_view>

namespace targetTags {
inline constexpr char Obstacle[] = "Obstacle";               // pushed sideways and set loose
inline constexpr char MobileObstacle[] = "MobileObstacle";   // pushed sideways, stays on its holder
inline constexpr char HangingObstacle[] = "HangingObstacle"; // set loose, pushed back, falls
inline constexpr char Waste[] = "Waste";                     // struck or left over; removed at the next build
} // namespace targetTags

inline bool isTargetTag(std::string_view tag) {
    return tag == targetTags::Obstacle || tag == targetTags::MobileObstacle ||
           tag == targetTags::HangingObstacle;
}
