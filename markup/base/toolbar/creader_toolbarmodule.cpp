#include "markup/base/toolbar/creader_toolbarmodule.h"

#include <cstdlib>
#include <new>
#include <string>

#include "app/chrome/creader_resourcepack.h"
#include "app/core/images/reader_pngpicture.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/tools/creader_tool.h"
#include "app/objects/ui/creader_uimanager.h"
#include "markup/base/toolbar/creader_fontnamelist.h"
#include "markup/base/toolbar/creader_textformatstate.h"
#include "markup/base/toolbar/reader_toolbarpack.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/framework/fw_wnd.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_combo_box_button.h"

namespace toolbarmodule_detail {

// A Format button: its command, label and description ids, and its
// pictures in the classic and the tabbed toolbar mode.
struct FormatButton {
  int32_t command;
  uint32_t label;
  uint32_t description;
  uint32_t classic_image;
  uint32_t tabbed_image;
};

constexpr FormatButton kFormatButtons[] = {
    {kFormatFontName, 26078, 26002, 26015, 26113},
    {kFormatFontSize, 26079, 26043, 26015, 26113},
    {kFormatTextColor, 26080, 26004, 26015, 26113},
    {kFormatBorderColor, 26081, 26005, 26016, 26106},
    {kFormatFillColor, 26082, 26006, 26017, 26104},
    {kFormatBold, 26083, 26007, 26018, 26105},
    {kFormatItalic, 26084, 26008, 26019, 26110},
    {kFormatAlignLeft, 26085, 26009, 26020, 26102},
    {kFormatAlignCenter, 26086, 26010, 26021, 26101},
    {kFormatAlignRight, 26087, 26011, 26022, 26103},
    {kFormatCharSpacing, 26088, 26012, 26023, 26107},
    {kFormatHorzScale, 26089, 26013, 26024, 26109},
    {kFormatLineLeading, 26090, 26014, 26025, 26111},
};

constexpr FormatButton kPropertyButtons[] = {
    {kPropertyColor, 26091, 26027, 26029, 26108},
    {kPropertyOpacity, 26092, 26028, 26030, 26112},
};

constexpr uint32_t kFormatTitle = 26099, kPropertyTitle = 26100;
constexpr uint32_t kFormatListName = 26103, kPropertyListName = 26104;
constexpr uint32_t kFormatLayout = 26001, kPropertyLayout = 26026;
constexpr uint32_t kEditingBarTitle = 26043;
constexpr uint32_t kFirstStandardFont = 26094;
constexpr uint32_t kCbrsAlignTop = 0x2000;
constexpr int32_t kSplitArrow = 1;

const char16_t* const kFontSizes[] = {u"8",  u"9",  u"10", u"11", u"12", u"14", u"16", u"18",
                                      u"20", u"22", u"24", u"26", u"28", u"36", u"48", u"72"};

// The tools whose change keeps the Format bar in tabbed mode.
const char* const kFormatTools[] = {"Typewriter", "Textbox", "Callout",
                                    "Hand",       "Annot",   "TouchUp Text"};

bool IsFormatTool(CReader_Tool* tool) {
  if (!tool) return false;
  const CKL_ByteString name = tool->GetName();
  for (const char* known : kFormatTools) {
    if (name == known) return true;
  }
  return false;
}

// The boxes' user data: who the callbacks talk to. Freed with the button.
struct BoxData {
  CReader_App* app;
  CReader_FormatBarHandler* handler;
};

void FreeBoxData(void* data) { delete static_cast<BoxData*>(data); }

CKL_WideString PackString(CReader_App* app, CReader_ResourcePack* pack, uint32_t id) {
  return app && pack ? app->LoadStringFrom(pack, id) : CKL_WideString();
}

KitToolbarComboBoxButton* ComboOf(CReader_Toolbar* bar, int32_t id) {
  CReader_ToolButton* button = bar ? bar->FindButtonById(id) : nullptr;
  return button ? dynamic_cast<KitToolbarComboBoxButton*>(button->GetKitButton()) : nullptr;
}

// The leading decimal number of the text (digits with at most one full
// stop, after an optional sign), 0 when it has none.
float LeadingNumber(const CKL_WideString& text) {
  std::string number;
  int i = 0;
  if (i < text.GetLength() && (text[i] == u'-' || text[i] == u'+'))
    number.push_back(static_cast<char>(text[i++]));
  bool stop = false;
  for (; i < text.GetLength(); ++i) {
    const char16_t c = text[i];
    if (c >= u'0' && c <= u'9') {
      number.push_back(static_cast<char>(c));
    } else if (c == u'.' && !stop) {
      number.push_back('.');
      stop = true;
    } else {
      break;
    }
  }
  return static_cast<float>(std::strtod(number.c_str(), nullptr));
}

void SetButtonPictures(CReader_App* app, CReader_ResourcePack* pack, CReader_Toolbar* bar,
                       const FormatButton* buttons, size_t count) {
  const bool tabbed = app->IsTabbedToolbarMode() != 0;
  for (size_t i = 0; i < count; ++i) {
    CReader_ToolButton* button = bar->FindButtonById(buttons[i].command);
    if (!button) continue;
    std::unique_ptr<CKL_DIBSource> picture = Reader_LoadPngPackageWhenUsed(
        pack, tabbed ? buttons[i].tabbed_image : buttons[i].classic_image);
    if (picture) button->SetIcons(picture.get(), nullptr);
  }
}

void SetButtonTexts(CReader_App* app, CReader_ResourcePack* pack, CReader_Toolbar* bar,
                    const FormatButton* buttons, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    CReader_ToolButton* button = bar->FindButtonById(buttons[i].command);
    if (!button) continue;
    button->SetTooltip(PackString(app, pack, buttons[i].description));
    button->SetLabel(PackString(app, pack, buttons[i].label));
  }
}

void EnableTopDocking(CReader_Toolbar* bar) {
  KitToolbar* window = bar->GetBarWnd();
  if (window && window->m_hWnd) window->EnableDocking(kCbrsAlignTop);
}

void Relayout(CReader_Toolbar* bar) {
  KitToolbar* window = bar->GetBarWnd();
  if (window && window->m_hWnd) window->AdjustLayout();
}

}  // namespace toolbarmodule_detail

using namespace toolbarmodule_detail;

// ---- the module ----

CReader_Module* CReader_ToolbarModule::Create(HINSTANCE instance, CReader_App* app) {
  return new (std::nothrow) CReader_ToolbarModule(instance, app);
}

CReader_ToolbarModule::CReader_ToolbarModule(HINSTANCE instance, CReader_App* app)
    : instance_(instance), app_(app) {
  CReader_ToolbarPackScope scope;
  if (!app_ || !scope.pack()) return;
  app_->RegisterAppEventHandler(this);
  registered_ = 1;
  if (!format_handler_) format_handler_ = std::make_unique<CReader_FormatBarHandler>(app_);
  if (!property_handler_) property_handler_ = std::make_unique<CReader_PropertyBarHandler>(app_);
  MakeFormatBar(scope.pack());
  MakePropertyBar(scope.pack());
}

CReader_ToolbarModule::~CReader_ToolbarModule() {
  if (registered_ && app_) app_->UnregisterAppEventHandler(this);
  // The bars belong to the UI manager and may outlive the handlers.
  if (format_bar_ && format_bar_->GetHandler() == format_handler_.get())
    format_bar_->SetHandler(nullptr);
  if (property_bar_ && property_bar_->GetHandler() == property_handler_.get())
    property_bar_->SetHandler(nullptr);
}

void CReader_ToolbarModule::MakeFormatBar(CReader_ResourcePack* pack) {
  CReader_UIManager* ui = app_->GetUIManager();
  if (!ui) return;
  const CKL_ByteString name(kReaderFormatBarName);
  CReader_Toolbar* bar = ui->FindToolbar(name, nullptr);
  if (!bar) {
    bar = ui->CreateToolbar(name, PackString(app_, pack, kFormatTitle), format_handler_.get(), 1);
    if (bar) bar->SetDisplayTitle(PackString(app_, pack, kFormatListName));
  }
  format_bar_ = bar;
  if (!bar) return;
  HWND frame = app_->GetFrameWindowHandle();
  if (!bar->LoadFromPackage(pack, frame ? FwWnd::FromHandle(frame) : nullptr, kFormatLayout))
    return;
  SetButtonPictures(app_, pack, bar, kFormatButtons, std::size(kFormatButtons));
  EnableTopDocking(bar);
  SetFormatTexts(pack);
  for (int32_t id : {kFormatHorzScale, kFormatLineLeading}) {
    if (CReader_ToolButton* button = bar->FindButtonById(id)) button->MakeMenuButton(kSplitArrow);
  }
  Relayout(bar);
  EnableTopDocking(bar);
  GetFontListProvider();
  SetUpFontBoxes();
  bar->SetFrameManaged();
  bar->Show(0, 0);
}

void CReader_ToolbarModule::MakePropertyBar(CReader_ResourcePack* pack) {
  CReader_UIManager* ui = app_->GetUIManager();
  if (!ui) return;
  const CKL_ByteString name(kReaderPropertyBarName);
  CReader_Toolbar* bar = ui->FindToolbar(name, nullptr);
  if (!bar) {
    bar =
        ui->CreateToolbar(name, PackString(app_, pack, kPropertyTitle), property_handler_.get(), 1);
    if (bar) bar->SetDisplayTitle(PackString(app_, pack, kPropertyListName));
  }
  property_bar_ = bar;
  if (!bar) return;
  HWND frame = app_->GetFrameWindowHandle();
  if (!bar->LoadFromPackage(pack, frame ? FwWnd::FromHandle(frame) : nullptr, kPropertyLayout))
    return;
  SetButtonPictures(app_, pack, bar, kPropertyButtons, std::size(kPropertyButtons));
  EnableTopDocking(bar);
  SetPropertyTexts(pack);
  if (CReader_ToolButton* button = bar->FindButtonById(kPropertyOpacity))
    button->MakeMenuButton(kSplitArrow);
  Relayout(bar);
  EnableTopDocking(bar);
  bar->SetFrameManaged();
  bar->Show(0, 0);
}

void CReader_ToolbarModule::SetFormatTexts(CReader_ResourcePack* pack) {
  if (format_bar_)
    SetButtonTexts(app_, pack, format_bar_, kFormatButtons, std::size(kFormatButtons));
}

void CReader_ToolbarModule::SetPropertyTexts(CReader_ResourcePack* pack) {
  if (property_bar_)
    SetButtonTexts(app_, pack, property_bar_, kPropertyButtons, std::size(kPropertyButtons));
}

void CReader_ToolbarModule::SetUpFontBoxes() {
  CReader_ToolbarPackScope scope;
  if (CReader_ToolButton* name_box = format_bar_->FindButtonById(kFormatFontName)) {
    name_box->SetClientData(new BoxData{app_, format_handler_.get()}, FreeBoxData);
    name_box->MakeComboBox(200, 0, reinterpret_cast<intptr_t>(&Reader_OnFontNameChosen));
    if (auto* combo = dynamic_cast<KitToolbarComboBoxButton*>(name_box->GetKitButton())) {
      for (uint32_t i = 0; i < 5; ++i) {
        const CKL_WideString text = PackString(app_, scope.pack(), kFirstStandardFont + i);
        combo->AddItem(static_cast<const char16_t*>(text), i + 1);
      }
      combo->AddItem(u"", static_cast<DWORD_PTR>(-1));
      combo->SelectItem(1);
      name_box->SetEditText(CKL_WideString(combo->GetItem(1)));
    }
  }
  if (CReader_ToolButton* size_box = format_bar_->FindButtonById(kFormatFontSize)) {
    size_box->SetClientData(new BoxData{app_, format_handler_.get()}, FreeBoxData);
    size_box->MakeComboBox(50, 2, reinterpret_cast<intptr_t>(&Reader_OnFontSizeChosen));
    size_box->SetComboValues(0, 300);
    if (auto* combo = dynamic_cast<KitToolbarComboBoxButton*>(size_box->GetKitButton())) {
      for (const char16_t* size : kFontSizes) {
        combo->AddItem(size, static_cast<DWORD_PTR>(LeadingNumber(CKL_WideString(size))));
      }
      combo->SelectItem(4);
      size_box->SetEditText(CKL_WideString(u"12"));
    }
  }
}

CReader_TextFormatState* CReader_ToolbarModule::GetTextFormatState() const {
  return format_handler_ ? format_handler_->GetState() : nullptr;
}

CReader_CommentPropertyState* CReader_ToolbarModule::GetCommentPropertyState() const {
  return property_handler_ ? property_handler_->GetState() : nullptr;
}

CReader_FontNameList* CReader_ToolbarModule::GetFontNameList() {
  if (!font_names_) font_names_ = std::make_unique<CReader_FontNameList>();
  return font_names_.get();
}

CReader_FontListProvider* CReader_ToolbarModule::GetFontListProvider() {
  if (!font_provider_) font_provider_ = std::make_unique<CReader_FontListProvider>(app_);
  return font_provider_.get();
}

int32_t CReader_ToolbarModule::LoadInstalledFonts(int32_t flag) {
  if (!flag || fonts_loaded_) return fonts_loaded_;
  fonts_loaded_ = 1;
  CReader_FontNameList* list = GetFontNameList();
  KitToolbarComboBoxButton* combo = ComboOf(format_bar_, kFormatFontName);
  if (!list || !combo) return fonts_loaded_;
  for (int32_t i = 0; i < list->Count(); ++i) {
    CKL_WideString list_name, alternate;
    list->Get(i, list_name, alternate);
    bool found = false;
    for (int item = 0; item < combo->GetCount() && !found; ++item) {
      const CKL_WideString text(combo->GetItem(item));
      found =
          text.GetLength() >= list_name.GetLength() &&
          text.Left(list_name.GetLength()).CompareNoCase(static_cast<const char16_t*>(list_name)) ==
              0;
    }
    if (found) continue;
    const int at = combo->GetCount();
    combo->AddItem(static_cast<const char16_t*>(list_name), static_cast<DWORD_PTR>(at + 1));
  }
  return fonts_loaded_;
}

void CReader_ToolbarModule::OnUILanguageChanged() {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (!ui) return;
  CReader_ToolbarPackScope scope;
  CReader_ResourcePack* pack = scope.pack();
  if (CReader_Toolbar* bar = ui->FindToolbar(CKL_ByteString(kReaderFormatBarName), nullptr)) {
    const CKL_WideString title = PackString(app_, pack, kFormatTitle);
    bar->SetTitle(title);
    bar->SetDisplayTitle(title);
    SetButtonTexts(app_, pack, bar, kFormatButtons, std::size(kFormatButtons));
  }
  if (CReader_Toolbar* bar = ui->FindToolbar(CKL_ByteString(kReaderPropertyBarName), nullptr)) {
    const CKL_WideString title = PackString(app_, pack, kPropertyTitle);
    bar->SetTitle(title);
    bar->SetDisplayTitle(title);
    SetButtonTexts(app_, pack, bar, kPropertyButtons, std::size(kPropertyButtons));
  }
  if (CReader_Toolbar* bar = ui->FindToolbar(CKL_ByteString("ShowHideToolbarEditing"), nullptr)) {
    const CKL_WideString title = PackString(app_, pack, kEditingBarTitle);
    bar->SetTitle(title);
    bar->SetDisplayTitle(title);
  }
}

void CReader_ToolbarModule::OnCurrentToolChanged(CReader_Tool* previous, CReader_Tool* current) {
  if (!previous || !app_ || !app_->IsTabbedToolbarMode()) return;
  CReader_TextFormatState* state = GetTextFormatState();
  if (!state || !state->IsFormatBarVisible()) return;
  if (!IsFormatTool(previous)) return;
  if (!current || current->GetName().IsEmpty() || !IsFormatTool(current)) state->ShowFormatBar(0);
}

// ---- look-ups ----

CReader_ToolbarModule* Reader_GetToolbarModule(CReader_App* app) {
  CReader_Module* module = app ? app->GetModuleByName(kReaderToolbarModuleName) : nullptr;
  return dynamic_cast<CReader_ToolbarModule*>(module);
}

CReader_TextFormatState* Reader_GetToolbarModuleObject(CReader_App* app) {
  CReader_ToolbarModule* module = Reader_GetToolbarModule(app);
  return module ? module->GetTextFormatState() : nullptr;
}

CReader_FontListProvider* Reader_GetToolbarAccessor(CReader_App* app) {
  CReader_ToolbarModule* module = Reader_GetToolbarModule(app);
  return module ? module->GetFontListProvider() : nullptr;
}

CReader_CommentPropertyState* Reader_GetCommentPropertyState(CReader_App* app) {
  CReader_ToolbarModule* module = Reader_GetToolbarModule(app);
  return module ? module->GetCommentPropertyState() : nullptr;
}

CKL_WideString Reader_LoadToolbarString(CReader_App* app, uint32_t id) {
  CReader_ToolbarPackScope scope;
  return PackString(app, scope.pack(), id);
}

void Reader_RecolorBitmap(CKL_Bitmap* bitmap, int32_t fill_transparent, uint32_t placeholder,
                          uint32_t color) {
  if (!bitmap || !bitmap->GetBuffer()) return;
  const uint8_t red = color & 0xFF, green = (color >> 8) & 0xFF, blue = (color >> 16) & 0xFF;
  const uint8_t from_red = placeholder & 0xFF, from_green = (placeholder >> 8) & 0xFF,
                from_blue = (placeholder >> 16) & 0xFF;
  uint8_t* bytes = bitmap->GetBuffer();
  const size_t total = static_cast<size_t>(bitmap->GetHeight()) * bitmap->GetPitch();
  for (size_t at = 0; at + 4 <= total; at += 4) {
    uint8_t* pixel = bytes + at;  // blue, green, red, alpha
    if (fill_transparent) {
      if (pixel[3] != 0) continue;
      pixel[3] = 255;
    } else if (pixel[0] != from_blue || pixel[1] != from_green || pixel[2] != from_red) {
      continue;
    }
    pixel[0] = blue;
    pixel[1] = green;
    pixel[2] = red;
  }
}

void Reader_RecolorToolbarImage(CReader_App* app, CReader_ToolButton* button, uint32_t image_id,
                                int32_t fill_transparent, uint32_t placeholder, uint32_t color) {
  if (!app || !button) return;
  CReader_ToolbarPackScope scope;
  if (!scope.pack()) return;
  std::unique_ptr<CKL_Bitmap> picture(app->LoadPackImage(scope.pack(), image_id));
  if (!picture || !picture->GetBuffer()) return;
  Reader_RecolorBitmap(picture.get(), fill_transparent, placeholder, color);
  if (!button->ReplaceIcons(picture.get(), nullptr)) button->SetIcons(picture.get(), nullptr);
}

// ---- the boxes' callbacks ----

void Reader_OnFontNameChosen(void* user_data, const CKL_WideString& text) {
  auto* data = static_cast<BoxData*>(user_data);
  CReader_TextFormatState* state = data && data->handler ? data->handler->GetState() : nullptr;
  if (!state) return;
  state->SetFontName(text);
  data->handler->OnCommand(kFormatFontName);
}

void Reader_OnFontSizeChosen(void* user_data, const CKL_WideString& text) {
  auto* data = static_cast<BoxData*>(user_data);
  CReader_TextFormatState* state = data && data->handler ? data->handler->GetState() : nullptr;
  if (!state) return;
  state->SetFontSize(LeadingNumber(text));
  data->handler->OnCommand(kFormatFontSize);
}
