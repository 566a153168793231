/*
 * Downloads text and pictures over HTTP and HTTPS without blocking the caller. start() hands a
 * transfer to curl's multi interface, each poll() moves the transfers on, and complete() sorts the
 * finished ones into results. A picture that arrived well takes one more step: a worker decodes it
 * and a later poll() stores it in the request. All of this shares one State without a lock, so the
 * calls belong on one thread.
 */
#include "platform/services/Http.h"

#include "platform/core/Log.h"
#include "platform/services/CurlLibrary.h"
#include "platform/services/PictureWorker.h"
#include "platform/services/Settings.h"

#include <algorithm>
#include <map>

namespace engine::Http {
namespace {
using Status = HttpResult::Status;

// curl holds raw pointers to this object and its error buffer, so it must stay at one address
// until its easy handle is cleaned up. The map owns it through a unique_ptr for that reason.
struct Transfer {
    std::shared_ptr<HttpRequest> request;
    PictureWorker::Prepare prepare;
    size_t cap = 0;
    std::string body;
    bool overCap = false;
    char error[CURL_ERROR_SIZE] = {};
};

struct State {
    const CurlLibrary* curl = nullptr;  // set with multi
    CURLM* multi = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;
    // Pictures whose body is in, being decoded off the main thread; by job id.
    std::unique_ptr<PictureWorker> worker;
    // The worker is given the job id only; this map keeps the request alive and finds it again.
    std::map<uint64_t, std::shared_ptr<HttpRequest>> decoding;
    uint64_t nextJob = 1;
};
State& state() {
    static State s;
    return s;
}

// Query strings may carry keys: the log gets scheme, host and path only.
std::string forLog(const std::string& url) { return url.substr(0, std::min(url.find('?'), size_t{200})); }

// Text or picture must already be in the result when this is called. Any status but Ok is also
// logged.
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
    // A body of exactly cap bytes still passes. The flag lets complete() tell this abort from
    // other write errors.
    if (t->body.size() + n > t->cap) {
        t->overCap = true;
        return 0;  // anything short of n aborts the transfer
    }
    t->body.append(data, n);
    return n;
}

// Zero would switch curl's overall time limit off, so it is replaced by the default. The result is
// long because the variadic easy_setopt reads a long for these options.
long timeoutSetting(const char* key, int def) {
    const int v = Settings::getInt(key, def);
    if (v > 0) return v;
    Log::warn(std::string("Http: ") + key + " must be at least 1 s; using " + std::to_string(def));
    return def;
}

// Never returns null: when a transfer cannot start, the request comes back already finished with
// NetworkError.
std::shared_ptr<HttpRequest> start(const std::string& url, bool picture, PictureWorker::Prepare prepare) {
    auto request = std::make_shared<HttpRequest>(url, picture);
    State& s = state();
    // Runs on the first request and again after shutdown(). The statics keep the library lookup
    // and curl_global_init to one attempt per run.
    if (!s.multi) {
        static const CurlLibrary* const curl = CurlLibrary::get();
        static const bool initialised = curl && curl->global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        s.curl = curl;
        s.multi = initialised ? curl->multi_init() : nullptr;
    }
    const CurlLibrary* curl = s.curl;
    CURL* easy = s.multi ? curl->easy_init() : nullptr;
    if (!easy) {
        finishWith(*request, Status::NetworkError, 0, "cannot start a transfer");
        return request;
    }
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->prepare = std::move(prepare);
    t->cap = picture ? kMaxPictureBytes : kMaxTextBytes;
    curl->easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, onData);
    curl->easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl->easy_setopt(easy, CURLOPT_ERRORBUFFER, t->error);
    // Keeps curl from using signals for timeouts, which is unsuitable in a program with threads.
    curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl->easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, timeoutSetting("http.connect_timeout_s", 10));
    curl->easy_setopt(easy, CURLOPT_TIMEOUT, timeoutSetting("http.timeout_s", 30));
    // Refuses at once when Content-Length is over the cap; onData catches bodies without one.
    curl->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->cap));
    curl->easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");  // caps apply to the decoded body
    // On failure the handle is cleaned up before t goes out of scope, while its pointers are still
    // valid.
    if (curl->multi_add_handle(s.multi, easy) != CURLM_OK) {
        curl->easy_cleanup(easy);
        finishWith(*request, Status::NetworkError, 0, "cannot start a transfer");
        return request;
    }
    s.transfers.emplace(easy, std::move(t));
    return request;
}

void complete(const CurlLibrary& curl, Transfer& t, CURL* easy, CURLcode code) {
    HttpRequest& request = *t.request;
    long httpCode = 0;
    curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &httpCode);
    // Checked first because curl reports the abort from onData as a plain write error, which would
    // otherwise end as NetworkError.
    if (t.overCap || code == CURLE_FILESIZE_EXCEEDED)
        return finishWith(request, Status::TooLarge, static_cast<int>(httpCode),
                          "body larger than " + std::to_string(t.cap) + " bytes");
    // curl may leave the buffer empty; its general text for the code is used then.
    if (code != CURLE_OK)
        return finishWith(request, Status::NetworkError, 0, t.error[0] ? t.error : curl.easy_strerror(code));
    if (httpCode < 200 || httpCode > 299) {
        // The body of an error response is kept, so the caller can read the server's explanation.
        request.result().text = std::move(t.body);
        return finishWith(request, Status::HttpError, static_cast<int>(httpCode), "HTTP " + std::to_string(httpCode));
    }
    if (!request.isPicture()) {
        request.result().text = std::move(t.body);
        return finishWith(request, Status::Ok, static_cast<int>(httpCode), "");
    }
    // Decoding a large picture takes far longer than a frame: the worker does it, poll() hands it over.
    State& s = state();
    if (!s.worker) s.worker = std::make_unique<PictureWorker>();
    PictureWorker::Job job;
    job.id = s.nextJob++;
    job.bytes = std::move(t.body);
    job.maxSide = kMaxPictureSide;
    job.prepare = std::move(t.prepare);
    // Parked here because the job does not carry it; collectPictures() passes it on when decoding
    // ends.
    request.result().httpCode = static_cast<int>(httpCode);
    s.decoding.emplace(job.id, t.request);
    s.worker->submit(std::move(job));
}

void collectPictures(State& s) {
    if (!s.worker) return;
    for (PictureWorker::Job& job : s.worker->takeFinished()) {
        // Taking the entry out means a job is finished once; an id that is not in the map is
        // skipped.
        auto node = s.decoding.extract(job.id);
        if (!node) continue;
        HttpRequest& request = *node.mapped();
        request.result().picture = std::move(job.picture);
        finishWith(request, job.status, request.result().httpCode, std::move(job.error));
    }
}
}  // namespace

std::shared_ptr<HttpRequest> getText(const std::string& url) { return start(url, false, {}); }
std::shared_ptr<HttpRequest> getPicture(const std::string& url, std::function<void(Picture&)> prepare) {
    return start(url, true, std::move(prepare));
}

void poll() {
    State& s = state();
    // Comes before the early return, since pictures may still be decoding when no transfer is
    // left.
    collectPictures(s);
    if (!s.multi || s.transfers.empty()) return;
    int running = 0;
    s.curl->multi_perform(s.multi, &running);
    int left = 0;
    while (CURLMsg* msg = s.curl->multi_info_read(s.multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        // Copied now because msg is no longer valid once the handle is removed from the multi.
        const CURLcode code = msg->data.result;
        auto node = s.transfers.extract(easy);
        s.curl->multi_remove_handle(s.multi, easy);
        // Must run before the cleanup, as it reads the response code from the handle. node keeps
        // the Transfer alive until the end of this pass.
        if (node) complete(*s.curl, *node.mapped(), easy, code);
        s.curl->easy_cleanup(easy);
    }
}

void shutdown() {
    State& s = state();
    for (auto& [easy, t] : s.transfers) {
        s.curl->multi_remove_handle(s.multi, easy);
        s.curl->easy_cleanup(easy);
        finishWith(*t->request, Status::NetworkError, 0, "cancelled at shutdown");
    }
    s.transfers.clear();
    // The worker goes before its requests are cancelled, so no finished job is collected for them
    // afterwards.
    s.worker.reset();
    for (auto& [id, request] : s.decoding) finishWith(*request, Status::NetworkError, 0, "cancelled at shutdown");
    s.decoding.clear();
    // Called last, when no easy handle is attached any more.
    if (s.multi) s.curl->multi_cleanup(s.multi);
    s.multi = nullptr;
}
}  // namespace engine::Http
