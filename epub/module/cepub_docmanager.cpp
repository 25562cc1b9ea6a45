#include "epub/module/cepub_docmanager.h"

#include "epub/cepub_document.h"
#include "epub/view/cepub_view.h"

EPUB_BookRecord::EPUB_BookRecord() = default;

// The view goes before the document it shows.
EPUB_BookRecord::~EPUB_BookRecord() {
  view.reset();
  document.reset();
}

CEPUB_DocManager::~CEPUB_DocManager() { Destroy(); }

bool CEPUB_DocManager::Add(HWND tab, std::unique_ptr<EPUB_BookRecord> record) {
  if (!record || FindByPath(record->path)) return false;
  entries_.push_back(Entry{tab, std::move(record)});
  return true;
}

EPUB_BookRecord* CEPUB_DocManager::FindByTab(HWND tab) const {
  for (const Entry& e : entries_)
    if (e.tab == tab) return e.record.get();
  return nullptr;
}

EPUB_BookRecord* CEPUB_DocManager::FindByPath(const CKL_WideString& path) const {
  if (path.IsEmpty()) return nullptr;
  for (const Entry& e : entries_)
    if (e.record->path.CompareNoCase(static_cast<const char16_t*>(path)) == 0)
      return e.record.get();
  return nullptr;
}

EPUB_BookRecord* CEPUB_DocManager::FindByDocument(const CEPUB_Document* document) const {
  if (!document) return nullptr;
  for (const Entry& e : entries_)
    if (e.record->document.get() == document) return e.record.get();
  return nullptr;
}

EPUB_BookRecord* CEPUB_DocManager::FindByView(const CEPUB_View* view) const {
  if (!view) return nullptr;
  for (const Entry& e : entries_)
    if (e.record->view.get() == view) return e.record.get();
  return nullptr;
}

EPUB_BookRecord* CEPUB_DocManager::FindByFrame(HWND frame) const {
  if (!frame) return nullptr;
  for (const Entry& e : entries_)
    if (e.record->frame == frame) return e.record.get();
  return nullptr;
}

void CEPUB_DocManager::RemoveByPath(const CKL_WideString& path) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->record->path != path) continue;
    if (current_ == it->record->document.get()) current_ = nullptr;
    entries_.erase(it);
    return;
  }
}

std::vector<EPUB_BookRecord*> CEPUB_DocManager::Records() const {
  std::vector<EPUB_BookRecord*> out;
  for (const Entry& e : entries_) out.push_back(e.record.get());
  return out;
}

void CEPUB_DocManager::Destroy() {
  current_ = nullptr;
  entries_.clear();
  EPUB_CloseSharedFont();
}
