#pragma once
// Clips by name. A clip named "coin" is made from content/audio/coin.json the first time anything
// asks for it and kept for the rest of the program run; a name whose recipe is missing or broken
// is logged once and stays unavailable. While the device is silent a clip is made without its
// samples (its length only); asked for once a device plays, it is made in full.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "audio/AudioClip.hpp"

namespace engine {

class ClipLibrary {
  public:
    // nullptr (and one log line per name) when there is no usable recipe.
    static std::shared_ptr<const AudioClip> get(const std::string& name);
    // Adds a clip made elsewhere (tests); false when the name is taken, since sources may be
    // playing the clip already there.
    static bool add(AudioClip clip);
    static bool has(const std::string& name);

    // For the report: clips made so far and the time spent making them.
    static std::size_t madeCount();
    static double makingSeconds();

  private:
    static ClipLibrary& instance();
    std::map<std::string, std::shared_ptr<const AudioClip>> clips_;
    std::set<std::string> failed_;
    double seconds_ = 0;
    std::size_t made_ = 0;
};

}  // namespace engine
