#include "level/RegisterLevel.hpp"

#include "app/Application.hpp"
#include "core/Engine.hpp"
#include "core/Registry.hpp"
#include "core/Report.hpp"
#include "core/Time.hpp"
#include "level/AddPC.hpp"
#include "level/BoulderRelease.hpp"
#include "level/DemoGameCanvas.hpp"
#include "level/FlipsEffect.hpp"
#include "level/FlipsLogic.hpp"
#include "level/ForestGameLogic.hpp"
#include "level/FriendGhost.hpp"
#include "level/GameCanvas.hpp"
#include "level/GameManeger.hpp"
#include "level/GhostRun.hpp"
#include "level/GoldCoin.hpp"
#include "level/LearnFlip.hpp"
#include "level/Push.hpp"
#include "level/ReplayDirector.hpp"
#include "level/RunExport.hpp"
#include "level/RunFiles.hpp"
#include "level/SliperyIce.hpp"
#include "level/StuckWatch.hpp"
#include "level/Trampoline.hpp"
#include "level/WinFlag.hpp"
#include "level/enableArrows.hpp"
#include "level/lose.hpp"
#include "ui/Text.hpp"
#include "level/PedalSides.hpp"

namespace game {

namespace {

nlohmann::json textOf(const engine::Text* label) {
    return label ? nlohmann::json(label->text) : nlohmann::json(nullptr);
}

// The state of the level's run as the finish flag holds it; nulls outside a level.
nlohmann::json runJson() {
    nlohmann::json run;
    engine::Engine* e = engine::Engine::current();
    run["scene"] = e && e->scene() ? e->activeSceneName() : "";
    WinFlag* flag = WinFlag::current();
    run["AcctualTime"] = flag ? nlohmann::json(flag->AcctualTime) : nlohmann::json(nullptr);
    run["TimeAlowed"] = flag ? nlohmann::json(flag->TimeAlowed) : nlohmann::json(nullptr);
    run["MissionStatusText"] = flag ? textOf(flag->MissionStatusText.get()) : nullptr;
    run["Status"] = flag ? textOf(flag->Status.get()) : nullptr;
    run["panelShown"] = flag && flag->WinORLosePanel && flag->WinORLosePanel->activeSelf();
    run["stuckPrompt"] = StuckWatch::PromptShown;
    return run;
}

}  // namespace

void registerLevel() {
    auto& r = engine::Registry::instance();
    r.add<GameManeger>();
    r.add<WinFlag>();
    r.add<PedalSides>();
    r.add<lose>();
    r.add<GameCanvas>();
    r.add<DemoGameCanvas>();
    r.add<ForestGameLogic>();
    r.add<FlipsEffect>();
    r.add<FlipsLogic>();
    r.add<GoldCoin>();
    r.add<LearnFlip>();
    r.add<enableArrows>();
    r.add<Trampoline>();
    r.add<Push>();
    r.add<SliperyIce>();
    r.add<AddPC>();
    r.add<BoulderRelease>();
    r.add<StuckWatch>();
    r.add<GhostRun>();
    r.add<FriendGhost>();
    r.add<RunExport>();
    r.add<ReplayDirector>();
    runfiles::addOptions();
    engine::Report::add("run", runJson);
    engine::Report::add("best", [] { return GhostRun::describe(); });
    engine::Report::add("replay", [] { return ReplayDirector::describe(); });
    // A replay started by a click plays to its end before the run's other stops count.
    engine::holdHeadlessRun(
        [] { return ReplayDirector::replaying() && !ReplayDirector::finished(); });
    // A headless run ends once the run is decided and its end-of-run panel has done its part.
    // One more frame after that, so the last frame drawn shows the panel as a player sees it.
    engine::setHeadlessStop([] {
        static long finishedAt = -1;
        WinFlag* flag = WinFlag::current();
        const bool over = ReplayDirector::replaying() ? ReplayDirector::finished()
                                                      : flag && flag->panelFinished();
        if (!over) {
            finishedAt = -1;
            return false;
        }
        if (finishedAt < 0) finishedAt = engine::Time::frameCount;
        return engine::Time::frameCount > finishedAt;
    });
}

}  // namespace game
