/*
 * Runs the end-to-end tests with Google Test and a QCoreApplication. It adds a listener that saves
 * a screenshot for each failed check, and it shuts down both desktops once every test has run.
 */
#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>
#include <iostream>
#include <string_view>

#include "Desktop.h"
#include "Sway.h"
#include "XServer.h"

namespace {

// Keeps the screen as it was when a check failed, in the build's
// e2e-failures folder, one picture per failed check.
class FailureScreens : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& test) override { test_ = &test; }
    // Cleared between tests, so a failure reported outside any test takes no screenshot.
    void OnTestEnd(const testing::TestInfo&) override { test_ = nullptr; }

    // Called with gtest's own lock held: nothing here may ask gtest back.
    void OnTestPartResult(const testing::TestPartResult& result) override
    {
        if (!result.failed() || !test_)
            return;
        const testing::TestInfo* test = test_;
        // Suites whose names start with "Wayland" are shot through sway, and all others through
        // the X desktop.
        const bool onWayland = std::string_view(test->test_suite_name()).starts_with("Wayland");
        // Only a desktop that is already running is shot; no desktop is started just for a
        // picture.
        if (!(onWayland ? e2e::Sway::Started() : e2e::Desktop::Started()))
            return;
        try {
            const QImage screen = onWayland ? e2e::Sway::Get().Grab(QRect())
                                            : e2e::XServer(e2e::Desktop::Get().DisplayName()).GrabScreen();
            QDir().mkpath(KAVREL_E2E_FAILURES);
            const QString file =
                QDir(KAVREL_E2E_FAILURES)
                    .filePath(QString("%1.%2-%3.png").arg(test->test_suite_name(), test->name()).arg(++failures_));
            if (screen.save(file))
                std::cout << "  the screen is kept in " << file.toStdString() << '\n';
        } catch (const std::exception& error) {
            std::cout << "  no screenshot of the failure: " << error.what() << '\n';
        }
    }

    const testing::TestInfo* test_ = nullptr;
    int failures_ = 0;
};

}  // namespace

int main(int argc, char* argv[])
{
    // Google Test removes its own flags from argc and argv before Qt sees them.
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    // Google Test takes ownership of the listener.
    testing::UnitTest::GetInstance()->listeners().Append(new FailureScreens);
    const int status = RUN_ALL_TESTS();
    // The status is kept first, so shutting down the desktops cannot change what the run reports.
    e2e::Desktop::Shutdown();
    e2e::Sway::Shutdown();
    return status;
}
