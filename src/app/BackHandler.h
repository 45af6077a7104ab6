// The back key: Escape on the desktop, the back button on a phone.
//
// What it does is decided when it is pressed, from what is on stage: the front-most visible node
// of the running scene that answers the key takes it (a popup closes, a modal view or a sub-page
// is left); when none answers, the scene's own BaseScene::onBack() runs (the main menu quits the
// game, the result screen goes home). A node answers the key through attach(); the answer lives
// in a child node of its own, so it goes when the node goes and nothing has to be unregistered,
// and a hidden node (a panel made invisible, a page that is not shown) does not answer.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace BackHandler {

// The name of the child node that holds an answer.
inline constexpr const char* kHookName = "backHandler";

// Makes `owner` answer the back key while it is visible on stage. Attaching again replaces the
// earlier answer. A null owner or an empty answer does nothing.
void attach(engine::Node* owner, std::function<void()> onBack);
// Removes the answer of `owner`, if it has one.
void detach(engine::Node* owner);
// Makes every node named `name` answer the back key, for nodes that code below the game builds
// (the overlays of the desktop's stand-ins for the phone's services). An empty answer removes
// the name's answer.
void attachByName(const std::string& name, std::function<void()> onBack);
// The front-most visible node of `scene` that answers the key, or nullptr.
engine::Node* frontMost(engine::Scene* scene);

// One press of the back key on `scene` (the running scene): the front-most answer, or else the
// scene's onBack() when it is one of the game's scenes. True when something took the key.
bool handleBack(engine::Scene* scene);

// Ends the game as the player asked (the main menu's back): the quit handler when one is set
// (a phone's host finishes its activity), else the desktop run ends ("closed"), so the teardown
// saves the profile; with neither it does nothing.
void quitGame();
// Replaces what quitGame() does; an empty handler restores the default.
void setQuitHandler(std::function<void()> handler);

}  // namespace BackHandler
