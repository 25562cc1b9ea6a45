// The owner of a document-level selection (handler name, opaque data). The
// document asks the "can" operation before every edit command; changing the
// selection gives the old handler OnDeselect and then the new one OnSelect.
// Registered handlers are found by name, the last registered first.
#ifndef APP_OBJECTS_TOOLS_CREADER_SELECTIONHANDLER_H_
#define APP_OBJECTS_TOOLS_CREADER_SELECTIONHANDLER_H_

#include <cstdint>

#include "app/objects/application/fwd.h"
#include "base/ckl_bytestring.h"
#include "platform/system/win_types.h"

class CReader_SelectionHandler {
 public:
  virtual ~CReader_SelectionHandler() = default;
  virtual CKL_ByteString GetName() { return {}; }
  virtual int32_t CanSelectAll(IReader_Document* /*doc*/, void* /*data*/) { return 0; }
  virtual void SelectAll(IReader_Document* /*doc*/, void* /*data*/) {}
  virtual int32_t CanDelete(IReader_Document* /*doc*/, void* /*data*/) { return 0; }
  virtual void DeleteSelection(IReader_Document* /*doc*/, void* /*data*/) {}
  virtual int32_t CanCopy(IReader_Document* /*doc*/, void* /*data*/) { return 0; }
  virtual void CopySelection(IReader_Document* /*doc*/, void* /*data*/) {}
  virtual int32_t CanCut(IReader_Document* /*doc*/, void* /*data*/) { return 0; }
  virtual void Cut(IReader_Document* /*doc*/, void* /*data*/) {}
  virtual int32_t CanPaste(IReader_Document* /*doc*/) { return 0; }
  virtual void Paste(IReader_Document* /*doc*/) {}
  // 0: this handler's CanPaste and Paste alone decide while it holds the
  // selection.
  virtual int32_t SharesPaste(IReader_Document* /*doc*/) { return 1; }
  virtual void OnDeselect(IReader_Document* /*doc*/, void* /*data*/, int32_t /*notify*/) {}
  // Ends an edit in progress that the selection holds (text being typed
  // into an annotation or a bookmark title), keeping what was typed; 1 when
  // there was one. The document calls it before a save and when asked to
  // finish editing.
  virtual int32_t EndPendingEdit(IReader_Document* /*doc*/, void* /*data*/) { return 0; }
  virtual void OnSelect(IReader_Document* /*doc*/, void* /*data*/) {}
  // The new data, or 0.
  virtual void* ChangeSelectionData(IReader_Document* /*doc*/, void* /*data*/, intptr_t /*value*/) {
    return nullptr;
  }
  virtual void* ChangeSelectionDataEx(IReader_Document* /*doc*/, void* /*data*/,
                                      intptr_t /*value*/) {
    return nullptr;
  }
  virtual void NotifySelection(IReader_Document* /*doc*/, void* /*data*/) {}
  virtual int32_t KeyDown(IReader_Document* /*doc*/, void* /*data*/, uint32_t /*key*/,
                          uint32_t /*flags*/) {
    return 0;
  }
  virtual int32_t KeyUp(IReader_Document* /*doc*/, void* /*data*/, uint32_t /*key*/,
                        uint32_t /*flags*/) {
    return 0;
  }
  virtual int32_t Char(IReader_Document* /*doc*/, void* /*data*/, uint32_t /*ch*/,
                       uint32_t /*flags*/) {
    return 0;
  }
  virtual int32_t MouseWheel(CReader_PageView* /*page_view*/, void* /*data*/, int32_t /*delta*/,
                             const POINT* /*point*/) {
    return 0;
  }
  virtual void DeselectAll(IReader_Document* /*doc*/, void* /*data*/) {}
  virtual int32_t CanDeselectAll(IReader_Document* /*doc*/, void* /*data*/) { return 1; }
};

#endif  // APP_OBJECTS_TOOLS_CREADER_SELECTIONHANDLER_H_
