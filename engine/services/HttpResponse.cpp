/*
 * Takes over the body and error text by moving them, and retains the request so that tag() keeps
 * working.
 */
#include "engine/services/HttpResponse.h"

#include <utility>

namespace engine {

HttpResponse::HttpResponse(HttpRequest* request, int statusCode, std::vector<char> body, Error error,
                           std::string errorText)
    : m_request(request), m_statusCode(statusCode), m_body(std::move(body)), m_error(error),
      m_errorText(std::move(errorText)) {}

} // namespace engine
