// Broadcasts by name ("event_come_to_foreground"). Observers are keys, not owners: an object
// removes itself before it goes. A post calls the observers registered when it began, in the
// order they were added, skipping any removed meanwhile. Main thread only.
#pragma once

#include "engine/base/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class NotificationCenter {
public:
    using Handler = std::function<void(Ref* object)>;

    static NotificationCenter* shared();

    // False (and nothing added) when this observer already watches this name.
    bool addObserver(const void* observer, const std::string& name, Handler handler);
    void removeObserver(const void* observer, const std::string& name);
    void removeAllObservers(const void* observer);
    // `object` is kept alive for the whole post.
    void postNotification(const std::string& name, Ref* object = nullptr);
    bool hasObserver(const void* observer, const std::string& name) const;

private:
    struct Observation {
        const void* observer;
        std::string name;
        Handler handler;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Observation>> m_observations;
};

} // namespace engine
