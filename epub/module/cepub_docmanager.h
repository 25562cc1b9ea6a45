// The open books: one record per book tab (path, document, view, the tab's
// frame window), looked up by tab, path, document or view, and the current
// book, which is the one whose tab is active.
#ifndef EPUB_MODULE_CEPUB_DOCMANAGER_H_
#define EPUB_MODULE_CEPUB_DOCMANAGER_H_

#include <map>
#include <memory>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/system/win_fwd.h"

class CEPUB_Document;
class CEPUB_View;

struct EPUB_BookRecord {
  EPUB_BookRecord();
  ~EPUB_BookRecord();
  EPUB_BookRecord(const EPUB_BookRecord&) = delete;
  EPUB_BookRecord& operator=(const EPUB_BookRecord&) = delete;

  CKL_WideString path;
  std::unique_ptr<CEPUB_Document> document;
  std::unique_ptr<CEPUB_View> view;
  HWND frame = nullptr;  // the document frame window holding the tab
};

class CEPUB_DocManager {
 public:
  CEPUB_DocManager() = default;
  ~CEPUB_DocManager();
  CEPUB_DocManager(const CEPUB_DocManager&) = delete;
  CEPUB_DocManager& operator=(const CEPUB_DocManager&) = delete;

  // Takes the record under the tab window; false (the record deleted) when
  // a book of that path, case ignored, is held already.
  bool Add(HWND tab, std::unique_ptr<EPUB_BookRecord> record);
  // Borrowed; null when absent. Paths compare without regard to case.
  EPUB_BookRecord* FindByTab(HWND tab) const;
  EPUB_BookRecord* FindByPath(const CKL_WideString& path) const;
  EPUB_BookRecord* FindByDocument(const CEPUB_Document* document) const;
  EPUB_BookRecord* FindByView(const CEPUB_View* view) const;
  EPUB_BookRecord* FindByFrame(HWND frame) const;
  bool IsOpen(const CKL_WideString& path) const { return FindByPath(path) != nullptr; }
  // Exact comparison: removes the entry of that path and deletes its book.
  void RemoveByPath(const CKL_WideString& path);
  void SetCurrent(CEPUB_Document* document) { current_ = document; }
  CEPUB_Document* GetCurrent() const { return current_; }
  EPUB_BookRecord* GetCurrentRecord() const { return FindByDocument(current_); }
  // Every record in tab order of opening.
  std::vector<EPUB_BookRecord*> Records() const;
  int32_t GetCount() const { return static_cast<int32_t>(entries_.size()); }
  // Deletes every book and closes the shared font.
  void Destroy();

 private:
  struct Entry {
    HWND tab;
    std::unique_ptr<EPUB_BookRecord> record;
  };
  std::vector<Entry> entries_;
  CEPUB_Document* current_ = nullptr;
};

#endif  // EPUB_MODULE_CEPUB_DOCMANAGER_H_
