// A tap target made of any node: a touch that begins inside the node's content rectangle is
// claimed and swallowed, and the callback runs when that touch ends inside it. For plain overlays
// (test ads, host forms) that need no button pictures or pressed look.
#pragma once

#include <functional>

namespace engine {

class Node;

void addTapListener(Node* node, std::function<void()> onTap);

}  // namespace engine
