#include "print/job/creader_printdocument.h"

#include <cmath>
#include <vector>

#include "app/objects/ui/creader_printsource.h"
#include "app/objects/ui/ireader_printhandler.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/interactive/cpdf_annotlist.h"
#include "pdf/page/cpdf_page.h"
#include "platform/system/win_kernel.h"
#include "print/job/creader_printjob.h"
#include "print/job/reader_printstrings.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_pageview.h"

namespace printdocument_impl {

CKL_ByteString PasswordBytes(const CKL_WideString& text) {
  if (text.IsEmpty()) return CKL_ByteString();
  const int units = text.GetLength();
  const int needed = WideCharToMultiByte(CP_ACP, 0, static_cast<const char16_t*>(text), units,
                                         nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return CKL_ByteString();
  std::vector<char> bytes(static_cast<size_t>(needed));
  const int written = WideCharToMultiByte(CP_ACP, 0, static_cast<const char16_t*>(text), units,
                                          bytes.data(), needed, nullptr, nullptr);
  CKL_ByteString result(bytes.data(), written > 0 ? written : 0);
  for (char& byte : bytes) byte = 0;
  return result;
}

// A page's own UserUnit; anything but a finite positive number counts as 1,
// so a damaged entry cannot give pages without extent or infinite ones.
double UserUnit(const CPDF_Dictionary* page) {
  const double unit = page->GetNumber("UserUnit");
  return std::isfinite(unit) && unit > 0 ? unit : 1.0;
}

}  // namespace printdocument_impl

CReader_PrintDocument::CacheEntry::CacheEntry() = default;
CReader_PrintDocument::CacheEntry::~CacheEntry() = default;
CReader_PrintDocument::CacheEntry::CacheEntry(CacheEntry&&) noexcept = default;
CReader_PrintDocument::CacheEntry& CReader_PrintDocument::CacheEntry::operator=(
    CacheEntry&&) noexcept = default;

CReader_PrintDocument::CReader_PrintDocument(CReader_PrintJob* job) : job_(job) {}

CReader_PrintDocument::~CReader_PrintDocument() { Close(); }

CKL_WideString CReader_PrintDocument::LoadPrintString(uint32_t id) {
  return Print_LoadString(id, false);
}

void CReader_PrintDocument::Tell(uint32_t id) const { Print_ShowMessage(LoadPrintString(id)); }

bool CReader_PrintDocument::OpenFile(const CKL_WideString& path) {
  if (path.IsEmpty()) return false;
  Close();
  auto parser = std::make_unique<CPDF_Parser>();
  bool first = true;
  for (;;) {
    const KL_INT32 result = parser->OpenFileW(CKL_WideStringView(path), false);
    if (result == CPDF_Parser::kSuccess) break;
    switch (result) {
      case CPDF_Parser::kFileError:
        Tell(print_ids::kFileError);
        return false;
      case CPDF_Parser::kFormatError:
        Tell(print_ids::kFormatError);
        return false;
      case CPDF_Parser::kPasswordError: {
        const CKL_WideString given = job_ ? job_->GetPassword() : CKL_WideString();
        if (first && job_ && job_->IsSilent() && !given.IsEmpty()) {
          parser->SetPassword(printdocument_impl::PasswordBytes(given));
          first = false;
          continue;
        }
        if (!first) Tell(print_ids::kInvalidPassword);
        first = false;
        CKL_WideString typed;
        if (!Print_AskPassword(&typed)) return false;
        parser->SetPassword(printdocument_impl::PasswordBytes(typed));
        continue;
      }
      case CPDF_Parser::kHandlerError:
        Tell(print_ids::kUnsupportedHandler);
        return false;
      default:
        return false;
    }
  }
  path_ = path;
  CPDF_Document* document = parser->GetDocument();
  if (!document) return false;
  if (NeedsRendering(document) && !source_) {
    Tell(print_ids::kDynamicXfaSilent);
    path_.Empty();
    return false;
  }
  parser_ = std::move(parser);
  if (!BindDocument(document)) {
    Close();
    return false;
  }
  return true;
}

bool CReader_PrintDocument::BindDocument(CPDF_Document* document) {
  document_ = document;
  page_count_ = document ? document->PageCount() : 0;
  // A dynamic form's pages are its layout's.
  if (auto* view =
          document && IsDynamicXFA() ? static_cast<CXFA_DocView*>(GetXFADocView()) : nullptr)
    page_count_ = view->CountPages();
  if (page_count_ <= 0) {
    Tell(print_ids::kUnsupportedHandler);
    document_ = nullptr;
    page_count_ = 0;
    return false;
  }
  paper_codes_.assign(static_cast<size_t>(page_count_), -1);
  ReadPageSizes();
  RebuildPageCache();
  return true;
}

void CReader_PrintDocument::ReadPageSizes() {
  heights_.assign(static_cast<size_t>(page_count_), 0);
  widths_.assign(static_cast<size_t>(page_count_), 0);
  const bool dynamic_xfa = IsDynamicXFA();
  for (int32_t i = 0; i < page_count_; ++i) {
    if (dynamic_xfa) {
      float width = 0;
      float height = 0;
      if (auto* xfa_page = static_cast<CXFA_PageView*>(GetXFAPage(i)))
        xfa_page->GetPageSize(width, height);
      heights_[static_cast<size_t>(i)] = height;
      widths_[static_cast<size_t>(i)] = width;
      continue;
    }
    CPDF_Dictionary* dict = document_->PageDictAt(i);
    if (!dict) continue;
    CPDF_Page page;
    page.Bind(document_, dict, false);
    const double unit = printdocument_impl::UserUnit(dict);
    heights_[static_cast<size_t>(i)] = page.GetPageHeight() * unit;
    widths_[static_cast<size_t>(i)] = page.GetPageWidth() * unit;
  }
}

void CReader_PrintDocument::Close() {
  DropPages();
  parser_.reset();
  document_ = nullptr;
  paper_codes_.clear();
  heights_.clear();
  widths_.clear();
  path_.Empty();
  page_count_ = 0;
  handler_ = nullptr;
  handler_searched_ = false;
  xfa_kind_ = 0;
}

bool CReader_PrintDocument::IsDynamicXFA() const {
  return source_ ? source_->IsDynamicXFA() != 0 : xfa_kind_ == 1;
}

bool CReader_PrintDocument::IsStaticXFA() const {
  return source_ ? source_->IsStaticXFA() != 0 : xfa_kind_ == 2;
}

int32_t CReader_PrintDocument::PageCount() const { return page_count_; }

void* CReader_PrintDocument::GetXFAPage(int32_t index) const {
  if (source_) return source_->GetXFAPage(index);
  auto* view = static_cast<CXFA_DocView*>(GetXFADocView());
  return view ? view->GetPageView(index) : nullptr;
}

void* CReader_PrintDocument::GetXFADocView() const {
  return source_ ? source_->GetXFADocView() : nullptr;
}

void CReader_PrintDocument::RebuildPageCache() {
  cache_.clear();
  cache_.rehash(static_cast<size_t>(page_count_ % 2 ? page_count_ : page_count_ + 1));
  for (int32_t i = 0; i < page_count_; ++i) cache_.emplace(i, CacheEntry());
}

void CReader_PrintDocument::DropPages() { cache_.clear(); }

CReader_PrintDocument::CacheEntry* CReader_PrintDocument::GetCacheEntry(int32_t index) {
  auto it = cache_.find(index);
  return it == cache_.end() ? nullptr : &it->second;
}

void CReader_PrintDocument::ReleasePage(int32_t index) {
  if (CacheEntry* entry = GetCacheEntry(index)) *entry = CacheEntry();
}

CPDF_Page* CReader_PrintDocument::GetPage(int32_t index) {
  CacheEntry* entry = GetCacheEntry(index);
  if (!entry || !document_) return nullptr;
  CPDF_Dictionary* dict = document_->PageDictAt(index);
  if (!dict) return nullptr;
  if (!entry->page) {
    entry->page = std::make_unique<CPDF_Page>();
    entry->page->Bind(document_, dict, true);
  }
  if (!entry->parsed) {
    entry->page->ParseAll(nullptr);
    entry->parsed = true;
  }
  return entry->page.get();
}

int32_t CReader_PrintDocument::GetPageRotation(int32_t index) const {
  if (IsDynamicXFA() || !document_) return 0;
  CPDF_Dictionary* dict = document_->PageDictAt(index);
  if (!dict) return 0;
  CPDF_Page page;
  page.Bind(document_, dict, false);
  return page.GetRotation() * 90;
}

int32_t CReader_PrintDocument::GetPaperCode(int32_t index) const {
  if (paper_codes_.empty()) return 9;
  if (index < 0 || index >= static_cast<int32_t>(paper_codes_.size())) return -1;
  return paper_codes_[static_cast<size_t>(index)];
}

void CReader_PrintDocument::SetPaperCode(int32_t index, int32_t code) {
  if (index >= 0 && index < static_cast<int32_t>(paper_codes_.size()))
    paper_codes_[static_cast<size_t>(index)] = code;
}

double CReader_PrintDocument::GetPageWidth(int32_t index) const {
  return index >= 0 && index < static_cast<int32_t>(widths_.size())
             ? widths_[static_cast<size_t>(index)]
             : 0;
}

double CReader_PrintDocument::GetPageHeight(int32_t index) const {
  return index >= 0 && index < static_cast<int32_t>(heights_.size())
             ? heights_[static_cast<size_t>(index)]
             : 0;
}

IReader_PrintHandler* CReader_PrintDocument::FindPrintHandler() {
  if (handler_searched_) return handler_;
  if (!source_) return nullptr;
  handler_searched_ = true;
  CReader_DocumentRef* ref = source_->OpenDocumentRef();
  IReader_Document* identity = ref ? ref->GetDocument() : nullptr;
  const int32_t count = source_->GetOwnedObjectCount();
  for (int32_t i = 0; i < count && !handler_; ++i) {
    auto* handler = dynamic_cast<IReader_PrintHandler*>(source_->GetOwnedObject(i));
    if (handler && handler->Accepts(identity)) handler_ = handler;
  }
  if (ref) ref->Release();
  return handler_;
}

bool CReader_PrintDocument::NeedsRendering(CPDF_Document* document) {
  CPDF_Dictionary* root = document ? document->GetRoot() : nullptr;
  if (!root) return false;
  CPDF_Dictionary* form = root->GetDict("AcroForm");
  return form && form->GetValue("XFA") && root->GetBoolean("NeedsRendering");
}
