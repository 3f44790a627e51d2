/*
 * Keeps the registered clean-up functions and runs them in reverse order.
 */
#include "core/single_instance.h"

namespace SingleInstances {

namespace {
std::vector<std::function<void()>>& destroyers() {
    static std::vector<std::function<void()>> list;
    return list;
}
} // namespace

void registerDestroyer(std::function<void()> destroyer) {
    destroyers().push_back(std::move(destroyer));
}

void destroyAll() {
    auto& list = destroyers();
    // The list stays filled: a window type registers once, even if remade.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)();
}

} // namespace SingleInstances
