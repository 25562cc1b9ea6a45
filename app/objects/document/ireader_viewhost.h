// IReader_ViewHost: the document window's view, which owns a document view
// object and its page window. The application core's view implements it;
// tests use fakes.
#ifndef APP_OBJECTS_DOCUMENT_IREADER_VIEWHOST_H_
#define APP_OBJECTS_DOCUMENT_IREADER_VIEWHOST_H_

#include <cstdint>

#include "platform/system/win_types.h"

class CPDF_Array;
class CReader_PrintSource;
class IReader_PageWindow;

class IReader_ViewHost {
 public:
  virtual ~IReader_ViewHost() = default;
  // Goes to the page; `dest` (borrowed for the call) is a destination
  // array, null for the top of the page.
  virtual void GoToPage(int32_t page_index, CPDF_Array* dest) = 0;
  // Borrowed: null before the page window is made and after it is gone.
  virtual IReader_PageWindow* GetPageWindow() = 0;
  // Tells the frame that the view's page or zoom changed.
  virtual void NotifyFrame() = 0;
  // The preference "go to the page before centring a page point".
  virtual int32_t GoesToPageBeforeCentring() = 0;
  virtual HWND GetWindowHandle() = 0;
  // Borrowed: the view's print source, made on first use and kept until
  // the view ends; null for hosts that cannot print.
  virtual CReader_PrintSource* GetPrintSource() { return nullptr; }
};

#endif  // APP_OBJECTS_DOCUMENT_IREADER_VIEWHOST_H_
