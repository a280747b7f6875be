#pragma once
// The saved store's keys: the saved-game format. Every value is an integer; a key
// never written reads 0. These names are the file format: never rename one.
#include <array>
#include <string_view>

namespace shift::platform {
class Store;
}

namespace shift::game::keys {

inline constexpr std::string_view SelectedPlayer = "SelectedPlayer";  // chosen character 0..3
inline constexpr std::string_view Control = "Control";                // 0 wheel, 1 buttons, 2 tilt
inline constexpr std::string_view PlayerCash = "PlayerCash";          // cash balance
inline constexpr std::string_view Locks = "Locks";                    // levels unlocked beyond the first, 0..9
inline constexpr std::string_view Once = "Once";                      // 1 once consent was accepted
inline constexpr std::string_view Player2Active = "Player2Active";    // character 1 owned
inline constexpr std::string_view Player3Active = "Player3Active";    // character 2 owned
inline constexpr std::string_view Player4Active = "Player4Active";    // character 3 owned
inline constexpr std::string_view PlayerHit = "PlayerHit";            // 1 while the robot's punch is in progress
inline constexpr std::string_view EnemiesCount = "EnemiesCount";      // enemies destroyed over all runs
inline constexpr std::string_view PlayersCarDestroys = "PlayersCarDestroys";  // 1 once the player's car died
inline constexpr std::string_view GamePoints = "GamePoints";          // submarine: points of this game
inline constexpr std::string_view Points = "Points";                  // submarine: total points
inline constexpr std::string_view enemydie = "enemydie";              // submarine: a kill not yet counted
inline constexpr std::string_view MTorpedos = "MTorpedos";            // submarine: multiple-torpedo pickup taken
inline constexpr std::string_view GTorpedos = "GTorpedos";            // submarine: guided-torpedo pickup taken

// All sixteen, for tests and tools.
inline constexpr std::array<std::string_view, 16> kAll = {
    SelectedPlayer, Control,   PlayerCash, Locks,      Once,   Player2Active, Player3Active, Player4Active,
    PlayerHit,      EnemiesCount, PlayersCarDestroys, GamePoints, Points, enemydie, MTorpedos, GTorpedos};

// Saved values as the game means them. A damaged or hand-edited store can hold anything; each
// reader gets the nearest value that has a meaning, so a bad number never breaks a screen.
inline constexpr int kCharacters = 4;  // "SelectedPlayer" counts 0..3
inline constexpr int kMaxLocks = 9;    // level 10 unlocked

// "SelectedPlayer", clamped to the characters that exist (0..3).
int selectedPlayer(const platform::Store& store);
// "Locks", clamped to 0..9.
int locks(const platform::Store& store);
// "PlayerCash", 0 or more.
int playerCash(const platform::Store& store);
// `cash` plus `amount`, held at 0 and at the largest int instead of wrapping.
int addCash(int cash, int amount);

}  // namespace shift::game::keys
