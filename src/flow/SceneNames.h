// The words the game's code shares with the scene content: tags on scene objects, animator parameter
// and state names, scene names, and the one operation called by name. The scene files and level
// templates must use these same spellings.
#pragma once

namespace tags {
inline constexpr char Player[] = "Player";
inline constexpr char Level[] = "Level";
inline constexpr char Waste[] = "Waste";
inline constexpr char Platform[] = "Platform";
inline constexpr char Engel[] = "Engel";
inline constexpr char SwimIn[] = "SwimIn";
inline constexpr char SwimOut[] = "SwimOut";
inline constexpr char Water[] = "Water";
inline constexpr char Floor[] = "Floor";
inline constexpr char Finish[] = "Finish";
inline constexpr char Obstacle[] = "Obstacle";
inline constexpr char MobileObstacle[] = "MobileObstacle";
inline constexpr char HangingObstacle[] = "HangingObstacle";
inline constexpr char BotObstacle[] = "BotObstacle";
inline constexpr char StopWin[] = "StopWin";
inline constexpr char Win[] = "Win";
inline constexpr char Lose[] = "Lose";
inline constexpr char Sit[] = "Sit";
inline constexpr char Stand[] = "Stand";
} // namespace tags

// Animator parameters; the characters' animators may lack some, and setting a missing one does nothing.
namespace animParams {
inline constexpr char Velocity[] = "Velocity"; // float, run speed factor 0..0.3
inline constexpr char Lose[] = "Lose";         // bool
inline constexpr char Bump[] = "Bump";         // bool
inline constexpr char Swim[] = "Swim";         // bool
inline constexpr char Finish[] = "Finish";     // bool, a thrown ball is in flight
inline constexpr char Alive[] = "Alive";       // bool
inline constexpr char Win[] = "Win";           // bool
inline constexpr char Reset[] = "Reset";       // bool, true only inside one reset call
inline constexpr char WinLose[] = "WinLose";   // bool, cheering (true) or mourning onlooker
inline constexpr char Winint[] = "Winint";     // int, cheering pose; 7 marks a reached stop trigger
inline constexpr char Loseint[] = "Loseint";   // int, mourning pose
inline constexpr char SitStandControl[] = "SitStandControl"; // bool, true for a standing figure
inline constexpr char Stand[] = "Stand";                     // float, 0..29 on the standing timeline
inline constexpr char Vandu[] = "Vandu";                     // int, the host character's pose
} // namespace animParams

namespace animStates {
inline constexpr char Idle[] = "Idle";
} // namespace animStates

namespace scenes {
inline constexpr char LevelScene[] = "gLevelScene";
inline constexpr char UIFullScene[] = "UIFullScene";
} // namespace scenes

// Operations called by name after a delay.
namespace methods {
inline constexpr char StopAnim[] = "StopAnim";
} // namespace methods
