// CReader_TextDragTarget: where selected text goes when the user drags it
// off the selection. The application keeps one in its transient-window
// slot (the selection popup, IReader_SelectionPopup); the slot never
// deletes it.
#ifndef TOOLS_TEXT_SELECT_CREADER_TEXTDRAGTARGET_H_
#define TOOLS_TEXT_SELECT_CREADER_TEXTDRAGTARGET_H_

#include <cstdint>

#include "base/ckl_widestring.h"

class IReader_App;

class CReader_TextDragTarget {
 public:
  virtual ~CReader_TextDragTarget() = default;
  virtual void AcceptText(const CKL_WideString& text) = 0;
  // Whether dragged text is taken now.
  virtual int32_t CanAcceptText() = 0;
};

// Borrowed: the object in the application's transient-window slot when it
// takes dragged text, else null.
CReader_TextDragTarget* Reader_GetTextDragTarget(IReader_App* app);

#endif  // TOOLS_TEXT_SELECT_CREADER_TEXTDRAGTARGET_H_
