#include "app/core/config/reader_language.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <unordered_map>

#include "app/core/config/creader_configdata.h"
#include "app/core/config/creader_resourcemodule.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_xmlelement.h"
#include "base/kl_file.h"
#include "platform/framework/fw_module_state.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_module.h"

namespace language_detail {

constexpr Reader_LanguageInfo kLanguages[] = {
    {49002, u"Arabic", u"lang_ar_ae.xml"},
    {49003, u"Bulgarian", u"lang_bg_bg.xml"},
    {49004, u"Hungarian", u"lang_hu_hu.xml"},
    {49005, u"Catalan", u"lang_ca_es.xml"},
    {49006, u"Czech", u"lang_cz_cz.xml"},
    {49007, u"Chinese-Simplified", u"lang_zh_cn.xml"},
    {49008, u"Chinese-Traditional", u"lang_tw_cn.xml"},
    {49009, u"Danish", u"lang_da_dk.xml"},
    {49010, u"Dutch", u"lang_nl_nl.xml"},
    {49011, u"English", u"lang_en_us.xml"},
    {49012, u"Estonian", u"lang_et_ee.xml"},
    {49013, u"Finnish", u"lang_fi_fi.xml"},
    {49014, u"French", u"lang_fr_fr.xml"},
    {49015, u"Galician", u"lang_gl_es.xml"},
    {49016, u"German", u"lang_de_de.xml"},
    {49017, u"Greek", u"lang_el_gr.xml"},
    {49018, u"Italian", u"lang_it_it.xml"},
    {49019, u"Korean", u"lang_ko_kr.xml"},
    {49020, u"Latvian", u"lang_lv_lv.xml"},
    {49021, u"Lithuanian", u"lang_lt_lt.xml"},
    {49022, u"Norwegian", u"lang_nb_no.xml"},
    {49023, u"Polish", u"lang_pl_pl.xml"},
    {49024, u"Portuguese", u"lang_pt_pt.xml"},
    {49025, u"Portuguese_Brazilian", u"lang_pt_br.xml"},
    {49026, u"Romanian", u"lang_ro_ro.xml"},
    {49027, u"Russian", u"lang_ru_ru.xml"},
    {49028, u"Slovenian", u"lang_sl_si.xml"},
    {49029, u"Spanish", u"lang_es_es.xml"},
    {49030, u"Swedish", u"lang_sv_se.xml"},
    {49031, u"Turkish", u"lang_tr_tr.xml"},
    {49032, u"Hebrew", u"lang_he_il.xml"},
    {49033, u"Japanese", u"lang_jp_jp.xml"},
    {49034, u"Thai", u"lang_th_th.xml"},
    {49035, u"Valencian", u"lang_va_es.xml"},
    {49036, u"Ireland", u"lang_ga_ie.xml"},
    {49037, u"Hong Kong", u"lang_hk_cn.xml"},
};
static_assert(std::size(kLanguages) == 36);

struct LanguageState {
  // Held while a string is read from the document and while the document is
  // replaced, so a worker never reads a freed tree.
  std::mutex mutex;
  std::unique_ptr<CKL_XMLElement> document;
  // The document's string texts by id, so a string costs one hash lookup
  // instead of a walk over every item; the first item of an id wins, as in
  // the walk. Plain strings: the texts handed out must share no reference
  // count with what other threads hold.
  std::unordered_map<std::u16string, std::u16string> strings;
  std::atomic<KL_UINT16> current{kReaderBuiltinLanguage};
  KL_UINT16 highest = kReaderBuiltinLanguage;
  bool configured = false;
  bool initialised = false;
  CKL_WideString folder;
  Reader_LanguageFileRequest request = nullptr;
};

LanguageState& State() {
  static LanguageState state;
  return state;
}

// The file-name bytes of a wide path (those that are not UTF-8 carried in
// it); empty for a path that names no file.
std::filesystem::path ToPath(const CKL_WideString& path) {
  CKL_ByteString bytes;
  if (!KL_SystemFileName(path, &bytes)) return {};
  return std::filesystem::path(
      std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength())));
}

bool FileExists(const CKL_WideString& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(ToPath(path), error);
}

// The whole file parsed; null when it cannot be read or is no XML.
std::unique_ptr<CKL_XMLElement> ParseFile(const CKL_WideString& path) {
  std::ifstream in(ToPath(path), std::ios::binary);
  if (!in) return nullptr;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string data = bytes.str();
  return std::unique_ptr<CKL_XMLElement>(CKL_XMLElement::Parse(data.data(), data.size()));
}

std::unordered_map<std::u16string, std::u16string> IndexStrings(const CKL_XMLElement* root) {
  std::unordered_map<std::u16string, std::u16string> strings;
  const CKL_XMLElement* section = root ? root->GetElement("", "Strings", 0) : nullptr;
  if (!section) return strings;
  const KL_INT32 count = section->CountChildren();
  for (KL_INT32 i = 0; i < count; ++i) {
    const CKL_XMLElement* item = section->GetElement(i);
    if (!item) continue;
    const CKL_WideString id = item->GetAttrString("id");
    strings.emplace(
        std::u16string(static_cast<const char16_t*>(id), static_cast<size_t>(id.GetLength())),
        Reader_UnescapeText(item->GetAttrString("text")));
  }
  return strings;
}

void ReplaceDocument(std::unique_ptr<CKL_XMLElement> document) {
  std::unordered_map<std::u16string, std::u16string> strings = IndexStrings(document.get());
  std::unique_ptr<CKL_XMLElement> old;
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    old = std::move(State().document);
    State().document = std::move(document);
    State().strings.swap(strings);
  }
}

// The built-in configuration data block, read once from the program's
// resources; empty when the program carries none.
const CReader_ConfigData& BuiltinConfigData() {
  static const CReader_ConfigData* data = [] {
    auto* config = new CReader_ConfigData;
    HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(CReader_ConfigData::kResourceId),
                                   CReader_ConfigData::kResourceType);
    if (resource) {
      const void* bytes = LockResource(LoadResource(nullptr, resource));
      if (bytes) {
        config->SetData(static_cast<const KL_BYTE*>(bytes), SizeofResource(nullptr, resource));
        config->BuildIndex();
      }
    }
    return config;
  }();
  return *data;
}

CKL_WideString ProgramStringTable(UINT id) {
  const char16_t* text = nullptr;
  const int length = LoadStringW(FwGetResourceHandle(), id, reinterpret_cast<LPWSTR>(&text), 0);
  if (length <= 0 || !text) return {};
  return CKL_WideString(text, length);
}

}  // namespace language_detail

CKL_WideString Reader_GetProgramFolder() {
  using namespace language_detail;
  if (!State().folder.IsEmpty()) return State().folder;
  char16_t path[4096] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
  CKL_WideString folder(path, static_cast<int>(length));
  int slash = -1;
  for (int i = 0; i < folder.GetLength(); ++i)
    if (folder[i] == u'/' || folder[i] == u'\\') slash = i;
  return folder.Left(slash + 1);
}

void Reader_SetProgramFolder(const CKL_WideString& folder) {
  CKL_WideString with_separator = folder;
  if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != u'/') with_separator += u'/';
  language_detail::State().folder = with_separator;
}

int Reader_ReadLocalConfig(KL_UINT16* id, CKL_WideString* key_lang) {
  const std::unique_ptr<CKL_XMLElement> root =
      language_detail::ParseFile(Reader_GetProgramFolder() + u"LocalConfig.xml");
  if (!root) return 0;
  const CKL_XMLElement* lang_id = root->GetElement("", "LangId", 0);
  const CKL_XMLElement* key = root->GetElement("", "KeyLang", 0);
  if (!lang_id || !key) return 0;
  const CKL_WideString id_text = lang_id->GetAttrString("value");
  const CKL_WideString key_text = key->GetAttrString("value");
  if (id_text.IsEmpty() || key_text.IsEmpty()) return 0;
  if (id) *id = static_cast<KL_UINT16>(id_text.GetInteger());
  if (key_lang) *key_lang = key_text;
  return 1;
}

KL_UINT16 Reader_GetConfiguredLanguage() {
  KL_UINT16 id = 0;
  const bool read = Reader_ReadLocalConfig(&id, nullptr) != 0;
  language_detail::State().configured = read;
  return read && id ? id : kReaderBuiltinLanguage;
}

void Reader_InitLanguage() {
  language_detail::State().highest = kReaderLastLanguage;
  Reader_SelectLanguage(Reader_GetConfiguredLanguage());
  language_detail::State().initialised = true;
}

int Reader_IsTranslationActive() {
  if (!language_detail::State().initialised) Reader_InitLanguage();
  return language_detail::State().configured ? 1 : 0;
}

void Reader_SelectLanguage(KL_UINT16 id) {
  using namespace language_detail;
  LanguageState& state = State();
  const KL_UINT16 effective =
      id >= kReaderFirstLanguage && id <= state.highest ? id : kReaderBuiltinLanguage;
  const CKL_WideString path = Reader_GetLanguageFilePath(effective);
  if (path.IsEmpty()) {
    ReplaceDocument(nullptr);
    state.current = kReaderBuiltinLanguage;
    state.configured = false;
    return;
  }
  if (!FileExists(path)) {
    if (state.configured)
      state.configured = false;
    else if (state.request)
      state.request(Reader_GetLanguageFileName(effective), Reader_OnLanguageFileObtained);
  }
  if (!FileExists(path)) return;
  state.current = effective;
  ReplaceDocument(nullptr);
  ReplaceDocument(ParseFile(path));
}

void Reader_OnLanguageFileObtained(const char16_t* name) {
  if (!name) return;
  const CKL_WideString obtained(name);
  if (obtained.Find(u"lang") < 0) return;
  for (const Reader_LanguageInfo& info : language_detail::kLanguages) {
    if (info.id != kReaderBuiltinLanguage && obtained.CompareNoCase(info.file_name) == 0) {
      Reader_SelectLanguage(info.id);
      return;
    }
  }
}

void Reader_FreeLanguage() { language_detail::ReplaceDocument(nullptr); }

KL_UINT16 Reader_UILanguageId() { return language_detail::State().current; }

int Reader_GetLanguageCount() { return static_cast<int>(std::size(language_detail::kLanguages)); }

int Reader_GetLanguageInfo(int index, Reader_LanguageInfo* info) {
  if (index < 0 || index >= Reader_GetLanguageCount() || !info) return 0;
  *info = language_detail::kLanguages[index];
  return 1;
}

CKL_WideString Reader_GetLanguageFileName(KL_UINT16 id) {
  for (const Reader_LanguageInfo& info : language_detail::kLanguages)
    if (info.id == id) return info.file_name;
  return {};
}

CKL_WideString Reader_GetLanguageFilePath(KL_UINT16 id) {
  const CKL_WideString name = Reader_GetLanguageFileName(id);
  if (name.IsEmpty()) return {};
  return Reader_GetProgramFolder() + u"lang/" + name;
}

void Reader_SetLanguageFileRequestHook(Reader_LanguageFileRequest hook) {
  language_detail::State().request = hook;
}

const CKL_XMLElement* Reader_GetLanguageDocument() {
  return language_detail::State().document.get();
}

void Reader_LoadString(CKL_WideString& text, UINT id) { Reader_LoadStringEx(text, nullptr, id); }

void Reader_LoadStringEx(CKL_WideString& text, CReader_ResourceModule* resources, UINT id) {
  using namespace language_detail;
  {
    // Decimal ids hold no letters, so the exact key finds what the
    // case-blind walk over the items would.
    std::lock_guard<std::mutex> lock(State().mutex);
    // Without a language file (the built-in language) there is nothing to
    // look for, and no key is made.
    if (!State().strings.empty()) {
      const std::string digits = std::to_string(id);
      const auto found = State().strings.find(std::u16string(digits.begin(), digits.end()));
      if (found != State().strings.end() && !found->second.empty()) {
        text = CKL_WideString(found->second.data(), static_cast<int>(found->second.size()));
        return;
      }
    }
  }
  text.Empty();
  if (resources) {
    resources->LoadString(text, id);
    return;
  }
  if (Reader_LoadBuiltinString(text, id)) return;
  text = ProgramStringTable(id);
}

bool Reader_LoadBuiltinString(CKL_WideString& text, UINT id) {
  CKL_ByteString bytes;
  if (!language_detail::BuiltinConfigData().GetString(id, bytes)) return false;
  text = CKL_WideString::FromLocal(bytes, bytes.GetLength());
  return true;
}
