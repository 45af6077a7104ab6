// The play scene's score and progress model: points of the run, tiles played out of the tiles
// of the run, and the star level that progress earns. A node so the scene owns it like its other
// children; it draws nothing.
#pragma once

#include "engine/core/node.h"

class Starbar : public engine::Node {
public:
    // 0: an ordinary song (levels 0 to 3); 1: the second tier (3 to 6); 2: endless (fixed at 6,
    // progress does not grow).
    using BarType = int;

    static Starbar* create();
    bool init() override;
    ~Starbar() override = default;
    void onEnterTransitionDidFinish() override;
    void cleanup() override;
    void update(float dt) override;

    void setType(BarType type);
    BarType getType() const { return _type; }
    void setMaxProgress(int maxProgress) { _maxProgress = maxProgress; }
    int getMaxProgress() const { return _maxProgress; }
    void setProgress(int progress);
    int getProgress() const { return _progress; }
    void addProgress(int amount);
    void addScore(int points) { _score += points; }
    int getScore() const { return _score; }
    void setOldScore(int score) { _oldScore = score; }
    int getOldScore() const { return _oldScore; }
    int getStar() const { return _star; }

    Starbar() = default;

private:
    void updateStar();

    BarType _type = 0;
    int _progress = 0;
    int _maxProgress = 1;
    int _score = 0;
    int _oldScore = 0;
    int _star = 0;
};
