#pragma once

#include <string>
#include <string_view>

// The texts the player reads that every window and message of the program
// shares. Texts of one window are in its design (…Design.h); texts that
// state a rule of the game take its number from game/Rules.h.
namespace texts {

// The program's title: the game window's caption, the title of the
// program's message boxes, the first line of its About box.
inline constexpr std::string_view Title = "Kavrel";

// A count as a sentence writes it: in words up to twelve ("eleven"), in
// digits above.
std::string CountInWords(int count);

}  // namespace texts
