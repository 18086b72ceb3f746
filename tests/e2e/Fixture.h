#pragma once

#include <QString>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

#include "Desktop.h"
#include "Game.h"
#include "Scene.h"

// Rectangles and points print as a person reads them in a failure message.
inline std::ostream& operator<<(std::ostream& out, const QRect& r)
{
    return out << r.width() << "x" << r.height() << "+" << r.x() << "+" << r.y();
}
inline std::ostream& operator<<(std::ostream& out, const QPoint& p)
{
    return out << "(" << p.x() << ", " << p.y() << ")";
}
inline std::ostream& operator<<(std::ostream& out, const QSize& s)
{
    return out << s.width() << "x" << s.height();
}
inline std::ostream& operator<<(std::ostream& out, const QString& s)
{
    return out << '"' << s.toStdString() << '"';
}
// gtest would print a QString as a list of characters.
inline void PrintTo(const QString& s, std::ostream* out)
{
    *out << s;
}

namespace e2e {

// Twips to the logical pixel the game draws at: 15 a pixel, rounded as the
// Qt face rounds them.
inline int Pixels(double twips)
{
    return static_cast<int>(std::lround(twips / 15.0));
}

// Every scenario runs on this test program's own desktop; without the tools
// for one, the scenario is skipped and says what is missing.
class E2eTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString missing = Desktop::Missing();
        if (!missing.isEmpty())
            GTEST_SKIP() << "no desktop for the end-to-end tests: missing " << missing.toStdString();
        Desktop::Get();
    }
};

}  // namespace e2e
