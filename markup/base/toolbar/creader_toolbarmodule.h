// The built-in module "Toolbar": the comment property bars "Format" (font,
// colours, bold, italic, alignment, spacing, scale and leading of
// typewritten text) and "Property" (colour and opacity of markups), their
// handlers and states, and the installed-font list. The bars keep no
// values of their own: each handler owns a state that editors attach to.
#ifndef MARKUP_BASE_TOOLBAR_CREADER_TOOLBARMODULE_H_
#define MARKUP_BASE_TOOLBAR_CREADER_TOOLBARMODULE_H_

#include <cstdint>
#include <memory>

#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_module.h"
#include "app/objects/ui/creader_toolbars.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CKL_Bitmap;
class CReader_App;
class CReader_CommentPropertyState;
class CReader_FontListProvider;
class CReader_FontNameList;
class CReader_OpacityPopup;
class CReader_ResourcePack;
class CReader_TextFormatState;
class CReader_ToolButton;
class FwCmdUI;

inline constexpr char kReaderToolbarModuleName[] = "Toolbar";
inline constexpr char kReaderFormatBarName[] = "Format";
inline constexpr char kReaderPropertyBarName[] = "Property";

// Command ids of the bars' buttons (also their resource ids).
enum : int32_t {
  kFormatFontName = 26002,
  kFormatFontSize = 26043,
  kFormatTextColor = 26004,
  kFormatBorderColor = 26005,
  kFormatFillColor = 26006,
  kFormatBold = 26007,
  kFormatItalic = 26008,
  kFormatAlignLeft = 26009,
  kFormatAlignCenter = 26010,
  kFormatAlignRight = 26011,
  kFormatCharSpacing = 26012,
  kFormatHorzScale = 26013,
  kFormatLineLeading = 26014,
  kPropertyColor = 26027,
  kPropertyOpacity = 26028,
};

// Picture ids of the three colour buttons and their placeholder colours
// (0x00BBGGRR), which the current colour replaces.
inline constexpr uint32_t kTextColorImage = 26015, kTextColorImageTabbed = 26113;
inline constexpr uint32_t kBorderColorImage = 26016, kBorderColorImageTabbed = 26106;
inline constexpr uint32_t kFillColorImage = 26017, kFillColorImageTabbed = 26104;
inline constexpr uint32_t kTextPlaceholder = 0xFF9900;  // red 0, green 153, blue 255
inline constexpr uint32_t kFillPlaceholder = 0x4CEFB4;  // red 180, green 239, blue 76

// The interface a toolbar calls for its buttons; its base answers 1.
class CReader_FormatBarHandler : public CReader_ToolbarHandler {
 public:
  // app is borrowed and outlives the handler.
  explicit CReader_FormatBarHandler(CReader_App* app);
  ~CReader_FormatBarHandler() override;

  // CReader_ToolbarHandler: OnAttach keeps the toolbar and makes the
  // state; OnClick runs a box's callback for the two boxes and the command
  // for the others; OnDropDown runs the scale and leading commands.
  void OnAttach(CReader_Toolbar* toolbar) override;
  int32_t OnClick(int32_t button_id) override;
  void OnUpdate(int32_t button_id, FwCmdUI* state) override;
  void OnDropDown(int32_t button_id, int32_t same_id, int32_t left, int32_t top, int32_t right,
                  int32_t bottom) override;

  // 1 when the id is the bar's and a state exists.
  int32_t OnCommand(int32_t id);
  // 1 when handled; 0 without state, for an inactive state, or another id.
  int32_t Update(int32_t id, FwCmdUI* state);
  int32_t OnDropDown(int32_t id);

  // Borrowed: owned by the handler; null before OnAttach.
  CReader_TextFormatState* GetState() const { return state_.get(); }
  CReader_Toolbar* GetToolbar() const { return toolbar_; }
  int32_t IsInstalledFontsRequested() const { return fonts_requested_; }

 private:
  // The scale menu under button 26013; the chosen value, or the current
  // one when nothing was chosen.
  int32_t ChooseHorzScale(int32_t current);
  RECT ButtonRect(int32_t id);

  CReader_App* app_;
  CReader_Toolbar* toolbar_ = nullptr;
  std::unique_ptr<CReader_TextFormatState> state_;
  int32_t fonts_requested_ = 0;
};

class CReader_PropertyBarHandler : public CReader_ToolbarHandler {
 public:
  explicit CReader_PropertyBarHandler(CReader_App* app);
  ~CReader_PropertyBarHandler() override;

  void OnAttach(CReader_Toolbar* toolbar) override;
  int32_t OnClick(int32_t button_id) override;
  void OnUpdate(int32_t button_id, FwCmdUI* state) override;
  void OnDropDown(int32_t button_id, int32_t same_id, int32_t left, int32_t top, int32_t right,
                  int32_t bottom) override;

  int32_t OnCommand(int32_t id);
  int32_t Update(int32_t id, FwCmdUI* state);
  int32_t OnDropDown(int32_t id);
  // The popup's click check when it is shown, else 0.
  int32_t PreTranslate(HWND window);
  CReader_Tool* GetCurrentTool();

  // From the opacity popup: to the state and its sink.
  void OnOpacityChanged(int32_t value);
  void OnOpacityEditBegin();
  void OnOpacityEditEnd();

  CReader_CommentPropertyState* GetState() const { return state_.get(); }
  CReader_Toolbar* GetToolbar() const { return toolbar_; }
  // Borrowed: null until the opacity button was first used.
  CReader_OpacityPopup* GetOpacityPopup() const { return popup_.get(); }

 private:
  void ToggleOpacityPopup();

  CReader_App* app_;
  CReader_Toolbar* toolbar_ = nullptr;
  std::unique_ptr<CReader_CommentPropertyState> state_;
  std::unique_ptr<CReader_OpacityPopup> popup_;
};

class CReader_ToolbarModule : public CReader_Module, public CReader_AppEventHandler {
 public:
  // The factory entry: an owned module (ended with Release), or null when
  // out of memory.
  static CReader_Module* Create(HINSTANCE instance, CReader_App* app);

  CReader_ToolbarModule(HINSTANCE instance, CReader_App* app);
  ~CReader_ToolbarModule() override;
  CReader_ToolbarModule(const CReader_ToolbarModule&) = delete;
  CReader_ToolbarModule& operator=(const CReader_ToolbarModule&) = delete;

  void Release() override { delete this; }
  CKL_ByteString GetName() override { return kReaderToolbarModuleName; }

  // CReader_AppEventHandler.
  void OnUILanguageChanged() override;
  void OnCurrentToolChanged(CReader_Tool* previous, CReader_Tool* current) override;

  // Borrowed: the bars (null when absent), owned by the UI manager.
  CReader_Toolbar* GetFormatBar() const { return format_bar_; }
  CReader_Toolbar* GetPropertyBar() const { return property_bar_; }
  CReader_FormatBarHandler* GetFormatHandler() const { return format_handler_.get(); }
  CReader_PropertyBarHandler* GetPropertyHandler() const { return property_handler_.get(); }
  CReader_TextFormatState* GetTextFormatState() const;
  CReader_CommentPropertyState* GetCommentPropertyState() const;
  // Borrowed: made on first use, owned by the module.
  CReader_FontNameList* GetFontNameList();
  CReader_FontListProvider* GetFontListProvider();
  // With 0, the loaded flag; otherwise, the first time, fills the font
  // name box with the installed fonts. Returns the flag.
  int32_t LoadInstalledFonts(int32_t flag);

 private:
  void MakeFormatBar(CReader_ResourcePack* pack);
  void MakePropertyBar(CReader_ResourcePack* pack);
  void SetFormatTexts(CReader_ResourcePack* pack);
  void SetPropertyTexts(CReader_ResourcePack* pack);
  void SetUpFontBoxes();

  HINSTANCE instance_;
  CReader_App* app_;
  CReader_Toolbar* format_bar_ = nullptr;
  CReader_Toolbar* property_bar_ = nullptr;
  std::unique_ptr<CReader_FormatBarHandler> format_handler_;
  std::unique_ptr<CReader_PropertyBarHandler> property_handler_;
  std::unique_ptr<CReader_FontListProvider> font_provider_;
  std::unique_ptr<CReader_FontNameList> font_names_;
  int32_t fonts_loaded_ = 0;
  int32_t registered_ = 0;
};

// The look-ups other subsystems use: null without the module (or before
// its bars and states exist). Borrowed: valid while the module lives.
CReader_TextFormatState* Reader_GetToolbarModuleObject(CReader_App* app);
CReader_FontListProvider* Reader_GetToolbarAccessor(CReader_App* app);
CReader_CommentPropertyState* Reader_GetCommentPropertyState(CReader_App* app);
CReader_ToolbarModule* Reader_GetToolbarModule(CReader_App* app);

// Gives every pixel of a 32-bit bitmap (blue, green, red, alpha) equal to
// the placeholder the colour's red, green and blue, keeping its alpha; with
// fill_transparent, every fully transparent pixel instead, made opaque.
void Reader_RecolorBitmap(CKL_Bitmap* bitmap, int32_t fill_transparent, uint32_t placeholder,
                          uint32_t color);

// Loads the PNG picture of the module's pack, gives every pixel equal to
// the placeholder (or, with fill_transparent, every fully transparent
// pixel, made opaque) the colour's red, green and blue, and sets it as the
// button's picture. Nothing when the picture cannot be loaded.
void Reader_RecolorToolbarImage(CReader_App* app, CReader_ToolButton* button, uint32_t image_id,
                                int32_t fill_transparent, uint32_t placeholder, uint32_t color);

// The font name and font size boxes' callbacks: (the box's user data, the
// chosen or typed text).
using Reader_ToolbarBoxProc = void (*)(void* user_data, const CKL_WideString& text);
void Reader_OnFontNameChosen(void* user_data, const CKL_WideString& text);
void Reader_OnFontSizeChosen(void* user_data, const CKL_WideString& text);

// Reads the module pack's text (translations first); empty without one.
CKL_WideString Reader_LoadToolbarString(CReader_App* app, uint32_t id);

#endif  // MARKUP_BASE_TOOLBAR_CREADER_TOOLBARMODULE_H_
