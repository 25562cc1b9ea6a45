// Two kinds of plug-in handlers the application keeps whose values only
// their holders interpret: extended handlers, kept in the application's
// list, and listeners, owned by the application's listener holder, which
// raises each operation on every listener in registration order.
#ifndef APP_OBJECTS_APPLICATION_CREADER_PLUGINHANDLERS_H_
#define APP_OBJECTS_APPLICATION_CREADER_PLUGINHANDLERS_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "base/ckl_bytestring.h"

class CReader_ExtendedHandler {
 public:
  virtual ~CReader_ExtendedHandler() = default;
  virtual intptr_t Op1(intptr_t /*value*/) { return 0; }
  virtual intptr_t Op2(const intptr_t (&/*values*/)[13]) { return 1; }
  virtual intptr_t Op3(intptr_t /*value1*/, intptr_t /*value2*/) { return 0; }
  virtual intptr_t Op4(intptr_t /*value1*/, intptr_t /*value2*/) { return 0; }
  // The text the handler answers; out is left alone when it has none.
  virtual CKL_ByteString Op5(const intptr_t (&/*values*/)[12], int32_t (&/*out*/)[6]) { return {}; }
  virtual intptr_t Op6(const intptr_t (&/*values*/)[10], int32_t (&/*out*/)[6]) { return 0; }
};

class CReader_AppListener {
 public:
  virtual ~CReader_AppListener() = default;
  virtual void Op1() {}
  virtual void Op2() {}
  virtual void Op3() {}
  virtual void Op4(intptr_t /*value*/) {}
  virtual void Op5() {}
  virtual intptr_t Op6() { return 0; }
  virtual void Op7() {}
  virtual void Op8(intptr_t /*first*/, intptr_t /*value*/) {}
  virtual intptr_t Op9(intptr_t /*value*/) { return 0; }
};

class CReader_ListenerHolder {
 public:
  // Takes the listener; 0 for null (nothing kept), else 1.
  int32_t Add(CReader_AppListener* listener);
  int32_t GetCount() const { return static_cast<int32_t>(listeners_.size()); }
  // Borrowed; null outside the list.
  CReader_AppListener* GetAt(int32_t index) const;
  // Each operation on every listener in registration order; the answering
  // ones stop at the first non-zero answer and return it.
  void Raise1();
  void Raise2();
  void Raise3();
  void Raise4(intptr_t value);
  void Raise5();
  intptr_t Raise6();
  void Raise7();
  void Raise8(intptr_t first, intptr_t value);
  intptr_t Raise9(intptr_t value);

 private:
  std::vector<std::unique_ptr<CReader_AppListener>> listeners_;
};

#endif  // APP_OBJECTS_APPLICATION_CREADER_PLUGINHANDLERS_H_
