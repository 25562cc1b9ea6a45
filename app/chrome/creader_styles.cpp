#include "app/chrome/creader_styles.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "app/chrome/chrome_runtime_class.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/chrome/creader_styles_imp.h"
#include "app/core/config/reader_language.h"
#include "app/core/images/reader_bitmaps.h"
#include "app/core/images/reader_images.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/framework/fw_module_state.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_dock_manager.h"
#include "platform/kit/kit_docking_pane.h"
#include "platform/kit/kit_global_data.h"
#include "platform/kit/kit_menu_images.h"
#include "platform/win/win_system.h"

READER_RUNTIME_CLASS(CDefaultStyle, KitVisualManager);

const void*& plain_look::SharedDataOwner() {
  static const void* owner = nullptr;
  return owner;
}

void plain_look::DrawTabControlParts(KitVisualManager* look, HWND tab_control, HDC dc,
                                     const RECT& client) {
  RECT page = client;
  SendMessageW(tab_control, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
  page.top -= 2;
  DRAWITEMSTRUCT record{};
  record.CtlType = ODT_TAB;
  record.CtlID = static_cast<UINT>(GetDlgCtrlID(tab_control));
  record.itemAction = ODA_DRAWENTIRE;
  record.hwndItem = tab_control;
  record.hDC = dc;
  record.rcItem = page;
  look->OnDrawTabControlPageFrame(&record);

  const int count = static_cast<int>(SendMessageW(tab_control, TCM_GETITEMCOUNT, 0, 0));
  const int selected = static_cast<int>(SendMessageW(tab_control, TCM_GETCURSEL, 0, 0));
  for (int index = count - 1; index >= 0; --index) {
    if (index == selected) continue;
    RECT item{};
    SendMessageW(tab_control, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item));
    item.bottom -= 2;
    record.itemID = static_cast<UINT>(index);
    record.itemState = 0;
    record.rcItem = item;
    look->OnDrawTabControlItem(&record);
  }
  if (selected >= 0 && selected < count) {
    RECT item{};
    SendMessageW(tab_control, TCM_GETITEMRECT, selected, reinterpret_cast<LPARAM>(&item));
    item.bottom += 2;
    item.top -= 2;
    record.itemID = static_cast<UINT>(selected);
    record.itemState = ODS_SELECTED;
    record.rcItem = item;
    look->OnDrawTabControlItem(&record);
  }
}

void plain_look::PaintTabControl(KitVisualManager* look, HWND tab_control, HFONT font) {
  if (!tab_control) return;
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(tab_control, &paint);
  if (!dc) return;
  RECT client{};
  GetClientRect(tab_control, &client);
  look->OnFillTabControlBackground(dc, tab_control, client);
  HGDIOBJ old_font = font ? SelectObject(dc, font) : nullptr;
  DrawTabControlParts(look, tab_control, dc, client);
  if (old_font) SelectObject(dc, old_font);
  EndPaint(tab_control, &paint);
}

void plain_look::DrawDocMessage(HDC dc, FwWnd* bar, const RECT& client, const std::u16string& text,
                                COLORREF text_colour, const std::function<void()>& fill) {
  RECT outline = client;
  if (bar && bar->GetSafeHwnd()) {
    GetWindowRect(bar->GetSafeHwnd(), &outline);
    OffsetRect(&outline, -outline.left, -outline.top);
  }
  HRGN round = CreateRoundRectRgn(0, 0, outline.right - outline.left + 1,
                                  outline.bottom - outline.top + 1, 6, 6);
  const int saved = SaveDC(dc);
  if (round) SelectClipRgn(dc, round);
  fill();
  SetTextColor(dc, text_colour);
  SetBkMode(dc, TRANSPARENT);
  RECT text_rect = client;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &text_rect,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  RestoreDC(dc, saved);
  if (round) DeleteObject(round);
}

RECT plain_look::TabItemRect(const DRAWITEMSTRUCT* item, bool selected) {
  RECT rect = item->rcItem;
  rect.top += 1;
  if (!selected) rect.bottom += 4;
  rect.left -= 3;
  rect.top -= 2;
  return rect;
}

void plain_look::DrawTabItemContent(const DRAWITEMSTRUCT* item, const RECT& rect, bool selected,
                                    COLORREF colour) {
  HDC dc = item->hDC;
  POINT content{rect.left + 3, rect.top + 3 + (selected ? 1 : 0)};
  SetBkMode(dc, TRANSPARENT);
  char16_t text[100] = {};
  TCITEMW record{};
  record.mask = TCIF_TEXT | TCIF_IMAGE;
  record.pszText = text;
  record.cchTextMax = 99;
  SendMessageW(item->hwndItem, TCM_GETITEMW, item->itemID, reinterpret_cast<LPARAM>(&record));
  HIMAGELIST images =
      reinterpret_cast<HIMAGELIST>(SendMessageW(item->hwndItem, TCM_GETIMAGELIST, 0, 0));
  if (images && record.iImage >= 0) {
    ImageList_Draw(images, record.iImage, dc, content.x, content.y, ILD_TRANSPARENT);
    content.x += 19;
  }
  RECT text_rect{content.x, content.y, rect.right - 3, content.y + 20};
  SetTextColor(dc, colour);
  DrawTextW(dc, text, -1, &text_rect, DT_CENTER | DT_NOPREFIX | DT_SINGLELINE | DT_END_ELLIPSIS);
}

namespace default_style_detail {

// The built-in language whose interface font is "Tahoma".
constexpr KL_UINT16 kEnglishLanguage = 49001;
constexpr UINT kMenuGlyphBitmap = 1113;
constexpr KL_UINT32 kButtonBackPicture = 1111, kToolButtonPicture = 1126;

// From the installed pictures, or from the given set (as
// Reader_LoadPictureSection takes them from the installed one).
void CreateFromPicture(CReader_SkinRenderer* renderer, KL_UINT32 id, KitControlRendererInfo info,
                       IReader_ImagePackage* from) {
  HBITMAP section = nullptr;
  if (!from) {
    section = Reader_LoadPictureSection(id);
  } else if (std::unique_ptr<CKL_Bitmap> picture = Reader_LoadPngPackage(from, id)) {
    section = Reader_CreateDIBSection(picture.get());
    if (section) Reader_PremultiplyAlpha(section, true);
  }
  if (!section) return;
  info.bitmap = section;
  renderer->Create(info);
  DeleteObject(section);
}

KitControlRendererInfo ButtonBackInfo() {
  KitControlRendererInfo back;
  back.image = RECT{0, 0, 59, 21};
  back.transparent = 0xFF000000;
  back.premultiply_check = false;
  return back;
}

KitControlRendererInfo ToolButtonInfo() {
  KitControlRendererInfo tool;
  tool.image = RECT{0, 0, 22, 22};
  tool.corners = RECT{4, 4, 4, 4};
  tool.transparent = 0xFF000000;
  tool.premultiply_check = true;
  return tool;
}

// With the program's own pictures installed, the two pictures are queued
// for the picture worker, which decodes them with the shown toolbars'
// pictures while start-up goes on (the renderers are made from that set at
// the first paint of a button): the set returned.
// Null for another picture set, whose pictures are loaded at once as before.
IReader_ImagePackage* DecodeAheadFromBuiltin() {
  IReader_ImagePackage* builtin = Reader_BuiltinPictures();
  if (!builtin || Reader_GetPictureResourcePackage() != builtin || !builtin->HasLastingEntries())
    return nullptr;
  std::vector<std::pair<const KL_BYTE*, KL_UINT32>> ahead;
  for (const KL_UINT32 id : {kButtonBackPicture, kToolButtonPicture}) {
    void* entry = builtin->FindEntry(id, IReader_ImagePackage::kImageType);
    if (!entry) continue;
    const KL_UINT32 size = builtin->GetEntrySize(entry);
    if (const void* data = builtin->LoadEntry(entry))
      ahead.emplace_back(static_cast<const KL_BYTE*>(data), size);
    builtin->FreeEntry(entry);
  }
  if (!ahead.empty()) Reader_QueueLastingPngsAhead(ahead);
  return builtin;
}

}  // namespace default_style_detail

CDefaultStyle::CDefaultStyle() {
  namespace detail = default_style_detail;
  plain_look::SharedDataOwner() = this;
  // A skinned look before this one may have fixed the kit's bar colours.
  KitGlobalData::Get().SetBarColors(KitGlobalData::BarColors{});
  KitGlobalData::Get().SetBarTextColor(kReaderNoColor);
  face_brush_ = CreateSolidBrush(RGB(240, 240, 240));
  line_pen_ = CreatePen(PS_SOLID, 1, line_color_);

  // Bars and mini frames without a docking mode of their own dock the
  // smart way (the kit adds immediate docking to it).
  KitDockManager::SetDockingMode(kKitDockModeSmart);

  HINSTANCE module = GetModuleHandleW(nullptr);
  KitMenuImages::Load(detail::kMenuGlyphBitmap, module);

  renderers_from_ = detail::DecodeAheadFromBuiltin();
  if (!renderers_from_) MakeRenderers();

  // Both kit fonts light (weight 300), the English interface in "Tahoma".
  LOGFONTW font{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
  if (Reader_UILanguageId() == detail::kEnglishLanguage) {
    static constexpr char16_t kTahoma[] = u"Tahoma";
    std::copy(std::begin(kTahoma), std::end(kTahoma), font.lfFaceName);
  }
  font.lfWeight = 300;
  KitGlobalData& global = KitGlobalData::Get();
  global.SetMenuFont(font);
  global.SetBoldFont(font);
  global.LoadResizeCursors(module);
}

void CDefaultStyle::MakeRenderers() const {
  namespace detail = default_style_detail;
  if (renderers_made_) return;
  renderers_made_ = true;
  detail::CreateFromPicture(&button_back_, detail::kButtonBackPicture, detail::ButtonBackInfo(),
                            renderers_from_);
  detail::CreateFromPicture(&tool_button_, detail::kToolButtonPicture, detail::ToolButtonInfo(),
                            renderers_from_);
}

CDefaultStyle::~CDefaultStyle() {
  button_back_.CleanUp();
  tool_button_.CleanUp();
  if (line_pen_) DeleteObject(line_pen_);
  if (face_brush_) DeleteObject(face_brush_);
  // The fonts and the face brush this look put into the kit's shared data
  // go with it, unless the next look has set its own already.
  if (plain_look::SharedDataOwner() != this) return;
  plain_look::SharedDataOwner() = nullptr;
  KitGlobalData& global = KitGlobalData::Get();
  global.ResetFonts();
  global.UpdateSysColors();
}

void Reader_RegisterStyleClasses() {
  static const std::array<const FwRuntimeClass*, 2> kClasses = {&CDefaultStyle::kClass,
                                                                &CReaderStyle::kClass};
  static const bool registered = [] {
    FwModuleState::ForProgram()->RegisterClasses(kClasses);
    return true;
  }();
  (void)registered;
}

bool Reader_SetDefaultStyle(const char* class_name) {
  Reader_RegisterStyleClasses();
  const FwRuntimeClass* cls = FwRuntimeClass::FromName(class_name);
  // Only the program's looks; any other class name would hand the kit a
  // manager the page window cannot read its colour from.
  if (!cls ||
      (!cls->IsDerivedFrom(&CDefaultStyle::kClass) && !cls->IsDerivedFrom(&CReaderStyle::kClass)))
    return false;
  return KitVisualManager::SetDefaultManager(cls) != FALSE;
}

COLORREF Reader_GetStyleClientAreaColor() {
  KitVisualManager* manager = KitVisualManager::GetInstance();
  if (auto* skinned = FwDynamicDowncast<CReaderStyle>(manager))
    return skinned->GetClientAreaColor();
  auto* style = FwDynamicDowncast<CDefaultStyle>(manager);
  return style ? style->GetClientAreaColor() : kReaderNoColor;
}
