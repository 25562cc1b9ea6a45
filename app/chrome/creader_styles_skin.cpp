// The skinned look: reading the skin, its pictures and the services other
// windows call directly.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>

#include "app/chrome/chrome_host.h"
#include "app/chrome/chrome_runtime_class.h"
#include "app/chrome/creader_skinlist.h"
#include "app/chrome/creader_styles.h"
#include "app/chrome/creader_styles_imp.h"
#include "app/chrome/look/creader_pngimage.h"
#include "app/core/config/reader_language.h"
#include "platform/gdi/gdi_bitmap_info.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/gdi/image_codecs.h"
#include "platform/kit/kit_global_data.h"
#include "platform/kit/kit_menu_images.h"
#include "platform/kit/kit_tag_reader.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

// The skin's state images, in the order they are loaded.
enum CReaderStyle::StateImage : int {
  kTabHeaders,
  kTabTabToolbar,
  kTabDiffTabToolbar,
  kTabPropertySheet,
  kTabCloseBtn,
  kMainBorder,
  kMainBorderMDIChild,
  kMainDialogBorder,
  kMainBorderCaption,
  kStatusBarBack,
  kStatusBarBackEX,
  kSysBtnBack,
  kSysBtnBack2,
  kMenuBorder,
  kMenuHighlight,
  kMenuHighlightDisabled,
  kMenuBarBtn,
  kMenuItemBack,
  kToolbarBtn,
  kStatusPlus,
  kStatusMinus,
  kStatusThumb,
  kStatusComboxButton,
  kStatusCombox,
  kMenuTabMenuBtn,
  kCaptionBarButton,
  kStateImageCount
};

// The plain images: glyphs and markers in 16 x 15 cells, the store
// dialogs' pictures whole.
enum CReaderStyle::PlainImage : int {
  kMarkerC,
  kMarkerR,
  kGlyphClose,
  kGlyphRestore,
  kGlyphMaximize,
  kGlyphMinimize,
  kGlyphStyle,
  kGlyphHelp,
  kGlyphSet,
  kGlyphCloseS,
  kGlyphRestoreS,
  kGlyphMaximizeS,
  kGlyphMinimizeS,
  kGlyphStyleS,
  kAppLeftImage,
  kSliderChannel,
  kSeparatorV,
  kSeparatorH,
  kFirstLoginImage,
  kPlainImageCount = kFirstLoginImage + 47
};

namespace skinned_look {

// The file names are held in the rows rather than pointed to, so that the
// tables hold no addresses and the loader need not write them at start.
struct StateImageInfo {
  char16_t name[32];
  int width, height;
  RECT corners, sides;
  COLORREF transparent;
  bool flipped;  // a top-to-bottom copy is kept too
};

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kNone = KitImageList::kNoColor;

constexpr StateImageInfo kStateImages[CReaderStyle::kStateImageCount] = {
    {u"Tabbar\\Tab_Headers.png", 37, 22, {16, 8, 16, 8}, {0, 0, 0, 0}, kMagenta, true},
    {u"Tabbar\\Tab_TabToolbar.png", 57, 24, {5, 5, 5, 2}, {0, 0, 0, 0}, kMagenta, true},
    {u"Tabbar\\Tab_DiffTabToolbar.png", 57, 24, {5, 5, 5, 2}, {0, 0, 0, 0}, kMagenta, true},
    {u"Tabbar\\Tab_PropertySheet.png", 57, 24, {5, 5, 5, 2}, {0, 0, 0, 0}, kMagenta, true},
    {u"Tabbar\\Tab_CloseBtn.png", 14, 14, {0, 0, 0, 0}, {0, 0, 0, 0}, RGB(244, 244, 244), false},
    {u"MainWnd\\Border.png", 35, 23, {17, 0, 17, 22}, {17, 0, 17, 17}, kNone, false},
    {u"MainWnd\\BorderMDIChild.png", 35, 23, {17, 0, 17, 22}, {17, 0, 17, 17}, kNone, false},
    {u"MainWnd\\DialogBorder.png", 35, 23, {17, 0, 17, 22}, {17, 0, 17, 17}, kNone, false},
    {u"MainWnd\\BorderCaption.png", 35, 31, {5, 5, 5, 3}, {0, 0, 0, 0}, kNone, false},
    {u"StatusBar\\StatusBar_Back.png", 35, 23, {5, 8, 5, 5}, {5, 8, 5, 5}, kNone, false},
    {u"StatusBar\\StatusBar_BackEX.png", 35, 23, {3, 8, 5, 5}, {5, 8, 5, 5}, kNone, false},
    // Kept twice: one copy per caption button set.
    {u"AppCaption\\SysBtn_Back.png", 29, 26, {2, 2, 2, 2}, {0, 0, 0, 0}, kNone, true},
    {u"AppCaption\\SysBtn_Back2.png", 29, 26, {2, 2, 2, 2}, {0, 0, 0, 0}, kNone, false},
    {u"Menu\\Border.png", 7, 7, {2, 2, 2, 2}, {1, 1, 1, 1}, kNone, false},
    {u"Menu\\MenuHighlight.png", 55, 22, {2, 2, 2, 2}, {0, 0, 0, 0}, kNone, false},
    {u"Menu\\MenuHighlightDisabled.png", 55, 22, {2, 2, 2, 2}, {0, 0, 0, 0}, kNone, false},
    {u"Menu\\MenuBarBtn.png", 22, 19, {4, 4, 4, 4}, {4, 4, 4, 4}, kNone, false},
    {u"Menu\\Item_Back.png", 20, 20, {2, 2, 2, 2}, {0, 0, 0, 0}, kNone, false},
    {u"Toolbar\\Btn.png", 22, 22, {2, 2, 2, 2}, {0, 0, 0, 0}, kNone, false},
    {u"StatusBar\\Plus.png", 18, 18, {0, 0, 0, 0}, {0, 0, 0, 0}, kNone, false},
    {u"StatusBar\\Minus.png", 18, 18, {0, 0, 0, 0}, {0, 0, 0, 0}, kNone, false},
    {u"StatusBar\\Thumb.png", 11, 15, {0, 0, 0, 0}, {0, 0, 0, 0}, kNone, false},
    {u"StatusBar\\ComboxButton.png", 15, 16, {0, 0, 0, 0}, {0, 0, 0, 0}, kNone, false},
    {u"StatusBar\\Combox.png", 22, 22, {2, 2, 2, 2}, {0, 0, 0, 0}, kNone, false},
    {u"Menu\\TabMenuBtn.png", 59, 21, {2, 2, 2, 2}, {0, 0, 0, 0}, kNone, false},
    {u"CaptionBar\\Button.png", 35, 31, {2, 2, 2, 2}, {5, 10, 5, 3}, kNone, false},
};

constexpr char16_t kPlainImages[CReaderStyle::kPlainImageCount][41] = {
    u"Menu\\Item_Marker_C.png",
    u"Menu\\Item_Marker_R.png",
    u"AppCaption\\SysBtn_Close.png",
    u"AppCaption\\SysBtn_Restore.png",
    u"AppCaption\\SysBtn_Maximize.png",
    u"AppCaption\\SysBtn_Minimize.png",
    u"AppCaption\\Btn_Style.png",
    u"AppCaption\\Btn_Help.png",
    u"AppCaption\\Btn_Set.png",
    u"AppCaption\\SysBtn_Close_S.png",
    u"AppCaption\\SysBtn_Restore_S.png",
    u"AppCaption\\SysBtn_Maximize_S.png",
    u"AppCaption\\SysBtn_Minimize_S.png",
    u"AppCaption\\Btn_Style_S.png",
    u"AppCaption\\AppLeftImage.png",
    u"StatusBar\\Channel.png",
    u"Toolbar\\Separator_V.png",
    u"Toolbar\\Separator_H.png",
    u"LoginDlg\\tv_ok.png",
    u"LoginDlg\\tv_ok_hot.png",
    u"LoginDlg\\tv_cancel.png",
    u"LoginDlg\\tv_cancel_hot.png",
    u"LoginDlg\\tv_but_disable.png",
    u"LoginDlg\\tv_Login_bg.png",
    u"LoginDlg\\tv_Login_user.png",
    u"LoginDlg\\tv_Login_pwd.png",
    u"LoginDlg\\tv_Login_login.png",
    u"LoginDlg\\tv_Login_login_hot.png",
    u"LoginDlg\\tv_Login_register.png",
    u"LoginDlg\\tv_Login_register_hot.png",
    u"LoginDlg\\tv_Login_close.png",
    u"LoginDlg\\tv_Login_close_hot.png",
    u"LoginDlg\\tv_Login_proxy_set.png",
    u"LoginDlg\\tv_SetDlg_bg.png",
    u"LoginDlg\\tv_SetDlg_Separator_H.png",
    u"LoginDlg\\tv_about_ok.png",
    u"LoginDlg\\tv_about_ok_hot.png",
    u"LoginDlg\\about_notice.png",
    u"LoginDlg\\tv_update_bg.png",
    u"LoginDlg\\tv_feedback_bg.png",
    u"LoginDlg\\tv_feedback_cancel.png",
    u"LoginDlg\\tv_feedback_cancel_hot.png",
    u"LoginDlg\\tv_feedback_context_bg.png",
    u"LoginDlg\\tv_feedback_textbox_bg.png",
    u"LoginDlg\\radio.png",
    u"LoginDlg\\radio_hover.png",
    u"LoginDlg\\tv_Logout_bg.png",
    u"LoginDlg\\tv_Logout_logout.png",
    u"LoginDlg\\tv_Logout_logout_hot.png",
    u"LoginDlg\\tv_ProxySet_bg.png",
    u"LoginDlg\\tv_ProxySet_bg_Dis.png",
    u"LoginDlg\\tv_ProxySet_test.png",
    u"LoginDlg\\tv_ProxySet_test_hot.png",
    u"LoginDlg\\tv_ProxySet_test_Dis.png",
    u"LoginDlg\\tv_ProxySet_type.png",
    u"LoginDlg\\tv_ProxySet_type_Dis.png",
    u"LoginDlg\\tv_ProxySet_ListBg.png",
    u"LoginDlg\\tv_ProxySet_ListHighlighted.png",
    u"LoginDlg\\tv_msgbox_bg.png",
    u"LoginDlg\\tv_msgbox_btn.png",
    u"LoginDlg\\tv_msgbox_btn_hot.png",
    u"LoginDlg\\tv_closetabs.png",
    u"LoginDlg\\tv_closetabs_hot.png",
    u"LoginDlg\\tv_CheckBut.png",
    u"LoginDlg\\tv_CheckBut_Checked.png",
};

constexpr char16_t kMenuGlyphFile[] = u"Menu\\menuimg-pro24.bmp";
constexpr UINT kStretchCursor = 871, kStretchVertCursor = 872;
constexpr KL_UINT16 kEnglishLanguage = 49001;
constexpr UINT kSettingsButton = 50297, kHelpButton = 50298, kStyleButton = 50299;

// Pictures whose whole image is one cell, drawn at their size.
bool IsWholeImage(int plain) {
  return plain == CReaderStyle::kAppLeftImage || plain >= CReaderStyle::kFirstLoginImage;
}

// A skin-relative name ("Tabbar\\Tab_Headers.png") joined to the folder,
// with the separators of this system.
std::u16string SkinPath(const std::u16string& folder, const char16_t* name) {
  std::u16string path = folder + name;
  for (char16_t& c : path)
    if (c == u'\\') c = u'/';
  return path;
}

bool SameName(const char16_t* a, const char16_t* b) { return std::u16string_view(a) == b; }

}  // namespace skinned_look

struct CReaderStyle::Images {
  std::array<CReader_SkinRenderer, kStateImageCount> state;
  // Tab pictures mirrored top to bottom; the second caption-button
  // background.
  std::array<CReader_SkinRenderer, kStateImageCount> second;
  std::array<KitImageList, kPlainImageCount> plain;
  // The kit's bar colours this look fixes (the kit takes them as a set).
  KitGlobalData::BarColors bar;
  // A picture drawn at paint time, and for tiling, the picture repeated
  // into a block of whole tiles, so a tiled fill is a few copies and not
  // one a tile.
  struct Painted {
    std::unique_ptr<CReader_PngImage> picture;
    HBITMAP block = nullptr;
    int block_width = 0, block_height = 0;
    // Whether every pixel of the picture is opaque: -1 not yet looked at.
    int opaque = -1;
    Painted() = default;
    Painted(const Painted&) = delete;
    Painted& operator=(const Painted&) = delete;
    ~Painted() {
      if (block) DeleteObject(block);
    }
  };
  // By skin-relative name, decoded on first use and kept for this look's
  // life (no picture: the file did not load). A new skin or look is a new
  // look object, so nothing stale shows.
  std::unordered_map<std::u16string, Painted> painted;
  // The horizontal gradients of dock sites, bars, captions and borders as
  // the kit draws them into a band of rows, kept per width and colours:
  // each repaint copies the band down the fill instead of working out the
  // colours and a bitmap again.
  struct DockBand {
    LONG width = 0, height = 0;
    COLORREF start = 0, end = 0;
    HBITMAP bitmap = nullptr;
    DockBand() = default;
    DockBand(const DockBand&) = delete;
    DockBand& operator=(const DockBand&) = delete;
    ~DockBand() {
      if (bitmap) DeleteObject(bitmap);
    }
  };
  static constexpr size_t kDockBands = 16;
  std::array<DockBand, kDockBands> dock_bands;
  size_t next_dock_band = 0;
};

HBITMAP CReaderStyle::DockBand(HDC dc, LONG width, LONG height, COLORREF start, COLORREF end) {
  for (Images::DockBand& band : images_->dock_bands) {
    if (band.bitmap && band.width == width && band.height == height && band.start == start &&
        band.end == end)
      return band.bitmap;
  }
  const BITMAPINFO bi = plat::TopDown32BitmapInfo(width, height);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) {
    if (bitmap) DeleteObject(bitmap);
    return nullptr;
  }
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap);
  KitDrawManager(memory).FillGradient(RECT{0, 0, width, height}, start, end, true);
  SelectObject(memory, old);
  DeleteDC(memory);
  Images::DockBand& slot = images_->dock_bands[images_->next_dock_band];
  images_->next_dock_band = (images_->next_dock_band + 1) % Images::kDockBands;
  if (slot.bitmap) DeleteObject(slot.bitmap);
  slot.bitmap = bitmap;
  slot.width = width;
  slot.height = height;
  slot.start = start;
  slot.end = end;
  return bitmap;
}

READER_RUNTIME_CLASS(CReaderStyle, KitVisualManager);

CReaderStyle::CReaderStyle()
    : images_(std::make_unique<Images>()), settings_(std::make_unique<CReader_SkinSettings>()) {
  namespace detail = skinned_look;
  plain_look::SharedDataOwner() = this;
  KitGlobalData& global = KitGlobalData::Get();
  global.UpdateSysColors();

  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font_), &font_);
  if (!Reader_IsTranslationActive() || Reader_UILanguageId() == detail::kEnglishLanguage) {
    static constexpr char16_t kTahoma[] = u"Tahoma";
    std::copy(std::begin(kTahoma), std::end(kTahoma), font_.lfFaceName);
  }
  ResetColours();
  global.LoadResizeCursors(GetModuleHandleW(nullptr));
  (void)detail::kStretchCursor;
  (void)detail::kStretchVertCursor;

  if (const CReader_SkinList* skins = Reader_GetSkinList()) {
    if (skins->GetCount() > 0 && skins->GetCurrent() != -1) {
      description_path_ = skins->GetFilePath(skins->GetCurrent());
      const std::u16string name = skins->GetName(skins->GetCurrent());
      if (description_path_.size() >= name.size() + 4)
        skin_folder_ = description_path_.substr(0, description_path_.size() - name.size() - 4);
    }
  }
  if (description_path_.empty()) {
    no_skin_ = true;
    return;
  }

  KitTagReader reader;
  DWORD error = 0;
  switch (reader.ReadFile(description_path_, &error)) {
    case KitTagReader::ReadResult::kOk:
      break;
    case KitTagReader::ReadResult::kCannotOpen:
      MessageBoxW(nullptr, description_path_.c_str(), nullptr, MB_OK);
      break;
    case KitTagReader::ReadResult::kReadError: {
      const std::string digits = std::to_string(error);
      const std::u16string text(digits.begin(), digits.end());
      MessageBoxW(nullptr, text.c_str(), nullptr, MB_OK);
      break;
    }
  }
  std::string globals;
  if (reader.ReadTag("GLOBALS", &globals)) {
    LOGFONTW bold = font_;
    bold.lfWeight = FW_BOLD;
    global.SetMenuFont(font_);
    global.SetBoldFont(bold);
  }
  LoadColours(reader);
  no_skin_ = false;
  images_incomplete_ = false;
  loaded_event_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  event_created_ = loaded_event_ != nullptr;
  LoadImages();
  if (event_created_) SetEvent(loaded_event_);
}

CReaderStyle::~CReaderStyle() {
  for (CReader_SkinRenderer& renderer : images_->state) renderer.CleanUp();
  for (CReader_SkinRenderer& renderer : images_->second) renderer.CleanUp();
  if (tab_area_brush_) DeleteObject(tab_area_brush_);
  if (menu_separator_pen_) DeleteObject(menu_separator_pen_);
  if (skin_font_) DeleteObject(skin_font_);
  if (event_created_) CloseHandle(loaded_event_);
  if (plain_look::SharedDataOwner() != this) return;
  plain_look::SharedDataOwner() = nullptr;
  KitGlobalData& global = KitGlobalData::Get();
  global.ResetFonts();
  global.SetBarColors(KitGlobalData::BarColors{});
  global.SetBarTextColor(COLORREF(-1));
  global.UpdateSysColors();
  KitMenuImages::Reset();
}

const CReader_SkinSettings& CReaderStyle::Settings() const { return *settings_; }

void CReaderStyle::RecreateSkinFont() {
  if (skin_font_) DeleteObject(skin_font_);
  skin_font_ = CreateFontIndirectW(&font_);
}

void CReaderStyle::ResetColours() {
  RecreateSkinFont();
  KitGlobalData& global = KitGlobalData::Get();
  KitGlobalData::BarColors& bar = images_->bar;
  bar = KitGlobalData::BarColors{};
  bar.face = RGB(237, 237, 237);
  bar.shadow = RGB(166, 167, 170);
  bar.dark_shadow = RGB(140, 135, 133);
  bar.light = RGB(228, 223, 220);
  bar.highlight = RGB(237, 237, 237);
  bar.text = RGB(0, 0, 0);
  bar.toolbar_face = RGB(210, 208, 209);
  bar.toolbar_face2 = RGB(160, 160, 160);
  global.SetBarColors(bar);
  global.clrGrayedText = RGB(170, 166, 167);
  global.clrWindowText = RGB(0, 0, 0);
  global.clrHighlight = RGB(157, 185, 203);
  global.clrHighlightText = RGB(255, 255, 255);
  settings_->Reset();
  SetMenuShadows(false);
  menu_shadow_depth_ = 0;
  caption_height_ = settings_->Int(CReader_SkinKey::CaptionHeight);
}

void CReaderStyle::LoadColours(KitTagReader& reader) {
  KitGlobalData& global = KitGlobalData::Get();
  for (size_t i = 0; i < kReaderSkinSectionCount; ++i) {
    const auto section = static_cast<CReader_SkinSection>(i);
    if (section == CReader_SkinSection::GLOBALS) continue;
    KitTagReader content;
    const bool present = reader.ReadSection(Reader_SkinSectionName(section), &content);
    if (section == CReader_SkinSection::CAPTION) RecreateSkinFont();
    if (!present) continue;
    settings_->ReadSection(section, content);
    switch (section) {
      case CReader_SkinSection::CAPTION:
        caption_height_ = settings_->Int(CReader_SkinKey::CaptionHeight);
        break;
      case CReader_SkinSection::PANEL: {
        KitGlobalData::BarColors& bar = images_->bar;
        bar.toolbar_face = bar.toolbar_face2 = settings_->Color(CReader_SkinKey::PanelToolbar);
        global.SetBarColors(bar);
        break;
      }
      case CReader_SkinSection::TABTOOLBAR:
        if (tab_area_brush_) DeleteObject(tab_area_brush_);
        tab_area_brush_ =
            CreateSolidBrush(settings_->Color(CReader_SkinKey::TabFrameColorTopLight));
        break;
      case CReader_SkinSection::MENU:
        menu_shadow_depth_ = settings_->Int(CReader_SkinKey::ShadowDepth);
        SetMenuShadows(menu_shadow_depth_ > 0);
        break;
      default:
        break;
    }
  }
  if (menu_separator_pen_) DeleteObject(menu_separator_pen_);
  menu_separator_pen_ =
      CreatePen(PS_SOLID, 1, settings_->Color(CReader_SkinKey::MenuButtomSeparator));
}

void CReaderStyle::LoadImages() {
  namespace detail = skinned_look;
  // The program installs its picture decoding at start-up; a look made
  // before that (or in a test) installs it for the loading only.
  const bool codecs_here = plat::ImageCodecs::Installed() == nullptr;
  if (codecs_here) Reader_InstallKitImageCodecs();
  for (int i = 0; i < kStateImageCount; ++i) {
    const detail::StateImageInfo& info = detail::kStateImages[i];
    KitControlRendererInfo params;
    params.image = RECT{0, 0, info.width, info.height};
    params.corners = info.corners;
    params.sides = info.sides;
    params.transparent = info.transparent;
    params.premultiply_check = true;
    const std::u16string path = detail::SkinPath(skin_folder_, info.name);
    images_->state[static_cast<size_t>(i)].SetFilePath(path);
    bool loaded = images_->state[static_cast<size_t>(i)].Create(params);
    if (info.flipped) {
      CReader_SkinRenderer& copy = images_->second[static_cast<size_t>(i)];
      copy.SetFilePath(path);
      // The caption button's second copy is upright: it is the second set's.
      loaded = copy.Create(params, i != kSysBtnBack) && loaded;
    }
    if (!loaded && i != kMainDialogBorder) images_incomplete_ = true;
  }
  for (int i = 0; i < kPlainImageCount; ++i) {
    KitImageList& list = images_->plain[static_cast<size_t>(i)];
    list.SetPremultiplyCheck(true);
    if (!list.Load(detail::SkinPath(skin_folder_, detail::kPlainImages[i]))) {
      images_incomplete_ = true;
      continue;
    }
    if (detail::IsWholeImage(i)) list.SetImageSize(list.GetBitmapSize());
  }
  KitMenuImages::ResetAndLoad(detail::SkinPath(skin_folder_, detail::kMenuGlyphFile));
  if (codecs_here) Reader_UninstallKitImageCodecs();
}

void CReaderStyle::WaitLoaded() const {
  if (!event_created_ || loaded_seen_.load(std::memory_order_acquire)) return;
  if (WaitForSingleObject(loaded_event_, INFINITE) == WAIT_OBJECT_0)
    loaded_seen_.store(true, std::memory_order_release);
}

COLORREF CReaderStyle::SkinColor(CReader_SkinKey key) const {
  WaitLoaded();
  return settings_->Color(key);
}

bool CReaderStyle::FallbackFill(HDC dc, const RECT& rect) const {
  if (!no_skin_) return false;
  plain_look::Solid(dc, rect, kSkinFallbackColor);
  return true;
}

const CReader_SkinRenderer& CReaderStyle::GetStateImage(StateImage image, bool flipped) const {
  const size_t index = static_cast<size_t>(image);
  if (flipped && skinned_look::kStateImages[index].flipped) return images_->second[index];
  return images_->state[index];
}

const KitImageList& CReaderStyle::GetPlainImage(PlainImage image) const {
  return images_->plain[static_cast<size_t>(image)];
}

int CReaderStyle::FindStateImage(const char16_t* name) {
  for (int i = 0; i < kStateImageCount; ++i)
    if (name && skinned_look::SameName(skinned_look::kStateImages[i].name, name)) return i;
  return -1;
}

int CReaderStyle::FindPlainImage(const char16_t* name) {
  for (int i = 0; i < kPlainImageCount; ++i)
    if (name && skinned_look::SameName(skinned_look::kPlainImages[i], name)) return i;
  return -1;
}

void CReaderStyle::DrawStateCell(HDC dc, StateImage image, const RECT& rect, int cell,
                                 bool flipped) const {
  GetStateImage(image, flipped).Draw(dc, rect, cell, 255);
}

// ---- Services ---------------------------------------------------------------

bool CReaderStyle::DrawLoginDlgImage(HDC dc, const RECT& rect, const char16_t* name) {
  WaitLoaded();
  const int index = FindPlainImage(name);
  if (index < 0 || !skinned_look::IsWholeImage(index)) return false;
  const KitImageList& list = images_->plain[static_cast<size_t>(index)];
  if (list.IsEmpty()) return false;
  return list.DrawEx(dc, rect, 0, KitImageList::kAlignCenter, KitImageList::kAlignCenter, 255) !=
         FALSE;
}

void CReaderStyle::SetRoundCornerRegion(HWND window, int top_left, int top_right, int bottom_left,
                                        int bottom_right) {
  RECT bounds{};
  if (!window || !::GetWindowRect(window, &bounds)) return;
  const int w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
  HRGN region = ::CreateRectRgn(0, 0, w, h);
  // Each corner: cut its quarter square away, put the ellipse's quarter
  // back.
  const struct {
    int d, x, y;  // diameter and the ellipse box's top left
  } corners[] = {{top_left, 0, 0},
                 {top_right, w - top_right, 0},
                 {bottom_left, 0, h - bottom_left},
                 {bottom_right, w - bottom_right, h - bottom_right}};
  for (const auto& c : corners) {
    if (c.d <= 0) continue;
    const int half = (c.d + 1) / 2;
    const int sx = c.x == 0 ? 0 : w - half, sy = c.y == 0 ? 0 : h - half;
    HRGN square = ::CreateRectRgn(sx, sy, sx + half, sy + half);
    HRGN ellipse = ::CreateEllipticRgn(c.x, c.y, c.x + c.d + 1, c.y + c.d + 1);
    ::CombineRgn(ellipse, ellipse, square, RGN_AND);
    ::CombineRgn(region, region, square, RGN_DIFF);
    ::CombineRgn(region, region, ellipse, RGN_OR);
    ::DeleteObject(square);
    ::DeleteObject(ellipse);
  }
  // The window owns the region from here on.
  if (!::SetWindowRgn(window, region, TRUE)) ::DeleteObject(region);
}

void CReaderStyle::DrawCaptionButton(HDC dc, const RECT& rect, UINT id, int state, BOOL second_set,
                                     BOOL with_background) {
  namespace detail = skinned_look;
  WaitLoaded();
  if (FallbackFill(dc, rect)) return;
  const bool tabbed = plain_look::TabbedMode();
  const bool special =
      (id == detail::kHelpButton && tabbed) || (id == detail::kStyleButton && !tabbed);
  int glyph_cell = 3;
  if (with_background) {
    if (special) {
      DrawStateCell(dc, kSysBtnBack2, rect, state == 2 ? 0 : 1);
      glyph_cell = state == 2 ? 1 : 2;
    } else {
      if (state != 0) DrawStateCell(dc, kSysBtnBack, rect, state == 2 ? 0 : 1, second_set != 0);
      glyph_cell = state == 0 ? 0 : state == 2 ? 1 : 2;
    }
  }
  PlainImage glyph = kPlainImageCount;
  const bool second = second_set != 0;
  switch (id) {
    case detail::kSettingsButton:
      glyph = kGlyphSet;
      break;
    case detail::kHelpButton:
      glyph = kGlyphHelp;
      break;
    case detail::kStyleButton:
      glyph = second ? kGlyphStyleS : kGlyphStyle;
      break;
    case SC_MINIMIZE:
      glyph = second ? kGlyphMinimizeS : kGlyphMinimize;
      break;
    case SC_MAXIMIZE:
      glyph = second ? kGlyphMaximizeS : kGlyphMaximize;
      break;
    case SC_CLOSE:
      glyph = second ? kGlyphCloseS : kGlyphClose;
      break;
    case SC_RESTORE:
      glyph = second ? kGlyphRestoreS : kGlyphRestore;
      break;
    default:
      return;
  }
  images_->plain[static_cast<size_t>(glyph)].DrawEx(
      dc, rect, glyph_cell, KitImageList::kAlignCenter, KitImageList::kAlignCenter, 255);
}

void CReaderStyle::DrawMenuBarButton(HDC dc, const RECT& rect, int kind) {
  WaitLoaded();
  DrawStateCell(dc, kMenuBarBtn, rect, kind == 1 ? 1 : 0);
}

void CReaderStyle::DrawMenuHighlight(HDC dc, const RECT& rect) {
  WaitLoaded();
  if (FallbackFill(dc, rect)) return;
  DrawStateCell(dc, kMenuHighlight, rect, 0);
}

COLORREF CReaderStyle::GetCaptionMenuTextColor(BOOL hot, BOOL highlighted) {
  WaitLoaded();
  if (hot) return settings_->Color(CReader_SkinKey::CaptionMenuHotText);
  if (highlighted) return settings_->Color(CReader_SkinKey::CaptionMenuHighlightText);
  return settings_->Color(CReader_SkinKey::CaptionMenuText);
}

void CReaderStyle::DrawAppFrameBorder(FwWnd* window) {
  WaitLoaded();
  if (!window || !window->GetSafeHwnd()) return;
  HWND hwnd = window->GetSafeHwnd();
  RECT window_rect{}, client{};
  GetWindowRect(hwnd, &window_rect);
  GetClientRect(hwnd, &client);
  MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
  OffsetRect(&client, -window_rect.left, -window_rect.top);
  const LONG width = window_rect.right - window_rect.left;
  const LONG height = window_rect.bottom - window_rect.top;
  HDC dc = GetWindowDC(hwnd);
  if (!dc) return;
  ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
  const COLORREF colors[3] = {settings_->Color(CReader_SkinKey::AppBorderColor1),
                              settings_->Color(CReader_SkinKey::AppBorderColor2),
                              settings_->Color(CReader_SkinKey::AppBorderColor3)};
  for (LONG i = 0; i < 3; ++i) {
    const COLORREF c = colors[i];
    plain_look::HLine(dc, i, width - i, i, c);
    plain_look::VLine(dc, i, i, height - i, c);
    plain_look::VLine(dc, width - 1 - i, i, height - i, c);
    // The inner two lines of the bottom stop short of the right edge.
    const LONG right = i == 0 ? width : width - (i + 2);
    plain_look::HLine(dc, i, right, height - 1 - i, c);
  }
  ReleaseDC(hwnd, dc);
}

void CReaderStyle::SetRoundedWindowRegion(FwWnd* window, int top_left, int top_right,
                                          int bottom_left, int bottom_right) {
  if (!window || !window->GetSafeHwnd()) return;
  RECT rect{};
  GetWindowRect(window->GetSafeHwnd(), &rect);
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  HRGN region = CreateRectRgn(0, 0, width, height);
  // Each corner: its square less the quarter ellipse of that diameter.
  auto cut = [&](int diameter, int x, int y) {
    if (diameter <= 0) return;
    const int d = std::min(diameter, std::min(width, height));
    const int sx = x == 0 ? 0 : width - d, sy = y == 0 ? 0 : height - d;
    const int cx = x == 0 ? 0 : width - d / 2, cy = y == 0 ? 0 : height - d / 2;
    HRGN corner = CreateRectRgn(cx, cy, cx + d / 2, cy + d / 2);
    HRGN ellipse = CreateEllipticRgn(sx, sy, sx + d + 1, sy + d + 1);
    CombineRgn(corner, corner, ellipse, RGN_DIFF);
    CombineRgn(region, region, corner, RGN_DIFF);
    DeleteObject(ellipse);
    DeleteObject(corner);
  };
  cut(top_left, 0, 0);
  cut(top_right, 1, 0);
  cut(bottom_left, 0, 1);
  cut(bottom_right, 1, 1);
  // The window owns the region from here.
  SetWindowRgn(window->GetSafeHwnd(), region, TRUE);
}

void CReaderStyle::GetProgressColors(COLORREF* start, COLORREF* end, COLORREF* text,
                                     COLORREF* back) {
  if (start) *start = GetProgressStartColor();
  if (end) *end = GetProgressEndColor();
  if (text) *text = GetProgressTextColor();
  if (back) *back = GetProgressBkColor();
}

COLORREF CReaderStyle::GetProgressStartColor() {
  return SkinColor(CReader_SkinKey::ProgressStartColor);
}
COLORREF CReaderStyle::GetProgressEndColor() {
  return SkinColor(CReader_SkinKey::ProgressEndColor);
}
COLORREF CReaderStyle::GetProgressTextColor() {
  return SkinColor(CReader_SkinKey::ProgressTextColor);
}
COLORREF CReaderStyle::GetProgressBkColor() { return SkinColor(CReader_SkinKey::ProgressBkColor); }

SIZE CReaderStyle::GetFrameBorderSize(BOOL reduced) {
  const int less = reduced ? 1 : 0;
  return SIZE{GetSystemMetrics(SM_CYFRAME) - less, GetSystemMetrics(SM_CXFRAME) - less};
}

int CReaderStyle::GetCaptionBarHeight() {
  WaitLoaded();
  return caption_height_;
}

void CReaderStyle::DrawCaptionButtonHover(HDC dc, const RECT& rect) {
  WaitLoaded();
  if (FallbackFill(dc, rect)) return;
  DrawStateCell(dc, kSysBtnBack, rect, 0);
}

COLORREF CReaderStyle::GetCaptionTextColor(BOOL active) {
  WaitLoaded();
  return settings_->Color(active ? CReader_SkinKey::CaptionActiveText
                                 : CReader_SkinKey::CaptionInactiveText);
}

COLORREF CReaderStyle::GetClientAreaColor() {
  return SkinColor(CReader_SkinKey::PageViewBackGround);
}

namespace skinned_look {

// The least size of a tiling block; it holds whole tiles.
constexpr LONG kTileBlockWidth = 256, kTileBlockHeight = 64;

// A 32-bit picture repeated into a block of whole tiles; null when the
// picture is not 32-bit or the block cannot be made.
HBITMAP MakeTileBlock(HDC dc, HBITMAP bitmap, const BITMAP& info, int* width, int* height) {
  if (info.bmBitsPixel != 32) return nullptr;
  const LONG across = (kTileBlockWidth + info.bmWidth - 1) / info.bmWidth;
  const LONG down = (kTileBlockHeight + info.bmHeight - 1) / info.bmHeight;
  *width = static_cast<int>(across * info.bmWidth);
  *height = static_cast<int>(down * info.bmHeight);
  const BITMAPINFO bi = plat::TopDown32BitmapInfo(*width, *height);
  void* bits = nullptr;
  HBITMAP block = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!block || !bits) {
    if (block) DeleteObject(block);
    return nullptr;
  }
  HDC source = CreateCompatibleDC(dc), target = CreateCompatibleDC(dc);
  HGDIOBJ old_source = SelectObject(source, bitmap), old_target = SelectObject(target, block);
  for (LONG y = 0; y < *height; y += info.bmHeight)
    for (LONG x = 0; x < *width; x += info.bmWidth)
      BitBlt(target, x, y, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
  SelectObject(source, old_source);
  SelectObject(target, old_target);
  DeleteDC(source);
  DeleteDC(target);
  return block;
}

}  // namespace skinned_look

CReader_PngImage* CReaderStyle::PaintedPicture(const char16_t* file) {
  if (skin_folder_.empty() || !file) return nullptr;
  auto [at, added] = images_->painted.try_emplace(file);
  if (added) {
    auto picture = std::make_unique<CReader_PngImage>();
    const std::u16string path = skinned_look::SkinPath(skin_folder_, file);
    if (picture->LoadFromFile(path.c_str())) at->second.picture = std::move(picture);
  }
  return at->second.picture.get();
}

HBITMAP CReaderStyle::PaintedBitmap(const char16_t* file, BITMAP* info, bool drawn) {
  CReader_PngImage* picture = PaintedPicture(file);
  if (!picture) return nullptr;
  if (drawn) KitGlobalData::Get().SetBarTextColor(COLORREF(-1));
  HBITMAP bitmap = static_cast<HBITMAP>(picture->GetSafeHandle());
  if (!bitmap || !GetObjectW(bitmap, sizeof(*info), info) || info->bmWidth <= 0 ||
      info->bmHeight <= 0)
    return nullptr;
  return bitmap;
}

bool CReaderStyle::DrawTiledImage(HDC dc, const RECT& rect, const char16_t* file) {
  BITMAP info{};
  HBITMAP bitmap = PaintedBitmap(file, &info, true);
  if (!bitmap) return false;
  Images::Painted& painted = images_->painted.find(file)->second;
  if (!painted.block)
    painted.block =
        skinned_look::MakeTileBlock(dc, bitmap, info, &painted.block_width, &painted.block_height);
  if (!painted.block) {
    for (LONG y = rect.top; y < rect.bottom; y += info.bmHeight)
      for (LONG x = rect.left; x < rect.right; x += info.bmWidth)
        DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(bitmap), 0, x, y, info.bmWidth,
                   info.bmHeight, DST_BITMAP);
    return true;
  }
  // Whole tiles from rect's top-left, the last ones past its edges as
  // before: the covered extent rounds up to whole tiles.
  const LONG tiles_across = (rect.right - rect.left + info.bmWidth - 1) / info.bmWidth;
  const LONG tiles_down = (rect.bottom - rect.top + info.bmHeight - 1) / info.bmHeight;
  const LONG right = rect.left + tiles_across * info.bmWidth;
  const LONG bottom = rect.top + tiles_down * info.bmHeight;
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, painted.block);
  for (LONG y = rect.top; y < bottom; y += painted.block_height)
    for (LONG x = rect.left; x < right; x += painted.block_width)
      BitBlt(dc, x, y, std::min<LONG>(painted.block_width, right - x),
             std::min<LONG>(painted.block_height, bottom - y), source, 0, 0, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
  return true;
}

namespace skinned_look {

// Where a scaled picture of the given size is drawn for rect: from the
// DC's origin, whole multiples of the picture across rect's width, or
// down its height when that is not tall enough. Empty when the picture is
// at least as wide as rect (then nothing is drawn).
RECT ScaledPlacement(LONG picture_width, LONG picture_height, const RECT& rect) {
  const LONG rect_width = rect.right - rect.left, rect_height = rect.bottom - rect.top;
  if (picture_width >= rect_width) return RECT{};
  LONG width = rect_width, height = picture_height * (rect_width / picture_width);
  if (height < rect_height) {
    width = picture_width * (rect_height / picture_height);
    height = rect_height;
  }
  return RECT{0, 0, width, height};
}

// Whether every pixel of a 32-bit DIB section has alpha 255; false for
// anything else.
bool IsOpaqueSection(HBITMAP bitmap) {
  DIBSECTION section{};
  if (GetObjectW(bitmap, sizeof(section), &section) != sizeof(section)) return false;
  const BITMAP& info = section.dsBm;
  if (info.bmBitsPixel != 32 || !info.bmBits || info.bmWidth <= 0 || info.bmHeight == 0)
    return false;
  const auto* bytes = static_cast<const uint8_t*>(info.bmBits);
  const LONG rows = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
  for (LONG y = 0; y < rows; ++y) {
    const uint8_t* row = bytes + static_cast<ptrdiff_t>(y) * info.bmWidthBytes;
    for (LONG x = 0; x < info.bmWidth; ++x)
      if (row[x * 4 + 3] != 0xFF) return false;
  }
  return true;
}

}  // namespace skinned_look

bool CReaderStyle::ScaledImageHides(const RECT& rect, const char16_t* file) {
  BITMAP info{};
  HBITMAP bitmap = PaintedBitmap(file, &info, false);
  if (!bitmap) return false;
  Images::Painted& painted = images_->painted.find(file)->second;
  if (painted.opaque < 0) painted.opaque = skinned_look::IsOpaqueSection(bitmap) ? 1 : 0;
  if (!painted.opaque) return false;
  const RECT at = skinned_look::ScaledPlacement(info.bmWidth, info.bmHeight, rect);
  return at.left <= rect.left && at.top <= rect.top && at.right >= rect.right &&
         at.bottom >= rect.bottom && at.right > at.left && at.bottom > at.top;
}

bool CReaderStyle::DrawScaledImage(HDC dc, const RECT& rect, const char16_t* file) {
  BITMAP info{};
  HBITMAP bitmap = PaintedBitmap(file, &info, true);
  if (!bitmap) return false;
  const RECT at = skinned_look::ScaledPlacement(info.bmWidth, info.bmHeight, rect);
  if (at.right <= at.left) return true;
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, bitmap);
  KitDrawManager(dc).DrawAlpha(at, source, RECT{0, 0, info.bmWidth, info.bmHeight}, 255);
  SelectObject(source, old);
  DeleteDC(source);
  return true;
}
