/*
 * Keeps one flat list of shared observations and posts by copying the matching ones before calling
 * any, so handlers may add or remove observers while a post runs.
 */
#include "engine/services/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter* NotificationCenter::shared() {
    // Allocated once and not deleted, so code running during static destruction can still reach
    // it.
    static NotificationCenter* center = new NotificationCenter();
    return center;
}

bool NotificationCenter::addObserver(const void* observer, const std::string& name, Handler handler) {
    // A null observer or an empty handler is refused too, so a post can call every stored handler
    // unchecked.
    if (!observer || !handler || hasObserver(observer, name)) return false;
    m_observations.push_back(std::make_shared<Observation>(Observation{observer, name, std::move(handler)}));
    return true;
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name) {
    // Marked as well as erased: a post in progress holds its own list and checks the mark.
    std::erase_if(m_observations, [&](const std::shared_ptr<Observation>& o) {
        bool match = o->observer == observer && o->name == name;
        if (match) o->removed = true;
        return match;
    });
}

void NotificationCenter::removeAllObservers(const void* observer) {
    std::erase_if(m_observations, [&](const std::shared_ptr<Observation>& o) {
        bool match = o->observer == observer;
        if (match) o->removed = true;
        return match;
    });
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    RefPtr<Ref> keep(object);
    // Shared pointers, not references: a handler that removes itself, or adds an observer and so
    // reallocates the list, leaves the running Observation alive.
    std::vector<std::shared_ptr<Observation>> targets;
    for (const auto& o : m_observations)
        if (o->name == name) targets.push_back(o);
    for (const auto& o : targets)
        if (!o->removed) o->handler(object);
}

bool NotificationCenter::hasObserver(const void* observer, const std::string& name) const {
    return std::any_of(
        m_observations.begin(), m_observations.end(),
        [&](const std::shared_ptr<Observation>& o) { return o->observer == observer && o->name == name; });
}

} // namespace engine
