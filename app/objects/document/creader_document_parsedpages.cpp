// CReader_Document: the bound on the parsed content its pages keep.
#include <algorithm>
#include <vector>

#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"

int32_t CReader_Document::BoundParsedPages(CReader_Page* in_use) {
  std::vector<CReader_Page*> hidden;
  for (CReader_Page* page : pages_) {
    if (page && page != in_use && page->IsParsed() && !page->IsCacheLocked() && !page->IsShown())
      hidden.push_back(page);
  }
  if (hidden.empty()) return 0;
  std::sort(hidden.begin(), hidden.end(), [](const CReader_Page* a, const CReader_Page* b) {
    return a->GetLastUse() > b->GetLastUse();
  });
  int32_t kept = 0;
  int64_t kept_objects = 0;
  int32_t released = 0;
  for (CReader_Page* page : hidden) {
    const int32_t objects = page->CountContentObjects();
    if (kept < kKeptHiddenPages && kept_objects + objects <= kKeptHiddenObjects) {
      ++kept;
      kept_objects += objects;
      continue;
    }
    released += page->ReleaseContent();
  }
  return released;
}
