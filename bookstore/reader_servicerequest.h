// Requests to the bookstore's web service: the common parameters every
// request carries, one POST through the configured proxy with every failure
// logged (and shown when asked), and the proxy test.
#ifndef BOOKSTORE_READER_SERVICEREQUEST_H_
#define BOOKSTORE_READER_SERVICEREQUEST_H_

#include "base/ckl_widestring.h"

// The service's addresses, installation settings (each empty by default:
// then nothing is sent).
enum class StoreAddress { Api, Client, WebSignIn, SignInPage, HomePage, SignUpPage, HelpPage };
CKL_WideString Reader_GetStoreAddress(StoreAddress kind);

// The four actions and the reply keys their callers rely on.
inline constexpr char16_t kStoreActionLogin[] = u"login";
inline constexpr char16_t kStoreActionLogout[] = u"logout";
inline constexpr char16_t kStoreActionFeedback[] = u"userFeedback";
inline constexpr char16_t kStoreActionUpdate[] = u"update";
inline constexpr char16_t kStoreReturnType[] = u"json";

// The common parameters: action, returnType, deviceType, channelId (and
// channelCode for "update"), clientVersionNo, serverVersionNo, activityId,
// permanentId (of user_name, else of the signed-in account; empty before
// the login record exists), resolution, clientOs (and osVersionNo for
// "userFeedback"). Nothing is escaped here.
CKL_WideString Reader_BuildCommonParameters(const CKL_WideString& action,
                                            const CKL_WideString& return_type,
                                            const CKL_WideString& user_name);
// Forgets the channel id read from the settings, for tests.
void Reader_ResetChannelIdCache();

// One POST of body (converted to UTF-8) to url through the given proxy
// (empty: the environment's). The reply text, empty on any failure, which
// has then been logged and, with show_errors, shown. An exchange that
// lasts longer than plat::net::WaitedTransferLimit() as a whole fails as
// the network's failure.
CKL_WideString PostContent(const CKL_WideString& url, const CKL_WideString& body,
                           const CKL_WideString& proxy, const CKL_WideString& proxy_user,
                           const CKL_WideString& proxy_password, bool show_errors);
// PostContent through the proxy of the proxy settings.
CKL_WideString Reader_PostRequest(const CKL_WideString& url, const CKL_WideString& body,
                                  bool show_errors);
// One GET of url through proxy; true only for status 200. Shows nothing;
// false without a log line for an empty proxy or a URL that does not split.
bool TestContent(const CKL_WideString& url, const CKL_WideString& proxy,
                 const CKL_WideString& proxy_user, const CKL_WideString& proxy_password);

// The body as it is logged: the values of "passWord" and "token" masked.
CKL_WideString Reader_MaskSecrets(const CKL_WideString& body);

#endif  // BOOKSTORE_READER_SERVICEREQUEST_H_
