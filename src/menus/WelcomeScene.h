// The first screen of a new player: the catalogue's first song on a turning disc and one play
// button, which marks the tutorial done and starts that song straight away (no energy spent, no
// ad cover).
#pragma once

#include <memory>

#include "app/BaseScene.h"

namespace engine {
class Button;
class Label;
class Ref;
}  // namespace engine

class SongList;

class WelcomeScene : public BaseScene {
public:
    std::string sceneName() const override { return "WelcomeScene"; }
    static engine::Scene* createScene();
    static WelcomeScene* create();
    ~WelcomeScene() override;

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void update(float dt) override;
    // The first screen of a new player: back leaves the game.
    bool onBack() override;

    void playGame(engine::Ref* sender);

    // --- for tests ----------------------------------------------------------------------------
    const SongList* getSongList() const { return _songList.get(); }
    engine::Node* getDisc() const { return _disc; }
    engine::Label* getTitleLabel() const { return _titleLabel; }
    engine::Button* getPlayButton() const { return _playButton; }

private:
    std::unique_ptr<SongList> _songList;
    engine::Node* _disc = nullptr;
    engine::Label* _titleLabel = nullptr;
    engine::Button* _playButton = nullptr;
};
