#include "xfa/formcalc/cformcalc_httpclient.h"

#include <curl/curl.h>

#include <mutex>
#include <vector>

#include "platform/net/curl_library.h"
#include "xfa/formcalc/cformcalc_context.h"
#include "xfa/formcalc/fm_messages.h"

namespace fm_http {

// Limits of one call: redirects followed, seconds in all, reply size.
constexpr int kMaxRedirects = 10;
constexpr long kTimeoutSeconds = 30;
constexpr size_t kMaxReplyBytes = size_t{16} << 20;

constexpr const char* kUserAgent =
    "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; CIBA)";

// Requests and replies are single bytes: the low 8 bits out, Latin-1 in.
std::string Narrow(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t unit : text) out.push_back(static_cast<char>(unit & 0xFF));
  return out;
}

std::u16string Widen(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char c : text) out.push_back(static_cast<unsigned char>(c));
  return out;
}

struct Reply {
  std::string status;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  bool too_large = false;

  // The first header, then the later ones newest first; exact names.
  std::string Header(const std::string& name) const {
    if (headers.empty()) return std::string();
    if (headers[0].first == name) return headers[0].second;
    for (size_t i = headers.size(); i-- > 1;) {
      if (headers[i].first == name) return headers[i].second;
    }
    return std::string();
  }
};

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* reply = static_cast<Reply*>(user);
  std::string line(data, size * count);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (line.rfind("HTTP/", 0) == 0) {
    // A new reply (after an interim 1xx one) starts over.
    reply->headers.clear();
    size_t space = line.find(' ');
    size_t end = space == std::string::npos ? space : line.find(' ', space + 1);
    reply->status = space == std::string::npos ? "" : line.substr(space + 1, end - space - 1);
  } else if (size_t colon = line.find(':'); colon != std::string::npos) {
    size_t value = line.find_first_not_of(' ', colon + 1);
    reply->headers.emplace_back(line.substr(0, colon),
                                value == std::string::npos ? "" : line.substr(value));
  }
  return size * count;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* reply = static_cast<Reply*>(user);
  if (reply->body.size() + size * count > kMaxReplyBytes) {
    reply->too_large = true;
    return 0;
  }
  reply->body.append(data, size * count);
  return size * count;
}

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { Curl().global_init(CURL_GLOBAL_DEFAULT); });
}

bool Consent(const std::u16string& url, const char16_t* method) {
  CFormcalc_EngineState* state = FM_GetThreadState();
  if (!state || !state->url_consent) return false;
  return state->url_consent(state->url_consent_data, url.c_str(), method) != 0;
}

class CurlClient : public CFormcalc_HTTPClient {
 public:
  std::u16string Get(std::u16string_view url) override {
    return Exchange("GET", url, "", "*/*", true);
  }
  std::u16string Post(std::u16string_view url, std::u16string_view body,
                      std::u16string_view content_type, std::u16string_view,
                      std::u16string_view) override {
    return Exchange("POST", url, Narrow(body), Narrow(content_type), true);
  }
  std::u16string Put(std::u16string_view url, std::u16string_view data,
                     std::u16string_view) override {
    Exchange("PUT", url, Narrow(data), "application/x-www-form-urlencoded", false);
    return std::u16string();
  }

 private:
  std::u16string Exchange(const char* method, std::u16string_view first_url,
                          const std::string& body, const std::string& accept, bool redirects);
  // One request; false when no reply came (refused, unresolved, timed out).
  bool Request(const char* method, const FM_ParsedURL& url, const std::string& body,
               const std::string& accept, Reply* reply);
};

std::u16string CurlClient::Exchange(const char* method, std::u16string_view first_url,
                                    const std::string& body, const std::string& accept,
                                    bool redirects) {
  std::u16string wide_method = Widen(method);
  std::u16string url(first_url);
  std::string previous_host;
  for (int hop = 0;; ++hop) {
    FM_ParsedURL parsed;
    if (!FM_ParseURL(url, &parsed)) return std::u16string();
    // Every host is asked for; a redirect to the same host goes on.
    if (parsed.host != previous_host &&
        !Consent(u"http://" + Widen(parsed.host) + u":" + Widen(parsed.port) + Widen(parsed.path),
                 wide_method.c_str())) {
      return std::u16string();
    }
    previous_host = parsed.host;
    Reply reply;
    if (!Request(method, parsed, body, accept, &reply)) return std::u16string();
    std::string location = reply.Header("Location");
    if (!redirects || hop >= kMaxRedirects || reply.status.empty() || reply.status[0] != '3' ||
        location.empty()) {
      return Widen(reply.body);
    }
    url = Widen(location);
  }
}

bool CurlClient::Request(const char* method, const FM_ParsedURL& url, const std::string& body,
                         const std::string& accept, Reply* reply) {
  GlobalInit();
  std::unique_ptr<CURL, void (*)(CURL*)> curl(Curl().easy_init(), Curl().easy_cleanup);
  if (!curl) throw CFormcalc_Error(u"Initialize the socket error!");
  std::string target = "http://" + url.host + ":" + url.port + url.path;
  std::string host = "Host: " + url.host + ":" + (url.port == "80" ? "" : url.port);
  std::vector<std::string> lines = {"Accept: " + accept, kUserAgent, host};
  if (!body.empty()) lines.push_back("Content-Length: " + std::to_string(body.size()));
  lines.push_back("Connection: Keep-Alive");
  // Nothing of libcurl's own goes out.
  lines.push_back("Expect:");
  lines.push_back("Content-Type:");
  curl_slist* headers = nullptr;
  for (const std::string& line : lines) headers = Curl().slist_append(headers, line.c_str());
  std::unique_ptr<curl_slist, void (*)(curl_slist*)> header_list(headers, Curl().slist_free_all);
  CURL* handle = curl.get();
  Curl().easy_setopt(handle, CURLOPT_URL, target.c_str());
  Curl().easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http");
  Curl().easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http");
  Curl().easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  Curl().easy_setopt(handle, CURLOPT_TIMEOUT, kTimeoutSeconds);
  Curl().easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  Curl().easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
  Curl().easy_setopt(handle, CURLOPT_HEADERFUNCTION, OnHeader);
  Curl().easy_setopt(handle, CURLOPT_HEADERDATA, reply);
  Curl().easy_setopt(handle, CURLOPT_WRITEFUNCTION, OnBody);
  Curl().easy_setopt(handle, CURLOPT_WRITEDATA, reply);
  if (std::string(method) == "GET") {
    Curl().easy_setopt(handle, CURLOPT_HTTPGET, 1L);
  } else {
    Curl().easy_setopt(handle, CURLOPT_POST, 1L);
    Curl().easy_setopt(handle, CURLOPT_POSTFIELDS, body.data());
    Curl().easy_setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    if (std::string(method) == "PUT") Curl().easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "PUT");
  }
  CURLcode code = Curl().easy_perform(handle);
  if (code == CURLE_SEND_ERROR) throw CFormcalc_Error(u"send message error to host!");
  if (code != CURLE_OK || reply->too_large) {
    reply->body.clear();
    return false;
  }
  return true;
}

}  // namespace fm_http

void FM_SetURLConsent(FM_URLConsentCallback callback, void* user_data) {
  if (CFormcalc_EngineState* state = FM_GetThreadState()) {
    state->url_consent = callback;
    state->url_consent_data = user_data;
  }
}

bool FM_ParseURL(std::u16string_view url, FM_ParsedURL* parsed) {
  std::string text = fm_http::Narrow(FM_LowerAscii(url));
  if (!text.empty() && text[0] == 'h') {
    if (text.rfind("http://", 0) != 0) return false;
    text.erase(0, 7);
  }
  size_t host_end = text.find_first_of("/:\\");
  parsed->host = text.substr(0, host_end);
  parsed->port = "80";
  size_t rest = host_end;
  if (host_end != std::string::npos && text[host_end] == ':') {
    size_t port_end = text.find_first_of("/?\\", host_end + 1);
    parsed->port = text.substr(host_end + 1, port_end - host_end - 1);
    rest = port_end;
  }
  parsed->path = rest == std::string::npos ? "" : text.substr(rest);
  if (parsed->path.empty() || parsed->path[0] != '/') parsed->path.insert(0, "/");
  return !parsed->host.empty();
}

CFormcalc_URLProvider::CFormcalc_URLProvider() : client_(std::make_unique<fm_http::CurlClient>()) {}

CFormcalc_URLProvider::~CFormcalc_URLProvider() = default;

std::u16string CFormcalc_URLProvider::Get(std::u16string_view url) {
  return client_ ? client_->Get(url) : std::u16string();
}

std::u16string CFormcalc_URLProvider::Post(std::u16string_view url, std::u16string_view body,
                                           std::u16string_view content_type,
                                           std::u16string_view encoding,
                                           std::u16string_view header) {
  return client_ ? client_->Post(url, body, content_type, encoding, header) : std::u16string();
}

std::u16string CFormcalc_URLProvider::Put(std::u16string_view url, std::u16string_view data,
                                          std::u16string_view encoding) {
  return client_ ? client_->Put(url, data, encoding) : std::u16string();
}
