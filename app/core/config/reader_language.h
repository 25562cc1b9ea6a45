// The interface language: the process-wide active language and its parsed
// language file, the installation's configured language, and the
// translation of strings, dialogs and menus from it. Every text falls back
// to the program's English resources when no translation is found.
#ifndef APP_CORE_CONFIG_READER_LANGUAGE_H_
#define APP_CORE_CONFIG_READER_LANGUAGE_H_

#include "base/ckl_widestring.h"
#include "base/kl_types.h"
#include "platform/system/win_fwd.h"
#include "platform/system/win_types.h"

class CKL_XMLElement;
class CReader_ResourceModule;

// The built-in English of the resources; it has no language file.
inline constexpr KL_UINT16 kReaderBuiltinLanguage = 49001;
// English as a file; module language objects take it as "no file".
inline constexpr KL_UINT16 kReaderEnglishFileLanguage = 49011;
inline constexpr KL_UINT16 kReaderFirstLanguage = 49002;
inline constexpr KL_UINT16 kReaderLastLanguage = 49037;

struct Reader_LanguageInfo {
  KL_UINT16 id = 0;
  const char16_t* name = nullptr;
  const char16_t* file_name = nullptr;
};

// The folder of the program file, ending in a separator; the configured
// language file and the "lang" folder lie there.
CKL_WideString Reader_GetProgramFolder();
// Tests point the program folder elsewhere; an empty folder restores the
// program's own.
void Reader_SetProgramFolder(const CKL_WideString& folder);

void Reader_InitLanguage();
// Whether the installation configures a fixed language (initialises on
// first use).
int Reader_IsTranslationActive();
// The configured language id, or 49001; sets the configured flag.
KL_UINT16 Reader_GetConfiguredLanguage();
// 1 with both values when "LocalConfig.xml" gives a LangId and a KeyLang;
// otherwise 0.
int Reader_ReadLocalConfig(KL_UINT16* id, CKL_WideString* key_lang);
void Reader_SelectLanguage(KL_UINT16 id);
// The completion of a language file request: selects the language whose
// file has this name.
void Reader_OnLanguageFileObtained(const char16_t* name);
void Reader_FreeLanguage();
// The current language id (49001 when built-in English).
KL_UINT16 Reader_UILanguageId();

int Reader_GetLanguageCount();
int Reader_GetLanguageInfo(int index, Reader_LanguageInfo* info);
// The table's file name of id; empty for ids outside the table.
CKL_WideString Reader_GetLanguageFileName(KL_UINT16 id);
CKL_WideString Reader_GetLanguageFilePath(KL_UINT16 id);

// The application object asks for a missing language file; it later calls
// completion with the file's name once it has placed the file. Without a
// hook nothing is requested and the language stays.
using Reader_LanguageFileCompletion = void (*)(const char16_t* name);
using Reader_LanguageFileRequest = void (*)(const CKL_WideString& file_name,
                                            Reader_LanguageFileCompletion completion);
void Reader_SetLanguageFileRequestHook(Reader_LanguageFileRequest hook);

// String resource id: the language file's text, else the caller's module,
// else the built-in configuration data, else the program's string table.
// Safe on any thread.
void Reader_LoadString(CKL_WideString& text, UINT id);
void Reader_LoadStringEx(CKL_WideString& text, CReader_ResourceModule* resources, UINT id);
// The built-in configuration data's text for a string id; false when the
// program carries none.
bool Reader_LoadBuiltinString(CKL_WideString& text, UINT id);

// The resource key of a dialog or menu: a number written in decimal, or the
// resource name.
CKL_WideString Reader_ResourceKey(LPCWSTR id);
// The text of a key in a section of a language document ("Menus",
// "Dialogs", "Strings"); sub_key searched under the key item unless empty or
// "0". attribute "All Attrib" answers text, left, top, width and height,
// each followed by "|||", when the item has all five.
CKL_WideString Reader_LookupTranslation(const CKL_XMLElement* root, const char* section,
                                        const CKL_WideString& key, const CKL_WideString& sub_key,
                                        const char* attribute);
// "\t" and "\n" from the start; the first other backslash ends the
// unescaping and the rest stays as it stands.
CKL_WideString Reader_UnescapeText(const CKL_WideString& text);

// Dialogs: the window and each descendant from the active document. 0 when
// no language document is active.
BOOL Reader_TranslateDialog(HWND hwnd, LPCWSTR id);
BOOL Reader_TranslateDialogFromModule(CReader_ResourceModule* resources, HWND hwnd, LPCWSTR id);
// One window from a document: text, and the place and size when given.
void Reader_TranslateWindow(const CKL_XMLElement* root, HWND hwnd, const CKL_WideString& key);

// Menus: reset from module's menu resource id, then translated.
void Reader_TranslateMenu(HINSTANCE module, HMENU menu, LPCWSTR id);
void Reader_TranslateMenuNoReset(HINSTANCE module, HMENU menu, LPCWSTR id);
void Reader_ResetMenuTexts(HINSTANCE module, HMENU menu, LPCWSTR id);
void Reader_TranslateMenuItems(HMENU menu, const CKL_WideString& menu_key,
                               const CKL_WideString& parent_key);
// The same from a module's own document, every pop-up keyed by position.
void Reader_TranslateModuleMenuItems(const CKL_XMLElement* root, HMENU menu,
                                     const CKL_WideString& menu_key,
                                     const CKL_WideString& parent_key);

// A menu-bar model's item as the translation sees it; the object model's
// menu bar implements it.
class IReader_MenuModelItem {
 public:
  virtual ~IReader_MenuModelItem() = default;
  virtual bool IsSeparator() const = 0;
  virtual UINT GetCommandId() const = 0;
  virtual CKL_WideString GetTitle() const = 0;
  virtual int CountSubItems() const = 0;
  virtual IReader_MenuModelItem* GetSubItem(int index) const = 0;
  virtual void SetButtonText(const CKL_WideString& text) = 0;
};
// The top-level items of the main frame's menu-bar models; null when the
// model is absent.
class IReader_MenuModel {
 public:
  virtual ~IReader_MenuModel() = default;
  virtual int CountItems() const = 0;
  virtual IReader_MenuModelItem* GetItem(int index) const = 0;
};
using Reader_MenuModelSource = IReader_MenuModel* (*)();
void Reader_SetMenuModelHooks(Reader_MenuModelSource menu_bar, Reader_MenuModelSource app_menu);
void Reader_TranslateMenuBar(UINT id);
void Reader_TranslateAppMenu(UINT id);
// The translation of a model from a document, for the two above.
void Reader_TranslateMenuModel(const CKL_XMLElement* root, IReader_MenuModel* model, UINT id);

// The active language document, borrowed; null when none. The UI thread
// only (the document changes only there).
const CKL_XMLElement* Reader_GetLanguageDocument();

#endif  // APP_CORE_CONFIG_READER_LANGUAGE_H_
