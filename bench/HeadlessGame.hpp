#pragma once
// A headless game for benchmarks: the engine with its modules and the game's scripts, and a store
// in a fresh folder that goes with it.
#include <filesystem>
#include <memory>
#include <string>

#include "app/Application.hpp"
#include "core/Content.hpp"
#include "core/Engine.hpp"
#include "platform/Store.hpp"

struct HeadlessGame {
    std::string dir;
    std::unique_ptr<engine::Store> store;
    engine::Content content{engine::Content::defaultRoot()};
    engine::Engine engine{content};

    explicit HeadlessGame(engine::AppOptions options = {}) {
        char tmpl[] = "/tmp/tt-bench-XXXXXX";
        dir = mkdtemp(tmpl);
        store = engine::Store::open(dir);
        engine::Store::setCurrent(store.get());
        options.headless = true;
        engine::installModules(engine, options);
    }
    ~HeadlessGame() {
        engine::Store::setCurrent(nullptr);
        std::filesystem::remove_all(dir);
    }
};
