#pragma once

namespace zuno::SceneNames {

// The names the scene manager knows the game's scenes by. The command line's --scene and the
// game state's "scene" field speak the same names, so they never change.
inline constexpr const char* Boot = "Boot";   // the long-lived services, then the first real scene
inline constexpr const char* Start = "Start"; // the start menu with the leaderboard
inline constexpr const char* Name = "Name";   // the player's name entry
inline constexpr const char* Main = "Main";   // the play scene

} // namespace zuno::SceneNames
