// CReader_SpellChecker: the program's one session of the spelling kit over
// the lexicon folder. Until Init succeeds every word is correct and there
// are no suggestions. Made by Reader_CreateSpellChecker; ended by Release.
#ifndef ANNOT_MODULES_CREADER_SPELLCHECKER_H_
#define ANNOT_MODULES_CREADER_SPELLCHECKER_H_

#include <cstdint>
#include <vector>

#include "base/ckl_bytestring.h"
#include "platform/system/win_fwd.h"

class CReader_SpellChecker {
 public:
  // The user word lists the folder must hold for Init.
  static constexpr const char* kRequiredLexicons[] = {"accent.tlx", "correct.tlx", "tech.tlx",
                                                      "userdic.tlx"};
  // At most this many suggestions are handed out.
  static constexpr size_t kMaxSuggestions = 5;

  CReader_SpellChecker() = default;
  CReader_SpellChecker(const CReader_SpellChecker&) = delete;
  CReader_SpellChecker& operator=(const CReader_SpellChecker&) = delete;

  // Opens a session over the folder (file-system encoding); 0 with nothing
  // opened when the folder or one of the required word lists is missing,
  // or the kit cannot open a session.
  virtual int32_t Init(const CKL_ByteString& folder);
  // 1 for a correct word (and for every word without a session), else 0.
  virtual int32_t CheckWord(const CKL_ByteString& word);
  // The kit's check of an edit control's selected text; nothing in the
  // program calls it.
  virtual int32_t CheckControl(HWND control);
  // Appends up to kMaxSuggestions suggestions, best first, keeping only
  // words of ASCII letters, hyphens and apostrophes.
  virtual void GetSuggestions(const CKL_ByteString& word, std::vector<CKL_ByteString>& out);
  // Closes the session, ends the program's use of the kit and deletes the
  // checker.
  virtual void Release();

  int16_t session() const { return session_; }

 protected:
  virtual ~CReader_SpellChecker() = default;

 private:
  int16_t session_ = -1;
  // Whether the spelling engine was called at all: a checker never used
  // has nothing to end, and the engine's library opens on its first call.
  bool engine_used_ = false;
};

// An owned checker without a session (end it with Release), or null when
// out of memory.
CReader_SpellChecker* Reader_CreateSpellChecker();

#endif  // ANNOT_MODULES_CREADER_SPELLCHECKER_H_
