// The program's one spell checker, opened on first use over the "lex"
// folder beside the program, and the spell-check provider that annotation
// and form handlers give their windowless edits.
#ifndef ANNOT_MODULES_CREADER_SPELLCHECKHOLDER_H_
#define ANNOT_MODULES_CREADER_SPELLCHECKHOLDER_H_

#include <cstdint>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "widgets/pwl_drawing.h"

class CReader_SpellChecker;
class IReader_App;

class CReader_SpellCheckHolder {
 public:
  // The add-on that brings the lexicons, reported when they cannot be
  // opened.
  static constexpr char kAddOnName[] = "Kelst Spell Check Language";

  // Makes the checker (none when out of memory).
  explicit CReader_SpellCheckHolder(IReader_App* app);
  // Releases the checker.
  ~CReader_SpellCheckHolder();
  CReader_SpellCheckHolder(const CReader_SpellCheckHolder&) = delete;
  CReader_SpellCheckHolder& operator=(const CReader_SpellCheckHolder&) = delete;

  // Borrowed; opened on the first call after start or after the add-on
  // arrived. Null while the lexicons cannot be opened: the first failure
  // reports the add-on as missing, and later calls answer null at once
  // until OnAddOnAvailable names it.
  CReader_SpellChecker* GetSpellChecker();
  // The add-on of that name has arrived: the next GetSpellChecker tries
  // again. Other names change nothing.
  void OnAddOnAvailable(const CKL_ByteString& name);

 private:
  IReader_App* app_;
  CReader_SpellChecker* checker_;
  bool loaded_ = false;
  bool unavailable_ = false;
};

// The spelling service of a windowless edit. The user's "SpellCheck"
// "Enabled" setting (default on) is read on every CheckWord: while it is
// off every word is correct, but suggestions are still given. The checker
// comes from the "BaseAnnot" module when first needed and is kept.
class CReader_SpellCheckAdapter : public CPWL_SpellCheckProvider {
 public:
  // context: who uses it ("ANNOT" for annotation and form edits).
  CReader_SpellCheckAdapter(IReader_App* app, const CKL_WideString& context);
  virtual ~CReader_SpellCheckAdapter() = default;

  bool CheckWord(const CKL_ByteString& word) override;
  void GetSuggestions(const CKL_ByteString& word,
                      std::vector<CKL_ByteString>& suggestions) override;

  const CKL_WideString& context() const { return context_; }

 private:
  CReader_SpellChecker* Checker();

  IReader_App* app_;
  CKL_WideString context_;
  CReader_SpellChecker* checker_ = nullptr;
};

#endif  // ANNOT_MODULES_CREADER_SPELLCHECKHOLDER_H_
