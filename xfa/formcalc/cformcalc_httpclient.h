// The HTTP client behind get, post and put, and the consent that every
// request needs first.
#ifndef XFA_FORMCALC_CFORMCALC_HTTPCLIENT_H_
#define XFA_FORMCALC_CFORMCALC_HTTPCLIENT_H_

#include <memory>
#include <string>
#include <string_view>

// Asked with the URL (as it will be requested) and the method ("GET",
// "POST", "PUT") before the first request of a call and before a redirect
// to another host; non-zero allows it.
using FM_URLConsentCallback = int (*)(void* user_data, const char16_t* url, const char16_t* method);

// The calling thread's consent callback; null (the default) refuses every
// request.
void FM_SetURLConsent(FM_URLConsentCallback callback, void* user_data);

class CFormcalc_HTTPClient {
 public:
  virtual ~CFormcalc_HTTPClient() = default;
  // The reply body (after redirects), or the empty text when nothing could
  // be fetched. May raise CFormcalc_Error for a client that cannot start or
  // a request that cannot be sent.
  virtual std::u16string Get(std::u16string_view url) = 0;
  virtual std::u16string Post(std::u16string_view url, std::u16string_view body,
                              std::u16string_view content_type, std::u16string_view encoding,
                              std::u16string_view header) = 0;
  virtual std::u16string Put(std::u16string_view url, std::u16string_view data,
                             std::u16string_view encoding) = 0;
};

// One call's provider: owns a client and forwards to it; without one every
// operation answers the empty text.
class CFormcalc_URLProvider {
 public:
  CFormcalc_URLProvider();
  ~CFormcalc_URLProvider();
  std::u16string Get(std::u16string_view url);
  std::u16string Post(std::u16string_view url, std::u16string_view body,
                      std::u16string_view content_type, std::u16string_view encoding,
                      std::u16string_view header);
  std::u16string Put(std::u16string_view url, std::u16string_view data,
                     std::u16string_view encoding);

 private:
  std::unique_ptr<CFormcalc_HTTPClient> client_;
};

// A URL split as requests use it: lower-cased, host, port ("80" when none),
// path ("/" when empty). False for a URL starting with "h" but not with
// "http://".
struct FM_ParsedURL {
  std::string host;
  std::string port;
  std::string path;
};
bool FM_ParseURL(std::u16string_view url, FM_ParsedURL* parsed);

#endif  // XFA_FORMCALC_CFORMCALC_HTTPCLIENT_H_
