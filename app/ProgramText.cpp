/*
 * Fills one engine::ProgramInfo with the version, a description and the option list, all fixed at
 * compile time; main passes the result to engine::setProgramInfo before it calls runApplication.
 */
#include "ProgramText.hpp"

#ifndef TT_VERSION
// Used only when the build defines no TT_VERSION. A build's own value must be a quoted string
// literal too: it is pasted between literals below, where a bare number would not compile.
#define TT_VERSION "unknown"
#endif

namespace app {

engine::ProgramInfo programInfo() {
    engine::ProgramInfo info;
    info.version = TT_VERSION;
    // Adjacent literals join into one string, so with the fallback this begins "Torque Trails
    // unknown: a side-view". The last line has no newline at its end.
    info.about =
        "Torque Trails " TT_VERSION
        ": a side-view off-road driving game. Drive ten vehicles over forest, cave,\n"
        "ice and desert tracks; collect gold, buy upgrades and beat your best times.\n"
        "Start it with no options to play. Keys: arrows for gas and reverse, Shift for boost,\n"
        "space to jump, Escape to pause; a game controller works too.";
    // Plain text that parses nothing, so a changed option must be edited here by hand. Only \n
    // breaks a line: "instead of the " and "menu\n" print as one.
    info.options =
        "  --help, --version       this text; the version\n"
        "  --log debug             print the developer log lines too (or TORQUE_TRAILS_LOG=debug)\n"
        "  --scene NAME            start in a scene of the catalogue (e.g. F0) instead of the "
        "menu\n"
        "  --headless              run without a window\n"
        "  --frames N              stop after N frames\n"
        "  --fixed-frame-time S    every frame lasts S seconds\n"
        "  --data-dir DIR          keep progress in DIR instead\n"
        "  --size WxH              window (or off-screen) size\n"
        "  --renderer NAME         software, accelerated or auto\n"
        "  --interpolation on|off  draw motion between physics steps\n"
        "  --max-fps N             cap the frame rate at 30 or 60 (0: the display's)\n"
        "  --unpaced               a window without frame pacing (tests)\n"
        "  --screenshot FILE       write a PNG of the last frame at exit\n"
        "  --report                print one JSON line of the run's state at exit\n"
        "  --store KEY=VALUE       write a value into the progress store first\n"
        "  --hold PEDALS           hold gas, reverse, boost or jump from the start\n"
        "  --autopilot             let the game's driver play the level\n"
        "  --click NAMES           click buttons in order; --click-wait FRAMES\n"
        "  --keys, --pad, --drag   scripted key, gamepad and finger input\n"
        "See docs/developer-options.md in the source for the details of each.";
    return info;
}

}  // namespace app
