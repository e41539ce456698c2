// One GET for the HttpClient: a URL, a tag the response carries back, and the call-back that
// receives the response on the main thread. The target is retained until the call-back ran.
#pragma once

#include "engine/base/Ref.h"

#include <functional>
#include <string>

namespace engine {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
public:
    using Callback = std::function<void(HttpResponse*)>;

    static HttpRequest* create(); // autoreleased
    bool init() { return true; }

    void setUrl(const std::string& url) { m_url = url; }
    const std::string& getUrl() const { return m_url; }
    void setTag(const std::string& tag) { m_tag = tag; }
    const std::string& getTag() const { return m_tag; }

    void setResponseCallback(Ref* target, Callback callback);
    // A member of the target in the (sender, response) form.
    template <class T> void setResponseCallback(T* target, void (T::*method)(HttpClient*, HttpResponse*)) {
        m_target = target;
        m_callback = [target, method](HttpClient* sender, HttpResponse* response) {
            (target->*method)(sender, response);
        };
    }
    Ref* getTarget() const { return m_target.get(); }

    // Used by the client: runs the call-back once, then lets go of the target and the call-back
    // so that a target holding its request forms no lasting cycle.
    void complete(HttpClient* sender, HttpResponse* response);
    void forgetCallback();

private:
    std::string m_url;
    std::string m_tag;
    RefPtr<Ref> m_target;
    std::function<void(HttpClient*, HttpResponse*)> m_callback;
};

} // namespace engine
