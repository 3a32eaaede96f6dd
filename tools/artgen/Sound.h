// The four sounds of the game window as WAVE files (16-bit mono PCM).
#pragma once

#include <cstdint>
#include <vector>

namespace artgen {

std::vector<std::uint8_t> StoneOnWood();  // a stone placed on the board
std::vector<std::uint8_t> HoverTick();    // the mouse enters a button
std::vector<std::uint8_t> ButtonClick();  // a button is pressed
std::vector<std::uint8_t> Refusal();      // a click that is not taken

}  // namespace artgen
