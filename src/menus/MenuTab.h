// What the main menu's tabs share: the scene they ask for what lies outside their panel
// (`MenuTabHost`), the panel node every tab is (`MenuTab`), the practice speeds the song rows
// set and the home tab's play button reads (`PracticeSpeeds`), and the common list row
// (`createCommonItem`) of the home, bonus and music tabs.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/node.h"
#include "engine/core/types.h"

namespace engine {
class Ref;
class ScrollView;
}  // namespace engine

struct SongRecord;

// The scene that holds the tabs, as a tab sees it.
class MenuTabHost {
public:
    // Starts the catalogue song whose id is the sender's tag (the home tab's play button and
    // every song row of the music tab).
    virtual void playGame(engine::Ref* sender) = 0;
    // Starts a song: a practice run (no energy, nothing paid or recorded but the practised mark),
    // an own song (no energy) or a catalogue song (1 energy). `encore`: the song's encore from
    // its first round (charged as a play; practice is off).
    virtual void startSong(const SongRecord& song, int practiceSpeed, bool encore) = 0;
    // The rewarded video that pays free gems (a row of the home tab and one of the bonus tab).
    virtual void showFreeGemsVideo() = 0;
    // The click feedback every button of the menu gives first.
    virtual void clickFeedback() = 0;
    // Where a tab puts its popups and the views that cover the menu, over the bars.
    virtual engine::Node* overlay() = 0;
    // The top and bottom bars, hidden while a view covers the whole menu.
    virtual void setBarsVisible(bool visible) = 0;

protected:
    ~MenuTabHost() = default;
};

// A tab's panel: an empty node under the tab's name ("home_menu", ...), anchored bottom-left at
// the visible area's bottom-left corner, made for one host. The scene adds it and shows one tab
// at a time.
class MenuTab : public engine::Node {
public:
    // Rows of the menu's lists stand this far apart (the rows are 280 points high).
    static constexpr float kRowSpacing = 300.f;

    // A vertical list with bounce, (visible width) x (visible height - heightInset - top inset),
    // anchored middle-top at (visible width / 2, visible height - topInset - top inset), its
    // content `innerHeight` high; the top inset is how far the safe area's top edge stands below
    // the visible top.
    static engine::ScrollView* createList(const std::string& name, float heightInset, float topInset, float innerHeight,
                                          bool scrollBar);

protected:
    bool initTab(MenuTabHost& host, const std::string& name);
    MenuTabHost& host() const { return *_host; }

private:
    MenuTabHost* _host = nullptr;
};

// The practice speed of each song: 0 (off), 50 or 75 per cent of the song's speed, by song id,
// for as long as the menu lives.
class PracticeSpeeds {
public:
    int of(int songId) const;
    // Off -> 50 -> 75 -> off; returns the new speed.
    int cycle(int songId);

private:
    std::map<int, int> _speeds;
};

// One list row of the menus, 280 points high and (visible width - 40) wide: a title, an optional
// description, icon and left picture, and an action button "btn" whose label is "titlebtn".
engine::Node* createCommonItem(const std::string& title, const std::string& description, const std::string& icon,
                               const std::string& buttonText, const std::string& leftFrame,
                               const std::function<void(engine::Ref*)>& callback);
// The white card a list row of the menus stands on: the common button's picture stretched to
// `size` at opacity 222, or an empty node of that size where the picture is missing.
engine::Node* createRowBackground(const engine::Size& size);
// The stretchable centre of a row's left picture ("leftSprite"), where it has one.
void setLeftCentre(engine::Node* row, const engine::Rect& centre);
