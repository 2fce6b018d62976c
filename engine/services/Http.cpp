/*
 * Runs one blocking HTTP exchange through a libcurl that is loaded at run time and reached by
 * function pointers. A request passes the URL check, then the library check, then gets its own
 * easy handle, whose callbacks collect body and headers into a Transfer on the caller's stack.
 * Only a completed exchange moves that into the response; a failure leaves a text that starts with
 * the URL. Apart from the loaded library and the caller's cancel flag, calls share no state.
 */
#include "engine/services/Http.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <type_traits>

#include <curl/curl.h>

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"

namespace engine {
namespace {

// libcurl is opened at the first request, not with the program: it brings some thirty libraries
// (TLS, Kerberos, LDAP, SSH) whose linking would add ~10 ms to every start, before the window.
struct CurlLibrary {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
    std::string error;  // why it could not be used
};

const CurlLibrary& curlLibrary() {
    // A function-local static is built once even when several threads arrive together, which gives
    // curl_global_init its single call. The outcome stays for the life of the process: after a
    // failed load, later requests get the same error without a new try.
    static const CurlLibrary library = [] {
        CurlLibrary l;
        SharedLibrary file("libcurl.so.4");
        file.find(l.globalInit, "curl_global_init");
        file.find(l.easyInit, "curl_easy_init");
        file.find(l.easySetopt, "curl_easy_setopt");
        file.find(l.easyPerform, "curl_easy_perform");
        file.find(l.easyGetinfo, "curl_easy_getinfo");
        file.find(l.easyStrerror, "curl_easy_strerror");
        file.find(l.easyCleanup, "curl_easy_cleanup");
        file.find(l.slistAppend, "curl_slist_append");
        file.find(l.slistFreeAll, "curl_slist_free_all");
        if (!file.usable())
            l.error = concat("HTTP is unavailable: ", file.error());
        else if (l.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            l.error = "HTTP is unavailable: libcurl failed to start";
        if (l.error.empty()) return l;
        l.easyInit = nullptr;  // marks it unusable
        return l;
    }();
    return library;
}

struct Transfer {
    std::string body;
    size_t limit = 0;
    bool overflow = false;
    double retryAfter = -1;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Checked before the append, so the body cannot grow past the limit: with a limit of 10 and 8
    // bytes held, a chunk of 2 fits and one of 3 is refused whole.
    if (t->body.size() + n > t->limit) {
        t->overflow = true;
        return 0;  // ends the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

// libcurl passes one header line per call, not zero-terminated, hence the length-bound view.
// Returning anything but n would abort the transfer, so a line of no interest still reports its
// full size.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    std::string_view line(data, n);
    constexpr std::string_view kName = "retry-after:";
    if (line.size() > kName.size()) {
        std::string head(line.substr(0, kName.size()));
        std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (head == kName) {
            std::string_view value = line.substr(kName.size());
            while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front()))) value.remove_prefix(1);
            long seconds = 0;
            auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
            // For "Retry-After: 120" parsing stops at the line end and gives 120. The header's
            // date form does not start with a digit and a negative number fails the range test, so
            // both leave -1.
            if (ec == std::errc() && ptr != value.data() && seconds >= 0) t->retryAfter = static_cast<double>(seconds);
        }
    }
    return n;
}

// libcurl calls this repeatedly during the transfer, also while no data moves, and aborts when the
// result is non-zero; that is how a raised flag ends a stalled request.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* cancel = static_cast<const std::atomic<bool>*>(user);
    return cancel && cancel->load() ? 1 : 0;
}

// The lower bound keeps a timeout of 0 from reaching libcurl, where 0 means its default or no
// limit at all: 0 becomes 1 ms, 2.5 becomes 2500, and anything above an hour becomes 3600000.
long millis(double seconds) { return static_cast<long>(std::clamp(seconds, 0.001, 3600.0) * 1000.0); }

}  // namespace

bool isHttpUrl(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return head.starts_with("http://") || head.starts_with("https://");
}

HttpResponse httpRequest(const HttpRequest& request) {
    HttpResponse response;
    if (!isHttpUrl(request.url)) {
        response.error = concat(request.url, ": only http and https URLs are used");
        return response;
    }
    const CurlLibrary& lib = curlLibrary();
    if (!lib.error.empty()) {
        response.error = concat(request.url, ": ", lib.error);
        return response;
    }
    CURL* curl = lib.easyInit();
    if (!curl) {
        response.error = concat(request.url, ": could not start an HTTP transfer");
        return response;
    }
    Transfer transfer;
    transfer.limit = request.maxResponseBytes;
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_slist* headers = nullptr;
    for (const std::string& h : request.headers) headers = lib.slistAppend(headers, h.c_str());

    // The values go through a variadic pointer without conversion, so their types must match what
    // each option reads: the L suffixes and the curl_off_t cast matter.
    lib.easySetopt(curl, CURLOPT_URL, request.url.c_str());
    lib.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    lib.easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    lib.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    lib.easySetopt(curl, CURLOPT_MAXREDIRS, 5L);
    lib.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for timeouts
    lib.easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, millis(request.connectTimeoutSeconds));
    lib.easySetopt(curl, CURLOPT_TIMEOUT_MS, millis(request.timeoutSeconds));
    lib.easySetopt(curl, CURLOPT_ERRORBUFFER, errorText);
    lib.easySetopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    lib.easySetopt(curl, CURLOPT_WRITEDATA, &transfer);
    lib.easySetopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    lib.easySetopt(curl, CURLOPT_HEADERDATA, &transfer);
    lib.easySetopt(curl, CURLOPT_USERAGENT, "motoflip");
    if (headers) lib.easySetopt(curl, CURLOPT_HTTPHEADER, headers);
    if (request.cancel) {
        // Progress calls are off by default; without this line onProgress would not run and the
        // flag would go unseen.
        lib.easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
        lib.easySetopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
        lib.easySetopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(request.cancel));
    }
    if (request.method == "POST") {
        lib.easySetopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps only the pointer, so the caller's body must stay unchanged during the
        // call; the explicit size lets it hold zero bytes.
        lib.easySetopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        lib.easySetopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }

    const CURLcode code = lib.easyPerform(curl);
    // CURLE_OK says only that an answer came whole: a 404 lands here too, with its status for the
    // caller to judge.
    if (code == CURLE_OK) {
        response.transportOk = true;
        lib.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
        response.body = std::move(transfer.body);
        response.retryAfterSeconds = transfer.retryAfter;
    } else if (transfer.overflow) {
        response.error = concat(request.url, ": the answer is larger than ", request.maxResponseBytes, " bytes");
    } else {
        response.error = concat(request.url, ": ", errorText[0] ? errorText : lib.easyStrerror(code));
    }
    // libcurl does not copy the header list, so it can be freed only once the transfer is over.
    if (headers) lib.slistFreeAll(headers);
    lib.easyCleanup(curl);
    return response;
}

}  // namespace engine
