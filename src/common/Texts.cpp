/*
 * Turns a count into the word a sentence uses, from "no" for zero up to "twelve", and into digits
 * otherwise.
 */
#include "common/Texts.h"

#include <array>

namespace texts {

std::string CountInWords(int count)
{
    constexpr std::array<std::string_view, 13> Words{"no",    "one",   "two",  "three", "four",   "five",  "six",
                                                     "seven", "eight", "nine", "ten",   "eleven", "twelve"};
    // Negative counts and counts of 13 or more fall through to digits: -1 gives "-1", 13 gives
    // "13".
    if (count >= 0 && count < static_cast<int>(Words.size()))
        return std::string(Words[static_cast<std::size_t>(count)]);
    return std::to_string(count);
}

}  // namespace texts
