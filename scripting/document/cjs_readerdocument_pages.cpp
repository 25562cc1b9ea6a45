// The Document members that inspect pages (boxes, rotations, words) and
// edit the page tree (delete, extract, insert, replace).
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "js/api/cjs_app.h"
#include "js/api/cjs_arrayvalue.h"
#include "js/api/cjs_framework.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/api/ijs_scripthost.h"
#include "js/engine/js_engine.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_textobject.h"
#include "scripting/document/cjs_readerdocument.h"
#include "scripting/document/cjs_readerdocument_gates.h"

namespace cjs_readerdocument_pages {

// The members' arguments: positional, or, for a single argument of object
// type, the properties of that object. An object that is no plain object
// (an Array, a Date) reads nothing, so every default stands.
class PageArguments {
 public:
  explicit PageArguments(const CJS_ArgumentList& arguments) : arguments_(arguments) {
    if (arguments.GetSize() == 1 && arguments.GetAt(0).GetType() == kJSApiTypeObject) {
      object_form_ = true;
      object_ = arguments.GetAt(0).ToPlainObject();
    }
  }

  // None when absent or undefined.
  CJS_TypedValue Get(int32_t position, const char16_t* name) const {
    CJS_TypedValue value;
    if (object_form_) {
      if (!object_) return {};
      JSValue* found = JSEngine_GetProperty(object_, name);
      if (found) value = JSApi_TypedValueFromEngine(found);
    } else {
      value = arguments_.GetAt(position);
    }
    if (value.GetType() == kJSApiTypeUndefined) return {};
    return value;
  }
  int32_t Integer(int32_t position, const char16_t* name, int32_t fallback) const {
    const CJS_TypedValue value = Get(position, name);
    return value.GetType() == kJSApiTypeNone ? fallback : value.ToInteger();
  }
  bool Boolean(int32_t position, const char16_t* name, bool fallback) const {
    const CJS_TypedValue value = Get(position, name);
    return value.GetType() == kJSApiTypeNone ? fallback : value.ToBool();
  }
  CKL_WideString Text(int32_t position, const char16_t* name) const {
    const CJS_TypedValue value = Get(position, name);
    return value.GetType() == kJSApiTypeNone ? CKL_WideString() : value.ToWideString();
  }

 private:
  const CJS_ArgumentList& arguments_;
  bool object_form_ = false;
  Dobject* object_ = nullptr;
};

int32_t ClampPage(int32_t value, int32_t low, int32_t high) {
  return std::max(low, std::min(value, high));
}

// The pages first to last, both kept among the count's pages and last not
// before first, read from the arguments at position and position + 1.
struct PageRange {
  int32_t first = 0;
  int32_t last = 0;
};
PageRange ClampedRange(const PageArguments& args, int32_t position, int32_t count) {
  PageRange range;
  range.first = ClampPage(args.Integer(position, u"nStart", 0), 0, count - 1);
  range.last =
      std::max(range.first, ClampPage(args.Integer(position + 1, u"nEnd", 0), 0, count - 1));
  return range;
}

// Lists the page numbers first to last, stopping before end.
void ListPages(int64_t first, int64_t last, int64_t end, CKL_DWordArray& list) {
  for (int64_t i = first; i <= last && i < end; ++i) list.Add(static_cast<KL_DWORD>(i));
}

// May the user change the pages: modify the contents or assemble.
bool MayAssemble(CReader_Document* document) {
  return document->CheckPermission(0x08) || document->CheckPermission(0x400);
}

using cjs_readerdocument_gates::EditGate;

// The checks of the members that delete, insert or replace pages: as
// EditGate, then refused unless the user may assemble.
std::optional<bool> AssemblyGate(CReader_Document* document, CJS_ContextKey* key) {
  if (const std::optional<bool> answer = EditGate(document, key)) return answer;
  if (!MayAssemble(document)) return false;
  return std::nullopt;
}

// A source document read from a script path, without a password.
struct PageSource {
  CPDF_Parser parser;
  std::unique_ptr<CReader_Document> document;
  bool Open(const CKL_WideString& script_path) {
    const CKL_WideString path = JSApi_DOSPathFromDIPath(script_path);
    if (path.IsEmpty()) return false;
    if (parser.OpenFileW(path, false) != CPDF_Parser::kSuccess || !parser.GetDocument())
      return false;
    document = std::make_unique<CReader_Document>(nullptr);
    document->Initialize(parser.GetDocument());
    return true;
  }
  int32_t PageCount() const { return parser.GetDocument()->PageCount(); }
};

bool IsStrippedSpace(char16_t c) {
  return c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' || c == u' ';
}

}  // namespace cjs_readerdocument_pages

using namespace cjs_readerdocument_pages;

bool JSApi_PageWords(CPDF_Document* document, int32_t page_index,
                     std::vector<CKL_WideString>& words) {
  words.clear();
  if (!document || page_index < 0 || page_index >= document->PageCount()) return false;
  CPDF_Dictionary* dict = document->PageDictAt(page_index);
  if (!dict) return false;
  CPDF_Page page;
  page.Bind(document, dict, false);
  page.ParseAll(nullptr);
  KL_POSITION position = page.GetFirstObjectPosition();
  while (position) {
    CPDF_PageObject* object = page.GetNextObject(position);
    if (!object || object->GetType() != CPDF_PageObject::kText) continue;
    auto* text = static_cast<CPDF_TextObject*>(object);
    CPDF_Font* font = text->text_state_.GetFont();
    // word: the word in progress with its trailing spaces; open: letters
    // still join it (false after a space or a character of its own).
    std::u16string word;
    bool have = false;
    bool open = false;
    const KL_INT32 count = text->CharCount();
    for (KL_INT32 k = 0; k < count; ++k) {
      KL_DWORD code = 0;
      KL_FLOAT kerning = 0;
      text->NthCharCode(k, code, kerning);
      char16_t unit = 0;
      if (font) {
        const CKL_WideString unicode = font->GetUnicodeForCode(code);
        if (!unicode.IsEmpty()) unit = unicode[0];
      }
      if (unit == u' ') {
        if (have) word += unit;
        open = false;
      } else if (unit > 0x28FF || !open) {
        if (have) words.emplace_back(word.data(), static_cast<int>(word.size()));
        word.assign(1, unit);
        have = true;
        open = unit <= 0x28FF;
      } else {
        word += unit;
      }
    }
    if (have) words.emplace_back(word.data(), static_cast<int>(word.size()));
  }
  return true;
}

bool CJS_ReaderDocumentImpl::getPageBox(CJS_ContextKey*, const CJS_ArgumentList& arguments,
                                        CJS_TypedValue& result, CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  if (!document) return false;
  // The box name is read but every name answers the page's bounding box.
  const PageArguments args(arguments);
  const int32_t index = args.Integer(1, u"nPage", 0);
  if (index < 0 || index >= document->GetPageCount()) return false;
  CReader_Page* page = document->GetPage(index);
  CPDF_Page* core = page ? page->GetCorePage() : nullptr;
  if (!core) return false;
  const CKL_FloatRect& box = core->GetPageBox();
  CJS_ArrayValue array;
  const double sides[4] = {box.left, box.top, box.right, box.bottom};
  for (uint32_t i = 0; i < 4; ++i) array.SetElement(i, CJS_TypedValue::FromDouble(sides[i]));
  result.SetArray(array);
  return true;
}

bool CJS_ReaderDocumentImpl::getPageRotation(CJS_ContextKey*, const CJS_ArgumentList& arguments,
                                             CJS_TypedValue& result, CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  CPDF_Document* core = document ? document->GetPDFDocument() : nullptr;
  if (!core) return false;
  const int32_t index = PageArguments(arguments).Integer(0, u"nPage", 0);
  if (index < 0 || index >= core->PageCount()) return false;
  CPDF_Dictionary* dict = core->PageDictAt(index);
  if (!dict) return false;
  CPDF_Page page;
  page.Bind(core, dict, false);
  // As stored: -90 stays -90.
  CPDF_Object* rotate = page.GetInheritedValue("Rotate");
  result.SetInt(rotate ? rotate->GetInteger() : 0);
  return true;
}

bool CJS_ReaderDocumentImpl::getPageTransition(CJS_ContextKey*, const CJS_ArgumentList&,
                                               CJS_TypedValue&, CKL_WideString&) {
  return GetReaderDocument() != nullptr;
}

bool CJS_ReaderDocumentImpl::getPageNumWords(CJS_ContextKey*, const CJS_ArgumentList& arguments,
                                             CJS_TypedValue& result, CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  if (!document || !document->CheckPermission(0x200)) return false;
  const int32_t index = PageArguments(arguments).Integer(0, u"nPage", 0);
  std::vector<CKL_WideString> words;
  if (!JSApi_PageWords(document->GetPDFDocument(), index, words)) return false;
  result.SetInt(static_cast<int32_t>(words.size()));
  return true;
}

bool CJS_ReaderDocumentImpl::getPageNthWord(CJS_ContextKey*, const CJS_ArgumentList& arguments,
                                            CJS_TypedValue& result, CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  if (!document || !document->CheckPermission(0x200)) return false;
  const PageArguments args(arguments);
  const int32_t index = args.Integer(0, u"nPage", 0);
  const int32_t nth = args.Integer(1, u"nWord", 0);
  const bool strip = args.Boolean(2, u"bStrip", true);
  std::vector<CKL_WideString> words;
  if (!JSApi_PageWords(document->GetPDFDocument(), index, words)) return false;
  std::u16string text;
  if (nth >= 0 && static_cast<size_t>(nth) < words.size()) {
    const CKL_WideString& word = words[static_cast<size_t>(nth)];
    text.assign(static_cast<const char16_t*>(word), static_cast<size_t>(word.GetLength()));
  }
  if (strip) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsStrippedSpace(text[begin])) ++begin;
    while (end > begin && IsStrippedSpace(text[end - 1])) --end;
    text = text.substr(begin, end - begin);
  }
  result.SetWideString(CKL_WideString(text.data(), static_cast<int>(text.size())));
  return true;
}

bool CJS_ReaderDocumentImpl::getPageNthWordQuads(CJS_ContextKey*, const CJS_ArgumentList&,
                                                 CJS_TypedValue&, CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  if (document) document->CheckPermission(0x200);
  return false;
}

bool CJS_ReaderDocumentImpl::deletePages(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                                         CJS_TypedValue&, CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  if (const std::optional<bool> answer = AssemblyGate(document, key)) return *answer;
  const PageArguments args(arguments);
  const int32_t count = document->GetPageCount();
  if (count <= 0) return false;
  const PageRange range = ClampedRange(args, 0, count);
  // A document keeps at least one page.
  if (range.last - range.first + 1 >= count) return false;
  return document->DeletePages(range.first, range.last - range.first + 1) != 0;
}

bool CJS_ReaderDocumentImpl::extractPages(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                                          CJS_TypedValue& result, CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  if (const std::optional<bool> answer = EditGate(document, key)) return *answer;
  if (!document->CheckPermission(0x10)) return false;
  const PageArguments args(arguments);
  const int32_t count = document->GetPageCount();
  const int32_t start = args.Integer(0, u"nStart", 0);
  const int32_t end = args.Integer(1, u"nEnd", count - 1);
  const CKL_WideString script_path = args.Text(2, u"cPath");
  // Only numbers that name a page are listed, so a huge range neither
  // wraps onto earlier pages nor fills memory.
  CKL_DWordArray list;
  ListPages(std::max(start, 0), std::max(start, end), count, list);

  std::unique_ptr<CPDF_Document> core = CPDF_Document::ConstructNew();
  if (!core || !core->InitEmpty()) return false;
  {
    CReader_Document target(nullptr);
    target.Initialize(core.get());
    if (list.GetSize() > 0) document->CopyPagesTo(&list, &target);
  }
  // A range that names no page extracts nothing: no file of no pages
  // replaces what is at the path, no empty window comes up.
  if (core->PageCount() == 0) return false;
  CJS_ScriptContext* context = JSApi_ObjectFromKey(key);
  IJS_ScriptHost* host = context ? context->GetHost() : nullptr;
  if (script_path.IsEmpty()) {
    // The pages come up as a new untitled window the script gets back.
    CReader_Document* shown = host ? host->OpenCoreDocument(std::move(core), u"temp.pdf") : nullptr;
    Dobject* object = shown ? JSApi_NewObjectOfClass(key, u"Document") : nullptr;
    auto* impl = JSApi_ImplOf<CJS_DocumentImpl>(object);
    if (!impl) return false;
    impl->SetDocument(shown);
    result.SetHostObject(object);
    return true;
  }
  const CKL_WideString path = JSApi_DOSPathFromDIPath(script_path);
  bool written = false;
  {
    CPDF_FileWriter writer(core.get());
    written = writer.BeginFile(path, 0);
  }
  core.reset();
  // A failed write opens nothing: an older file at the path is no extract.
  if (!written) return false;
  if (host) host->OpenDocument(path, 0, 1, CKL_WideString());
  result.SetNull();
  return true;
}

bool CJS_ReaderDocumentImpl::insertPages(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                                         CJS_TypedValue&, CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  if (const std::optional<bool> answer = AssemblyGate(document, key)) return *answer;
  const PageArguments args(arguments);
  const int32_t count = document->GetPageCount();
  const int64_t after = static_cast<int64_t>(args.Integer(0, u"nPage", 0)) + 1;
  const int32_t position = static_cast<int32_t>(std::clamp<int64_t>(after, 0, count));
  PageSource source;
  if (!source.Open(args.Text(1, u"cPath"))) return false;
  const int32_t source_count = source.PageCount();
  if (source_count <= 0) return false;
  const PageRange range = ClampedRange(args, 2, source_count);
  CKL_DWordArray list;
  ListPages(range.first, range.last, source_count, list);
  document->InsertPages(position, source.document.get(), &list);
  return true;
}

bool CJS_ReaderDocumentImpl::replacePages(CJS_ContextKey* key, const CJS_ArgumentList& arguments,
                                          CJS_TypedValue&, CKL_WideString&) {
  CReader_Document* document = GetReaderDocument();
  if (const std::optional<bool> answer = AssemblyGate(document, key)) return *answer;
  const PageArguments args(arguments);
  const int32_t count = document->GetPageCount();
  if (count <= 0) return false;
  const int32_t target = ClampPage(args.Integer(0, u"nPage", 0), 0, count - 1);
  PageSource source;
  if (!source.Open(args.Text(1, u"cPath"))) return false;
  const int32_t source_count = source.PageCount();
  int32_t start = args.Integer(2, u"nStart", -1);
  int32_t end = args.Integer(3, u"nEnd", -1);
  if (start < 0) {
    start = 0;
    if (end < 0) end = source_count - 1;
  } else if (end < 0) {
    end = start;
  } else {
    start = std::min(start, source_count - 1);
    end = std::max(std::min(end, source_count - 1), start);
  }
  // A bound given alone passes unclamped; pages past the source's last are
  // skipped by the replacement, so the list stops there.
  CKL_DWordArray list;
  ListPages(start, end, source_count, list);
  if (list.GetSize() > 0) document->ReplacePages(target, source.document.get(), &list);
  return true;
}
