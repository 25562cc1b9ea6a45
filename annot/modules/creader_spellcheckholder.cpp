#include "annot/modules/creader_spellcheckholder.h"

#include <mutex>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/modules/creader_spellchecker.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_app.h"

namespace spellcheckholder_detail {

constexpr char16_t kSection[] = u"SpellCheck";
constexpr char16_t kEnabled[] = u"Enabled";

// The holder whose add-on request is outstanding: the completion the
// application calls carries only the add-on's name.
std::mutex g_lock;
CReader_SpellCheckHolder* g_waiting = nullptr;

void OnAddOnObtained(const char16_t* name) {
  CReader_SpellCheckHolder* holder;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    holder = g_waiting;
  }
  if (holder && name) holder->OnAddOnAvailable(CKL_WideString(name).UTF8Encode());
}

}  // namespace spellcheckholder_detail

using namespace spellcheckholder_detail;

CReader_SpellCheckHolder::CReader_SpellCheckHolder(IReader_App* app)
    : app_(app), checker_(Reader_CreateSpellChecker()) {}

CReader_SpellCheckHolder::~CReader_SpellCheckHolder() {
  {
    std::lock_guard<std::mutex> guard(g_lock);
    if (g_waiting == this) g_waiting = nullptr;
  }
  if (checker_) checker_->Release();
}

CReader_SpellChecker* CReader_SpellCheckHolder::GetSpellChecker() {
  if (unavailable_) return nullptr;
  if (loaded_) return checker_;
  if (checker_ && app_) {
    CKL_WideString folder = app_->GetProgramFolder();
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != u'/') folder += u"/";
    folder += u"lex";
    if (checker_->Init(folder.UTF8Encode())) {
      loaded_ = true;
      return checker_;
    }
  }
  unavailable_ = true;
  if (app_) {
    {
      std::lock_guard<std::mutex> guard(g_lock);
      g_waiting = this;
    }
    const Reader_AddOnCompletion completion = &OnAddOnObtained;
    app_->ReportMissingAddOn(kAddOnName, reinterpret_cast<intptr_t>(this),
                             reinterpret_cast<intptr_t>(completion));
  }
  return nullptr;
}

void CReader_SpellCheckHolder::OnAddOnAvailable(const CKL_ByteString& name) {
  if (name == kAddOnName) unavailable_ = false;
}

CReader_SpellCheckAdapter::CReader_SpellCheckAdapter(IReader_App* app,
                                                     const CKL_WideString& context)
    : app_(app), context_(context) {}

CReader_SpellChecker* CReader_SpellCheckAdapter::Checker() {
  // Asked again while there is none (the holder answers at once while
  // the lexicons are unavailable); once there is one it is kept.
  if (!checker_) {
    CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_);
    checker_ = manager ? manager->GetSpellChecker() : nullptr;
  }
  return checker_;
}

bool CReader_SpellCheckAdapter::CheckWord(const CKL_ByteString& word) {
  CReader_SettingsStore* settings = app_ ? app_->GetSettingsStore() : nullptr;
  if (settings && settings->ReadInt(kSection, kEnabled, 1) == 0) return true;
  CReader_SpellChecker* checker = Checker();
  return !checker || checker->CheckWord(word) != 0;
}

void CReader_SpellCheckAdapter::GetSuggestions(const CKL_ByteString& word,
                                               std::vector<CKL_ByteString>& suggestions) {
  if (CReader_SpellChecker* checker = Checker()) checker->GetSuggestions(word, suggestions);
}
