#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/Picture.h"

// Small pictures for tests, encoded the way the program's own files are.
// Colours are 0xRRGGBB, row by row from the top-left; -1 in a GIF is its
// transparent index.
std::vector<std::uint8_t> EncodeBmp(int width, int height, const std::vector<int>& colors);
std::vector<std::uint8_t> EncodeGif(int width, int height, const std::vector<int>& colors);

tk::Picture BmpPicture(int width, int height, const std::vector<int>& colors);
tk::Picture GifPicture(int width, int height, const std::vector<int>& colors);
tk::Picture SolidBmpPicture(int width, int height, int color);
