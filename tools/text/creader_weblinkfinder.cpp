#include "tools/text/creader_weblinkfinder.h"

#include "base/ckl_basicarray.h"
#include "pdf/page/cpdf_pagechars.h"
#include "pdf/page/cpdf_pagecharslinks.h"

CReader_WebLinkFinder::CReader_WebLinkFinder() = default;
CReader_WebLinkFinder::~CReader_WebLinkFinder() = default;

bool CReader_WebLinkFinder::Find(CPDF_Page* page) {
  links_.reset();
  chars_.reset();
  if (!page) return false;
  chars_ = std::make_unique<CPDF_PageChars>(page, 0);
  if (!chars_->Parse()) return false;
  links_ = std::make_unique<CPDF_PageCharsLinks>();
  return links_->ExtractLinks(chars_.get());
}

int32_t CReader_WebLinkFinder::CountLinks() const {
  if (!links_ || !links_->IsExtracted()) return 0;
  const int32_t count = links_->CountLinks();
  return count > 0 ? count : 0;
}

CKL_WideString CReader_WebLinkFinder::GetLinkText(int32_t index) const {
  if (index < 0 || index >= CountLinks()) return {};
  return links_->GetLinkURL(index);
}

std::vector<CKL_FloatRect> CReader_WebLinkFinder::GetLinkRects(int32_t index) const {
  std::vector<CKL_FloatRect> out;
  if (index < 0 || index >= CountLinks()) return out;
  CKL_RectArray rects;
  links_->GetLinkRects(index, rects);
  for (int i = 0; i < rects.GetSize(); ++i) out.push_back(rects[i]);
  return out;
}
