#pragma once
// A stand-in for the mobile advertising SDK, written from what the game expects of it: adverts
// that load after a delay (settings), report their events on the main thread, and show a visible
// placeholder (a banner strip, a full-screen card with a close button) that the player closes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::ads {

struct AdRequest {};  // the game never adds options

struct Reward {
    int amount = 0;
    std::string type;
};

enum class BannerPosition { Top, Bottom };

// Events of one advert; a handler list per event, called on the main thread.
template <class... Args>
class Event {
  public:
    void operator+=(std::function<void(Args...)> f) { handlers_.push_back(std::move(f)); }
    void fire(Args... args) {
        auto copy = handlers_;  // a handler may subscribe or drop the advert
        for (auto& h : copy) h(args...);
    }

  private:
    std::vector<std::function<void(Args...)>> handlers_;
};

class Advert {
  public:
    virtual ~Advert();
    bool isLoaded() const { return state_ == State::Loaded; }
    bool isLoading() const { return state_ == State::Loading; }
    bool isShowing() const { return state_ == State::Showing; }
    bool isDestroyed() const { return state_ == State::Destroyed; }
    const std::string& unitId() const { return unitId_; }
    void loadAd(const AdRequest&);
    void destroy();

    Event<> OnAdLoaded;
    Event<const std::string&> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdClosed;
    Event<> OnAdLeavingApplication;

  protected:
    enum class State { Idle, Loading, Loaded, Showing, Shown, Failed, Destroyed };
    explicit Advert(std::string unitId) : unitId_(std::move(unitId)) {}
    friend class AdService;
    virtual void loaded();
    virtual void closedByPlayer();
    std::string unitId_;
    State state_ = State::Idle;
    double loadDue_ = 0;
};

class BannerView : public Advert {
  public:
    BannerView(std::string unitId, BannerPosition position);
    BannerPosition position() const { return position_; }
    // A banner shows itself once loaded and stays until destroyed.
    bool isVisible() const { return state_ == State::Loaded; }

  private:
    BannerPosition position_;
};

class InterstitialAd : public Advert {
  public:
    explicit InterstitialAd(std::string unitId) : Advert(std::move(unitId)) {}
    void show();
};

class RewardedAd : public Advert {
  public:
    explicit RewardedAd(std::string unitId) : Advert(std::move(unitId)) {}
    void show();
    Event<const std::string&> OnAdFailedToShow;
    Event<const Reward&> OnUserEarnedReward;

  private:
    void closedByPlayer() override;
};

// The SDK's process-wide side: initialisation, the clock that finishes loads, and what covers the
// screen now.
class AdService {
  public:
    static AdService& instance();

    void setPauseAppWhileCovering(bool on) { pauseWhileCovering_ = on; }
    void initialize(const std::string& appId);
    bool initialized() const { return initialized_; }
    const std::string& appId() const { return appId_; }

    // Main thread, once a frame, with the wall-clock frame time: finishes loads, fires events.
    void tick(float realDelta);
    // The full-screen advert on screen now, or nullptr.
    Advert* covering() const { return covering_; }
    // True while an advert covers the screen and the app should stand still.
    bool appPaused() const { return covering_ && pauseWhileCovering_; }
    // The player pressed the placeholder's close button.
    void closeCovering();
    // Visible banners, for drawing.
    std::vector<const BannerView*> visibleBanners() const;
    // Headless runs close a covering advert by themselves after this many seconds (0: never).
    void setAutoClose(float seconds) { autoClose_ = seconds; }
    // Back to a fresh SDK (tests).
    void reset();

  private:
    friend class Advert;
    friend class InterstitialAd;
    friend class RewardedAd;
    void track(Advert* a);
    void untrack(Advert* a);
    void cover(Advert* a);

    std::vector<Advert*> adverts_;
    Advert* covering_ = nullptr;
    double clock_ = 0;
    double coveredSince_ = 0;
    float autoClose_ = 0;
    bool pauseWhileCovering_ = false;
    bool initialized_ = false;
    std::string appId_;
};

}  // namespace engine::ads
