// One opened book, EPUB or plain text, through the e-book engine: the file
// record the engine reads it through, the shared font, the load and close
// sequences, the text code page, the cover image and the book title.
#ifndef EPUB_CEPUB_DOCUMENT_H_
#define EPUB_CEPUB_DOCUMENT_H_

#include <memory>

#include "base/ckl_widestring.h"
#include "base/fwd.h"
#include "epub/cepub_pageindex.h"
#include "platform/ebook/lectrix_api.h"

// The record the engine reads a file through: client is the record itself,
// stream the open reader (null while closed). Not copyable: the engine keeps
// its address.
struct EPUB_FileAccess : YS_FileAccess {
  EPUB_FileAccess();
  ~EPUB_FileAccess();
  EPUB_FileAccess(const EPUB_FileAccess&) = delete;
  EPUB_FileAccess& operator=(const EPUB_FileAccess&) = delete;

  // 1 when the path is open for reading (a previous stream closed first).
  int Open(const CKL_WideString& path);
  // Releases the stream; 0.
  int Close();
  IKL_FileRead* GetStream() const { return static_cast<IKL_FileRead*>(stream); }
};

class CEPUB_Document {
 public:
  enum Kind { kOther = 0, kEpub = 1, kText = 2 };

  CEPUB_Document();
  virtual ~CEPUB_Document();
  CEPUB_Document(const CEPUB_Document&) = delete;
  CEPUB_Document& operator=(const CEPUB_Document&) = delete;

  // 1 when the book is open with its page index; 0 (nothing kept) otherwise.
  int Load(const CKL_WideString& path, bool quick);
  void Close();
  // From the part after the last dot of a path, case ignored.
  static int KindOf(const CKL_WideString& path);
  int GetKind() const { return KindOf(path_); }
  int32_t GetPageCount() const;
  // Borrowed, as the page index's.
  YDP_HPAGE GetPage(int32_t index);
  int32_t ActionToPageIndex(YDP_HACTION action);
  YDP_HDOC GetEngineDocument() const { return document_; }
  // -1 unless a text book is open; else the code page to read it with.
  int32_t DetectCodePage();
  // Writes a 110 x 150 JPEG of the first page; 1 when all of it was
  // written and the file closed.
  int MakeCover(const CKL_WideString& image_path);
  const CKL_WideString& GetPath() const { return path_; }
  CEPUB_PageIndex* GetPageIndex() const { return pages_.get(); }

 private:
  CKL_WideString path_;
  EPUB_FileAccess file_;
  YEPUB_HPACKAGE package_ = nullptr;
  YDP_HDOC document_ = nullptr;
  std::unique_ptr<CEPUB_PageIndex> pages_;
};

// The EPUB book's title, or empty (not ".epub", unreadable, untitled).
CKL_WideString EPUB_GetBookTitle(const CKL_WideString& path);
// Closes the shared font when open.
void EPUB_CloseSharedFont();
// Tests: points the shared font at path, closing the font open now.
void EPUB_SetSharedFontPath(const CKL_WideString& path);
const CKL_WideString& EPUB_GetSharedFontPath();

#endif  // EPUB_CEPUB_DOCUMENT_H_
