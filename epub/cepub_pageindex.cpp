#include "epub/cepub_pageindex.h"

#include "epub/cepub_engine.h"

CEPUB_PageIndex::~CEPUB_PageIndex() { Close(); }

YDP_HSECTION CEPUB_PageIndex::LoadSection(int32_t index) {
  const CEPUB_Engine* e = EPUB_GetEngine();
  YDP_HSECTION section = nullptr;
  if (e->YDP_Section_Get(document_, index, &section) != LX_OK || !section) return nullptr;
  int32_t r = e->YDP_Section_StartLoad(document_, section, 0);
  while (r == LX_CONTINUE) r = e->YDP_Section_ContinueLoad(document_, section, nullptr);
  return r == LX_OK ? section : nullptr;
}

bool CEPUB_PageIndex::Open(YDP_HDOC document, bool quick) {
  const CEPUB_Engine* e = EPUB_GetEngine();
  if (!document || !e) return false;
  Close();
  document_ = document;
  int32_t count = 0;
  if (e->YDP_Doc_GetSectionCount(document_, &count) != LX_OK || count < 1) {
    Close();
    return false;
  }
  sections_.reserve(static_cast<size_t>(count));
  int32_t total = 0;
  for (int32_t i = 0; i < count; ++i) {
    YDP_HSECTION section = LoadSection(i);
    int32_t pages = 0;
    if (!section) {
      Close();
      return false;
    }
    if (e->YDP_Section_GetPageCount(document_, section, &pages) != LX_OK) {
      e->YDP_Section_Close(document_, section);
      Close();
      return false;
    }
    sections_.push_back(std::make_unique<SectionRecord>(SectionRecord{section, i, total, pages}));
    total += pages;
    if (quick && pages > 0) break;
  }
  if (total < 1) {
    Close();
    return false;
  }
  page_count_ = total;
  pages_.assign(static_cast<size_t>(total), nullptr);
  return true;
}

YDP_HPAGE CEPUB_PageIndex::GetPage(int32_t n) {
  const CEPUB_Engine* e = EPUB_GetEngine();
  if (!e || !document_ || n < 0 || n >= page_count_) return nullptr;
  if (pages_[static_cast<size_t>(n)]) return pages_[static_cast<size_t>(n)];
  for (const auto& record : sections_) {
    if (n < record->first || n >= record->first + record->count) continue;
    if (!record->section) record->section = LoadSection(record->index);
    if (!record->section) return nullptr;
    YDP_HPAGE page = nullptr;
    if (e->YDP_Page_Load(document_, record->section, n - record->first, &page) != LX_OK)
      return nullptr;
    pages_[static_cast<size_t>(n)] = page;
    return page;
  }
  return nullptr;
}

YDP_HPAGE CEPUB_PageIndex::GetSectionFirstPage(int32_t s) {
  const CEPUB_Engine* e = EPUB_GetEngine();
  if (!e || !document_ || s < 0 || s >= GetSectionCount()) return nullptr;
  SectionRecord& record = *sections_[static_cast<size_t>(s)];
  if (record.first >= page_count_) return nullptr;
  YDP_HPAGE& cached = pages_[static_cast<size_t>(record.first)];
  if (cached) return cached;
  if (!record.section) record.section = LoadSection(record.index);
  if (!record.section) return nullptr;
  YDP_HPAGE page = nullptr;
  if (e->YDP_Page_Load(document_, record.section, 0, &page) != LX_OK) return nullptr;
  cached = page;
  return page;
}

int32_t CEPUB_PageIndex::ActionToPageIndex(YDP_HACTION action) {
  const CEPUB_Engine* e = EPUB_GetEngine();
  if (!e || !document_) return -1;
  int32_t type = 0;
  if (e->YDP_Action_GetType(document_, action, &type) != LX_OK || type != YDP_ACTION_GOTO)
    return -1;
  YDP_HSECTION section = nullptr;
  if (e->YDP_Action_GetSection(document_, action, &section) != LX_OK || !section) return -1;
  int32_t page = 0;
  if (e->YDP_Action_GetPageIndex(document_, action, section, &page) != LX_OK) page = 0;
  int32_t index = 0;
  if (e->YDP_Section_GetIndex(document_, section, &index) != LX_OK) return -1;
  if (index < 0 || index >= GetSectionCount() || !sections_[static_cast<size_t>(index)]) return -1;
  return sections_[static_cast<size_t>(index)]->first + page;
}

void CEPUB_PageIndex::CloseHandles() {
  const CEPUB_Engine* e = EPUB_GetEngine();
  if (!e) return;
  for (YDP_HPAGE& page : pages_) {
    if (page) e->YDP_Page_Close(page);
    page = nullptr;
  }
  for (const auto& record : sections_) {
    if (record->section) e->YDP_Section_Close(document_, record->section);
    record->section = nullptr;
  }
}

void CEPUB_PageIndex::ReleaseHandles() { CloseHandles(); }

void CEPUB_PageIndex::Close() {
  CloseHandles();
  sections_.clear();
  pages_.clear();
  page_count_ = 0;
  document_ = nullptr;
}

bool CEPUB_PageIndex::GetSectionRange(int32_t s, int32_t* first, int32_t* count) const {
  if (s < 0 || s >= GetSectionCount()) return false;
  *first = sections_[static_cast<size_t>(s)]->first;
  *count = sections_[static_cast<size_t>(s)]->count;
  return true;
}
