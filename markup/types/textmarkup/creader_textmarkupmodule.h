// The built-in module "CommentAnnot" of the text markups: it owns the six
// handlers (one per subtype) and the six tools, puts the tools on the
// "Comments" toolbar and into the "Comments" menu, adds the markup items
// to the text selection's "Select" context menu, keeps the colour and
// opacity that new markups get, and carries its pictures and texts.
// Other code reaches it through Reader_GetTextMarkupModule.
#ifndef MARKUP_TYPES_TEXTMARKUP_CREADER_TEXTMARKUPMODULE_H_
#define MARKUP_TYPES_TEXTMARKUP_CREADER_TEXTMARKUPMODULE_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "app/chrome/creader_builtinresdata.h"
#include "app/objects/application/creader_module.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CKL_DIBSource;
class CReader_App;
class CReader_CommentPropertyState;
class CReader_ResourcePack;
class CReader_TextMarkupAppEvents;
class CReader_TextMarkupDocEvents;
class CReader_TextMarkupHandler;
class CReader_TextMarkupPropertySink;
class CReader_TextMarkupTool;
class IReader_App;
class IReader_Document;

inline constexpr char kTextMarkupModuleName[] = "CommentAnnot";

// The module's texts.
enum : uint32_t {
  kTmTextHighlight = 27401,
  kTmTextUnderline = 27402,
  kTmTextSquiggly = 27403,
  kTmTextStrikeout = 27404,
  kTmTextInsertText = 27405,
  kTmTextReplace = 27406,
  kTmTextCreate = 27407,
  kTmTextOpacity = 27408,
  kTmTextColor = 27409,
  kTmTextChange = 27411,
  kTmTextTitleHighlight = 27424,
  kTmTextTitleReplace = 27429,
  kTmTextProperties = 27430,
};

class CReader_TextMarkupModule : public CReader_Module {
 public:
  // The Init steps run separately (Reader_GetTextMarkupModule runs them).
  CReader_TextMarkupModule();
  ~CReader_TextMarkupModule() override;
  CReader_TextMarkupModule(const CReader_TextMarkupModule&) = delete;
  CReader_TextMarkupModule& operator=(const CReader_TextMarkupModule&) = delete;

  void Release() override { delete this; }
  CKL_ByteString GetName() override { return kTextMarkupModuleName; }

  // Registers the property sink, the event listeners, the handlers, the
  // tools with their buttons and menu items, and the "Select" builder.
  // Answers 1.
  int32_t Init(CReader_App* app, HINSTANCE instance);

  CReader_App* GetApp() const { return app_; }
  // The colour (0x00BBGGRR) and opacity (percent) that new markups get.
  uint32_t GetCurrentColor() const { return current_color_; }
  int32_t GetCurrentOpacity() const { return current_opacity_; }
  void SetCurrentColor(uint32_t color) { current_color_ = color; }
  void SetCurrentOpacity(int32_t opacity) { current_opacity_ = opacity; }

  // The tool's stored defaults (section "Comments"); see
  // reader_textmarkupsettings.h.
  uint32_t ReadToolColor(const CKL_ByteString& tool);
  int32_t ReadToolOpacity(const CKL_ByteString& tool);
  void WriteToolColor(const CKL_ByteString& tool, uint32_t color);
  void WriteToolOpacity(const CKL_ByteString& tool, int32_t opacity);

  // Borrowed: the module's tool of that name, or null.
  CReader_TextMarkupTool* FindTool(const CKL_ByteString& name);
  // Borrowed: the module's handler of that subtype, or null.
  CReader_TextMarkupHandler* FindHandler(const CKL_ByteString& subtype);
  // Makes the current colour and opacity follow the focused markup or the
  // current tool and shows them on the property toolbar.
  void RefreshProperties();
  // A module text (the active language file first); empty without one.
  CKL_WideString LoadText(uint32_t id);
  // Borrowed: the comment property toolbar's state, or null.
  CReader_CommentPropertyState* GetPropertyState() const;

  // The "Select" context menu builder (data: the module, argument: the
  // CReader_Menu being built).
  static void BuildSelectMenu(void* module, void* menu);
  // The buttons', menu items' and context items' procedures (data: the
  // command record).
  static int OnToolCommand(void* data);
  static int CanUseTool(void* data);
  static int IsToolCurrent(void* data);
  static int ApplyFromContext(void* data);
  // Sets the texts of the buttons and menu items again.
  void Relabel();

 private:
  struct PackRelease {
    void operator()(CReader_ResourcePack* pack) const;
  };

  void AddToolbarButton(CReader_TextMarkupTool* tool, int32_t row);
  void AddMenuItem(CReader_TextMarkupTool* tool, int32_t row);
  CKL_DIBSource* LoadImage(uint32_t id);

  CReader_App* app_ = nullptr;
  HINSTANCE instance_ = nullptr;
  CReader_CompiledResData res_data_;
  std::unique_ptr<CReader_ResourcePack, PackRelease> pack_;
  uint32_t current_color_ = 0x00FF00;
  int32_t current_opacity_ = 100;
  std::unique_ptr<CReader_TextMarkupPropertySink> sink_;
  std::unique_ptr<CReader_TextMarkupAppEvents> app_events_;
  std::unique_ptr<CReader_TextMarkupDocEvents> doc_events_;
  std::vector<std::unique_ptr<CKL_DIBSource>> bitmaps_;
  std::vector<std::unique_ptr<CReader_TextMarkupHandler>> handlers_;
  std::vector<std::unique_ptr<CReader_TextMarkupTool>> tools_;
  uint8_t separator_added_ = 0;
  int32_t select_menu_registered_ = 0;
};

// Borrowed: the module registered as "CommentAnnot"; when there is none,
// a new one after its Init (owned by the caller, who registers it: the
// factory table's entry hands it to the application). Null for a null
// application or when the module cannot be made.
CReader_TextMarkupModule* Reader_GetTextMarkupModule(CReader_App* app, HINSTANCE instance);
// The factory entry of the module table.
CReader_Module* Reader_CreateTextMarkupModule(HINSTANCE instance, CReader_App* app);
// A module text; empty without an application or module.
CKL_WideString Reader_LoadModuleString(IReader_App* app, uint32_t id);
// Borrowed: the registered module, or null (never makes one).
CReader_TextMarkupModule* Reader_FindTextMarkupModule(IReader_App* app);

#endif  // MARKUP_TYPES_TEXTMARKUP_CREADER_TEXTMARKUPMODULE_H_
