// textprobe: the page text model over whole files, for whole-file checks and
// benchmarks (not a product feature). Each command prints one line per
// record in UTF-8; CR, LF and backslash in texts are written as the escapes
// "\r", "\n" and "\\", so a record stays on one line.
//   textprobe [--password PW] text FILE PAGE     GetAllText (PAGE "all": every page, one
//                                                line each)
//   textprobe [--password PW] chars FILE PAGE    per character: index, text index (of its
//                                                first unit), line, "text", box l b r t;
//                                                a virtual space: index text-index line space
//   textprobe [--password PW] lines FILE PAGE    per line: index "text"
//   textprobe [--password PW] at FILE PAGE X Y   char C / word "W" offset O / caret C
//                                                leading|trailing l b r t (or caret none)
//   textprobe [--password PW] rect FILE PAGE L B R T
//                                                range FIRST LAST per line, then text "T"
//   textprobe [--password PW] carets FILE PAGE   the caret walk from the first caret: index
//                                                leading|trailing per step
//   textprobe find FILE PAGE PATTERN [--case] [--words] [--back]
//                                                every match, stepped forward from the
//                                                start (or backward from the end): match
//                                                TEXT FIRST LAST, then rect l b r t per
//                                                rectangle and context "C"
//   textprobe select FILE PAGE FIRST LAST [FIRST LAST ...]
//                                                per SetRange: set F L, then added F L and
//                                                removed F L per changed range
//   textprobe links FILE PAGE                    per link: link "ADDRESS", then rect l b r t
//   textprobe outline FILE TEXT [--case] [--words]
//                                                title I "T" per collected item, then
//                                                hit I "T" per hit
//   textprobe comments FILE PAGE TEXT [--case] [--words]
//                                                comment OBJNUM "SNIPPET" per hit
// Pages are 1-based. Exit codes: 0 done, 2 usage, 3 the file does not open,
// 4 no such page.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/ckl_widestring.h"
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
#include "tools/text/model/creader_pagetextselection.h"
#include "tools/text/model/reader_textfind.h"

namespace textprobe {

constexpr int kExitUsage = 2;
constexpr int kExitOpen = 3;
constexpr int kExitPage = 4;

int Usage() {
  std::fputs(
      "usage: textprobe [--password PW] text FILE PAGE|all\n"
      "       textprobe [--password PW] chars FILE PAGE\n"
      "       textprobe [--password PW] lines FILE PAGE\n"
      "       textprobe [--password PW] at FILE PAGE X Y\n"
      "       textprobe [--password PW] rect FILE PAGE L B R T\n"
      "       textprobe [--password PW] carets FILE PAGE\n"
      "       textprobe find FILE PAGE PATTERN [--case] [--words] [--back]\n"
      "       textprobe select FILE PAGE FIRST LAST [FIRST LAST ...]\n"
      "       textprobe links FILE PAGE\n"
      "       textprobe outline FILE TEXT [--case] [--words]\n"
      "       textprobe comments FILE PAGE TEXT [--case] [--words]\n",
      stderr);
  return kExitUsage;
}

void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// UTF-8 with CR, LF and backslash escaped.
std::string Escaped(const CKL_WideString& text) {
  std::string out;
  const int length = text.GetLength();
  for (int i = 0; i < length; ++i) {
    uint32_t c = text[i];
    if (c == u'\r') {
      out += "\\r";
      continue;
    }
    if (c == u'\n') {
      out += "\\n";
      continue;
    }
    if (c == u'\\') {
      out += "\\\\";
      continue;
    }
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    AppendUtf8(out, c);
  }
  return out;
}

// The core's modules for the life of the program.
class CoreSetup {
 public:
  CoreSetup() {
    if (!CPDF_ModuleRegistry::CreateInstance()) return;
    modules_ = CKL_CodecModules::New();
    CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
    registry->SetCodecModules(modules_);
    registry->InitPageModule(new CPDF_PageDataModule);
    // As the application does at start-up: the built-in Chinese CMaps.
    registry->GetFontGlobals();
    started_engine_ = !KL_GetGraphicsModule() && KL_InitGraphicsEngine();
  }
  ~CoreSetup() {
    // Stock fonts hold faces of the engine: the module goes first.
    if (CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance())
      registry->InitPageModule(new CPDF_PageModule);
    if (started_engine_) KL_DestroyGraphicsEngine();
    CPDF_ModuleRegistry::DestroyInstance();
    CKL_CodecModules::Delete(modules_);
  }
  bool ok() const { return modules_ && KL_GetGraphicsModule(); }

 private:
  CKL_CodecModules* modules_ = nullptr;
  bool started_engine_ = false;
};

// A parsed page and its text model.
struct ProbePage {
  CPDF_Page page;
  std::unique_ptr<CReader_PageText> text;
};

bool LoadPage(CPDF_Document* document, long number, ProbePage& out) {
  if (number < 1 || number > document->PageCount()) return false;
  CPDF_Dictionary* dict = document->PageDictAt(static_cast<KL_INT32>(number - 1));
  if (!dict) return false;
  out.page.Bind(document, dict, false);
  out.page.ParseAll(nullptr);
  out.text.reset(Reader_CreatePageText(&out.page));
  return out.text != nullptr;
}

bool ParseFloat(const std::string& text, float& value) {
  char* end = nullptr;
  value = std::strtof(text.c_str(), &end);
  return end && *end == 0 && end != text.c_str();
}

void PrintBox(const CKL_FloatRect& box) {
  std::printf(" %.2f %.2f %.2f %.2f", box.left, box.bottom, box.right, box.top);
}

void PrintChars(const CReader_PageText& text) {
  const int32_t count = text.CountChars();
  for (int32_t c = 0; c < count; ++c) {
    const int32_t text_index = text.CharIndexToTextIndex(c, true);
    const int32_t line = text.GetLineIndex(c);
    CKL_RectArray rects;
    // A virtual space has no box.
    if (text.GetCharRects(c, 1, rects) < 1) {
      std::printf("%d %d %d space\n", c, text_index, line);
      continue;
    }
    std::printf("%d %d %d \"%s\"", c, text_index, line, Escaped(text.GetText(c, 1)).c_str());
    PrintBox(rects[0]);
    std::printf("\n");
  }
}

void PrintCaret(const CReader_TextCaretPos& caret) {
  std::printf("%d %s", caret.char_index, caret.leading ? "leading" : "trailing");
}

void PrintRects(const CKL_RectArray& rects) {
  for (int32_t i = 0; i < rects.GetSize(); ++i) {
    std::printf("rect");
    PrintBox(rects[i]);
    std::printf("\n");
  }
}

void PrintRanges(const char* label, const CReader_CharRangeArray& ranges) {
  for (int32_t i = 0; i < ranges.GetSize(); ++i)
    std::printf("%s %d %d\n", label, ranges[i].first, ranges[i].last);
}

void PrintFind(CReader_PageText& text, const std::string& pattern, uint32_t flags, bool back) {
  CReader_TextSearchSpec spec;
  spec.pattern = CKL_WideString::FromUTF8(pattern.c_str());
  spec.flags = flags;
  std::unique_ptr<CReader_TextFindState, void (*)(CReader_TextFindState*)> state(
      text.FindStart(&spec), [](CReader_TextFindState* s) { delete s; });
  if (!state) return;
  if (back) {
    text.SetFindStartAtEnd(state.get());
  } else {
    text.SetFindStartAtBegin(state.get());
  }
  // Each match moves the start by one unit.
  const int64_t limit = static_cast<int64_t>(text.GetTextLength()) + 2;
  CReader_CharRange match{-1, -1};
  for (int64_t step = 0; step < limit; ++step) {
    const bool found = back ? text.FindPrev(state.get(), match) : text.FindNext(state.get(), match);
    if (!found) break;
    std::printf("match %d %d %d\n", state->match_text, match.first, match.last);
    PrintRects(state->rects);
    std::printf("context \"%s\"\n", Escaped(text.GetFindContext(state.get())).c_str());
  }
}

void PrintOutline(CPDF_Document* document, const std::string& needle, uint32_t flags) {
  std::unique_ptr<CReader_BookmarkSearch> search(Reader_CreateBookmarkSearch(document));
  if (!search) return;
  std::vector<CPDF_Dictionary*> items;
  search->Collect(items);
  const CKL_WideStringArray& titles = search->GetTitles();
  for (int32_t i = 0; i < titles.GetSize(); ++i)
    std::printf("title %d \"%s\"\n", i, Escaped(titles[i]).c_str());
  search->Search(CKL_WideString::FromUTF8(needle.c_str()), flags);
  for (int32_t i = 0; i < search->CountHits(); ++i) {
    CKL_WideString title;
    int32_t index = -1;
    if (search->GetHit(i, title, index))
      std::printf("hit %d \"%s\"\n", index, Escaped(title).c_str());
  }
}

int Run(CPDF_Document* document, const std::string& command, const std::vector<std::string>& args,
        uint32_t flags, bool back) {
  if (command == "outline") {
    PrintOutline(document, args[1], flags);
    return 0;
  }
  if (command == "text" && args[1] == "all") {
    for (long number = 1; number <= document->PageCount(); ++number) {
      ProbePage page;
      if (!LoadPage(document, number, page)) return kExitPage;
      std::printf("%s\n", Escaped(page.text->GetAllText()).c_str());
    }
    return 0;
  }
  char* end = nullptr;
  const long number = std::strtol(args[1].c_str(), &end, 10);
  if (!end || *end != 0) return Usage();
  ProbePage page;
  if (!LoadPage(document, number, page)) {
    std::fprintf(stderr, "error: no page %s\n", args[1].c_str());
    return kExitPage;
  }
  CReader_PageText& text = *page.text;
  if (command == "find") {
    PrintFind(text, args[2], flags, back);
  } else if (command == "select") {
    CReader_PageTextSelection selection(&text);
    for (size_t i = 2; i + 1 < args.size(); i += 2) {
      const int32_t first = std::atoi(args[i].c_str());
      const int32_t last = std::atoi(args[i + 1].c_str());
      selection.SetRange(first, last);
      std::printf("set %d %d\n", first, last);
      PrintRanges("added", selection.GetAddedRanges());
      PrintRanges("removed", selection.GetRemovedRanges());
    }
  } else if (command == "links") {
    CReader_WebLinkFinder finder(&text);
    finder.Detect();
    for (int32_t i = 0; i < finder.CountLinks(); ++i) {
      std::printf("link \"%s\"\n", Escaped(finder.GetLinkText(i)).c_str());
      CKL_RectArray rects;
      finder.GetLinkRects(i, rects);
      PrintRects(rects);
    }
  } else if (command == "comments") {
    std::unique_ptr<CReader_CommentSearch> search(Reader_CreateCommentSearch());
    if (!search) return 1;
    CReader_TextSearchSpec spec;
    spec.pattern = CKL_WideString::FromUTF8(args[2].c_str());
    spec.flags = flags;
    CKL_WideStringArray snippets;
    CKL_DWordArray objnums;
    search->SearchPage(page.page.GetPageDict(), &spec, snippets, objnums);
    for (int32_t i = 0; i < snippets.GetSize() && i < objnums.GetSize(); ++i)
      std::printf("comment %u \"%s\"\n", objnums[i], Escaped(snippets[i]).c_str());
  } else if (command == "text") {
    std::printf("%s\n", Escaped(text.GetAllText()).c_str());
  } else if (command == "chars") {
    PrintChars(text);
  } else if (command == "lines") {
    for (int32_t line = 0; line < text.CountLines(); ++line)
      std::printf("%d \"%s\"\n", line, Escaped(text.GetLineText(line)).c_str());
  } else if (command == "at") {
    float x = 0, y = 0;
    if (args.size() != 4 || !ParseFloat(args[2], x) || !ParseFloat(args[3], y)) return Usage();
    std::printf("char %d\n", text.GetCharIndexAtPoint(x, y));
    int32_t offset = -1;
    const CKL_WideString word = text.GetWordAtPoint(x, y, offset);
    std::printf("word \"%s\" offset %d\n", Escaped(word).c_str(), offset);
    CReader_TextCaretPos caret;
    if (text.GetCaretAtPoint(x, y, caret)) {
      std::printf("caret ");
      PrintCaret(caret);
      PrintBox(caret.box);
      std::printf("\n");
    } else {
      std::printf("caret none\n");
    }
  } else if (command == "rect") {
    CKL_FloatRect rect;
    if (args.size() != 6 || !ParseFloat(args[2], rect.left) || !ParseFloat(args[3], rect.bottom) ||
        !ParseFloat(args[4], rect.right) || !ParseFloat(args[5], rect.top))
      return Usage();
    CReader_CharRangeArray ranges;
    text.GetRangesInRect(rect, ranges);
    for (int32_t i = 0; i < ranges.GetSize(); ++i)
      std::printf("range %d %d\n", ranges[i].first, ranges[i].last);
    std::printf("text \"%s\"\n", Escaped(text.GetTextInRect(rect)).c_str());
  } else if (command == "carets") {
    CReader_TextCaretPos caret;
    if (!text.GetFirstCaret(caret)) return 0;
    // Every move advances by at least one edge of one character.
    const int64_t limit = 2 * static_cast<int64_t>(text.CountChars()) + 2;
    for (int64_t step = 0; step <= limit; ++step) {
      PrintCaret(caret);
      std::printf("\n");
      CReader_TextCaretPos next;
      if (!text.MoveCaretNext(caret, next)) break;
      caret = next;
    }
  } else {
    return Usage();
  }
  return 0;
}

}  // namespace textprobe

int main(int argc, char** argv) {
  using namespace textprobe;
  std::string password;
  std::vector<std::string> positional;
  uint32_t flags = 0;
  bool back = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--case") {
      flags |= kReaderFindMatchCase;
    } else if (arg == "--words") {
      flags |= kReaderFindWholeWords;
    } else if (arg == "--back") {
      back = true;
    } else if (arg == "--password") {
      if (i + 1 >= argc) return Usage();
      password = argv[++i];
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() < 3) return Usage();
  const std::string command = positional[0];
  const std::vector<std::string> args(positional.begin() + 1, positional.end());
  if (command == "select") {
    if (args.size() < 4 || args.size() % 2 != 0) return Usage();
  } else {
    const size_t expected = command == "at"                              ? 4
                            : command == "rect"                          ? 6
                            : command == "find" || command == "comments" ? 3
                                                                         : 2;
    if (args.size() != expected) return Usage();
  }
  if (command != "text" && command != "chars" && command != "lines" && command != "at" &&
      command != "rect" && command != "carets" && command != "find" && command != "select" &&
      command != "links" && command != "outline" && command != "comments")
    return Usage();
  CoreSetup core;
  if (!core.ok()) {
    std::fputs("error: the core does not start\n", stderr);
    return 1;
  }
  std::unique_ptr<CPDF_Parser> parser(new CPDF_Parser);
  parser->SetPassword(password.c_str());
  if (parser->OpenFile(args[0].c_str(), false) != CPDF_Parser::kSuccess || !parser->GetDocument()) {
    std::fprintf(stderr, "error: %s does not open\n", args[0].c_str());
    return kExitOpen;
  }
  const int status = Run(parser->GetDocument(), command, args, flags, back);
  std::fflush(stdout);
  return status;
}
