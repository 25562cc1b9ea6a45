// The query text of a bookstore service request.
#ifndef APP_OBJECTS_APPLICATION_READER_SERVICEQUERY_H_
#define APP_OBJECTS_APPLICATION_READER_SERVICEQUERY_H_

#include <cstdint>

#include "base/ckl_widestring.h"

// The common parameters of a bookstore request, from the bookstore
// client's builder (device, channel, versions, the permanent id of
// user_name or of the signed-in account); without one installed, only
// "action=" action "&returnType=" return_type.
CKL_WideString Reader_BuildServiceQuery(const CKL_WideString& action,
                                        const CKL_WideString& return_type,
                                        const CKL_WideString& user_name);
using Reader_ServiceQuerySource = CKL_WideString (*)(const CKL_WideString& action,
                                                     const CKL_WideString& return_type,
                                                     const CKL_WideString& user_name);
// Null uninstalls.
void Reader_SetServiceQuerySource(Reader_ServiceQuerySource source);

// The bookstore's proxy settings as its client reads them; an empty server
// means no proxy.
struct Reader_ProxySettings {
  CKL_WideString server;
  int32_t port = 0;
  CKL_WideString domain;
  CKL_WideString user;
  CKL_WideString password;
};
// The bookstore client installs its reader before the first question; the
// application asks it at every question, so a proxy set while the program
// runs is used at once. Without one there is no proxy.
using Reader_ProxySource = bool (*)(Reader_ProxySettings* settings);
void Reader_SetProxySource(Reader_ProxySource source);
Reader_ProxySource Reader_GetProxySource();

#endif  // APP_OBJECTS_APPLICATION_READER_SERVICEQUERY_H_
