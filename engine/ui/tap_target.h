// A tap target made of any node: a touch that begins inside the node's content rectangle is
// claimed and swallowed, and the callback runs when that touch ends inside it. For plain overlays
// (test ads, host forms) that need no button pictures or pressed look.
#pragma once

#include <functional>

namespace engine {

class Node;

void addTapListener(Node* node, std::function<void()> onTap);

// Makes a node modal: it claims and swallows every touch that reaches it, so nothing behind it
// reacts while it is up.
void addModalListener(Node* node);

}  // namespace engine
