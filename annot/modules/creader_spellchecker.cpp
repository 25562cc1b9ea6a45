#include "annot/modules/creader_spellchecker.h"

#include <sys/stat.h>

#include <new>

#include "platform/spell/ssce_api.h"

namespace spellchecker_detail {

// The word lists every session reads; only the first four must exist.
constexpr char kUserLexicons[] =
    "accent.tlx,correct.tlx,tech.tlx,userdic.tlx,ssceam.tlx,ssceam2.clx,sscebr.tlx,sscebr2.clx,"
    "ssceca.tlx,ssceca2.clx";
constexpr int32_t kSuggestDepth = 50;
constexpr int32_t kSuggestBufferSize = 100;
constexpr int32_t kSuggestScores = 20;
constexpr int16_t kControlOptions = 1;
constexpr int16_t kControlMaxSuggestions = 255;

bool Exists(const CKL_ByteString& path) {
  struct stat info;
  return stat(static_cast<const char*>(path), &info) == 0;
}

bool IsSuggestionChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '\'';
}

}  // namespace spellchecker_detail

using namespace spellchecker_detail;

int32_t CReader_SpellChecker::Init(const CKL_ByteString& folder) {
  if (folder.IsEmpty() || !Exists(folder)) return 0;
  CKL_ByteString base = folder;
  if (base[base.GetLength() - 1] != '/') base += "/";
  for (const char* name : kRequiredLexicons)
    if (!Exists(base + name)) return 0;
  engine_used_ = true;
  if (session_ >= 0) SSCE_CloseSession(session_);
  SSCE_SetMainLexPath(static_cast<const char*>(folder));
  SSCE_SetUserLexFiles(kUserLexicons);
  session_ = SSCE_OpenSession();
  return session_ >= 0 ? 1 : 0;
}

int32_t CReader_SpellChecker::CheckWord(const CKL_ByteString& word) {
  if (session_ < 0) return 1;
  return SSCE_CheckText(session_, static_cast<const char*>(word)) == 0 ? 1 : 0;
}

int32_t CReader_SpellChecker::CheckControl(HWND control) {
  engine_used_ = true;
  return SSCE_CheckCtrl(control, kControlOptions, kControlMaxSuggestions);
}

void CReader_SpellChecker::GetSuggestions(const CKL_ByteString& word,
                                          std::vector<CKL_ByteString>& out) {
  if (session_ < 0) return;
  char buffer[kSuggestBufferSize] = {};
  int16_t scores[kSuggestScores] = {};
  SSCE_Suggest(session_, static_cast<const char*>(word), kSuggestDepth, buffer, kSuggestBufferSize,
               scores, kSuggestScores);
  size_t kept = 0;
  int32_t start = 0;
  // Every zero-separated entry of the whole buffer; the last one may run
  // to its end without a zero.
  while (start < kSuggestBufferSize && kept < kMaxSuggestions) {
    int32_t end = start;
    bool plain = true;
    for (; end < kSuggestBufferSize && buffer[end]; ++end)
      if (!IsSuggestionChar(buffer[end])) plain = false;
    if (end > start && plain) {
      out.emplace_back(buffer + start, end - start);
      ++kept;
    }
    start = end + 1;
  }
}

void CReader_SpellChecker::Release() {
  if (session_ >= 0) SSCE_CloseSession(session_);
  session_ = -1;
  if (engine_used_) SSCE_Terminate();
  delete this;
}

CReader_SpellChecker* Reader_CreateSpellChecker() {
  return new (std::nothrow) CReader_SpellChecker;
}
