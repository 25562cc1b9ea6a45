// CReader_FreeTextModule: the built-in module "FreeText" of typewriter
// text, text boxes and callouts. It owns the free text handler and the
// three creation tools, puts the tools on the "Comments" toolbar and into a
// "Freetext" sub-menu of the "Comments" menu, keeps the format new
// annotations get, and carries the pictures, cursors and texts of the
// whole free text feature. Other code reaches it through
// Reader_FindFreeTextModule and its texts through Reader_LoadFreeTextString.
#ifndef MARKUP_TYPES_FREETEXT_CREADER_FREETEXTMODULE_H_
#define MARKUP_TYPES_FREETEXT_CREADER_FREETEXTMODULE_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_module.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "markup/types/freetext/creader_freetextformat.h"
#include "platform/system/win_types.h"

class CKL_DIBSource;
class CReader_App;
class CReader_CalloutTool;
class CReader_FreeTextAnnotHandler;
class CReader_ResourcePack;
class CReader_TextboxTool;
class CReader_Tool;
class CReader_TypewriterTool;
class IReader_App;

inline constexpr char kFreeTextModuleName[] = "FreeText";

// The module's texts.
enum : uint32_t {
  kFtTextTypewriterTip = 26509,
  kFtTextTextboxTip = 26511,
  kFtTextCalloutTip = 26513,
  kFtTextTypewriter = 26514,
  kFtTextTextbox = 26515,
  kFtTextCallout = 26516,
  kFtTextTypewriterLabel = 26546,
  kFtTextTextboxLabel = 26547,
  kFtTextCalloutLabel = 26548,
  kFtTextChangeFont = 26549,
  kFtTextChangeFontSize = 26550,
  kFtTextChangeTextColor = 26551,
  kFtTextChangeBorderColor = 26552,
  kFtTextChangeFillColor = 26553,
  kFtTextChangeAlign = 26556,
  kFtTextChangeCharSpace = 26557,
  kFtTextChangeFontScale = 26558,
  kFtTextChangeLineLeading = 26559,
  kFtTextTyping = 26560,
  kFtTextCreate = 26561,
  kFtTextMove = 26562,
  kFtTextProperties = 26563,
  kFtTextSubMenu = 26565,
  kFtTextTypewriterItem = 26566,
  kFtTextCalloutItem = 26567,
  kFtTextTextboxItem = 26568,
  kFtTextChange = 26569,
  // The caption of one typing step inside the editor.
  kFtTextEditTyping = 26571,
};

// The group cursors of the module's package.
inline constexpr uint32_t kFreeTextCursor = 26506;
inline constexpr uint32_t kFreeTextCursor2 = 26507;

class CReader_FreeTextModule : public CReader_Module, public CReader_AppEventHandler {
 public:
  // Borrowed: the application outlives the module. Init builds the rest.
  CReader_FreeTextModule(HINSTANCE instance, CReader_App* app);
  ~CReader_FreeTextModule() override;
  CReader_FreeTextModule(const CReader_FreeTextModule&) = delete;
  CReader_FreeTextModule& operator=(const CReader_FreeTextModule&) = delete;

  void Release() override { delete this; }
  CKL_ByteString GetName() override { return kFreeTextModuleName; }

  // The construction steps: handler, tools, listeners, buttons and menu.
  // What cannot be allocated is skipped.
  void Init();

  // Borrowed: the format of new annotations, read from the settings on
  // first use; callers may change it, and the module stores it when it
  // ends. Never null.
  CReader_FreeTextFormat* GetFormat();
  // Sets the texts of the buttons and (outside the tabbed toolbar) of the
  // menu items again.
  void RefreshTexts();

  CReader_App* GetApp() const { return app_; }
  // Borrowed; null when it could not be made.
  CReader_FreeTextAnnotHandler* GetHandler() const { return handler_.get(); }
  CReader_TypewriterTool* GetTypewriterTool() const { return typewriter_.get(); }
  CReader_TextboxTool* GetTextboxTool() const { return textbox_.get(); }
  CReader_CalloutTool* GetCalloutTool() const { return callout_.get(); }
  // Borrowed: the module's tool of that name ("Typewriter", "Textbox",
  // "Callout"), or null.
  CReader_Tool* FindTool(const CKL_ByteString& name) const;
  // Returns an owned cursor of the module's package (DestroyCursor), or
  // null.
  HCURSOR LoadCursor(uint32_t id);

  // CReader_AppEventHandler: the menus and toolbars were built anew.
  void OnUILanguageChanged() override { RefreshTexts(); }
  void OnResetToolbars() override { RefreshTexts(); }

  // The buttons' and menu items' procedures (data: the command record).
  static int OnToolCommand(void* data);
  static int CanUseTool(void* data);
  static int IsToolCurrent(void* data);

 private:
  struct PackRelease {
    void operator()(CReader_ResourcePack* pack) const;
  };
  using Pack = std::unique_ptr<CReader_ResourcePack, PackRelease>;

  void AddButtons(CReader_ResourcePack* pack);
  void AddMenu(CReader_ResourcePack* pack);
  CKL_DIBSource* LoadImage(CReader_ResourcePack* pack, uint32_t id);

  HINSTANCE instance_;
  CReader_App* app_;
  std::unique_ptr<CReader_FreeTextAnnotHandler> handler_;
  std::unique_ptr<CReader_CalloutTool> callout_;
  std::unique_ptr<CReader_TextboxTool> textbox_;
  std::unique_ptr<CReader_TypewriterTool> typewriter_;
  std::unique_ptr<CReader_FreeTextFormat> format_;
  std::vector<std::unique_ptr<CKL_DIBSource>> bitmaps_;
  bool listeners_registered_ = false;
};

// The factory entry of the module table: the module after its Init, or
// null when it cannot be allocated.
CReader_Module* Reader_CreateFreeTextModule(HINSTANCE instance, CReader_App* app);
// Borrowed: the registered module, or null.
CReader_FreeTextModule* Reader_FindFreeTextModule(IReader_App* app);
// A text of the module's package, the active translation first; empty
// without an application or when the package cannot be opened.
CKL_WideString Reader_LoadFreeTextString(IReader_App* app, uint32_t id);
// Whether the free text tools can be used: an active document that is no
// dynamic XFA form and lets annotations be changed (permission 0x20).
bool Reader_IsFreeTextToolEnabled(IReader_App* app);

#endif  // MARKUP_TYPES_FREETEXT_CREADER_FREETEXTMODULE_H_
