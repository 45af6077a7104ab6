#include "sdk/desktop/desktop_backend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "sdk/desktop/services_file.h"

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/files.h"
#include "engine/render/label.h"
#include "engine/render/layer_color.h"
#include "engine/ui/tap_target.h"

namespace sdk::desktop {
namespace {

using rapidjson::Value;

// --- services file ------------------------------------------------------------------------------

using services_file::object;
using services_file::readBool;
using services_file::readSeconds;

bool readFormat(const Value& admob, const char* name, FormatConfig& out, bool shown, std::string& error) {
    const Value* f = nullptr;
    const std::string where = std::string("ads.admob.") + name;
    if (!object(admob, "ads.admob", name, f, error)) return false;
    if (!f) return true;
    if (!readBool(*f, where, "fill", out.fill, error)) return false;
    if (!readSeconds(*f, where, "latency", out.latency, error)) return false;
    if (shown) {
        if (!readSeconds(*f, where, "length", out.length, error)) return false;
        if (!readBool(*f, where, "showFails", out.showFails, error)) return false;
    }
    return true;
}

bool readAdmob(const Value& a, AdmobConfig& out, std::string& error) {
    if (!readBool(a, "ads.admob", "available", out.available, error)) return false;
    if (!readFormat(a, "banner", out.banner, false, error)) return false;
    if (!readFormat(a, "interstitial", out.interstitial, true, error)) return false;
    if (!readFormat(a, "video", out.video, true, error)) return false;
    auto amount = a.FindMember("rewardAmount");
    if (amount != a.MemberEnd()) {
        if (!amount->value.IsNumber()) {
            error = "ads.admob.rewardAmount must be a number";
            return false;
        }
        out.rewardAmount = static_cast<float>(amount->value.GetDouble());
    }
    auto type = a.FindMember("rewardType");
    if (type != a.MemberEnd()) {
        if (!type->value.IsString()) {
            error = "ads.admob.rewardType must be a string";
            return false;
        }
        out.rewardType = type->value.GetString();
    }
    return true;
}

bool readRemoteConfig(const Value& r, RemoteConfigConfig& out, std::string& error) {
    if (!readSeconds(r, "remoteConfig", "latency", out.latency, error)) return false;
    auto fetch = r.FindMember("fetch");
    if (fetch != r.MemberEnd()) {
        // One result for every fetch, or a list of them, one per fetch in turn.
        std::vector<const Value*> items;
        if (fetch->value.IsArray() && !fetch->value.Empty()) {
            for (const Value& v : fetch->value.GetArray()) items.push_back(&v);
        } else {
            items.push_back(&fetch->value);
        }
        std::vector<RemoteConfigConfig::Fetch> results;
        for (const Value* v : items) {
            const std::string f = v->IsString() ? v->GetString() : "";
            if (f == "ok") results.push_back(RemoteConfigConfig::Fetch::Ok);
            else if (f == "error") results.push_back(RemoteConfigConfig::Fetch::Error);
            else if (f == "invalid") results.push_back(RemoteConfigConfig::Fetch::Invalid);
            else {
                error = "remoteConfig.fetch must be \"ok\", \"error\" or \"invalid\", or a list of them";
                return false;
            }
        }
        out.fetch = results.front();
        if (results.size() > 1) out.fetches = results;
    }
    const Value* values = nullptr;
    if (!object(r, "remoteConfig", "values", values, error)) return false;
    if (!values) return true;
    for (auto it = values->MemberBegin(); it != values->MemberEnd(); ++it) {
        const std::string key = it->name.GetString();
        const Value& v = it->value;
        if (v.IsBool()) out.values[key] = Variant::boolean(v.GetBool());
        else if (v.IsInt64()) out.values[key] = Variant::integer(v.GetInt64());
        else if (v.IsNumber()) out.values[key] = Variant::real(v.GetDouble());
        else if (v.IsString()) out.values[key] = Variant::string(v.GetString());
        else {
            error = "remoteConfig.values." + key + " must be a number, a boolean or a string";
            return false;
        }
    }
    return true;
}

// --- overlay ------------------------------------------------------------------------------------

engine::Label* label(const std::string& font, const std::string& text, float size, engine::Color3B color) {
    std::string full = engine::FileUtils::getInstance()->fullPathForFilename(font);
    engine::Label* l = engine::Label::createWithTTF(text, full.empty() ? font : full, size);
    if (l) {
        l->setAnchorPoint({0.5f, 0.5f});
        l->setColor(color);
    }
    return l;
}


std::string secondsLeft(double left) { return std::to_string(static_cast<int>(std::ceil(left - 1e-6))); }

void writeVariant(rapidjson::Writer<rapidjson::StringBuffer>& w, const Variant& v) {
    switch (v.kind()) {
        case Variant::Kind::Boolean: w.Bool(v.asBool()); break;
        case Variant::Kind::Float:
        case Variant::Kind::Double: w.Double(v.asDouble()); break;
        case Variant::Kind::String: {
            std::string s = v.asString();
            w.String(s.c_str(), static_cast<rapidjson::SizeType>(s.size()));
            break;
        }
        case Variant::Kind::Null:
        case Variant::Kind::List: w.Null(); break;
        default: w.Int64(v.asInt64()); break;
    }
}

}  // namespace

bool parseDesktopConfig(const std::string& text, DesktopConfig& out, std::string& error) {
    DesktopConfig parsed;
    rapidjson::Document doc;
    if (!services_file::parse(text, doc, error)) return false;
    const Value* ads = nullptr;
    const Value* admob = nullptr;
    const Value* remote = nullptr;
    if (!object(doc, "", "ads", ads, error)) return false;
    if (ads && !object(*ads, "ads", "admob", admob, error)) return false;
    if (admob && !readAdmob(*admob, parsed.admob, error)) return false;
    if (!object(doc, "", "remoteConfig", remote, error)) return false;
    if (remote && !readRemoteConfig(*remote, parsed.remoteConfig, error)) return false;
    out = std::move(parsed);
    return true;
}

bool loadDesktopConfig(const std::string& path, DesktopConfig& out, std::string& error) {
    std::string text;
    if (!services_file::read(path, text, error)) return false;
    if (!parseDesktopConfig(text, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

DesktopBackend* installFromServicesFile(const std::string& path) {
    DesktopConfig config;
    if (!path.empty()) {
        std::string error;
        if (!loadDesktopConfig(path, config, error)) {
            std::fprintf(stderr, "pellaro-piano: services file not used for ads and remote configuration: %s\n",
                         error.c_str());
            config = DesktopConfig();
        }
    }
    return DesktopBackend::install(std::move(config));
}

// --- clients ------------------------------------------------------------------------------------

class DesktopBackend::AdClientImpl : public ads::AdClient {
public:
    explicit AdClientImpl(DesktopBackend& b) : b_(b) {}
    ads::AdError initialize(const App&, const std::string&) override {
        return b_.config_.admob.available ? ads::kErrorNone : ads::kErrorInternalError;
    }
    void terminate() override {}

private:
    DesktopBackend& b_;
};

namespace {

class Banner : public ads::BannerView {
public:
    explicit Banner(DesktopBackend& b) : b_(b) {}
    Future<> initialize(ads::AdParent, const std::string&, ads::AdSize size) override {
        size_ = size;
        return init_ = b_.later(b_.config().admob.banner.latency, 0);
    }
    Future<> initializeLastResult() const override { return init_; }
    Future<> loadAd(const ads::AdRequest&) override {
        const FormatConfig& f = b_.config().admob.banner;
        return load_ = b_.later(f.latency, f.fill ? ads::kErrorNone : ads::kErrorNoFill);
    }
    Future<> loadAdLastResult() const override { return load_; }
    Future<> show() override {
        if (load_.succeeded()) state_ = ads::PresentationState::VisibleWithAd;
        return Future<>::completed(load_.succeeded() ? 0 : ads::kErrorUninitialized);
    }
    Future<> hide() override {
        state_ = ads::PresentationState::Hidden;
        return Future<>::completed(0);
    }
    Future<> moveTo(ads::AdPosition position) override {
        position_ = position;
        return Future<>::completed(0);
    }
    Future<> destroy() override {
        state_ = ads::PresentationState::Hidden;
        return Future<>::completed(0);
    }
    ads::PresentationState presentationState() const override { return state_; }
    ads::BoundingBox boundingBox() const override {
        if (state_ != ads::PresentationState::VisibleWithAd) return {};
        engine::Director* d = engine::Director::getInstance();
        engine::View* view = d->getView();
        int frameW = view ? static_cast<int>(view->getFrameSize().width) : 0;
        int frameH = view ? static_cast<int>(view->getFrameSize().height) : 0;
        int x = std::max(0, (frameW - size_.width) / 2);
        int y = position_ == ads::AdPosition::Bottom ? std::max(0, frameH - size_.height) : 0;
        return {x, y, size_.width, size_.height};
    }

private:
    DesktopBackend& b_;
    ads::AdSize size_;
    ads::AdPosition position_ = ads::AdPosition::Top;
    Future<> init_, load_;
    ads::PresentationState state_ = ads::PresentationState::Hidden;
};

class Interstitial : public ads::InterstitialAd {
public:
    explicit Interstitial(DesktopBackend& b) : b_(b), alive_(std::make_shared<bool>(true)) {}
    ~Interstitial() override { *alive_ = false; }

    Future<> initialize(ads::AdParent, const std::string&) override {
        return init_ = b_.later(b_.config().admob.interstitial.latency, 0);
    }
    Future<> initializeLastResult() const override { return init_; }
    Future<> loadAd(const ads::AdRequest&) override {
        const FormatConfig& f = b_.config().admob.interstitial;
        return load_ = b_.later(f.latency, f.fill ? ads::kErrorNone : ads::kErrorNoFill);
    }
    Future<> loadAdLastResult() const override { return load_; }
    Future<> show() override {
        const FormatConfig& f = b_.config().admob.interstitial;
        if (!load_.succeeded() || shown_ || !b_.showing().empty()) {
            return show_ = Future<>::completed(ads::kErrorInternalError);
        }
        if (f.showFails) return show_ = Future<>::completed(ads::kErrorInternalError);
        shown_ = true;
        std::shared_ptr<bool> alive = alive_;
        b_.beginShow({"interstitial", f.length, [this, alive](bool) {
                          if (*alive) present(ads::PresentationState::Hidden);
                      }});
        present(ads::PresentationState::CoveringUI);
        return show_ = Future<>::completed(0);
    }
    Future<> showLastResult() const override { return show_; }
    ads::PresentationState presentationState() const override { return state_; }
    void setListener(Listener* listener) override { listener_ = listener; }

private:
    void present(ads::PresentationState state) {
        state_ = state;
        if (listener_) listener_->onPresentationStateChanged(this, state);
    }

    DesktopBackend& b_;
    std::shared_ptr<bool> alive_;
    Future<> init_, load_, show_;
    bool shown_ = false;
    ads::PresentationState state_ = ads::PresentationState::Hidden;
    Listener* listener_ = nullptr;
};

}  // namespace

class DesktopBackend::VideoImpl : public ads::RewardedVideo {
public:
    explicit VideoImpl(DesktopBackend& b) : b_(b) {}
    Future<> initialize() override { return init_ = b_.later(b_.config_.admob.video.latency, 0); }
    Future<> initializeLastResult() const override { return init_; }
    Future<> loadAd(const std::string&, const ads::AdRequest&) override {
        const FormatConfig& f = b_.config_.admob.video;
        ++loads_;
        load_ = b_.later(f.latency, f.fill ? ads::kErrorNone : ads::kErrorNoFill);
        return load_;
    }
    Future<> loadAdLastResult() const override { return load_; }
    Future<> show(ads::AdParent) override {
        const FormatConfig& f = b_.config_.admob.video;
        if (!load_.succeeded() || shownLoad_ == loads_ || !b_.showing().empty() || f.showFails) {
            return show_ = Future<>::completed(ads::kErrorInternalError);
        }
        shownLoad_ = loads_;
        b_.beginShow({"video", f.length, [this](bool toEnd) {
                          if (toEnd && listener_) {
                              listener_->onRewarded({b_.config_.admob.rewardAmount, b_.config_.admob.rewardType});
                          }
                          present(ads::PresentationState::Hidden);
                      }});
        present(ads::PresentationState::CoveringUI);
        return show_ = Future<>::completed(0);
    }
    Future<> showLastResult() const override { return show_; }
    Future<> pause() override { return Future<>::completed(0); }
    Future<> resume() override { return Future<>::completed(0); }
    void destroy() override { listener_ = nullptr; }
    ads::PresentationState presentationState() const override { return state_; }
    void setListener(Listener* listener) override { listener_ = listener; }

private:
    void present(ads::PresentationState state) {
        state_ = state;
        if (listener_) listener_->onPresentationStateChanged(state);
    }

    DesktopBackend& b_;
    Future<> init_, load_, show_;
    int loads_ = 0;
    int shownLoad_ = 0;  // one show per load
    ads::PresentationState state_ = ads::PresentationState::Hidden;
    Listener* listener_ = nullptr;
};

class DesktopBackend::AnalyticsImpl : public analytics::AnalyticsClient {
public:
    explicit AnalyticsImpl(DesktopBackend& b) : b_(b) {}
    void initialize(const App&) override {}
    void setMinimumSessionDuration(long long) override {}
    void setSessionTimeoutDuration(long long) override {}
    void logEvent(const std::string& name) override { logEvent(name, {}); }
    void logEvent(const std::string& name, const std::vector<analytics::Parameter>& parameters) override {
        rapidjson::StringBuffer buf;
        rapidjson::Writer<rapidjson::StringBuffer> w(buf);
        w.StartObject();
        w.Key("time");
        w.Double(engine::Director::getInstance()->getTotalTime());
        w.Key("name");
        w.String(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
        w.Key("parameters");
        w.StartObject();
        for (const analytics::Parameter& p : parameters) {
            w.Key(p.name.c_str(), static_cast<rapidjson::SizeType>(p.name.size()));
            writeVariant(w, p.value);
        }
        w.EndObject();
        w.EndObject();
        b_.logEventLine(buf.GetString());
    }

private:
    DesktopBackend& b_;
};

class DesktopBackend::RemoteConfigImpl : public remote_config::RemoteConfigClient {
public:
    explicit RemoteConfigImpl(DesktopBackend& b) : b_(b) {}
    remote_config::InitResult initialize(const App&) override { return remote_config::kInitSuccess; }
    void setDefaults(const std::vector<remote_config::ConfigKeyValue>& defaults) override {
        for (const auto& d : defaults) defaults_[d.key] = d.value;
    }
    Future<> fetch(uint64_t) override {
        const RemoteConfigConfig& r = b_.config_.remoteConfig;
        RemoteConfigConfig::Fetch result = r.fetch;
        if (!r.fetches.empty()) result = r.fetches[std::min(fetchCount_, r.fetches.size() - 1)];
        ++fetchCount_;
        switch (result) {
            case RemoteConfigConfig::Fetch::Ok: fetch_ = b_.later(r.latency, remote_config::kFetchSuccess); break;
            case RemoteConfigConfig::Fetch::Error: fetch_ = b_.later(r.latency, remote_config::kFetchFailure); break;
            case RemoteConfigConfig::Fetch::Invalid: fetch_ = b_.later(r.latency, 0, true); break;
        }
        activated_ = false;
        return fetch_;
    }
    Future<> fetchLastResult() const override { return fetch_; }
    bool activateFetched() override {
        if (!fetch_.succeeded() || activated_) return false;
        activated_ = true;
        values_ = b_.config_.remoteConfig.values;
        return true;
    }
    Variant getValue(const std::string& key) const override {
        auto it = values_.find(key);
        if (it != values_.end()) return it->second;
        auto d = defaults_.find(key);
        return d != defaults_.end() ? d->second : Variant();
    }

private:
    DesktopBackend& b_;
    Future<> fetch_;
    std::size_t fetchCount_ = 0;
    bool activated_ = false;
    std::map<std::string, Variant> values_;
    std::map<std::string, Variant> defaults_;
};

// --- backend ------------------------------------------------------------------------------------

DesktopBackend::DesktopBackend(DesktopConfig config)
    : config_(std::move(config)),
      adClient_(std::make_unique<AdClientImpl>(*this)),
      video_(std::make_unique<VideoImpl>(*this)),
      analytics_(std::make_unique<AnalyticsImpl>(*this)),
      remoteConfig_(std::make_unique<RemoteConfigImpl>(*this)) {
    ensureTicking();
}

DesktopBackend::~DesktopBackend() {
    if (engine::Director* d = engine::Director::instanceIfAny()) d->getScheduler()->unscheduleUpdate(this);
    dropOverlay();
}

DesktopBackend* DesktopBackend::install(DesktopConfig config) {
    auto backend = std::make_unique<DesktopBackend>(std::move(config));
    DesktopBackend* raw = backend.get();
    Backend::install(std::move(backend));
    return raw;
}

ads::AdClient& DesktopBackend::adClient() { return *adClient_; }
std::unique_ptr<ads::BannerView> DesktopBackend::createBannerView() { return std::make_unique<Banner>(*this); }
std::unique_ptr<ads::InterstitialAd> DesktopBackend::createInterstitialAd() {
    return std::make_unique<Interstitial>(*this);
}
ads::RewardedVideo& DesktopBackend::rewardedVideo() { return *video_; }
analytics::AnalyticsClient& DesktopBackend::analytics() { return *analytics_; }
remote_config::RemoteConfigClient& DesktopBackend::remoteConfig() { return *remoteConfig_; }

void DesktopBackend::ensureTicking() {
    engine::Scheduler* s = engine::Director::getInstance()->getScheduler();
    if (!s->hasUpdate(this)) s->scheduleUpdate([this](float dt) { update(dt); }, this, -1, false);
}

Future<> DesktopBackend::later(double seconds, int error, bool invalidate) {
    ensureTicking();
    Timed t{seconds, Completer<>(), error, invalidate};
    Future<> f = t.completer.future();
    timed_.push_back(std::move(t));
    return f;
}

void DesktopBackend::beginShow(Showing show) {
    ensureTicking();
    showingKind_ = show.kind;
    showLeft_ = show.length;
    onShowEnd_ = std::move(show.onEnd);
    closePending_ = false;
    attachOverlay();
}

void DesktopBackend::closeAd() {
    if (!showingKind_.empty()) closePending_ = true;
}

void DesktopBackend::endShow(bool toEnd) {
    std::function<void(bool)> onEnd = std::move(onShowEnd_);
    onShowEnd_ = nullptr;
    showingKind_.clear();
    closePending_ = false;
    dropOverlay();
    if (onEnd) onEnd(toEnd);
}

void DesktopBackend::update(float dt) {
    now_ += dt;
    // Completions due this frame, in the order they were started.
    std::vector<Timed> due;
    for (auto it = timed_.begin(); it != timed_.end();) {
        it->left -= dt;
        if (it->left <= 1e-6) {
            due.push_back(std::move(*it));
            it = timed_.erase(it);
        } else {
            ++it;
        }
    }
    for (Timed& t : due) {
        if (t.invalidate) t.completer.invalidate();
        else t.completer.complete(t.error);
    }
    if (!showingKind_.empty()) {
        showLeft_ -= dt;
        if (closePending_) {
            endShow(false);
        } else if (showLeft_ <= 1e-6) {
            endShow(true);
        } else if (countdown_) {
            countdown_->setString((showingKind_ == "video" ? "Reward in " : "Closes in ") + secondsLeft(showLeft_) + " s");
        }
    }
    attachOverlay();
    if (!pendingTexts_.empty()) {
        std::function<void()> next = std::move(pendingTexts_.front());
        pendingTexts_.erase(pendingTexts_.begin());
        next();
    }
}

void DesktopBackend::attachOverlay() {
    if (showingKind_.empty()) {
        dropOverlay();
        return;
    }
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || (overlay_ && overlay_->getParent() == scene)) return;
    // A new scene came on stage (the old one took our listeners with its tree): build anew.
    dropOverlay();
    overlay_ = buildOverlay();
    overlay_->retain();
    scene->addChild(overlay_, kOverlayZ);
}

void DesktopBackend::dropOverlay() {
    if (!overlay_) return;
    overlay_->removeFromParent();
    overlay_->release();
    overlay_ = nullptr;
    countdown_ = nullptr;
    pendingTexts_.clear();
}

engine::Node* DesktopBackend::buildOverlay() {
    const bool video = showingKind_ == "video";
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::LayerColor* screen = engine::LayerColor::create(
        video ? engine::Color4B(18, 40, 70, 235) : engine::Color4B(60, 24, 70, 235), visible.width, visible.height);
    screen->setName(video ? "admob.video" : "admob.interstitial");
    engine::addModalListener(screen);

    engine::LayerColor* card = engine::LayerColor::create(engine::Color4B(250, 250, 250, 255), 860.f, 520.f);
    card->setAnchorPoint({0.5f, 0.5f});
    card->setPosition(visible.width * 0.5f, visible.height * 0.55f);
    screen->addChild(card);
    // The texts follow one a frame (update), each drawn as it is made; the card and the close
    // box are there, and take their taps, from the first frame.
    const std::string font = config_.fontFile;
    auto text = [this, font](engine::Node* parent, std::string words, float size, engine::Color3B color,
                             engine::Vec2 at, engine::Label** keep = nullptr) {
        pendingTexts_.push_back([=] {
            engine::Label* l = label(font, words, size, color);
            if (!l) return;
            l->setPosition(at.x, at.y);
            l->prepare();
            parent->addChild(l);
            if (keep) *keep = l;
        });
    };
    text(card, "TEST AD", 40.f, engine::Color3B(200, 120, 0), {430.f, 450.f});
    text(card, video ? "Rewarded video" : "Interstitial", 72.f, engine::Color3B::BLACK, {430.f, 330.f});
    text(card, video ? "Watch to the end for the reward" : "The game goes on when this closes", 38.f,
         engine::Color3B::GRAY, {430.f, 220.f});
    text(card, (video ? "Reward in " : "Closes in ") + secondsLeft(showLeft_) + " s", 56.f,
         video ? engine::Color3B(30, 120, 200) : engine::Color3B(150, 60, 170), {430.f, 100.f}, &countdown_);

    engine::LayerColor* close = engine::LayerColor::create(engine::Color4B(40, 40, 40, 230), 150.f, 150.f);
    close->setName("admob.close");
    close->setAnchorPoint({0.5f, 0.5f});
    close->setPosition(visible.width - 110.f, visible.height - 110.f);
    text(close, "X", 80.f, engine::Color3B::WHITE, {75.f, 75.f});
    engine::addTapListener(close, [this] { closeAd(); });
    screen->addChild(close, 1);
    return screen;
}

std::string DesktopBackend::analyticsPath() const {
    return engine::FileUtils::getInstance()->getWritablePath() + "/" + config_.analyticsFile;
}

void DesktopBackend::logEventLine(const std::string& line) {
    std::ofstream out(analyticsPath(), std::ios::binary | std::ios::app);
    if (out) out << line << '\n';
    ++eventsLogged_;
}

}  // namespace sdk::desktop
