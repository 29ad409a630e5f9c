/*
 * Finds clips by name in one shared library and synthesises a missing one from its JSON recipe. A
 * request tries the kept clips, then the refused names, then the name and content checks, and only
 * then parses and synthesises, so the costly part runs once per outcome.
 */
#include "audio/ClipLibrary.hpp"

#include <chrono>

#include "audio/AudioDevice.hpp"
#include "audio/ClipRecipe.hpp"
#include "audio/Synthesiser.hpp"
#include "core/Content.hpp"
#include "core/ContentError.hpp"
#include "core/Log.hpp"

namespace engine {

ClipLibrary& ClipLibrary::instance() {
    static ClipLibrary library;
    return library;
}

std::shared_ptr<const AudioClip> ClipLibrary::get(const std::string& name) {
    ClipLibrary& lib = instance();
    // Where nothing will be heard (a headless run) a clip's length is all anything reads of it:
    // its samples are made once a device that plays them is open.
    const bool silent = AudioDevice::instance().silent();
    // A length-only clip counts as a miss once the device plays, so the code below makes a full
    // one and replaces the map entry; holders of the old pointer keep the old clip.
    if (auto it = lib.clips_.find(name);
        it != lib.clips_.end() && (silent || it->second->hasSamples()))
        return it->second;
    if (lib.failed_.count(name)) return nullptr;
    // Even a missing content folder is remembered as a refusal, so content must be current before
    // the first request for a name.
    auto refuse = [&](const std::string& why) -> std::shared_ptr<const AudioClip> {
        log("audio: no clip \"" + name + "\": " + why);
        lib.failed_.insert(name);
        return nullptr;
    };
    if (!Content::isSafeName(name)) return refuse("not a clip name");
    Content* content = Content::current();
    if (!content) return refuse("no content folder");
    try {
        auto begin = std::chrono::steady_clock::now();
        std::string file = "audio/" + name + ".json";
        ClipRecipe recipe = ClipRecipe::parse(content->json(file), content->path(file));
        auto clip = std::make_shared<AudioClip>(silent ? Synthesiser::measure(recipe, name)
                                                       : Synthesiser::render(recipe, name));
        // Covers reading, parsing and synthesis, and is reached only on success: a recipe that
        // throws adds neither time nor count.
        lib.seconds_ +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        ++lib.made_;
        lib.clips_[name] = clip;
        return clip;
    } catch (const ContentError& e) {
        return refuse(e.what());
    }
}

bool ClipLibrary::add(AudioClip clip) {
    ClipLibrary& lib = instance();
    // Copied out first because the clip is moved from below while its name is still needed.
    std::string name = clip.name;
    if (lib.clips_.count(name)) return false;
    lib.clips_[name] = std::make_shared<const AudioClip>(std::move(clip));
    lib.failed_.erase(name);
    return true;
}

bool ClipLibrary::has(const std::string& name) {
    return instance().clips_.count(name) > 0;
}

std::size_t ClipLibrary::madeCount() {
    return instance().made_;
}

double ClipLibrary::makingSeconds() {
    return instance().seconds_;
}

}  // namespace engine
