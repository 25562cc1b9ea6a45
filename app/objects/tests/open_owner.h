// A document owner for the objects' tests that allows everything and keeps
// nothing: it has no path, every permission is granted, and change flags
// are dropped. A test derives and answers the XFA kind, and
// overrides what else it watches.
#ifndef APP_OBJECTS_TESTS_OPEN_OWNER_H_
#define APP_OBJECTS_TESTS_OPEN_OWNER_H_

#include <cstdint>

#include "app/objects/document/ireader_docowner.h"
#include "base/ckl_widestring.h"

namespace app_test {

class OpenOwner : public IReader_DocOwner {
 public:
  CKL_WideString GetPath(int32_t) override { return CKL_WideString(); }
  uint32_t GetPermissions() override { return 0xFFFFFFFF; }
  void SetPermissions(uint32_t) override {}
  uint32_t CheckPermission(uint32_t mask) override { return mask; }
  void SetChangeFlag(ChangeFlag) override {}
  void ClearChangeFlags() override {}
};

}  // namespace app_test

#endif  // APP_OBJECTS_TESTS_OPEN_OWNER_H_
