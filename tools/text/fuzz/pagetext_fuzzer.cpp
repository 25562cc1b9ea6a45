// libFuzzer target over the page text model. The input is a PDF file; for
// each of its first pages the page is parsed, its model built and read:
// the whole text, a rectangle query over the page's middle, point queries
// at the first character and the page's centre, and both caret walks
// (bounded by the character count), find with a few patterns in both
// directions with both flags (a bounded number of steps), the web-link
// finder and the comment search; then the bookmark search over the
// document. The seed corpus is the fixtures of
// tools/text/tests/data and its pagetext_seeds folder, whose pages of
// many lines, runs and nested forms are small copies of those in
// pagetext_stress (a run over one of those took a few hundred
// milliseconds); the text tools' test suite replays all three through
// Reader_PageTextFuzzOne.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/fuzz/fuzz_flags.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "tools/text/creader_pagetext.h"
#include "tools/text/creader_weblinkfinder.h"
#include "tools/text/model/creader_bookmarksearch.h"
#include "tools/text/model/creader_commentsearch.h"
#include "tools/text/model/reader_textfind.h"

namespace pagetext_fuzzer {

constexpr KL_INT32 kMaxPages = 4;
constexpr int kMaxFindSteps = 2;

void EnsureCore() {
  if (CPDF_ModuleRegistry::Instance()) return;
  CPDF_ModuleRegistry::CreateInstance();
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  registry->SetCodecModules(CKL_CodecModules::New());
  registry->InitPageModule(new CPDF_PageDataModule);
  registry->GetFontGlobals();
  if (!KL_GetGraphicsModule()) KL_InitGraphicsEngine();
}

void Walk(const CReader_PageText& text, bool forward) {
  CReader_TextCaretPos caret;
  if (!(forward ? text.GetFirstCaret(caret) : text.GetLastCaret(caret))) return;
  const int64_t limit = 2 * static_cast<int64_t>(text.CountChars()) + 2;
  for (int64_t step = 0; step < limit; ++step) {
    CReader_TextCaretPos next;
    if (!(forward ? text.MoveCaretNext(caret, next) : text.MoveCaretPrev(caret, next))) break;
    caret = next;
  }
}

void Find(CReader_PageText& text) {
  // A pattern with a hyphen and a ligature without flags, and one made of
  // spaces and a hyphen with both flags.
  static const struct {
    const char16_t* pattern;
    uint32_t flags;
  } kSearches[] = {{u"ex-am\xFB01", 0}, {u" - ", 3}};
  for (const auto& search : kSearches) {
    for (bool back : {false, true}) {
      CReader_TextSearchSpec spec;
      spec.pattern = search.pattern;
      spec.flags = search.flags;
      CReader_TextFindState* state = text.FindStart(&spec);
      if (!state) continue;
      if (back) (void)text.SetFindStartAtEnd(state);
      CReader_CharRange match{-1, -1};
      for (int step = 0; step < kMaxFindSteps; ++step) {
        if (!(back ? text.FindPrev(state, match) : text.FindNext(state, match))) break;
        if (step == 0) (void)text.GetFindContext(state);
      }
      text.FindClose(state);
    }
  }
}

void SearchComments(CPDF_Dictionary* page) {
  CReader_CommentSearch search;
  CReader_TextSearchSpec spec;
  spec.pattern = u"a";
  for (uint32_t flags = 0; flags < 4; ++flags) {
    spec.flags = flags;
    CKL_WideStringArray snippets;
    CKL_DWordArray objnums;
    search.SearchPage(page, &spec, snippets, objnums);
  }
}

void SearchOutline(CPDF_Document* document) {
  CReader_BookmarkSearch search(document);
  std::vector<CPDF_Dictionary*> items;
  search.Collect(items);
  for (uint32_t flags = 0; flags < 4; ++flags) search.Search(u"a b", flags);
}

void ReadPage(CPDF_Document* document, KL_INT32 index) {
  CPDF_Dictionary* dict = document->PageDictAt(index);
  if (!dict) return;
  CPDF_Page page;
  page.Bind(document, dict, false);
  page.ParseAll(nullptr);
  std::unique_ptr<CReader_PageText> text(Reader_CreatePageText(&page));
  if (!text) return;
  (void)text->GetAllText();
  const CKL_FloatRect box = page.GetPageBox();
  const float cx = (box.left + box.right) / 2, cy = (box.bottom + box.top) / 2;
  const CKL_FloatRect middle(box.left, box.right, cy - (box.top - box.bottom) / 4,
                             cy + (box.top - box.bottom) / 4);
  (void)text->GetTextInRect(middle);
  CKL_RectArray rects;
  (void)text->GetRectsInRect(middle, rects);
  int32_t offset = -1;
  CReader_TextCaretPos caret;
  (void)text->GetWordAtPoint(cx, cy, offset);
  (void)text->GetCaretAtPoint(cx, cy, caret);
  CKL_RectArray first;
  if (text->GetCharRects(0, 1, first) > 0) {
    const float x = (first[0].left + first[0].right) / 2;
    const float y = (first[0].bottom + first[0].top) / 2;
    (void)text->GetWordAtPoint(x, y, offset);
    (void)text->GetCaretAtPoint(x, y, caret);
    CReader_TextCaretPos moved;
    if (text->GetCaretAtChar(0, caret, true)) {
      (void)text->MoveCaretWordNext(caret, moved);
      (void)text->MoveCaretLineDown(caret, moved);
    }
  }
  Walk(*text, true);
  Walk(*text, false);
  Find(*text);
  CReader_WebLinkFinder links(text.get());
  (void)links.Detect();
  SearchComments(dict);
}

}  // namespace pagetext_fuzzer

int Reader_PageTextFuzzOne(const uint8_t* data, size_t size) {
  using namespace pagetext_fuzzer;
  EnsureCore();
  CPDF_Parser parser;
  if (parser.OpenMemory(data, static_cast<KL_UINT32>(size), false) != CPDF_Parser::kSuccess)
    return 0;
  CPDF_Document* document = parser.GetDocument();
  if (!document) return 0;
  const KL_INT32 pages = document->PageCount() < kMaxPages ? document->PageCount() : kMaxPages;
  for (KL_INT32 i = 0; i < pages; ++i) ReadPage(document, i);
  SearchOutline(document);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  kl_fuzz::AddDefaultFlags(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return Reader_PageTextFuzzOne(data, size);
}
#endif
