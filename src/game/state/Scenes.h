#pragma once
// The game's scenes: build indices and the names the code loads by.
#include <string_view>

namespace shift::game::scenes {

inline constexpr int kMainMenu = 0;         // "MainMenu": main menu and consent panel
inline constexpr int kPlayerSelection = 1;  // "PlayerSelection": player selection and shop
inline constexpr int kLevelSelection = 2;   // level selection
inline constexpr int kObjective = 3;        // the chosen level's objective
inline constexpr int kLoading = 4;          // loading screen
inline constexpr int kGameplay = 5;         // all ten levels

inline constexpr std::string_view MainMenu = "MainMenu";
inline constexpr std::string_view PlayerSelection = "PlayerSelection";
inline constexpr std::string_view Submarine = "Submarine";
inline constexpr std::string_view GameOver = "GameOver";

// Lists indexed by the character number hold this many entries; by level number - 1, kLevels.
inline constexpr int kCharacters = 4;
inline constexpr int kLevels = 10;

}  // namespace shift::game::scenes
