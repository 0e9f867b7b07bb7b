#pragma once

#include <array>
#include <string>

// The practice drills, each one job of the first side timed alone. Every drill keeps its own
// three best times in the settings store ("drillJackBest0".."2", "drillGasBest0".."2",
// "drillTireBest0".."2"), apart from the seven-slot table of whole stops, which they never
// touch. An absent or unreadable slot reads as empty (QRN_SharedClass::kEmptySlot).
namespace pitcrew {

enum class Drill { Jack, Gas, Tire };
constexpr int kDrillCount = 3;
constexpr int kDrillBestSlots = 3;
using DrillBest = std::array<float, kDrillBestSlots>;

// "jack", "gas", "tire": the drill's name in keys, the state dump and the command line.
const char* drillName(Drill drill);
// The name shown to the player: "JACK DRILL", "GAS DRILL", "TIRE DRILL".
const char* drillTitle(Drill drill);
bool drillFromName(const std::string& name, Drill* drill);

// The stored three, best first.
DrillBest loadDrillBest(Drill drill);
// Puts `t` before the first stored time that is not better (a tie goes first, as in the
// table of whole stops), saves the three and returns the slot it took, or -1 when all three
// are better.
int addDrillTime(Drill drill, float t);

}  // namespace pitcrew
