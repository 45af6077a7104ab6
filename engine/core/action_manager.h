// Steps every running action once per frame, target by target in the order targets first got an
// action, and each target's actions in the order they were run.
//
// The manager keeps each running action and, while it steps a target, the target itself alive:
// an action may remove its own node (RemoveSelf), stop itself or every action of its node, or
// run new actions; actions run during a step start on the next frame.
#pragma once

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Retains the action and starts it on the target. A paused target's actions do not advance.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();

    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActionsByTag(const Node* target, int tag) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    // The target's actions advance at most once every `seconds` (0: every frame), by the time
    // gathered since their last step, so a decoration that need not move smoothly (a pulse under
    // a dimmed panel) changes what is drawn on fewer frames. For the actions the target runs now:
    // a target with none is left alone.
    void setStepInterval(const Node* target, float seconds);
    // Scaled seconds until a running action of a drawn node (visible on stage, not paused) may
    // change something: 0 while one changes things every frame, the rest of the shortest delay
    // when every such action waits; none when no such action runs. Actions of nodes not drawn
    // (a turning picture on a hidden tab) change nothing on screen and are left out.
    std::optional<double> nextChange() const;

    void update(float dt);

private:
    struct Element {
        Node* target = nullptr;
        std::vector<Action*> actions;  // nullptr marks an action removed during a step
        bool paused = false;
        bool removed = false;
        float interval = 0.f;  // setStepInterval
        float gathered = 0.f;  // time not stepped yet
    };

    Element* find(const Node* target) const;
    void dropAt(Element* element, std::size_t index);
    // Drops the target's actions that `match` accepts: the first such one, or all of them.
    template <class Match>
    void dropWhere(const Node* target, bool all, Match match);
    void dropElement(Element* element);
    void collect();

    std::vector<Element*> elements_;
    std::unordered_map<const Node*, Element*> byTarget_;
    int updating_ = 0;
    bool garbage_ = false;
};

}  // namespace engine
