#include "pdf/page/cpdf_pagestreamsearch.h"

#include <algorithm>
#include <cmath>

#include "base/ckl_matrix.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_pageobjectlist.h"
#include "pdf/page/cpdf_textobject.h"

namespace pdf_pagestreamsearch {

char16_t AsciiToUpper(char16_t c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

bool IsWordSeparator(char16_t c) {
  return !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_');
}

bool IsCJK(char16_t c) { return c >= 0x2E80 && c <= 0x9FAF; }

KL_FLOAT Area(const CKL_FloatRect& r) { return (r.right - r.left) * (r.top - r.bottom); }

bool RectsNearlyEqual(const std::vector<CKL_FloatRect>& a, const std::vector<CKL_FloatRect>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::fabs(a[i].left - b[i].left) >= 1 || std::fabs(a[i].right - b[i].right) >= 1 ||
        std::fabs(a[i].bottom - b[i].bottom) >= 1 || std::fabs(a[i].top - b[i].top) >= 1) {
      return false;
    }
  }
  return true;
}

}  // namespace pdf_pagestreamsearch

CPDF_PageStreamSearch::CPDF_PageStreamSearch() = default;

CPDF_PageStreamSearch::~CPDF_PageStreamSearch() = default;

KL_INT32 CPDF_PageStreamSearch::StartSearch(CPDF_PageObjectList* page, const CKL_WideString& text,
                                            KL_INT32 start, KL_INT32 flags, IKL_PauseCheck* pause) {
  rects_.clear();
  stream_.clear();
  map_.clear();
  search_.Empty();
  for (int i = 0; i < text.GetLength(); ++i) {
    const char16_t c = text[i];
    if (c == u' ' && i > 0 && text[i - 1] == u' ') continue;
    search_ += (flags & 1) ? c : pdf_pagestreamsearch::AsciiToUpper(c);
  }
  page_ = page;
  pause_ = pause;
  match_start_ = start;
  match_end_ = start;
  flags_ = flags;
  backwards_ = start < 0;
  status_ = kToBeContinued;
  return Continue();
}

KL_INT32 CPDF_PageStreamSearch::Continue() {
  if (status_ != kToBeContinued) return status_;
  if (!page_ || search_.IsEmpty()) {
    status_ = kNotFound;
    return status_;
  }
  if (!page_->IsParsed()) {
    if (page_->GetParseState() == CPDF_PageObjectList::kNotParsed) page_->BeginParse(nullptr);
    page_->ResumeParse(pause_);
    if (!page_->IsParsed()) return status_;
  }
  CKL_WideTextBuf buffer;
  map_.clear();
  PDF_BuildPageTextStream(buffer, page_, false, &map_);
  const CKL_WideString text = buffer.GetWideString();
  stream_.assign(static_cast<const char16_t*>(text), static_cast<size_t>(text.GetLength()));
  const auto length = static_cast<KL_INT32>(stream_.size());
  if (length < search_.GetLength()) {
    status_ = kNotFound;
  } else if (backwards_) {
    SearchBackward(length - search_.GetLength());
  } else {
    SearchForward(match_start_);
  }
  return status_;
}

KL_INT32 CPDF_PageStreamSearch::SearchNext() {
  if (status_ != kFound && status_ != kNotFound) return status_;
  const KL_INT32 from = (flags_ & 4) ? match_start_ + 1 : match_end_;
  if (static_cast<KL_INT32>(stream_.size()) - from < search_.GetLength()) {
    status_ = kNotFound;
  } else {
    SearchForward(from);
  }
  return status_;
}

KL_INT32 CPDF_PageStreamSearch::SearchPrevious() {
  if (status_ != kFound && status_ != kNotFound) return status_;
  const KL_INT32 n = (flags_ & 4) ? 1 : search_.GetLength();
  if (match_start_ < n) {
    status_ = kNotFound;
  } else {
    SearchBackward(match_start_ - n);
  }
  return status_;
}

CKL_FloatRect CPDF_PageStreamSearch::GetMatchRect(KL_INT32 i) const {
  if (i < 0 || i >= CountMatchRects()) return CKL_FloatRect();
  return rects_[static_cast<size_t>(i)];
}

KL_INT32 CPDF_PageStreamSearch::MatchAt(const CKL_WideString& search, const std::u16string& stream,
                                        KL_INT32 p, KL_INT32 flags) {
  using pdf_pagestreamsearch::IsWordSeparator;
  const bool whole_words = (flags & 2) != 0;
  const auto length = static_cast<KL_INT32>(stream.size());
  if (p < 0 || p >= length) return -1;
  if (whole_words && p > 0 && !IsWordSeparator(stream[static_cast<size_t>(p - 1)])) return -1;
  KL_INT32 q = p;
  for (int i = 0; i < search.GetLength(); ++i) {
    const char16_t c = search[i];
    if (c == u' ') {
      if (q >= length || stream[static_cast<size_t>(q)] != u' ') return -1;
      while (q < length && stream[static_cast<size_t>(q)] == u' ') ++q;
      continue;
    }
    // Scripts without spaces: the page may still space their characters.
    if (q < length && stream[static_cast<size_t>(q)] == u' ' && pdf_pagestreamsearch::IsCJK(c)) {
      while (q < length && stream[static_cast<size_t>(q)] == u' ') ++q;
    }
    if (q >= length) return -1;
    char16_t s = stream[static_cast<size_t>(q)];
    if (!(flags & 1)) s = pdf_pagestreamsearch::AsciiToUpper(s);
    if (s != c) return -1;
    ++q;
  }
  if (whole_words && q < length && !IsWordSeparator(stream[static_cast<size_t>(q)])) return -1;
  return q;
}

bool CPDF_PageStreamSearch::TakeMatch(KL_INT32 start, KL_INT32 end) {
  KL_INT32 wanted = 0;
  for (int i = 0; i < search_.GetLength(); ++i) {
    if (search_[i] != u' ') ++wanted;
  }
  if (wanted == 0) return false;
  std::vector<CKL_FloatRect> filled;
  for (KL_INT32 k = start; k < end && static_cast<KL_INT32>(filled.size()) < wanted; ++k) {
    if (stream_[static_cast<size_t>(k)] == u' ') continue;
    const PDF_TextStreamRef& ref = map_[static_cast<size_t>(k)];
    if (!ref.object) continue;
    KL_DWORD code;
    KL_FLOAT x;
    KL_FLOAT y;
    ref.object->CharAt(ref.item, code, x, y);
    const CPDF_TextStateParams* state = ref.object->text_state_.GetObject();
    PDF_FontRect box;
    KL_FLOAT size = 1;
    if (state) {
      size = state->font_size_;
      if (state->font_) state->font_->CodeBox(code, box, 0);
    }
    KL_FLOAT left = x + size * box.left / 1000;
    KL_FLOAT right = x + size * box.right / 1000;
    KL_FLOAT top = y + size * box.top / 1000;
    KL_FLOAT bottom = y + size * box.bottom / 1000;
    CKL_Matrix matrix;
    ref.object->BuildTextMatrix(matrix);
    matrix.TransformRect(left, right, top, bottom);
    filled.push_back(CKL_FloatRect(left, right, bottom, top));
  }
  if (filled.empty()) return false;
  // Neighbours merge while their union is not much larger than they are.
  std::vector<CKL_FloatRect> merged;
  CKL_FloatRect current = filled[0];
  for (size_t i = 1; i < filled.size(); ++i) {
    CKL_FloatRect joined = current;
    joined.Union(filled[i]);
    if (pdf_pagestreamsearch::Area(joined) <=
        2 * (pdf_pagestreamsearch::Area(current) + pdf_pagestreamsearch::Area(filled[i]))) {
      current = joined;
    } else {
      merged.push_back(current);
      current = filled[i];
    }
  }
  merged.push_back(current);
  if (pdf_pagestreamsearch::RectsNearlyEqual(merged, rects_)) return false;
  rects_ = std::move(merged);
  return true;
}

bool CPDF_PageStreamSearch::FindAt(KL_INT32 p) {
  const KL_INT32 end = MatchAt(search_, stream_, p, flags_);
  if (end < 0 || !TakeMatch(p, end)) return false;
  match_start_ = p;
  match_end_ = end;
  status_ = kFound;
  return true;
}

void CPDF_PageStreamSearch::SearchForward(KL_INT32 from) {
  status_ = kNotFound;
  const KL_INT32 last = static_cast<KL_INT32>(stream_.size()) - search_.GetLength();
  for (KL_INT32 p = std::max(from, 0); p <= last; ++p) {
    if (FindAt(p)) return;
  }
}

void CPDF_PageStreamSearch::SearchBackward(KL_INT32 from) {
  status_ = kNotFound;
  const KL_INT32 last = static_cast<KL_INT32>(stream_.size()) - search_.GetLength();
  for (KL_INT32 p = std::min(from, last); p >= 0; --p) {
    if (FindAt(p)) return;
  }
}
