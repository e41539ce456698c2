// The outcome of one HttpRequest, handed to its call-back on the main thread.
#pragma once

#include "engine/base/Ref.h"
#include "engine/services/HttpRequest.h"

#include <string>
#include <vector>

namespace engine {

class HttpResponse : public Ref {
public:
    enum class Error {
        None,
        HttpStatus,       // the server answered with a status outside 2xx
        Unsupported,      // not an http, https or file URL, or a malformed one
        Connect,          // no connection (refused, unknown host)
        Timeout,          // connect or whole-request time-out
        TooLarge,         // the body is over the client's limit
        TooManyRedirects, // more redirects than the client follows
        Transfer,         // any other network failure
        FileRead,         // a file:// URL that names no readable file
    };

    HttpResponse(HttpRequest* request, int statusCode, std::vector<char> body, Error error,
                 std::string errorText);

    HttpRequest* getHttpRequest() const { return m_request.get(); }
    const std::string& tag() const { return m_request->getTag(); }
    // A 2xx answer, or for file:// a file read whole.
    bool succeeded() const { return m_error == Error::None; }
    // The HTTP status; 0 when there was none (no answer, or a file:// URL).
    int statusCode() const { return m_statusCode; }
    // The body as received; for a non-2xx answer the server's error page.
    const std::vector<char>& body() const { return m_body; }
    Error error() const { return m_error; }
    const std::string& errorText() const { return m_errorText; }

private:
    RefPtr<HttpRequest> m_request;
    int m_statusCode;
    std::vector<char> m_body;
    Error m_error;
    std::string m_errorText;
};

} // namespace engine
