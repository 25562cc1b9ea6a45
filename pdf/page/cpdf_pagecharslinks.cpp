#include "pdf/page/cpdf_pagecharslinks.h"

#include <new>

#include "pdf/page/cpdf_pagechars.h"

namespace pdf_pagecharslinks {

bool IsLowerOrDigit(char16_t c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

bool IsLocalPartChar(char16_t c) { return IsLowerOrDigit(c) || c == '_' || c == '.'; }

bool IsHostChar(char16_t c) { return IsLowerOrDigit(c) || c == '-' || c == '.'; }

int FindLast(const CKL_WideString& text, char16_t c) {
  for (int i = text.GetLength() - 1; i >= 0; --i) {
    if (text[i] == c) return i;
  }
  return -1;
}

}  // namespace pdf_pagecharslinks

CPDF_PageCharsLinks::CPDF_PageCharsLinks() = default;

CPDF_PageCharsLinks::~CPDF_PageCharsLinks() = default;

bool CPDF_PageCharsLinks::ExtractLinks(IPDF_PageChars* chars) {
  if (!chars || !chars->IsParsed()) return false;
  chars_ = chars;
  page_text_ = chars->GetText(0, -1);
  links_.clear();
  extracted_ = false;
  if (page_text_.IsEmpty()) return false;
  FindLinks();
  extracted_ = true;
  return true;
}

void CPDF_PageCharsLinks::FindLinks() {
  const KL_INT32 n = chars_->GetCharCount();
  KL_INT32 start = 0;
  for (KL_INT32 i = 0; i < n; ++i) {
    PDF_CharInfo info;
    chars_->GetCharInfo(i, &info);
    const bool last = i == n - 1;
    if (info.kind != 1 && info.unicode != u' ' && info.unicode != u',' && !last) continue;
    const KL_INT32 first = start;
    start = i + 1;
    KL_INT32 count = last ? i - first + 1 : i - first;
    CKL_WideString text = chars_->GetText(first, count);
    if (text.GetLength() <= 5) continue;
    while (!text.IsEmpty()) {
      const char16_t c = text[text.GetLength() - 1];
      if (c != u')' && c != u',' && c != u'>' && c != u'.') break;
      text = text.Left(text.GetLength() - 1);
      --count;
    }
    if (count <= 5) continue;
    if (CheckWebLink(text) || CheckMailLink(text)) {
      if (!AppendLink(first, count, text)) return;
    }
  }
}

bool CPDF_PageCharsLinks::AppendLink(KL_INT32 first, KL_INT32 count, const CKL_WideString& url) {
  std::unique_ptr<PDF_WebLink> link(new (std::nothrow) PDF_WebLink);
  if (!link) return false;
  link->url_ = url;
  chars_->GetRangeRects(first, count, link->rects_);
  links_.push_back(std::move(link));
  return true;
}

bool CPDF_PageCharsLinks::CheckWebLink(CKL_WideString& text) {
  CKL_WideString lower = text;
  lower.MakeLower();
  // The earlier of the two schemes, kept as written, so that an address
  // with "https://" links to itself rather than to a plain-http copy.
  const int http = lower.Find(u"http://");
  const int https = lower.Find(u"https://");
  int at = http;
  if (at < 0 || (https >= 0 && https < at)) at = https;
  if (at >= 0) {
    text = text.Right(text.GetLength() - at);
    return true;
  }
  at = lower.Find(u"www.");
  if (at < 0) return false;
  text = CKL_WideString(u"http://") + text.Right(text.GetLength() - at);
  return true;
}

bool CPDF_PageCharsLinks::CheckMailLink(CKL_WideString& text) {
  using pdf_pagecharslinks::IsLocalPartChar;
  text.MakeLower();
  int at = text.Find(u'@');
  if (at < 1 || text[at - 1] == u'.' || text[at - 1] == u'_') return false;
  // The local part runs back from "@" over letters, digits, "_" and ".".
  int begin = at - 1;
  while (begin >= 0 && IsLocalPartChar(text[begin])) --begin;
  if (begin == at - 1) return false;
  if (begin >= 0) text = text.Mid(begin + 1);
  at = text.Find(u'@');
  if (at < 1) return false;
  // Leading characters before the first letter: all but two of them go.
  int k = 0;
  while (k < at && !(text[k] >= 'a' && text[k] <= 'z')) ++k;
  if (k == at) k = 0;
  if (k > 2) text = text.Mid(k - 2);
  at = text.Find(u'@');
  if (at < 1) return false;
  text.TrimRight(u'.');
  // The host needs a "." of its own: a dot only in the local part would
  // make the top-level label run across the "@".
  const int dot = pdf_pagecharslinks::FindLast(text, u'.');
  if (dot < at) return false;
  // The top-level label ends at its first character that is not a letter
  // or digit.
  int label = 0;
  while (dot + 1 + label < text.GetLength() &&
         pdf_pagecharslinks::IsLowerOrDigit(text[dot + 1 + label])) {
    ++label;
  }
  if (label == 0) return false;
  text = text.Left(dot + 1 + label);
  for (int i = at + 1; i < dot; ++i) {
    if (!pdf_pagecharslinks::IsHostChar(text[i])) return false;
  }
  if (text.Find(u"mailto:") < 0) text = CKL_WideString(u"mailto:") + text;
  return true;
}

KL_INT32 CPDF_PageCharsLinks::CountLinks() const {
  return extracted_ ? static_cast<KL_INT32>(links_.size()) : -1;
}

CKL_WideString CPDF_PageCharsLinks::GetLinkURL(KL_INT32 index) const {
  if (!extracted_ || index < 0 || index >= static_cast<KL_INT32>(links_.size())) {
    return CKL_WideString();
  }
  const PDF_WebLink* link = links_[static_cast<size_t>(index)].get();
  return link ? link->url_ : CKL_WideString();
}

void CPDF_PageCharsLinks::GetLinkRects(KL_INT32 index, CKL_RectArray& rects) const {
  if (!extracted_ || index < 0 || index >= static_cast<KL_INT32>(links_.size())) return;
  const PDF_WebLink* link = links_[static_cast<size_t>(index)].get();
  if (link) rects.Copy(link->rects_);
}
