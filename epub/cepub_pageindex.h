// A book's running page numbers over the engine's sections and pages: every
// section laid out once when the book opens, page handles loaded on first
// request and cached.
#ifndef EPUB_CEPUB_PAGEINDEX_H_
#define EPUB_CEPUB_PAGEINDEX_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ebook/lectrix_api.h"

// The page supply of the e-book layout engine.
class IEPUB_PageSource {
 public:
  virtual ~IEPUB_PageSource() = default;
  // True when the document's pages are indexed.
  virtual bool Open(YDP_HDOC document) = 0;
  // Borrowed: the engine's document, null when closed.
  virtual YDP_HDOC GetDocument() const = 0;
  virtual int32_t GetSectionCount() const = 0;
  virtual int32_t GetPageCount() const = 0;
  // Borrowed page handles, valid until ReleaseHandles or the source's end;
  // null when there is no such page or it cannot be loaded.
  virtual YDP_HPAGE GetSectionFirstPage(int32_t section) = 0;
  virtual YDP_HPAGE GetPage(int32_t page) = 0;
  // The running page an action leads to, or -1.
  virtual int32_t ActionToPageIndex(YDP_HACTION action) = 0;
  // Closes every cached page and section; later requests load them again.
  virtual void ReleaseHandles() = 0;
};

class CEPUB_PageIndex : public IEPUB_PageSource {
 public:
  CEPUB_PageIndex() = default;
  // Closes the pages and sections; never the document.
  ~CEPUB_PageIndex() override;
  CEPUB_PageIndex(const CEPUB_PageIndex&) = delete;
  CEPUB_PageIndex& operator=(const CEPUB_PageIndex&) = delete;

  bool Open(YDP_HDOC document) override { return Open(document, false); }
  // quick: stop after the first section that has pages.
  bool Open(YDP_HDOC document, bool quick);
  YDP_HDOC GetDocument() const override { return document_; }
  int32_t GetSectionCount() const override { return static_cast<int32_t>(sections_.size()); }
  int32_t GetPageCount() const override { return page_count_; }
  YDP_HPAGE GetSectionFirstPage(int32_t section) override;
  YDP_HPAGE GetPage(int32_t page) override;
  int32_t ActionToPageIndex(YDP_HACTION action) override;
  void ReleaseHandles() override;
  void Close();
  // A section's first running page and page count; false past the table.
  bool GetSectionRange(int32_t section, int32_t* first, int32_t* count) const;

 private:
  struct SectionRecord {
    YDP_HSECTION section;  // null while not loaded
    int32_t index;
    int32_t first;
    int32_t count;
  };

  // The section's handle, laid out; null on failure.
  YDP_HSECTION LoadSection(int32_t index);
  void CloseHandles();

  YDP_HDOC document_ = nullptr;
  int32_t page_count_ = 0;
  std::vector<std::unique_ptr<SectionRecord>> sections_;
  std::vector<YDP_HPAGE> pages_;
};

#endif  // EPUB_CEPUB_PAGEINDEX_H_
