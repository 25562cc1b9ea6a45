// A panel that a document frame adds for every open document, and the view
// object it shows. The frame asks the provider for its view once the panel
// exists, updates it on every activation and tells it when the document
// closes. The panel view's unnamed operations belong to the frame's docking
// panel host.
#ifndef APP_OBJECTS_APPLICATION_CREADER_DOCPANELPROVIDER_H_
#define APP_OBJECTS_APPLICATION_CREADER_DOCPANELPROVIDER_H_

#include <cstdint>
#include <vector>

#include "app/objects/application/fwd.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CReader_PanelView {
 public:
  virtual ~CReader_PanelView() = default;
  virtual int32_t Slot1() { return 0; }
  // The array is the callee's, released when the call ends.
  virtual int32_t Slot2(intptr_t, intptr_t, std::vector<intptr_t> /*array*/, intptr_t, intptr_t,
                        intptr_t, intptr_t) {
    return 0;
  }
  virtual int32_t Slot3(intptr_t) { return 0; }
  virtual void* GetViewHandle() { return nullptr; }
  virtual void Slot5() {}
  virtual int32_t GetViewOption() { return 0; }
  virtual void Slot7(intptr_t) {}
};

class CReader_DocPanelProvider {
 public:
  virtual ~CReader_DocPanelProvider() = default;
  virtual CKL_ByteString GetName() { return {}; }
  virtual CKL_WideString GetTitle() { return {}; }
  // Borrowed: the provider keeps the view. Null for none.
  virtual CReader_PanelView* CreateView(HWND /*frame*/, int32_t /*kind*/) { return nullptr; }
  virtual void OnUpdate(HWND /*frame*/, int32_t /*kind*/) {}
  virtual void OnViewChange(HWND /*frame*/, intptr_t /*value*/) {}
  virtual intptr_t OnDocumentClose(IReader_Document* /*doc*/) { return 0; }
  virtual int32_t GetViewOption() { return 0; }
  virtual CKL_WideString GetText2() { return {}; }
  virtual CKL_WideString GetText3() { return {}; }
  virtual int32_t GetIcon() { return 0; }
  virtual int32_t OnNotify(HWND /*frame*/, intptr_t /*value*/) { return 0; }
};

#endif  // APP_OBJECTS_APPLICATION_CREADER_DOCPANELPROVIDER_H_
