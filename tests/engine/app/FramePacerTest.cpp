// The frame pacer against a clock the test owns: frames take a set time to make and present, the
// pacer's waits move the clock, drawing a frame adds its CPU cost, and nothing real is slept or
// measured.
#include "app/FramePacer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <thread>
#include <vector>

#include "engine/CaseName.hpp"

namespace {

using engine::DrawBudget;
using engine::FramePacer;

struct FakeClock {
    double now = 100;
    double cpu = 0;
    double slept = 0;
    std::deque<double> inputs;  // when a press comes in, in order; a wait it ends takes it
    FramePacer::Clock clock() {
        return {[this] { return now; }, [this] { return cpu; },
                [this](double s) {
                    now += s;
                    slept += s;
                },
                [this](double s) {
                    if (!inputs.empty() && inputs.front() <= now + s) {
                        now = std::max(now, inputs.front());
                        inputs.pop_front();
                        return true;
                    }
                    now += s;
                    slept += s;
                    return false;
                }};
    }
};

// Runs the loop for `seconds` of wall time: each frame costs `work` seconds (making it, and
// presenting it, which with a working vsync lasts until the refresh) and then the pacer's turn.
// Returns the frames started.
int framesIn(FakeClock& c, FramePacer& pacer, double seconds, double work, bool idle) {
    double end = c.now + seconds;
    int frames = 0;
    while (c.now < end) {
        c.now += work;
        pacer.endFrame(idle);
        ++frames;
    }
    return frames;
}

// A menu's turns over `seconds`: each takes 2 ms of wall time; one whose picture changed (by
// `changes`, at the turn's start, in seconds from the first) is drawn at `cost` CPU seconds (an
// emulated GPU's threads may spend more than the wall time), one that did not costs 0.2 ms.
struct MenuRun {
    int turns = 0;
    double cpu = 0;
    std::vector<double> starts;
};
using Changes = std::function<bool(double)>;
MenuRun runMenu(FakeClock& c, FramePacer& pacer, double seconds, double cost,
                const Changes& changes) {
    const double t0 = c.now, end = c.now + seconds;
    MenuRun run;
    while (c.now < end) {
        run.starts.push_back(c.now);
        const bool drawn = changes(c.now - t0);
        const double spent = drawn ? cost : 0.0002;
        c.now += 0.002;
        c.cpu += spent;
        run.cpu += spent;
        pacer.endFrame(true, drawn);
        ++run.turns;
    }
    return run;
}

bool always(double) {
    return true;
}
// The main menu's attention pulse: its buttons move for 0.7 s of every 1.4 s.
bool pulsing(double t) {
    return std::fmod(t, 1.4) < 0.7;
}

FramePacer unsyncedPacer(FakeClock& c) {
    FramePacer pacer(c.clock());
    pacer.setVsync(false);
    return pacer;
}

struct Case {
    const char* name;
    double refreshHz;
    bool vsyncClaimed;
    double work;  // seconds a frame takes to make and present
    bool idle;
    int framesPerSecond;  // expected, within 2
};

class FramePacing : public testing::TestWithParam<Case> {};

TEST_P(FramePacing, KeepsTheRateForTheFrameKind) {
    const Case& k = GetParam();
    FakeClock c;
    FramePacer pacer(c.clock());
    pacer.setRefreshRate(k.refreshHz);
    pacer.setVsync(k.vsyncClaimed);
    framesIn(c, pacer, 1, k.work, k.idle);  // settles (a claimed vsync is tested meanwhile)
    int frames = framesIn(c, pacer, 4, k.work, k.idle);
    EXPECT_NEAR(frames / 4.0, k.framesPerSecond, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FramePacing,
    testing::Values(
        // No vsync: the limiter holds a quick frame to the refresh, 60 when it is unknown.
        Case{"PlayWithoutVsyncAtTheRefresh", 60, false, 0.002, false, 60},
        Case{"PlayAtAFastDisplaysRefresh", 144, false, 0.002, false, 144},
        Case{"UnknownRefreshCountsAs60", 0, false, 0.002, false, 60},
        // Vsync that works: presenting waits for the refresh and the pacer adds nothing.
        Case{"PlayWithWorkingVsync", 60, true, 1 / 60.0, false, 60},
        // Vsync claimed but presenting returns at once: the pacer finds out and limits.
        Case{"ClaimedVsyncThatDoesNotWait", 60, true, 0.001, false, 60},
        // Menus and paused screens: at most 30 frames a second, with or without vsync.
        Case{"IdleWithoutVsync", 60, false, 0.002, true, 30},
        Case{"IdleWithWorkingVsync", 60, true, 1 / 60.0, true, 30},
        Case{"IdleOnA144HzDisplay", 144, false, 0.002, true, 30},
        // A frame slower than the refresh is never held back further.
        Case{"SlowPlayFramesRunFlatOut", 60, false, 0.025, false, 40}),
    enginetest::CaseName());

TEST(FramePacer, NeverWaitsInPlayWhileVsyncPacesTheFrames) {
    FakeClock c;
    FramePacer pacer(c.clock());
    pacer.setVsync(true);
    framesIn(c, pacer, 3, 1 / 60.0, false);
    EXPECT_EQ(c.slept, 0);
    EXPECT_FALSE(pacer.limiting());
}

// A battery's cap: each frame shows for the fewest whole refreshes that keep within it, so every
// frame lasts as long as the last. With vsync a present waits for the next refresh; the frame is
// made in 3 ms.
TEST(FramePacer, ACapHoldsEveryFrameForTheSameWholeNumberOfRefreshes) {
    struct Case {
        double refreshHz;
        bool vsync;
        double cap;
        int refreshes;  // each frame is shown for
    } cases[] = {{60, true, 30, 2},   {60, true, 60, 1},    {144, true, 60, 3}, {120, true, 60, 2},
                 {90, true, 30, 3},   {59.94, true, 60, 1}, {144, true, 0, 1},  {60, false, 30, 2},
                 {144, false, 60, 3}, {120, false, 30, 4}};
    for (const Case& k : cases) {
        FakeClock c;
        FramePacer pacer(c.clock());
        pacer.setRefreshRate(k.refreshHz);
        pacer.setVsync(k.vsync);
        pacer.setFrameCap(k.cap);
        EXPECT_EQ(pacer.refreshesPerFrame(), k.refreshes) << k.refreshHz << " Hz, cap " << k.cap;
        const double refresh = 1 / k.refreshHz;
        std::vector<double> shown;
        for (int f = 0; f < 120; ++f) {
            c.now += 0.003;
            if (k.vsync) c.now = std::ceil(c.now / refresh - 1e-9) * refresh;
            shown.push_back(c.now);
            pacer.endFrame(false);
        }
        for (std::size_t i = 60; i < shown.size(); ++i)
            ASSERT_NEAR(shown[i] - shown[i - 1], k.refreshes * refresh, 1e-3)
                << k.refreshHz << " Hz, cap " << k.cap << ", frame " << i;
    }
}

TEST(FramePacer, AStallIsNotMadeUpWithARushOfFrames) {
    FakeClock c;
    FramePacer pacer(c.clock());
    pacer.setVsync(false);
    framesIn(c, pacer, 1, 0.002, false);
    c.now += 0.5;  // a window drag, a breakpoint
    pacer.endFrame(false);
    // After the stall, frames start a refresh apart again at once .
    std::vector<double> starts;
    for (int i = 0; i < 10; ++i) {
        starts.push_back(c.now);
        c.now += 0.002;
        pacer.endFrame(false);
    }
    for (std::size_t i = 1; i < starts.size(); ++i)
        EXPECT_NEAR(starts[i] - starts[i - 1], 1 / 60.0, 1e-3) << "frame " << i;
}

TEST(FramePacer, ALevelInPlayGoesBackToTheFullRateAfterAMenu) {
    FakeClock c;
    FramePacer pacer(c.clock());
    pacer.setVsync(false);
    EXPECT_NEAR(framesIn(c, pacer, 2, 0.002, true) / 2.0, 30, 2);
    EXPECT_NEAR(framesIn(c, pacer, 2, 0.002, false) / 2.0, 60, 2);
}

struct BudgetCase {
    const char* name;
    double cost;  // CPU seconds a drawn frame costs
    bool (*changes)(double);
    double framesPerSecond;  // expected, within 15 %
    double share;            // expected share of a core spent on the menu, within 0.008
};

class MenuBudget : public testing::TestWithParam<BudgetCase> {};

TEST_P(MenuBudget, CostlyFramesLowerTheMenuRateToTheBudget) {
    const BudgetCase& k = GetParam();
    FakeClock c;
    FramePacer pacer = unsyncedPacer(c);
    runMenu(c, pacer, 6, k.cost, k.changes);  // learns the cost and how much of the time moves
    MenuRun run = runMenu(c, pacer, 14, k.cost, k.changes);
    EXPECT_NEAR(run.turns / 14.0, k.framesPerSecond, 0.15 * k.framesPerSecond);
    EXPECT_NEAR(run.cpu / 14.0, k.share, 0.008);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuBudget,
    testing::Values(
        // Cheap frames keep the menu's full 30 frames a second.
        BudgetCase{"CheapFramesKeepThirty", 0.001, always, 30, 0.030},
        BudgetCase{"PulsingFramesOfAFewMillisecondsKeepThirty", 0.003, pulsing, 30, 0.046},
        // Costly frames: the rate falls until drawing takes the budget's share.
        BudgetCase{"CostlyFramesAlwaysChanging", 0.004, always, DrawBudget::Share / 0.004,
                   DrawBudget::Share},
        // Moving half the time, the menu may go twice as fast while it moves.
        BudgetCase{"CostlyFramesPulsing", 0.025, pulsing, 2 * DrawBudget::Share / 0.025,
                   DrawBudget::Share + 0.0002},
        // Never slower than a few frames a second, whatever a frame costs.
        BudgetCase{"VeryCostlyFramesAtTheSlowestRate", 0.05, always, DrawBudget::MinRate,
                   DrawBudget::MinRate * 0.05}),
    enginetest::CaseName());

TEST(MenuBudget, PlayIsNeverHeldBackByCostlyFrames) {
    FakeClock c;
    FramePacer pacer = unsyncedPacer(c);
    runMenu(c, pacer, 6, 0.05, always);
    ASSERT_NEAR(pacer.period(true), 1 / DrawBudget::MinRate, 1e-9);
    // Frames of a level in play cost the same, and still go at the refresh.
    double end = c.now + 4;
    int frames = 0;
    while (c.now < end) {
        c.now += 0.002;
        c.cpu += 0.05;
        pacer.endFrame(false);
        ++frames;
    }
    EXPECT_NEAR(frames / 4.0, 60, 2);
    EXPECT_DOUBLE_EQ(pacer.period(false), 1 / 60.0);
}

TEST(MenuBudget, AnInputEventIsServedAtOnceAndWhatItStartsRunsAtTheFullRate) {
    FakeClock c;
    FramePacer pacer = unsyncedPacer(c);
    runMenu(c, pacer, 6, 0.05, always);
    ASSERT_NEAR(pacer.period(true), 1 / DrawBudget::MinRate, 1e-9);
    const double press = c.now + 0.1;  // within the next wait of half a second
    c.inputs.push_back(press);
    MenuRun run = runMenu(c, pacer, 3, 0.05, always);
    std::size_t served = 0;
    while (served < run.starts.size() && run.starts[served] < press) ++served;
    ASSERT_LT(served, run.starts.size());
    EXPECT_NEAR(run.starts[served], press, 1e-3) << "the turn that takes the press starts late";
    // For a moment after it the menu keeps up with what the press set moving, then goes back to
    // its budget.
    std::size_t afterLively = served;
    while (afterLively < run.starts.size() &&
           run.starts[afterLively] < press + FramePacer::LivelyAfterInput)
        ++afterLively;
    EXPECT_NEAR(double(afterLively - served), FramePacer::IdleRate * FramePacer::LivelyAfterInput,
                2);
    ASSERT_GE(run.starts.size(), afterLively + 2);
    EXPECT_NEAR(run.starts.back() - run.starts[run.starts.size() - 2], 1 / DrawBudget::MinRate,
                2e-3);
}

TEST(MenuBudget, AMenusLongerWaitsStillCountAsGameTime) {
    // The loop counts no more than longestFrameTime of a frame as game time; a menu slowed by its
    // budget must not run its animations slow.
    FakeClock c;
    FramePacer pacer = unsyncedPacer(c);
    EXPECT_DOUBLE_EQ(pacer.longestFrameTime(true), FramePacer::StallTime);
    runMenu(c, pacer, 6, 0.05, always);
    MenuRun run = runMenu(c, pacer, 2, 0.05, always);
    double longestGap = 0;
    for (std::size_t i = 1; i < run.starts.size(); ++i)
        longestGap = std::max(longestGap, run.starts[i] - run.starts[i - 1]);
    EXPECT_GT(pacer.longestFrameTime(true), longestGap);
    // A level in play keeps the stall limit it always had.
    EXPECT_DOUBLE_EQ(pacer.longestFrameTime(false), FramePacer::StallTime);
}

TEST(MenuBudget, TheCostEstimateRecoversWhenFramesGetCheapAgain) {
    FakeClock c;
    FramePacer pacer = unsyncedPacer(c);
    runMenu(c, pacer, 6, 0.025, always);
    ASSERT_LT(runMenu(c, pacer, 2, 0.025, always).turns / 2.0, 5);
    // A few cheap frames outvote the costly ones.
    runMenu(c, pacer, 3, 0.001, always);
    EXPECT_NEAR(pacer.budget().frameCost(), 0.001, 1e-9);
    EXPECT_NEAR(runMenu(c, pacer, 2, 0.001, always).turns / 2.0, 30, 2);
}

TEST(MenuBudget, OneSlowFrameDoesNotSlowTheMenu) {
    FakeClock c;
    FramePacer pacer = unsyncedPacer(c);
    runMenu(c, pacer, 3, 0.001, always);
    runMenu(c, pacer, 0.001, 0.5, always);  // a scene's first frame, its pictures being made
    EXPECT_NEAR(runMenu(c, pacer, 2, 0.001, always).turns / 2.0, 30, 2);
}

struct WakeCase {
    const char* name;
    Uint32 type;
    std::function<void(SDL_Event&)> fill;
    bool wakes;
};

class WakingEvents : public testing::TestWithParam<WakeCase> {};

TEST_P(WakingEvents, OnlyThePlayersPressesAndTheWindowsNeedsEndAMenusWait) {
    const WakeCase& k = GetParam();
    SDL_Event e{};
    e.type = k.type;
    if (k.fill) k.fill(e);
    EXPECT_EQ(FramePacer::wakes(e), k.wakes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WakingEvents,
    testing::Values(WakeCase{"FingerDown", SDL_FINGERDOWN, nullptr, true},
                    WakeCase{"FingerUp", SDL_FINGERUP, nullptr, true},
                    WakeCase{"FingerDragging", SDL_FINGERMOTION, nullptr, true},
                    WakeCase{"MouseButton", SDL_MOUSEBUTTONDOWN, nullptr, true},
                    WakeCase{"MouseDragging", SDL_MOUSEMOTION,
                             [](SDL_Event& e) { e.motion.state = SDL_BUTTON_LMASK; }, true},
                    WakeCase{"MouseHovering", SDL_MOUSEMOTION, nullptr, false},
                    WakeCase{"Key", SDL_KEYDOWN, nullptr, true},
                    WakeCase{"PadButton", SDL_CONTROLLERBUTTONDOWN, nullptr, true},
                    WakeCase{"PadTrigger", SDL_CONTROLLERAXISMOTION,
                             [](SDL_Event& e) { e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT; },
                             true},
                    WakeCase{"PadStickDrifting", SDL_CONTROLLERAXISMOTION,
                             [](SDL_Event& e) { e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX; }, false},
                    WakeCase{"JoystickAxis", SDL_JOYAXISMOTION, nullptr, false},
                    WakeCase{"WindowShownAgain", SDL_WINDOWEVENT,
                             [](SDL_Event& e) { e.window.event = SDL_WINDOWEVENT_EXPOSED; }, true},
                    WakeCase{"WindowResized", SDL_WINDOWEVENT,
                             [](SDL_Event& e) { e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED; },
                             true},
                    WakeCase{"PointerEnteringTheWindow", SDL_WINDOWEVENT,
                             [](SDL_Event& e) { e.window.event = SDL_WINDOWEVENT_ENTER; }, false},
                    WakeCase{"WindowMoved", SDL_WINDOWEVENT,
                             [](SDL_Event& e) { e.window.event = SDL_WINDOWEVENT_MOVED; }, false},
                    WakeCase{"Quit", SDL_QUIT, nullptr, true}),
    enginetest::CaseName());

// The wait the game runs with, on SDL's own event queue: another thread stands in for the window
// system, and no time is measured.
class SystemWait : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    static void push(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
    // Waits at most `seconds` while another thread pushes an event of `type` a moment in.
    static bool waitWhileAnEventComes(Uint32 type, double seconds) {
        std::thread window([type] {
            SDL_Delay(20);
            push(type);
        });
        const bool woken = FramePacer::systemClock().waitForInput(seconds);
        window.join();
        return woken;
    }
    // What the frame's own poll gets, in order.
    static std::vector<Uint32> polled() {
        std::vector<Uint32> types;
        SDL_Event e;
        while (SDL_PollEvent(&e)) types.push_back(e.type);
        return types;
    }
};

TEST_F(SystemWait, AKeyEndsTheWaitAndTheFramesPollGetsIt) {
    EXPECT_TRUE(waitWhileAnEventComes(SDL_KEYDOWN, 5));
    EXPECT_EQ(polled(), std::vector<Uint32>{SDL_KEYDOWN});
}

TEST_F(SystemWait, AWaitThatRunsOutLeavesTheNextPollWhole) {
    // SDL marks the end of a poll cycle in the queue while it waits; a mark left behind would end
    // the frame's poll before a key pressed just after the wait.
    EXPECT_FALSE(FramePacer::systemClock().waitForInput(0.01));
    push(SDL_KEYDOWN);
    EXPECT_EQ(polled(), std::vector<Uint32>{SDL_KEYDOWN});
}

TEST_F(SystemWait, AHoveringPointerStaysQueuedWhileTheWaitGoesOnToATouch) {
    push(SDL_MOUSEMOTION);
    EXPECT_TRUE(waitWhileAnEventComes(SDL_FINGERDOWN, 5));
    EXPECT_EQ(polled(), (std::vector<Uint32>{SDL_MOUSEMOTION, SDL_FINGERDOWN}));
}

TEST_F(SystemWait, AHoveringPointerAloneDoesNotEndTheWait) {
    push(SDL_MOUSEMOTION);
    EXPECT_FALSE(FramePacer::systemClock().waitForInput(0.03));
    EXPECT_EQ(polled(), std::vector<Uint32>{SDL_MOUSEMOTION});
}

}  // namespace
