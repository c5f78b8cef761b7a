/*
 * Runs HTTPS requests through one curl multi handle without blocking. Send builds a heap-allocated
 * Transfer, points a curl easy handle at its fields and lists it; libcurl then reads the request
 * and fills the body through those pointers during Poll. When a transfer ends, Poll finds it again
 * through the easy handle's private pointer, and Finish turns the outcome into a response for the
 * shared HttpOperation. An operation therefore completes inside Send when the start fails, inside
 * Poll, or in the destructor.
 */
#include "platform/backends/curl/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

namespace zuno {

struct CurlHttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpRequest request;
    std::string body;
    std::shared_ptr<HttpOperation> operation;

    // The easy handle goes first because libcurl uses the header list it was given, without
    // copying it, until the handle is done with it.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

namespace {

CURLM* AsMulti(void* handle) { return static_cast<CURLM*>(handle); }

// The limit is tested before appending, so the body never grows past it: with 262,000 bytes held,
// a chunk of 400 would make 262,400, over the 262,144 allowed, and is refused whole.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    // Taking less than offered makes libcurl end the transfer with a write error.
    if (body->size() + size * count > CurlHttpClient::MaxBodyBytes) return 0;
    body->append(data, size * count);
    return size * count;
}

// libcurl's global start-up is once per process by libcurl's own rule, whatever the engine.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Every option that decides who we talk to and how long we wait.
void Configure(CURL* easy, const HttpRequest& request, const HttpTimeouts& timeouts, std::string* body) {
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    // A 3xx answer is therefore final and reaches Finish as a failure with its own status.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "zuno");
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeouts.connectMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeouts.totalMs);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.certificate.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, request.certificate.caFile.c_str());
    if (!request.certificate.pinnedPublicKey.empty())
        curl_easy_setopt(easy, CURLOPT_PINNEDPUBLICKEY, request.certificate.pinnedPublicKey.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, body);
    if (request.method == HttpRequest::Method::Post) {
        // The explicit size lets a body contain zero bytes. libcurl does not copy POSTFIELDS, so
        // the request must outlive the transfer.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    }
}

} // namespace

CurlHttpClient::CurlHttpClient(HttpTimeouts limits) : timeouts(limits) {
    InitCurlOnce();
    multi = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
    for (auto& t : transfers) {
        curl_multi_remove_handle(AsMulti(multi), t->easy);
        t->operation->Complete({false, 0, {}, "client closed"});
    }
    transfers.clear();
    if (multi) curl_multi_cleanup(AsMulti(multi));
}

std::shared_ptr<HttpOperation> CurlHttpClient::Send(HttpRequest request) {
    auto operation = std::make_shared<HttpOperation>();
    auto transfer = std::make_unique<Transfer>();
    transfer->easy = curl_easy_init();
    if (!multi || !transfer->easy) {
        operation->Complete({false, 0, {}, "libcurl could not start a transfer"});
        return operation;
    }
    // The request moves to its final place before Configure takes pointers into it; the Transfer
    // keeps its heap address even when the vector grows.
    transfer->request = std::move(request);
    transfer->operation = operation;
    Configure(transfer->easy, transfer->request, timeouts, &transfer->body);
    if (transfer->request.method == HttpRequest::Method::Post && !transfer->request.contentType.empty()) {
        transfer->headers = curl_slist_append(nullptr, ("Content-Type: " + transfer->request.contentType).c_str());
        curl_easy_setopt(transfer->easy, CURLOPT_HTTPHEADER, transfer->headers);
    }
    curl_easy_setopt(transfer->easy, CURLOPT_PRIVATE, transfer.get());
    if (curl_multi_add_handle(AsMulti(multi), transfer->easy) != CURLM_OK) {
        operation->Complete({false, 0, {}, "libcurl refused the transfer"});
        return operation;
    }
    transfers.push_back(std::move(transfer));
    return operation;
}

void CurlHttpClient::Poll() {
    // This also covers a failed curl_multi_init: Send then adds no transfer, so the null handle is
    // not used here.
    if (transfers.empty()) return;
    int running = 0;
    curl_multi_perform(AsMulti(multi), &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(AsMulti(multi), &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        // The result is passed by value because Finish removes the easy handle, and the message is
        // not valid after that.
        if (transfer) Finish(transfer, message->data.result);
    }
}

void CurlHttpClient::Finish(Transfer* transfer, int result) {
    HttpResponse response;
    if (result == CURLE_OK) {
        curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &response.status);
        response.ok = response.status >= 200 && response.status < 300;
        // The body is handed over for error statuses too, so a 404 gives ok false, an error text
        // and whatever page came with it.
        response.body = std::move(transfer->body);
        if (!response.ok) response.error = "HTTP status " + std::to_string(response.status);
    } else if (result == CURLE_WRITE_ERROR) {
        response.error = "the answer is longer than " + std::to_string(MaxBodyBytes) + " bytes";
    } else {
        response.error = curl_easy_strerror(static_cast<CURLcode>(result));
    }
    curl_multi_remove_handle(AsMulti(multi), transfer->easy);
    // Erasing destroys the Transfer, so the operation is taken out first. Completing last means
    // InFlight no longer counts this transfer when the operation ends.
    auto operation = transfer->operation;
    transfers.erase(std::find_if(transfers.begin(), transfers.end(),
                                 [transfer](const std::unique_ptr<Transfer>& t) { return t.get() == transfer; }));
    operation->Complete(std::move(response));
}

} // namespace zuno
