// The query text of a bookstore service request.
#ifndef APP_OBJECTS_APPLICATION_READER_SERVICEQUERY_H_
#define APP_OBJECTS_APPLICATION_READER_SERVICEQUERY_H_

#include "base/ckl_widestring.h"

// "action=" action "&returnType=" return_type, then extra. The bookstore
// client adds its common fields (device, channel, versions) here.
CKL_WideString Reader_BuildServiceQuery(const CKL_WideString& action,
                                        const CKL_WideString& return_type,
                                        const CKL_WideString& extra);

#endif  // APP_OBJECTS_APPLICATION_READER_SERVICEQUERY_H_
