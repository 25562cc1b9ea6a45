// Categories 119 to 122: searching a page's text objects, text pages (the
// page's characters in reading order), searching a text page and finding
// its web and mail links. Each category is one core object; the text page
// keeps beside it the numbers it gives the text objects in its records.
#include <new>
#include <unordered_map>

#include "app/hft/hft_table_containers.h"
#include "app/hft/hft_table_pagetext.h"
#include "app/hft/internal/hft_pdf.h"
#include "base/ikl_pausecheck.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pagechars.h"
#include "pdf/page/cpdf_pagecharsfind.h"
#include "pdf/page/cpdf_pagecharslinks.h"
#include "pdf/page/cpdf_pagestreamsearch.h"

using hft_objects::Host;
using hft_objects::ToHandle;
using hft_objects::WideOut;
using hft_pdf::RectIn;
using hft_pdf::RectOut;

namespace hft_pagetext {

// A text page and the 1-based numbers of the text objects its characters
// came from, in the order they are first met: the character record has a
// 32-bit field for the object, where no pointer fits.
struct TextPage {
  TextPage(CPDF_Page* page, KL_INT32 flags) : chars(page, flags), has_page(page != nullptr) {}
  CPDF_PageChars chars;
  bool has_page;
  std::unordered_map<const CPDF_TextObject*, uint32_t> numbers;
};
TextPage* PageOf(HFT_TextPage page) { return Host<TextPage>(page); }
bool Parsed(HFT_TextPage page) { return page && PageOf(page)->chars.IsParsed(); }

CPDF_PageStreamSearch* SearchOf(HFT_PageTextFind finder) {
  return Host<CPDF_PageStreamSearch>(finder);
}
CPDF_PageCharsFind* FindOf(HFT_TextPageFind finder) { return Host<CPDF_PageCharsFind>(finder); }
CPDF_PageCharsLinks* LinksOf(HFT_LinkExtract extractor) {
  return Host<CPDF_PageCharsLinks>(extractor);
}
KL_BOOL Bool(bool value) { return value ? 1 : 0; }

void NumberObjects(TextPage& page) {
  page.numbers.clear();
  PDF_CharInfo info;
  for (KL_INT32 i = 0; i < page.chars.GetCharCount(); ++i) {
    page.chars.GetCharInfo(i, &info);
    if (info.text_object && !page.numbers.count(info.text_object))
      page.numbers.emplace(info.text_object, static_cast<uint32_t>(page.numbers.size() + 1));
  }
}

// Replaces or extends the plug-in's rectangle array with the core's list.
void RectsOut(const CKL_RectArray& rects, HFT_FloatRectArray* out, bool replace) {
  if (!out || !*out) return;
  if (replace) HFT_FloatRectArray_RemoveAll(*out);
  for (KL_INT32 i = 0; i < rects.GetSize(); ++i) HFT_FloatRectArray_Add(*out, RectOut(rects[i]));
}

CKL_WideString TextIn(const char16_t* text) {
  return text ? CKL_WideString(text) : CKL_WideString();
}

}  // namespace hft_pagetext

namespace hpt = hft_pagetext;

// Category 119.
HFT_PageTextFind HFT_PageTextFind_New(void) {
  return ToHandle<HFT_PageTextFind>(new (std::nothrow) CPDF_PageStreamSearch());
}
void HFT_PageTextFind_Destroy(HFT_PageTextFind finder) { delete hpt::SearchOf(finder); }
int32_t HFT_PageTextFind_GetStatus(HFT_PageTextFind finder) {
  return hpt::SearchOf(finder)->GetStatus();
}
void HFT_PageTextFind_Start(HFT_PageTextFind finder, HFT_PDFPage page, const char16_t* text,
                            int32_t start, int32_t flags, HFT_PauseHandler pause) {
  if (!page) return;
  hpt::SearchOf(finder)->StartSearch(Host<CPDF_Page>(page), hpt::TextIn(text), start, flags,
                                     Host<IKL_PauseCheck>(pause));
}
void HFT_PageTextFind_Continue(HFT_PageTextFind finder) { hpt::SearchOf(finder)->Continue(); }
void HFT_PageTextFind_FindNext(HFT_PageTextFind finder) { hpt::SearchOf(finder)->SearchNext(); }
void HFT_PageTextFind_FindPrev(HFT_PageTextFind finder) { hpt::SearchOf(finder)->SearchPrevious(); }
int32_t HFT_PageTextFind_CountRects(HFT_PageTextFind finder) {
  return hpt::SearchOf(finder)->CountMatchRects();
}
HFT_FloatRect HFT_PageTextFind_GetRect(HFT_PageTextFind finder, int32_t index) {
  const CPDF_PageStreamSearch* search = hpt::SearchOf(finder);
  if (index < 0 || index >= search->CountMatchRects()) return HFT_FloatRect{0, 0, 0, 0};
  return RectOut(search->GetMatchRect(index));
}
int32_t HFT_PageTextFind_GetMatchStart(HFT_PageTextFind finder) {
  return hpt::SearchOf(finder)->GetMatchPosition();
}

// Category 120.
HFT_TextPage HFT_TextPage_New(HFT_PDFPage page, int32_t direction) {
  return ToHandle<HFT_TextPage>(new (std::nothrow) hpt::TextPage(Host<CPDF_Page>(page), direction));
}
void HFT_TextPage_Destroy(HFT_TextPage textPage) { delete hpt::PageOf(textPage); }
KL_BOOL HFT_TextPage_Parse(HFT_TextPage textPage) {
  hpt::TextPage* page = hpt::PageOf(textPage);
  if (!page->has_page || !page->chars.Parse()) return 0;
  hpt::NumberObjects(*page);
  return 1;
}
KL_BOOL HFT_TextPage_IsParsed(HFT_TextPage textPage) { return hpt::Bool(hpt::Parsed(textPage)); }
int32_t HFT_TextPage_CountChars(HFT_TextPage textPage) {
  return hpt::Parsed(textPage) ? hpt::PageOf(textPage)->chars.GetCharCount() : 0;
}
void HFT_TextPage_GetCharInfo(HFT_TextPage textPage, int32_t index, HFT_TextCharInfo* info) {
  if (!info) return;
  *info = HFT_TextCharInfo{};
  info->matrix[0] = 1;
  info->matrix[3] = 1;
  if (!hpt::Parsed(textPage)) return;
  hpt::TextPage* page = hpt::PageOf(textPage);
  if (index < 0 || index >= page->chars.GetCharCount()) return;
  PDF_CharInfo c;
  page->chars.GetCharInfo(index, &c);
  info->unicode = c.unicode;
  info->kind = c.kind;
  info->fontSize = c.text_object ? c.font_size : 0;
  info->originX = c.origin_x;
  info->originY = c.origin_y;
  info->box[0] = c.box.left;
  info->box[1] = c.box.bottom;
  info->box[2] = c.box.right;
  info->box[3] = c.box.top;
  const auto number = page->numbers.find(c.text_object);
  info->textObject = number == page->numbers.end() ? 0 : number->second;
  const float m[6] = {c.matrix.a, c.matrix.b, c.matrix.c, c.matrix.d, c.matrix.e, c.matrix.f};
  for (int i = 0; i < 6; ++i) info->matrix[i] = m[i];
}
void HFT_TextPage_GetRectArray(HFT_TextPage textPage, int32_t start, int32_t count,
                               HFT_FloatRectArray* rects) {
  if (!hpt::Parsed(textPage) || start < 0 || count == 0) return;
  CKL_RectArray found;
  hpt::PageOf(textPage)->chars.GetRangeRects(start, count, found);
  hpt::RectsOut(found, rects, false);
}
int32_t HFT_TextPage_GetIndexAtPos(HFT_TextPage textPage, float x, float y, float xTolerance,
                                   float yTolerance) {
  if (!hpt::Parsed(textPage)) return -3;
  return hpt::PageOf(textPage)->chars.HitTest(x, y, xTolerance, yTolerance);
}
int32_t HFT_TextPage_GetIndexByDirection(HFT_TextPage textPage, int32_t index, int32_t direction) {
  if (!hpt::Parsed(textPage)) return -3;
  return hpt::PageOf(textPage)->chars.NextCharInDirection(index, direction);
}
void HFT_TextPage_GetTextByRect(HFT_TextPage textPage, HFT_FloatRect rect, HFT_WideString* text) {
  if (!text) return;
  WideOut(text) = hpt::Parsed(textPage) ? hpt::PageOf(textPage)->chars.GetTextInRect(RectIn(rect))
                                        : CKL_WideString();
}
void HFT_TextPage_GetRectsByRect(HFT_TextPage textPage, HFT_FloatRect rect,
                                 HFT_FloatRectArray* rects) {
  if (!hpt::Parsed(textPage)) return;
  CKL_RectArray found;
  hpt::PageOf(textPage)->chars.GetRectsInRect(RectIn(rect), found);
  hpt::RectsOut(found, rects, false);
}
int32_t HFT_TextPage_CountRects(HFT_TextPage textPage, int32_t start, int32_t count) {
  if (!hpt::Parsed(textPage)) return -1;
  return hpt::PageOf(textPage)->chars.CountRangeRects(start < 0 ? 0 : start, count);
}
HFT_FloatRect HFT_TextPage_GetRect(HFT_TextPage textPage, int32_t index) {
  KL_FLOAT left = 0, top = 0, right = 0, bottom = 0;
  if (hpt::Parsed(textPage))
    hpt::PageOf(textPage)->chars.GetRangeRect(index, left, top, right, bottom);
  return HFT_FloatRect{left, bottom, right, top};
}
int32_t HFT_TextPage_CountBoundedSegments(HFT_TextPage textPage, float left, float top, float right,
                                          float bottom) {
  if (!hpt::Parsed(textPage)) return -1;
  return hpt::PageOf(textPage)->chars.CountSegmentsInRect(left, top, right, bottom);
}
void HFT_TextPage_GetBoundedSegment(HFT_TextPage textPage, int32_t index, int32_t* start,
                                    int32_t* count) {
  if (!hpt::Parsed(textPage) || !start || !count) return;
  KL_INT32 first = *start, n = *count;
  hpt::PageOf(textPage)->chars.GetSegmentInRect(index, first, n);
  *start = first;
  *count = n;
}
int32_t HFT_TextPage_GetWordBreak(HFT_TextPage textPage, int32_t index, int32_t direction) {
  if (!hpt::Parsed(textPage) || (direction != -1 && direction != 1)) return -1;
  const CPDF_PageChars& chars = hpt::PageOf(textPage)->chars;
  if (index < 0 || index >= chars.GetCharCount()) return -1;
  return chars.FindWordBoundary(index, direction);
}
void HFT_TextPage_GetPageText(HFT_TextPage textPage, int32_t start, int32_t count,
                              HFT_WideString* text) {
  if (!text) return;
  WideOut(text) = hpt::Parsed(textPage) && count != 0
                      ? hpt::PageOf(textPage)->chars.GetText(start < 0 ? 0 : start, count)
                      : CKL_WideString();
}

// Category 121.
HFT_TextPageFind HFT_TextPageFind_New(HFT_TextPage textPage) {
  if (!textPage) return nullptr;
  return ToHandle<HFT_TextPageFind>(new (std::nothrow)
                                        CPDF_PageCharsFind(&hpt::PageOf(textPage)->chars));
}
void HFT_TextPageFind_Destroy(HFT_TextPageFind finder) { delete hpt::FindOf(finder); }
// The core's first step only prepares the search; the entry also takes the
// first match, so that it answers whether there is one.
KL_BOOL HFT_TextPageFind_FindFirst(HFT_TextPageFind finder, const char16_t* text, int32_t flags,
                                   int32_t start) {
  CPDF_PageCharsFind* find = hpt::FindOf(finder);
  return hpt::Bool(find->FindFirst(hpt::TextIn(text), flags, start) && find->FindNext());
}
KL_BOOL HFT_TextPageFind_FindNext(HFT_TextPageFind finder) {
  return hpt::Bool(hpt::FindOf(finder)->FindNext());
}
KL_BOOL HFT_TextPageFind_FindPrev(HFT_TextPageFind finder) {
  return hpt::Bool(hpt::FindOf(finder)->FindPrevious());
}
KL_BOOL HFT_TextPageFind_GetRectArray(HFT_TextPageFind finder, HFT_FloatRectArray* rects) {
  CKL_RectArray found;
  const bool ok = hpt::FindOf(finder)->GetMatchRects(found);
  hpt::RectsOut(found, rects, true);
  return hpt::Bool(ok);
}
int32_t HFT_TextPageFind_GetMatchStart(HFT_TextPageFind finder) {
  return hpt::FindOf(finder)->GetMatchStart();
}
int32_t HFT_TextPageFind_GetMatchCount(HFT_TextPageFind finder) {
  return hpt::FindOf(finder)->GetMatchCount();
}

// Category 122.
HFT_LinkExtract HFT_LinkExtract_New(void) {
  return ToHandle<HFT_LinkExtract>(new (std::nothrow) CPDF_PageCharsLinks());
}
void HFT_LinkExtract_Destroy(HFT_LinkExtract extractor) { delete hpt::LinksOf(extractor); }
KL_BOOL HFT_LinkExtract_ExtractLinks(HFT_LinkExtract extractor, HFT_TextPage textPage) {
  if (!hpt::Parsed(textPage)) return 0;
  return hpt::Bool(hpt::LinksOf(extractor)->ExtractLinks(&hpt::PageOf(textPage)->chars));
}
int32_t HFT_LinkExtract_CountLinks(HFT_LinkExtract extractor) {
  return hpt::LinksOf(extractor)->CountLinks();
}
void HFT_LinkExtract_GetURL(HFT_LinkExtract extractor, int32_t index, HFT_WideString* url) {
  if (url) WideOut(url) = hpt::LinksOf(extractor)->GetLinkURL(index);
}
void HFT_LinkExtract_GetRects(HFT_LinkExtract extractor, int32_t index, HFT_FloatRectArray* rects) {
  const CPDF_PageCharsLinks* links = hpt::LinksOf(extractor);
  if (!links->IsExtracted() || index < 0 || index >= links->CountLinks()) return;
  CKL_RectArray found;
  links->GetLinkRects(index, found);
  hpt::RectsOut(found, rects, true);
}
