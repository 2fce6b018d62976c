#pragma once
// One blocking HTTP(S) request over libcurl, for the services' worker threads (never the main
// thread). Only http and https URLs are followed, redirects included; a body larger than the
// bound is a failure, not a truncated answer.
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

struct HttpRequest {
    std::string method = "GET";  // GET or POST
    std::string url;
    std::string body;            // POST only
    std::vector<std::string> headers;  // "Name: value"
    double connectTimeoutSeconds = 5;
    double timeoutSeconds = 10;  // the whole exchange
    size_t maxResponseBytes = 1u << 20;
    // When set and it turns true, the transfer ends early (the owner is shutting down).
    const std::atomic<bool>* cancel = nullptr;
};

struct HttpResponse {
    bool transportOk = false;  // an HTTP answer arrived whole
    long status = 0;           // HTTP status when transportOk
    std::string body;
    std::string error;         // when !transportOk: what went wrong, naming the URL
    double retryAfterSeconds = -1;  // a Retry-After header in seconds, -1 when there is none
    bool ok() const { return transportOk && status >= 200 && status < 300; }
};

// True for http:// and https:// (any case).
bool isHttpUrl(const std::string& url);
HttpResponse httpRequest(const HttpRequest& request);

}  // namespace engine
