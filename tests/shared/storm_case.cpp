// A storm of real X events, as fast as the server takes them, against the test's own
// model of the table and the turn: afterwards the window must show exactly the model's
// picture, soon, and ESCAPE still ends the program. What each storm is made of, and what
// a platform checks besides, its suite's platform_run.h says (PlatformStorm).
// gtest before Xlib, whose None macro it would trip over.
#include "platform_run.h"

#include <cstdio>

namespace {

using Storm = PlatformStorm;

TEST_F(Storm, EveryEventCountsAndTheProgramCatchesUp)
{
    ASSERT_NO_FATAL_FAILURE(beforeStorm());
    while (events < rules.events && !HasFailure())
        if (!ownGesture())
            gesture();
    ASSERT_FALSE(HasFailure()) << "the storm stopped after " << events << " events";
    XSync(display, False);
    allSent();

    // Everything is sent: the program must catch up.
    const auto sentAll = Clock::now();
    EXPECT_TRUE(awaitShowing(model, twist, rules.answerLimit))
        << "after " << events << " events and " << presses << " presses at twist " << twist;
    const double answeredMs =
        std::chrono::duration<double, std::milli>(Clock::now() - sentAll).count();
    std::printf("storm: %d events sent, %d presses, twist %+.0f; the picture was the model's "
                "%.0f ms after the last event\n",
                events, presses, twist, answeredMs);
    RecordProperty("events", events);
    RecordProperty("presses", presses);
    afterStorm();

    tapKey(XK_Escape);
    ASSERT_TRUE(awaitExit(program, exitLimit));
    EXPECT_FALSE(program.signalled);
    EXPECT_EQ(program.status, 0);
}

}  // namespace
