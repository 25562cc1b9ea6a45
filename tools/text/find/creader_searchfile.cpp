#include "tools/text/find/creader_searchfile.h"

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/page/content/cpdf_contentloader.h"
#include "pdf/page/cpdf_page.h"
#include "tools/text/creader_pagetext.h"
#include "tools/text/model/creader_bookmarksearch.h"
#include "tools/text/model/creader_commentsearch.h"

CKL_WideString Reader_OwnSearchText(const CKL_WideString& text) {
  return CKL_WideString(static_cast<const char16_t*>(text), text.GetLength());
}

void Reader_AddTextHits(IReader_PageText* text, const CKL_WideString& path, int32_t page_index,
                        const CReader_TextSearchSpec& spec, CReader_SearchResults& out) {
  CReader_TextFindState* state = text ? text->FindStart(&spec) : nullptr;
  if (!state) return;
  text->SetFindStartAtBegin(state);
  // The results of one call share one copy of the pattern and of the path:
  // a copy each made a long pattern's memory grow with every hit. They
  // cross to the other thread together, in one batch, so their sharing
  // stays on one thread at a time.
  const CKL_WideString pattern = Reader_OwnSearchText(spec.pattern);
  const CKL_WideString own_path = Reader_OwnSearchText(path);
  CReader_CharRange match{-1, -1};
  while (text->FindNext(state, match)) {
    if (match.first < 0) continue;
    auto result = std::make_unique<CReader_SearchResult>();
    result->kind = CReader_SearchResult::kText;
    result->page = page_index;
    result->pattern = pattern;
    result->path = own_path;
    result->first = match.first;
    result->last = match.last;
    result->text = Reader_OwnSearchText(text->GetFindContext(state));
    out.push_back(std::move(result));
  }
  text->FindClose(state);
}

void Reader_AddBookmarkHits(CPDF_Document* document, const CKL_WideString& path,
                            const CReader_TextSearchSpec& spec, CReader_SearchResults& out) {
  std::unique_ptr<CReader_BookmarkSearch> search(Reader_CreateBookmarkSearch(document));
  if (!search) return;
  std::vector<CPDF_Dictionary*> items;
  search->Collect(items);
  const CKL_WideString pattern = Reader_OwnSearchText(spec.pattern);
  const CKL_WideString own_path = Reader_OwnSearchText(path);
  search->Search(pattern, spec.flags);
  for (int32_t i = 0; i < search->CountHits(); ++i) {
    CKL_WideString title;
    int32_t identifier = -1;
    if (!search->GetHit(i, title, identifier)) continue;
    auto result = std::make_unique<CReader_SearchResult>();
    result->kind = CReader_SearchResult::kBookmark;
    result->text = Reader_OwnSearchText(title);
    result->page = identifier;
    result->pattern = pattern;
    result->path = own_path;
    out.push_back(std::move(result));
  }
}

void Reader_AddCommentHits(CPDF_Dictionary* page, const CKL_WideString& path, int32_t page_index,
                           const CReader_TextSearchSpec& spec, CReader_SearchResults& out) {
  CReader_CommentSearch* search = Reader_CreateCommentSearch();
  if (!search) return;
  CKL_WideStringArray snippets;
  CKL_DWordArray objnums;
  search->SearchPage(page, &spec, snippets, objnums);
  const CKL_WideString pattern = Reader_OwnSearchText(spec.pattern);
  const CKL_WideString own_path = Reader_OwnSearchText(path);
  for (int32_t i = 0; i < objnums.GetSize() && i < snippets.GetSize(); ++i) {
    auto result = std::make_unique<CReader_SearchResult>();
    result->kind = CReader_SearchResult::kComment;
    result->text = Reader_OwnSearchText(snippets[i]);
    result->page = page_index;
    result->pattern = pattern;
    result->path = own_path;
    result->objnum = objnums[i];
    out.push_back(std::move(result));
  }
  search->Release();
}

bool Reader_HasXFAForm(CPDF_Document* document) {
  CPDF_Dictionary* root = document ? document->GetRoot() : nullptr;
  CPDF_Dictionary* acro_form = root ? root->GetDict("AcroForm") : nullptr;
  return acro_form && acro_form->HasKey("XFA");
}

int32_t CReader_SearchFileReader::Read(const CKL_WideString& path,
                                       const std::string& password) const {
  auto stopped = [this] { return stop && stop(); };
  auto parser = std::make_unique<CPDF_Parser>();
  if (!password.empty())
    parser->SetPassword(CKL_ByteStringView(password.data(), static_cast<int32_t>(password.size())));
  const KL_INT32 opened = parser->OpenFileW(static_cast<const char16_t*>(path), false);
  if (opened >= CPDF_Parser::kFileError && opened <= CPDF_Parser::kHandlerError)
    return kReaderFileFailed;
  if (stopped()) return kReaderFileStopped;
  CPDF_Document* core = parser->GetDocument();
  if (!core) return kReaderFileSearched;
  if (Reader_HasXFAForm(core)) {
    if (!is_dynamic_form) return kReaderFileNeedsForm;
    if (is_dynamic_form(core)) return kReaderFileSearched;
  }
  if (bookmarks) {
    CReader_SearchResults results;
    Reader_AddBookmarkHits(core, path, spec, results);
    emit(results, -1);
  }
  const int32_t pages = core->PageCount();
  for (int32_t index = 0; index < pages; ++index) {
    if (stopped()) break;
    CPDF_Dictionary* dict = core->PageDictAt(index);
    if (!dict) break;
    auto page = std::make_unique<CPDF_Page>();
    {
      KL_ScopedLock lock(page->GetLock());
      page->Bind(core, dict, true);
      CPDF_ContentParseFlags flags;
      flags.text_only = 1;
      page->ParseAll(&flags);
    }
    std::unique_ptr<CReader_PageText, void (*)(CReader_PageText*)> text(
        Reader_CreatePageText(page.get()), [](CReader_PageText* model) { model->Release(); });
    if (!text) break;
    CReader_SearchResults results;
    Reader_AddTextHits(text.get(), path, index, spec, results);
    if (comments) Reader_AddCommentHits(dict, path, index, spec, results);
    emit(results, index);
  }
  return kReaderFileSearched;
}
