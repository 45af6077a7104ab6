#include "engine/core/action_manager.h"

#include <algorithm>

#include "engine/core/action.h"
#include "engine/core/node.h"

namespace engine {

ActionManager::~ActionManager() {
    for (Element* e : elements_) {
        for (Action* a : e->actions) {
            if (a) a->release();
        }
        delete e;
    }
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* e = find(target);
    if (!e) {
        e = new Element;
        e->target = target;
        e->paused = paused;
        elements_.push_back(e);
        byTarget_[target] = e;
    }
    action->retain();
    e->actions.push_back(action);
    action->startWithTarget(target);
}

// Takes the action out of its slot; the slot is compacted later.
void ActionManager::dropAt(Element* e, std::size_t index) {
    Action* a = e->actions[index];
    if (!a) return;
    e->actions[index] = nullptr;
    garbage_ = true;
    a->stop();
    a->release();
}

void ActionManager::dropElement(Element* e) {
    if (e->removed) return;
    e->removed = true;
    byTarget_.erase(e->target);
    garbage_ = true;
    for (std::size_t i = 0; i < e->actions.size(); ++i) dropAt(e, i);
}

template <class Match>
void ActionManager::dropWhere(const Node* target, bool all, Match match) {
    Element* e = find(target);
    if (!e) return;
    for (std::size_t i = 0; i < e->actions.size(); ++i) {
        if (!e->actions[i] || !match(e->actions[i])) continue;
        dropAt(e, i);
        if (!all) break;
    }
    collect();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    dropWhere(action->getOriginalTarget(), false, [action](const Action* a) { return a == action; });
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    dropWhere(target, false, [tag](const Action* a) { return a->getTag() == tag; });
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    dropWhere(target, true, [tag](const Action* a) { return a->getTag() == tag; });
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (Element* e = find(target)) dropElement(e);
    collect();
}

void ActionManager::removeAllActions() {
    for (Element* e : elements_) dropElement(e);
    collect();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* e = find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions) {
        if (a && a->getTag() == tag) return a;
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* e = find(target);
    if (!e) return 0;
    return static_cast<std::size_t>(std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a != nullptr; }));
}

std::size_t ActionManager::getNumberOfRunningActionsByTag(const Node* target, int tag) const {
    Element* e = find(target);
    if (!e) return 0;
    return static_cast<std::size_t>(
        std::count_if(e->actions.begin(), e->actions.end(), [tag](Action* a) { return a && a->getTag() == tag; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

void ActionManager::setStepInterval(const Node* target, float seconds) {
    Element* e = find(target);
    if (!e) return;
    e->interval = seconds > 0.f ? seconds : 0.f;
}

std::optional<double> ActionManager::nextChange() const {
    std::optional<double> soonest;
    for (const Element* e : elements_) {
        if (e->removed || e->paused || !e->target->isVisibleOnStage()) continue;
        for (const Action* a : e->actions) {
            if (!a) continue;
            double quiet = a->quietFor();
            // Stepped at a lower rate: nothing changes before its next step.
            if (e->interval > 0.f) quiet = std::max(quiet, static_cast<double>(e->interval - e->gathered));
            if (!soonest || quiet < *soonest) soonest = quiet;
        }
    }
    return soonest;
}

void ActionManager::collect() {
    if (updating_ > 0 || !garbage_) return;
    garbage_ = false;
    std::erase_if(elements_, [this](Element* e) {
        std::erase(e->actions, nullptr);
        if (e->actions.empty() && !e->removed) {
            byTarget_.erase(e->target);
            e->removed = true;
        }
        if (!e->removed) return false;
        delete e;
        return true;
    });
}

void ActionManager::update(float dt) {
    ++updating_;
    std::size_t elementCount = elements_.size();
    for (std::size_t i = 0; i < elementCount; ++i) {
        Element* e = elements_[i];
        if (e->removed || e->paused) continue;
        // A target stepped at a lower rate gathers the frames' time and takes it in one step;
        // what it gathered when the rate goes back to every frame goes into the next step.
        e->gathered += dt;
        if (e->interval > 0.f && e->gathered + 1e-6f < e->interval) continue;
        const float step = e->gathered;
        e->gathered = 0.f;
        Node* target = e->target;
        target->retain();  // an action may remove and release its own node
        std::size_t actionCount = e->actions.size();
        for (std::size_t j = 0; j < actionCount && !e->removed && !e->paused; ++j) {
            Action* a = e->actions[j];
            if (!a) continue;
            a->retain();
            a->step(step);
            if (!e->removed && e->actions[j] == a && a->isDone()) dropAt(e, j);
            a->release();
        }
        target->release();
    }
    --updating_;
    collect();
}

}  // namespace engine
