#include "platform/services/Http.h"

#include "platform/core/Log.h"
#include "platform/services/PictureDecoder.h"
#include "platform/services/Settings.h"

#include <curl/curl.h>

#include <algorithm>
#include <map>

namespace engine::Http {
namespace {
using Status = HttpResult::Status;

struct Transfer {
    std::shared_ptr<HttpRequest> request;
    size_t cap = 0;
    std::string body;
    bool overCap = false;
    char error[CURL_ERROR_SIZE] = {};
};

struct State {
    CURLM* multi = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;
};
State& state() {
    static State s;
    return s;
}

// Query strings may carry keys: the log gets scheme, host and path only.
std::string forLog(const std::string& url) { return url.substr(0, std::min(url.find('?'), size_t{200})); }

void finishWith(HttpRequest& request, Status status, int httpCode, std::string error) {
    HttpResult& r = request.result();
    r.httpCode = httpCode;
    r.error = std::move(error);
    r.status = status;
    if (status != Status::Ok) Log::warn("Http: GET " + forLog(request.url()) + ": " + r.error);
}

size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->body.size() + n > t->cap) {
        t->overCap = true;
        return 0;  // anything short of n aborts the transfer
    }
    t->body.append(data, n);
    return n;
}

long timeoutSetting(const char* key, int def) {
    const int v = Settings::getInt(key, def);
    if (v > 0) return v;
    Log::warn(std::string("Http: ") + key + " must be at least 1 s; using " + std::to_string(def));
    return def;
}

std::shared_ptr<HttpRequest> start(const std::string& url, bool picture) {
    auto request = std::make_shared<HttpRequest>(url, picture);
    State& s = state();
    if (!s.multi) {
        static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        s.multi = initialised ? curl_multi_init() : nullptr;
    }
    CURL* easy = s.multi ? curl_easy_init() : nullptr;
    if (!easy) {
        finishWith(*request, Status::NetworkError, 0, "cannot start a transfer");
        return request;
    }
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->cap = picture ? kMaxPictureBytes : kMaxTextBytes;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->error);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, timeoutSetting("http.connect_timeout_s", 10));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, timeoutSetting("http.timeout_s", 30));
    // Refuses at once when Content-Length is over the cap; onData catches bodies without one.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->cap));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");  // caps apply to the decoded body
    if (curl_multi_add_handle(s.multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        finishWith(*request, Status::NetworkError, 0, "cannot start a transfer");
        return request;
    }
    s.transfers.emplace(easy, std::move(t));
    return request;
}

void complete(Transfer& t, CURL* easy, CURLcode code) {
    HttpRequest& request = *t.request;
    long httpCode = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &httpCode);
    if (t.overCap || code == CURLE_FILESIZE_EXCEEDED)
        return finishWith(request, Status::TooLarge, static_cast<int>(httpCode),
                          "body larger than " + std::to_string(t.cap) + " bytes");
    if (code != CURLE_OK)
        return finishWith(request, Status::NetworkError, 0, t.error[0] ? t.error : curl_easy_strerror(code));
    if (httpCode < 200 || httpCode > 299) {
        request.result().text = std::move(t.body);
        return finishWith(request, Status::HttpError, static_cast<int>(httpCode), "HTTP " + std::to_string(httpCode));
    }
    if (!request.isPicture()) {
        request.result().text = std::move(t.body);
        return finishWith(request, Status::Ok, static_cast<int>(httpCode), "");
    }
    std::string error;
    const Status status = PictureDecoder::decode(t.body, kMaxPictureSide, request.result().picture, error);
    finishWith(request, status, static_cast<int>(httpCode), error);
}
}  // namespace

std::shared_ptr<HttpRequest> getText(const std::string& url) { return start(url, false); }
std::shared_ptr<HttpRequest> getPicture(const std::string& url) { return start(url, true); }

void poll() {
    State& s = state();
    if (!s.multi || s.transfers.empty()) return;
    int running = 0;
    curl_multi_perform(s.multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(s.multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        const CURLcode code = msg->data.result;
        auto node = s.transfers.extract(easy);
        curl_multi_remove_handle(s.multi, easy);
        if (node) complete(*node.mapped(), easy, code);
        curl_easy_cleanup(easy);
    }
}

void shutdown() {
    State& s = state();
    for (auto& [easy, t] : s.transfers) {
        curl_multi_remove_handle(s.multi, easy);
        curl_easy_cleanup(easy);
        finishWith(*t->request, Status::NetworkError, 0, "cancelled at shutdown");
    }
    s.transfers.clear();
    if (s.multi) curl_multi_cleanup(s.multi);
    s.multi = nullptr;
}
}  // namespace engine::Http
