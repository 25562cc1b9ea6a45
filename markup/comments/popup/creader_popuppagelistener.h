// CReader_PopupPageListener: throws the popup windows of the comments of a
// page away before the page is deleted, reloaded, replaced or moved, in
// every view (an open edit ends while its page is still there);
// the popup parts make them again when they are next needed.
#ifndef MARKUP_COMMENTS_POPUP_CREADER_POPUPPAGELISTENER_H_
#define MARKUP_COMMENTS_POPUP_CREADER_POPUPPAGELISTENER_H_

#include <cstdint>

#include "app/objects/application/creader_docchangelistener.h"

class CReader_PopupPageListener : public CReader_DocChangeListener {
 public:
  void OnPagesWillDelete(IReader_Document* doc, int32_t index, int32_t count) override;
  void OnPagesWillReplace(IReader_Document* doc, int32_t index, IReader_Document* source,
                          const CKL_DWordArray* pages) override;
  // A page about to be reloaded.
  void OnPageWillChange(IReader_Document* doc, int32_t page, int32_t value) override;
  void OnPagesWillExchange(IReader_Document* doc, int32_t a, int32_t b) override;

 private:
  // The windows of the comments of pages first .. first + count - 1.
  void DestroyWindows(IReader_Document* doc, int32_t first, int32_t count);
};

#endif  // MARKUP_COMMENTS_POPUP_CREADER_POPUPPAGELISTENER_H_
