// The query text of a bookstore service request.
#ifndef APP_OBJECTS_APPLICATION_READER_SERVICEQUERY_H_
#define APP_OBJECTS_APPLICATION_READER_SERVICEQUERY_H_

#include <cstdint>

#include "base/ckl_widestring.h"

// "action=" action "&returnType=" return_type, then extra. The bookstore
// client adds its common fields (device, channel, versions) here.
CKL_WideString Reader_BuildServiceQuery(const CKL_WideString& action,
                                        const CKL_WideString& return_type,
                                        const CKL_WideString& extra);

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
// application asks it once. Without one there is no proxy.
using Reader_ProxySource = bool (*)(Reader_ProxySettings* settings);
void Reader_SetProxySource(Reader_ProxySource source);
Reader_ProxySource Reader_GetProxySource();

#endif  // APP_OBJECTS_APPLICATION_READER_SERVICEQUERY_H_
