#include "tools/text/creader_pagetext.h"

#include "pdf/page/cpdf_pagechars.h"

namespace pagetext {

bool IsWordChar(KL_WCHAR c) {
  if (c >= 0x100) return false;
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
         (c >= 0xC0 && c != 0xD7 && c != 0xF7) || c == 0xAA || c == 0xB5 || c == 0xBA ||
         c == u'.' || c == u'-';
}

}  // namespace pagetext

CReader_PageText::CReader_PageText(CPDF_Page* page)
    : chars_(std::make_unique<CPDF_PageChars>(page, 0)) {
  chars_->Parse();
}

CReader_PageText::~CReader_PageText() = default;

int32_t CReader_PageText::GetCharIndexAtPoint(float x, float y) const {
  const KL_INT32 index = chars_->HitTest(x, y, 0, 0);
  return index >= 0 ? index : -1;
}

int32_t CReader_PageText::GetTextRectAtPoint(float x, float y, CKL_FloatRect* out) {
  const int32_t index = GetCharIndexAtPoint(x, y);
  if (index < 0) return 0;
  PDF_CharInfo info;
  chars_->GetCharInfo(index, &info);
  if (out) *out = info.box;
  return 1;
}

CKL_WideString CReader_PageText::GetWordTextAtPoint(float x, float y) {
  const int32_t hit = GetCharIndexAtPoint(x, y);
  if (hit < 0) return {};
  // Generated spaces and line breaks are no word characters, so the walk
  // stays on the line and within the word.
  auto word_char = [this](int32_t index) {
    PDF_CharInfo info;
    chars_->GetCharInfo(index, &info);
    return info.kind != 1 && pagetext::IsWordChar(info.unicode);
  };
  if (!word_char(hit)) return chars_->GetText(hit, 1);
  int32_t first = hit;
  while (first > 0 && word_char(first - 1)) --first;
  int32_t end = hit + 1;
  const int32_t count = chars_->GetCharCount();
  while (end < count && word_char(end)) ++end;
  return chars_->GetText(first, end - first);
}

CReader_PageTextModel* Reader_CreatePageText(CPDF_Page* page) {
  return page ? new CReader_PageText(page) : nullptr;
}

void Reader_InstallPageText() { Reader_SetPageTextModelFactory(&Reader_CreatePageText); }
