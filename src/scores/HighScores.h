#pragma once

#include <memory>
#include <string>

class FrmScores;
class Module1;

namespace scores {

// The shared module's two procedures that work the high-score file.

// Enters the shared Score under `Name` in the high-score file.
void SaveScore(Module1& shared, const std::string& Name);
// A fresh high-score window with its rows filled from the file.
std::unique_ptr<FrmScores> ShowScores(Module1& shared);

}  // namespace scores
