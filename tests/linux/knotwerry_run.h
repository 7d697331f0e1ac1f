// The real knotwerry binary on a private Xvfb of its own, one per test.
#pragma once

#include "tests/harness/program_run.h"

// Generous limits for a loaded CI machine; every wait polls and ends as soon as it can.
constexpr auto windowLimit = std::chrono::seconds(20);
#ifdef KNOTWERRY_SANITIZED
// Under the sanitizers the exit runs LeakSanitizer with the slow unwinder, which alone
// took over 5 s on a loaded machine; the limit only bounds the wait.
constexpr auto exitLimit = std::chrono::seconds(20);
#else
constexpr auto exitLimit = std::chrono::seconds(5);
#endif

class KnotwerryRun : public ProgramRun {
  protected:
    KnotwerryRun() : ProgramRun(windowLimit) {}
    void SetUp() override;
    void TearDown() override;

    bool launchProgram(const std::vector<std::string>& args,
                       const std::vector<std::string>& env) override;
    // The window is found by its title.
    ::testing::AssertionResult awaitWindowAndFirstFrame() override;

    // The client area is the program's own X window; without a window manager it is
    // where the program put it, and the pointer may roam the whole screen.
    Geometry placement() override;
    Geometry clientOnScreen() override;
    Geometry roamingArea() override;
    bool grabClient(Image& image) override;
    bool readTitle(std::string& title) override;

    Window window = None;
};

using ModelledRun = Modelled<KnotwerryRun>;
