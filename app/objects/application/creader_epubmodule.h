// What the application asks of the EPUB and TXT module, once that module
// registers itself with the application object (SetEPUBModule).
#ifndef APP_OBJECTS_APPLICATION_CREADER_EPUBMODULE_H_
#define APP_OBJECTS_APPLICATION_CREADER_EPUBMODULE_H_

#include <cstdint>

#include "base/ckl_widestring.h"

class CReader_DockLayout;

class CReader_EPUBModule {
 public:
  virtual ~CReader_EPUBModule() = default;
  // Renders the cover of the book at book_path into an image file at
  // cover_path; false when it cannot.
  virtual bool RenderCover(const CKL_WideString& book_path, const CKL_WideString& cover_path) = 0;
  // Whether a book with this path is open (paths compared ignoring case).
  virtual bool IsBookOpen(const CKL_WideString& path) = 0;
};

// Adds one navigation panel (pages or bookmarks) to a book's pane; the
// panel modules install theirs with the application object.
class IEPUB_PanelProvider {
 public:
  virtual ~IEPUB_PanelProvider() = default;
  // 1 when the panel was added to pane.
  virtual int32_t CreatePanel(CReader_DockLayout* pane) = 0;
};

#endif  // APP_OBJECTS_APPLICATION_CREADER_EPUBMODULE_H_
