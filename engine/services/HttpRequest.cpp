#include "engine/services/HttpRequest.h"

#include <utility>

namespace engine {

HttpRequest* HttpRequest::create() {
    return createAutoreleased<HttpRequest>();
}

void HttpRequest::setResponseCallback(Ref* target, Callback callback) {
    m_target = target;
    m_callback = nullptr;
    if (callback)
        m_callback = [cb = std::move(callback)](HttpClient*, HttpResponse* response) { cb(response); };
}

void HttpRequest::complete(HttpClient* sender, HttpResponse* response) {
    // Moved out first: the call-back may set a new one on this request and send it again.
    auto callback = std::move(m_callback);
    RefPtr<Ref> target = std::move(m_target);
    m_callback = nullptr;
    if (callback) callback(sender, response);
}

void HttpRequest::forgetCallback() {
    m_callback = nullptr;
    m_target = RefPtr<Ref>();
}

} // namespace engine
