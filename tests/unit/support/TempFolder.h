#pragma once

#include <filesystem>

// A new empty folder under the system's temporary folder; the caller removes
// it.
std::filesystem::path MakeTempFolder();
