// What a print job knows of its document: it opens a file by path (asking
// for a password when needed) or borrows an open document, knows every
// page's printed size, keeps the parsed pages for drawing, finds the print
// handler that applies and remembers the paper chosen for each page.
#ifndef PRINT_JOB_CREADER_PRINTDOCUMENT_H_
#define PRINT_JOB_CREADER_PRINTDOCUMENT_H_

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/ckl_widestring.h"

class CPDF_AnnotList;
class CPDF_Document;
class CPDF_Page;
class CPDF_Parser;
class CReader_PrintJob;
class CReader_PrintSource;
class IReader_PrintHandler;

class CReader_PrintDocument {
 public:
  struct CacheEntry {
    CacheEntry();
    ~CacheEntry();
    CacheEntry(CacheEntry&&) noexcept;
    CacheEntry& operator=(CacheEntry&&) noexcept;
    bool parsed = false;
    std::unique_ptr<CPDF_Page> page;
    bool stamped = false;
    std::unique_ptr<CPDF_AnnotList> annots;
  };

  // job: borrowed back pointer (its password and silent flag), may be null.
  explicit CReader_PrintDocument(CReader_PrintJob* job);
  ~CReader_PrintDocument();
  CReader_PrintDocument(const CReader_PrintDocument&) = delete;
  CReader_PrintDocument& operator=(const CReader_PrintDocument&) = delete;

  // Opens the file; every failure is told to the user once (the messages
  // of the printing code) and answers false, leaving nothing bound.
  bool OpenFile(const CKL_WideString& path);
  // Borrows the document (it must outlive the binding); false, with the
  // unsupported-handler message, when it has no pages.
  bool BindDocument(CPDF_Document* document);
  void Close();

  bool IsDynamicXFA() const;
  bool IsStaticXFA() const;
  int32_t PageCount() const;
  void* GetXFAPage(int32_t index) const;
  void* GetXFADocView() const;
  // Borrowed: valid until DropPages or Close; the page is parsed
  // completely. Null for an index without a page.
  CPDF_Page* GetPage(int32_t index);
  // Borrowed as GetPage; the entry of a page index, null outside.
  CacheEntry* GetCacheEntry(int32_t index);
  // Lets the page's parsed content, annotations and stamps go; GetPage
  // parses it again. Pointers GetPage gave for it are no longer valid.
  void ReleasePage(int32_t index);
  int32_t GetPageRotation(int32_t index) const;
  int32_t GetPaperCode(int32_t index) const;
  void SetPaperCode(int32_t index, int32_t code);
  // Points, after the page's /Rotate and UserUnit; 0 outside.
  double GetPageWidth(int32_t index) const;
  double GetPageHeight(int32_t index) const;
  // Borrowed (the application owns handlers); null when none applies.
  IReader_PrintHandler* FindPrintHandler();
  static bool NeedsRendering(CPDF_Document* document);
  bool HasPrintSource() const { return source_ != nullptr; }
  void SetPrintSource(CReader_PrintSource* source) { source_ = source; }
  CReader_PrintSource* GetPrintSource() const { return source_; }
  const CKL_WideString& GetPath() const { return path_; }
  void SetPath(const CKL_WideString& path) { path_ = path; }
  static CKL_WideString LoadPrintString(uint32_t id);
  void RebuildPageCache();
  void DropPages();
  CPDF_Document* GetDocument() const { return document_; }
  bool OpenedByPath() const { return parser_ != nullptr; }

 private:
  void ReadPageSizes();
  void Tell(uint32_t id) const;

  CReader_PrintJob* job_;
  std::vector<int32_t> paper_codes_;
  std::unique_ptr<CPDF_Parser> parser_;
  CPDF_Document* document_ = nullptr;
  CKL_WideString path_;
  int32_t page_count_ = 0;
  std::vector<double> heights_, widths_;
  std::unordered_map<int32_t, CacheEntry> cache_;
  IReader_PrintHandler* handler_ = nullptr;
  bool handler_searched_ = false;
  int32_t xfa_kind_ = 0;
  CReader_PrintSource* source_ = nullptr;
};

// The password prompt of the print document: true and the text when the
// user confirmed. Made from the package's template, run modally.
bool Print_AskPassword(CKL_WideString* password);

#endif  // PRINT_JOB_CREADER_PRINTDOCUMENT_H_
