#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/Module1.h"
#include "frontends/headless/face/HeadlessFace.h"
#include "scores/FrmScores.h"
#include "toolkit/Application.h"

using Bytes = std::vector<std::uint8_t>;

// One record as the file holds it, built by hand: the ASCII name filled with
// spaces to 10 bytes, then the score little-endian.
Bytes Rec(std::string_view name, std::int32_t score);
Bytes Cat(std::initializer_list<Bytes> parts);
// The ten-place table R1 1000, R2 900, ... R10 100.
Bytes TopTen();
// `table` with record `number` (from 1) replaced by `record`.
Bytes Replaced(Bytes table, int number, const Bytes& record);

// Makes the process's file access that of an ordinary user while it lives,
// so that permissions hold for a test run as root. ok() is false when the
// switch was refused.
class Unprivileged {
public:
    Unprivileged();
    ~Unprivileged();
    bool ok() const { return ok_; }

private:
    bool dropped_ = false;
    bool ok_ = true;
};

// The shared module over the headless face, in a fresh application folder,
// with every message box recorded.
class ScoresFixture : public ::testing::Test {
protected:
    ScoresFixture();
    ~ScoresFixture() override;

    std::filesystem::path ScorePath() const { return folder / "score.dat"; }
    void WriteScores(const Bytes& bytes) const;
    Bytes ReadScores() const;
    std::vector<std::string> Captions(const FrmScores& window) const;
    // Rows whose text is white.
    std::vector<int> WhiteRows(const FrmScores& window) const;

    std::filesystem::path folder;
    tk::headless::HeadlessFace face;
    tk::Application app{face};
    Module1 module{app};
    std::vector<tk::MessageBoxRequest> messageBoxes;
};

// The ten captions a freshly loaded table shows.
extern const std::vector<std::string> InitialCaptions;
