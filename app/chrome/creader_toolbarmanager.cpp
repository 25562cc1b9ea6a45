#include "app/chrome/creader_toolbarmanager.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "app/chrome/chrome_host.h"
#include "app/chrome/creader_tabbedtoolbar.h"
#include "app/chrome/creader_toolbarhost.h"
#include "app/chrome/toolbars/ireader_toolbarmodel.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/core/config/reader_language.h"
#include "platform/controls/image_list.h"
#include "platform/gdi/gdi_image.h"
#include "platform/kit/kit_dock_manager.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_registry.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_menu_button.h"
#include "platform/kit/kit_workspace.h"
#include "platform/system/win_module.h"
#include "platform/win/win_window.h"

namespace creader_toolbarmanager {

constexpr UINT kTopDockBar = 0xE81B;
constexpr int kShowCommand = 5;
constexpr UINT kCustomizeText = 63575;
constexpr UINT kToolbarTooltip = 63516;
constexpr UINT kFavoriteMenuText = 62084;
constexpr int kFavoriteEditWidth = 120;

// One item of a default toolbar: 0 as command is a separator.
struct DefaultItem {
  UINT command;
  const char* name;
  UINT label;
  UINT image24;
  UINT image32;
  UINT menu_image;
};

const DefaultItem kBasicItems[] = {
    {57601, "Open", 62037, 553, 1082, 552},
    {57603, "Save", 62038, 492, 1087, 508},
    {2264, "SaveAs", 63517, 1048, 1088, 1049},
    {0, "", 0, 0, 0, 0},
    {57607, "Print", 62059, 497, 1084, 507},
    {2289, "Email", 62039, 656, 1076, 655},
    {0, "", 0, 0, 0, 0},
    {2219, "FullScreen", 62054, 554, 1079, 555},
    {2229, "TextViewer", 62056, 625, 1089, 1001},
    {0, "", 0, 0, 0, 0},
    {33275, "ChangeToolbarMode", 63719, 4080, 4081, 4079},
    {0, "", 0, 0, 0, 0},
    {2220, "Hand", 62055, 559, 1080, 558},
};

const DefaultItem kViewItems[] = {
    {2300, "GoBack", 62044, 781, 1096, 782},
    {2301, "GoForward", 62045, 784, 1081, 783},
    {0, "", 0, 0, 0, 0},
    {2222, "MarqueeZoom", 62046, 689, 1091, 692},
    {2226, "ActualSize", 62047, 483, 1097, 472},
    {2227, "FitPage", 62048, 489, 1077, 484},
    {2228, "FitWidth", 62049, 490, 1078, 479},
    {33239, "FitVisible", 63718, 4077, 4078, 1013},
    {0, "", 0, 0, 0, 0},
    // The zoom-out command is "ScaleIn" and zoom-in "ScaleOut": stored
    // settings use these names.
    {2224, "ScaleIn", 62051, 502, 1093, 511},
    {2223, "ScaleOut", 62050, 501, 1092, 506},
    {0, "", 0, 0, 0, 0},
    {2266, "RotateCW", 62052, 491, 1086, 474},
    {2269, "RotateCCW", 62053, 486, 1085, 475},
};

const DefaultItem kEditItems[] = {
    {2304, "", 63566, 2408, 2409, 2407},
};

struct DefaultToolbar {
  const char* name;
  UINT title;
  UINT layout;
  const DefaultItem* items;
  size_t count;
};

const DefaultToolbar kDefaultToolbars[] = {
    {"Basic", 2061, 634, kBasicItems, std::size(kBasicItems)},
    {"View", 2058, 644, kViewItems, std::size(kViewItems)},
    {"Edit", 63502, 1043, kEditItems, std::size(kEditItems)},
};
constexpr const char* kFavoriteName = "Favorite";
constexpr UINT kFavoriteTitle = 63485;
constexpr const char* kFindName = "ShowHideToolBarFind";

// The show pass's order and bits; a null name is a default toolbar.
struct ShowBit {
  uint32_t bit;
  const char* name;
};
const ShowBit kShowOrder[] = {
    {0x2, "View"},
    {0x20000, "Favorite"},
    {0x10, "Basic"},
    {0x20, "ShowHideToolBarFind"},
    {0x40, "ShowHideToolbarEditing"},
    {0x80, "Commenting"},
    {0x100, "Drawing"},
    {0x200, "Forms"},
    {0x400, "Format"},
    {0x800, "Digital Signature"},
    {0x1000, "Measure"},
    {0x2000, "Property"},
    {0x4000, "Security"},
    {0x8000, "Stamp"},
    {0x10000, "Typewriter"},
    {0x4, "Edit"},
};

constexpr const char* kDefaultFavorites[] = {"FullScreen", "GoBack",      "GoForward",
                                             "Hand",       "Select Text", "Annot",
                                             "Line Tool",  "Oval Tool",   "Pencil Tool"};
constexpr const char* kNoDefaultFavoritesFrom[] = {"ShowHideToolBarFind", "Format", "Favorite",
                                                   "Property"};
constexpr const char* kViewKept[] = {"GoBack",   "GoForward", "ActualSize", "FitVisible",
                                     "FitPage",  "FitWidth",  "ScaleIn",    "ScaleOut",
                                     "RotateCW", "RotateCCW"};
constexpr const char* kViewShown[] = {"ScaleIn", "ScaleOut", "FitPage", "FitWidth"};

constexpr const char16_t* kHiddenButtonsKey = u"Windows\\Toolbars\\ToolBarButtons";
constexpr const char16_t* kFavoritesKey = u"Windows\\Kelst Vevarodevade Tools";
constexpr const char16_t* kToolbarStateKey = u"Windows\\Toolbars\\Toolbar";

template <size_t N>
bool NameIn(const CKL_ByteString& name, const char* const (&names)[N]) {
  return std::any_of(std::begin(names), std::end(names),
                     [&](const char* other) { return name == CKL_ByteString(other); });
}

CKL_WideString Text(UINT id) {
  CKL_WideString text;
  Reader_LoadString(text, id);
  return text;
}

KitMiniFrame* FloatingFrameOf(KitToolbar* bar) {
  return bar ? dynamic_cast<KitMiniFrame*>(bar->GetParent()) : nullptr;
}

// A floating toolbar's frame holds the bar on one row. A saved frame
// smaller than that (a damaged or hand-edited place) would squeeze the bar
// out of sight, so the frame grows to the bar's size where it stands.
void FitFloatingFrame(KitToolbar* bar) {
  KitMiniFrame* mini = FloatingFrameOf(bar);
  if (!mini || !mini->m_hWnd) return;
  const SIZE own = bar->CalcFixedLayout(FALSE, TRUE);
  RECT r{};
  ::GetWindowRect(mini->m_hWnd, &r);
  const LONG width = std::max(r.right - r.left, own.cx + 2 * KitMiniFrame::kBorder);
  const LONG height = std::max(r.bottom - r.top, own.cy + 2 * KitMiniFrame::kBorder +
                                                     static_cast<LONG>(mini->GetCaptionHeight()));
  if (width == r.right - r.left && height == r.bottom - r.top) return;
  ::SetWindowPos(mini->m_hWnd, nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  mini->GetWindowRect(&bar->m_rectRecentFloat);
}

bool IsVisibleBar(KitToolbar* bar) { return bar && bar->m_hWnd && ::IsWindowVisible(bar->m_hWnd); }

void (*g_relayout_hook)(KitToolbar*) = nullptr;

// The frame's docking operations, whichever kit frame it is.
bool DockAt(FwWnd* frame, KitControlBar* bar, UINT dock_bar) {
  if (auto* mdi = dynamic_cast<KitMDIFrameWnd*>(frame))
    return mdi->DockControlBar(bar, dock_bar) != FALSE;
  if (auto* sdi = dynamic_cast<KitFrameWnd*>(frame))
    return sdi->DockControlBar(bar, dock_bar) != FALSE;
  return false;
}

// Text from the dialog of the customise button; without quick
// customisation the kit shows no button list.
void EnableCustomize(KitToolbar* bar) {
  if (bar) bar->EnableCustomizeButton(TRUE, static_cast<const char16_t*>(Text(kCustomizeText)));
}

// Every image of the shared menu list into the bar's own list.
void CopyMenuImages(KitToolbar* bar) {
  KitToolbarImages* own = bar ? bar->GetImages() : nullptr;
  if (!own) return;
  // Pictures the menu list has not decoded yet are copied when first drawn.
  const KitToolbarImages& menu = KitToolbarImages::Menu();
  for (int i = 0; i < menu.GetCount(); ++i) own->AddCopyOf(menu, i);
}

// Whether the Toolbars menus list toolbar: not a default one, not one the
// tabbed toolbar carries, and when embedded neither Favorite nor one kept
// out of the embedded frame.
bool ListedInToolbarsMenu(IReader_ToolbarModel* model, CReader_Toolbar* toolbar) {
  if (!toolbar || model->IsToolbarBuiltIn(toolbar)) return false;
  const bool embedded = model->IsEmbedded();
  if (!embedded && model->IsTabbedToolbarMode() && model->HasTabbedModeMark(toolbar)) return false;
  if (embedded && (model->GetToolbarName(toolbar) == CKL_ByteString(kFavoriteName) ||
                   model->IsToolbarHiddenWhenEmbedded(toolbar)))
    return false;
  return true;
}

CKL_WideString MenuTooltip(const CKL_WideString& format, const CKL_WideString& title) {
  CKL_WideString plain = title;
  plain.Remove(u'&');
  CKL_WideString tooltip;
  tooltip.Format(static_cast<const char16_t*>(format), static_cast<const char16_t*>(plain));
  return tooltip;
}

int SubItemIndexOf(KitToolbarMenuButton* menu, UINT command) {
  for (int i = 0; i < menu->GetSubItemCount(); ++i)
    if (KitToolbarMenuButton* entry = menu->GetSubItem(i); entry && entry->m_nID == command)
      return i;
  return -1;
}

}  // namespace creader_toolbarmanager

// ---- helpers ----

bool CReader_ToolbarManager::Tabbed() const { return model_ && model_->IsTabbedToolbarMode(); }

bool CReader_ToolbarManager::Embedded() const { return model_ && model_->IsEmbedded(); }

KitToolbar* CReader_ToolbarManager::BarOf(CReader_Toolbar* toolbar) const {
  CReader_ToolbarHost* host = model_ && toolbar ? model_->GetToolbarHost(toolbar) : nullptr;
  KitToolbar* bar = host ? host->GetWindow() : nullptr;
  return bar && bar->m_hWnd ? bar : nullptr;
}

bool CReader_ToolbarManager::IsDropDown(CReader_Toolbar* toolbar) const {
  CReader_ToolbarHost* host = model_ && toolbar ? model_->GetToolbarHost(toolbar) : nullptr;
  return !host || host->IsDropDown();
}

CReader_Toolbar* CReader_ToolbarManager::Favorite() const {
  if (favorite_ || !model_) return favorite_;
  return model_->FindToolbar(CKL_ByteString(creader_toolbarmanager::kFavoriteName));
}

CReader_Toolbar* CReader_ToolbarManager::View() const {
  if (view_ || !model_) return view_;
  return model_->FindToolbar(CKL_ByteString("View"));
}

CKL_ByteString CReader_ToolbarManager::FavoriteName(CReader_ToolButton* button) const {
  CKL_ByteString name = model_->GetButtonName(button);
  if (name.IsEmpty()) name = CKL_ByteString::FromUnicode(model_->GetButtonLabel(button));
  return name;
}

// ---- step 1: the default toolbars ----

int CReader_ToolbarManager::CreateDefaultToolbars(FwWnd* frame) {
  using namespace creader_toolbarmanager;
  if (!model_) return 0;
  if (!frame) frame = Reader_ChromeGetFrameWindow();
  frame_ = frame;
  const bool tabbed = Tabbed() && !Embedded();
  CReader_Toolbar** fields[] = {&basic_, &view_, &edit_};
  for (size_t t = 0; t < std::size(kDefaultToolbars); ++t) {
    const DefaultToolbar& def = kDefaultToolbars[t];
    CReader_Toolbar* toolbar = model_->CreateToolbar(CKL_ByteString(def.name), Text(def.title));
    if (!toolbar || !model_->CreateToolbarWindow(toolbar, frame, def.layout, true)) return 0;
    *fields[t] = toolbar;
    std::vector<UINT> images, menu_images;
    for (size_t i = 0; i < def.count; ++i) {
      if (!def.items[i].command) continue;
      images.push_back(tabbed ? def.items[i].image32 : def.items[i].image24);
      menu_images.push_back(def.items[i].menu_image);
    }
    if (CReader_ToolbarHost* host = model_->GetToolbarHost(toolbar))
      host->LoadImagesFromPack(nullptr, images.data(), menu_images.data(),
                               static_cast<int>(images.size()));
  }
  favorite_ = model_->CreateToolbar(CKL_ByteString(kFavoriteName), Text(kFavoriteTitle));
  if (!favorite_ || !model_->CreateToolbarWindow(favorite_, frame, 0, false)) return 0;
  model_->SetToolbarMenuText(favorite_, Text(kFavoriteMenuText));
  return 1;
}

void CReader_ToolbarManager::SetDefaultButtonNames() {
  using namespace creader_toolbarmanager;
  if (!model_) return;
  CReader_Toolbar* fields[] = {basic_, view_};
  for (size_t t = 0; t < std::size(fields); ++t) {
    if (!fields[t]) continue;
    std::vector<CKL_ByteString> names;
    for (size_t i = 0; i < kDefaultToolbars[t].count; ++i)
      names.emplace_back(kDefaultToolbars[t].items[i].name);
    model_->SetButtonNames(fields[t], names);
  }
}

void CReader_ToolbarManager::SetDefaultButtonLabels() {
  using namespace creader_toolbarmanager;
  if (!model_) return;
  CReader_Toolbar* fields[] = {basic_, view_, edit_};
  for (size_t t = 0; t < std::size(fields); ++t) {
    if (!fields[t]) continue;
    // By the buttons the toolbar has now: the frame takes some default
    // buttons off, and a list by layout position would shift the rest.
    std::vector<uint32_t> labels;
    for (int b = 0; b < model_->GetButtonCount(fields[t]); ++b) {
      const int32_t command = model_->GetButtonCommand(model_->GetButton(fields[t], b));
      for (size_t i = 0; command && i < kDefaultToolbars[t].count; ++i)
        if (static_cast<int32_t>(kDefaultToolbars[t].items[i].command) == command) {
          labels.push_back(kDefaultToolbars[t].items[i].label);
          break;
        }
    }
    model_->SetButtonLabels(fields[t], labels);
  }
}

void CReader_ToolbarManager::AddBarStyles() {
  if (!model_) return;
  for (int i = 0; i < model_->GetToolbarCount(); ++i) {
    CReader_Toolbar* toolbar = model_->GetToolbar(i);
    if (!IsDropDown(toolbar)) model_->GetToolbarHost(toolbar)->AddBarStyles();
  }
}

void CReader_ToolbarManager::EnableDocking() {
  if (!model_) return;
  for (int i = 0; i < model_->GetToolbarCount(); ++i) {
    CReader_Toolbar* toolbar = model_->GetToolbar(i);
    if (KitToolbar* bar = IsDropDown(toolbar) ? nullptr : BarOf(toolbar))
      bar->EnableDocking(CBRS_ALIGN_TOP);
  }
}

// ---- step 7: Favorite ----

CReader_ToolButton* CReader_ToolbarManager::CopyToFavorite(CReader_ToolButton* source,
                                                           bool unique) {
  CReader_Toolbar* favorite = Favorite();
  if (!favorite || !source) return nullptr;
  return model_->AppendCopy(favorite, source, unique);
}

CReader_ToolButton* CReader_ToolbarManager::FindButtonAnywhere(const CKL_ByteString& name) const {
  for (int t = 0; t < model_->GetToolbarCount(); ++t) {
    CReader_Toolbar* toolbar = model_->GetToolbar(t);
    for (int b = 0; b < model_->GetButtonCount(toolbar); ++b) {
      CReader_ToolButton* button = model_->GetButton(toolbar, b);
      if (model_->GetButtonCommand(button) && FavoriteName(button) == name) return button;
    }
  }
  return nullptr;
}

void CReader_ToolbarManager::AddDefaultFavorites() {
  using namespace creader_toolbarmanager;
  if (!model_ || !Favorite()) return;
  for (int t = 0; t < model_->GetToolbarCount(); ++t) {
    CReader_Toolbar* toolbar = model_->GetToolbar(t);
    if (IsDropDown(toolbar) || NameIn(model_->GetToolbarName(toolbar), kNoDefaultFavoritesFrom))
      continue;
    for (int b = 0; b < model_->GetButtonCount(toolbar); ++b) {
      CReader_ToolButton* button = model_->GetButton(toolbar, b);
      if (model_->GetButtonCommand(button) &&
          NameIn(model_->GetButtonName(button), kDefaultFavorites))
        CopyToFavorite(button, true);
    }
  }
}

void CReader_ToolbarManager::LoadFavorites() {
  using namespace creader_toolbarmanager;
  CReader_Toolbar* favorite = Favorite();
  KitToolbar* bar = BarOf(favorite);
  if (!bar) return;
  // Tabbed mode shows the small pictures from a copy of the menu list;
  // the classic bar draws from the shared toolbar list at the global size.
  if (Tabbed()) {
    bar->SetLockedSizes(SIZE{23, 23}, SIZE{16, 16});
    CopyMenuImages(bar);
  }
  const int saved = store_ ? store_->CountSubsections(kFavoritesKey) : 0;
  if (saved < 1) {
    AddDefaultFavorites();
  } else {
    for (int k = 1; k <= saved; ++k) {
      CKL_WideString section;
      section.Format(u"%s\\%d", kFavoritesKey, k);
      const CKL_ByteString name = CKL_ByteString::FromUnicode(
          store_->ReadString(static_cast<const char16_t*>(section), u"ButtonName", u""));
      if (name == CKL_ByteString("Separator")) {
        model_->AppendSeparator(favorite);
        continue;
      }
      if (name.IsEmpty()) continue;
      if (CReader_ToolButton* source = FindButtonAnywhere(name)) CopyToFavorite(source, false);
    }
  }
  EnableCustomize(bar);
}

void CReader_ToolbarManager::AddRecentFavorite(CReader_ToolButton* button) {
  CReader_Toolbar* favorite = Favorite();
  if (!model_ || !favorite || !button) return;
  const CKL_ByteString name = FavoriteName(button);
  for (int b = 0; b < model_->GetButtonCount(favorite); ++b)
    if (FavoriteName(model_->GetButton(favorite, b)) == name) return;
  if (static_cast<int>(recent_.size()) >= kReaderRecentFavorites) {
    CReader_ToolButton* oldest = recent_.front();
    recent_.erase(recent_.begin());
    model_->RemoveButton(favorite, oldest);
  }
  if (CReader_ToolButton* copy = CopyToFavorite(button, false)) recent_.push_back(copy);
  if (KitToolbar* bar = BarOf(favorite)) bar->AdjustLayout();
  if (auto* kit = dynamic_cast<KitMDIFrameWnd*>(frame_); kit && kit->m_hWnd) kit->RecalcLayout();
}

void CReader_ToolbarManager::OnButtonRemoved(CReader_Toolbar* toolbar, CReader_ToolButton* button) {
  if (toolbar != Favorite()) return;
  recent_.erase(std::remove(recent_.begin(), recent_.end(), button), recent_.end());
}

// ---- step 9: hidden buttons ----

void CReader_ToolbarManager::SaveHiddenButtons() {
  if (!model_) return;
  // The kit writes the values below its own section path; clear both
  // spellings of the key so that nothing stale survives.
  std::u16string kit_key = KitToolbar::HiddenButtonsKey(u"");
  if (!kit_key.empty() && kit_key.back() == u'\\') kit_key.pop_back();
  KitRegistry::DeleteKey(kit_key.c_str());
  if (store_) store_->DeleteSection(creader_toolbarmanager::kHiddenButtonsKey);
  for (int t = model_->GetToolbarCount() - 1; t >= 0; --t) {
    CReader_Toolbar* toolbar = model_->GetToolbar(t);
    if (IsDropDown(toolbar) || model_->GetButtonCount(toolbar) == 0 ||
        model_->GetToolbarName(toolbar) == CKL_ByteString(creader_toolbarmanager::kFavoriteName))
      continue;
    model_->SaveHiddenButtons(toolbar);
  }
}

void CReader_ToolbarManager::LoadHiddenButtons() {
  using creader_toolbarmanager::kHiddenButtonsKey;
  if (!model_ || !store_) return;
  const int toolbars = store_->CountSubsections(kHiddenButtonsKey);
  for (int k = 0; k < toolbars; ++k) {
    const CKL_WideString sub = store_->SubsectionNameAt(kHiddenButtonsKey, k);
    if (sub.IsEmpty()) continue;
    CReader_Toolbar* toolbar = model_->FindToolbar(CKL_ByteString::FromUnicode(sub));
    if (!toolbar) continue;
    CKL_WideString section = kHiddenButtonsKey;
    section += u"\\";
    section += sub;
    const int values = store_->CountValues(static_cast<const char16_t*>(section));
    for (int v = 0; v < values; ++v) {
      const CKL_ByteString name = CKL_ByteString::FromUnicode(
          store_->ValueNameAt(static_cast<const char16_t*>(section), v));
      if (name.IsEmpty()) continue;
      for (int b = 0; b < model_->GetButtonCount(toolbar); ++b) {
        CReader_ToolButton* button = model_->GetButton(toolbar, b);
        if (model_->GetButtonName(button) == name) model_->SetButtonVisible(button, false);
      }
    }
    if (creader_toolbarmanager::IsVisibleBar(BarOf(toolbar))) model_->UpdateSeparators(toolbar);
  }
}

BOOL CReader_ToolbarManager::IsSavedLayoutStale() const {
  if (!store_ || !model_) return TRUE;
  const int saved = store_->CountSubsections(creader_toolbarmanager::kToolbarStateKey);
  return saved < 1 || saved != model_->GetToolbarCount() ? TRUE : FALSE;
}

void CReader_ToolbarManager::SaveLayout() {
  using namespace creader_toolbarmanager;
  if (!model_ || !store_) return;
  store_->DeleteSection(kToolbarStateKey);
  const std::u16string prefix = KitGetRegSectionPath(u"Toolbars\\Toolbar\\", nullptr);
  for (int t = 0; t < model_->GetToolbarCount(); ++t) {
    CReader_Toolbar* toolbar = model_->GetToolbar(t);
    // Only a bar that has a place saves one: a toolbar never docked nor
    // floated (a module's, not shown yet) still floats at a free place when
    // it is first shown.
    KitToolbar* bar = IsDropDown(toolbar) ? nullptr : BarOf(toolbar);
    if (bar && (bar->m_pDockBar || FloatingFrameOf(bar))) bar->SaveState(prefix.c_str(), t);
    CKL_WideString section;
    section.Format(u"%s\\%s%d", kToolbarStateKey, kKitBarKeyPrefix, t);
    const CKL_ByteString name = model_->GetToolbarName(toolbar);
    store_->WriteString(static_cast<const char16_t*>(section), u"Name",
                        CKL_WideString::FromUTF8(static_cast<const char*>(name), name.GetLength()));
  }
}

bool CReader_ToolbarManager::RestoreLayout(FwWnd* frame) {
  using namespace creader_toolbarmanager;
  KitDockManager* docks =
      frame && frame->m_hWnd ? KitDockManager::FromFrame(frame->m_hWnd) : nullptr;
  if (!docks || !store_) return true;
  const std::u16string prefix = KitGetRegSectionPath(u"Toolbars\\Toolbar\\", nullptr);
  const std::u16string key_prefix = kKitBarKeyPrefix;
  std::vector<KitControlBar*> restored;
  std::vector<int> rows;
  std::vector<CReader_Toolbar*> listed;
  const int saved = store_->CountSubsections(kToolbarStateKey);
  for (int k = 0; k < saved; ++k) {
    const CKL_WideString key = store_->SubsectionNameAt(kToolbarStateKey, k);
    const std::u16string name_of_key(static_cast<const char16_t*>(key));
    if (name_of_key.compare(0, key_prefix.size(), key_prefix) != 0) continue;
    const std::string digits(name_of_key.begin() + static_cast<std::ptrdiff_t>(key_prefix.size()),
                             name_of_key.end());
    if (digits.empty() || digits.size() > 6 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    CKL_WideString section;
    section.Format(u"%s\\%s", kToolbarStateKey, static_cast<const char16_t*>(key));
    const CKL_WideString name =
        store_->ReadString(static_cast<const char16_t*>(section), u"Name", u"");
    CReader_Toolbar* toolbar = name.IsEmpty() ? nullptr : model_->FindToolbar(name.UTF8Encode());
    if (toolbar) listed.push_back(toolbar);
    KitToolbar* bar = toolbar && !IsDropDown(toolbar) ? BarOf(toolbar) : nullptr;
    if (!bar || std::find(restored.begin(), restored.end(), bar) != restored.end()) continue;
    // A key with the name alone: the bar had no place to save. A key with
    // more that still gives no place is damaged, and so is the layout: the
    // rows the other bars saved were made around this bar's place, so the
    // whole layout starts again as on a first run (else the bar would stay
    // off screen and save no place again).
    const bool place_given =
        store_->ReadInt(static_cast<const char16_t*>(section), kKitBarValueId, 0) != 0;
    if (!place_given) {
      if (store_->CountValues(static_cast<const char16_t*>(section)) > 1) return false;
      continue;
    }
    if (!bar->LoadState(prefix.c_str(), std::stoi(digits))) return false;
    restored.push_back(bar);
    // A layout that runs before the places are restored (a bar shown or
    // hidden by its state) records the rows the bars are in now.
    rows.push_back(bar->m_nRecentRowIndex);
  }
  for (size_t i = 0; i < restored.size(); ++i) restored[i]->m_nRecentRowIndex = rows[i];
  // A toolbar the layout does not list is docked as a first run would.
  for (int t = 0; t < model_->GetToolbarCount(); ++t) {
    CReader_Toolbar* toolbar = model_->GetToolbar(t);
    KitToolbar* bar = IsDropDown(toolbar) ? nullptr : BarOf(toolbar);
    if (bar && model_->GetButtonCount(toolbar) > 0 && !bar->m_pDockBar && !FloatingFrameOf(bar) &&
        std::find(listed.begin(), listed.end(), toolbar) == listed.end())
      DockAt(frame, bar, kTopDockBar);
  }
  docks->RestoreBarPlaces(restored);
  for (KitControlBar* bar : restored) FitFloatingFrame(static_cast<KitToolbar*>(bar));
  return true;
}

// ---- steps 2, 3 and 6: layout, show pass, reset ----

void CReader_ToolbarManager::ShowPass() {
  using namespace creader_toolbarmanager;
  if (!show_mask_ || !model_) return;
  const bool embedded = Embedded();
  for (const ShowBit& entry : kShowOrder) {
    if (!(show_mask_ & entry.bit)) continue;
    CReader_Toolbar* toolbar = model_->FindToolbar(CKL_ByteString(entry.name));
    if (!toolbar) continue;
    if (embedded && CKL_ByteString(entry.name) != CKL_ByteString(kFavoriteName) &&
        model_->IsToolbarHiddenWhenEmbedded(toolbar))
      return;
    model_->ShowToolbar(toolbar, true, true);
  }
}

void CReader_ToolbarManager::ResetViewButtons() {
  using namespace creader_toolbarmanager;
  CReader_Toolbar* view = View();
  if (!model_ || !view) return;
  for (int b = 0; b < model_->GetButtonCount(view); ++b) {
    CReader_ToolButton* button = model_->GetButton(view, b);
    const CKL_ByteString name = model_->GetButtonName(button);
    if (NameIn(name, kViewShown))
      model_->SetButtonVisible(button, true);
    else if (model_->GetButtonCommand(button) && !NameIn(name, kViewKept))
      model_->SetButtonVisible(button, false);
  }
  model_->UpdateSeparators(view);
}

void CReader_ToolbarManager::LayoutToolbars(FwWnd* frame, BOOL fresh) {
  using namespace creader_toolbarmanager;
  if (!model_) return;
  for (int t = 0; t < model_->GetToolbarCount(); ++t) {
    CReader_Toolbar* toolbar = model_->GetToolbar(t);
    if (IsDropDown(toolbar) || model_->GetButtonCount(toolbar) == 0) continue;
    model_->SetButtonsState(toolbar, 0);
    if (KitToolbar* bar = BarOf(toolbar)) bar->AdjustLayout();
  }
  // The in-place container lays out the toolbars it borrows itself.
  if (frame_ && frame != frame_) return;
  if (!fresh && RestoreLayout(frame)) return;
  HWND locked = frame && frame->m_hWnd ? frame->m_hWnd : nullptr;
  if (locked) ::LockWindowUpdate(locked);
  CReader_Toolbar* find = model_->FindToolbar(CKL_ByteString(kFindName));
  KitToolbar* find_bar = BarOf(find);
  KitToolbar* favorite = BarOf(Favorite());
  if (favorite) {
    favorite->AdjustLayout();
    if (find_bar && DockAt(frame, find_bar, kTopDockBar))
      Reader_DockControlBarLeftOf(frame, favorite, find_bar, 0);
  }
  if (View()) {
    ResetViewButtons();
    if (KitToolbar* view = BarOf(View())) {
      view->AdjustLayout();
      if (find_bar) {
        Reader_DockControlBarLeftOf(frame, view, find_bar, 0);
      } else if (DockAt(frame, view, kTopDockBar) && favorite) {
        // Without the find toolbar the row still starts with Favorite.
        Reader_DockControlBarLeftOf(frame, favorite, view, 0);
      }
    }
  }
  for (int t = 0; t < model_->GetToolbarCount(); ++t) {
    CReader_Toolbar* toolbar = model_->GetToolbar(t);
    if (IsDropDown(toolbar) || model_->GetButtonCount(toolbar) == 0) continue;
    // Docked first: docking a bar shows it.
    const CKL_ByteString name = model_->GetToolbarName(toolbar);
    if (name != CKL_ByteString(kFavoriteName) && name != CKL_ByteString(kFindName) &&
        name != CKL_ByteString("View"))
      if (KitToolbar* bar = BarOf(toolbar)) DockAt(frame, bar, kTopDockBar);
    model_->ShowToolbar(toolbar, false, false);
  }
  ShowPass();
  if (locked) ::LockWindowUpdate(nullptr);
}

void CReader_ToolbarManager::ResetDefaultButtons() {
  if (!model_) return;
  for (const char* name : {"Basic", "Zoom"}) {
    CReader_Toolbar* toolbar = model_->FindToolbar(CKL_ByteString(name));
    if (!toolbar) continue;
    for (int b = 0; b < model_->GetButtonCount(toolbar); ++b)
      model_->SetButtonVisible(model_->GetButton(toolbar, b), true);
  }
}

// ---- step 5: hiding and showing all ----

void CReader_ToolbarManager::ShowAllToolbars(FwWnd* frame, int cmd) {
  (void)frame;
  if (!model_) return;
  const bool embedded = Embedded();
  if (Tabbed() && !embedded) {
    if (tabbed_ && tabbed_->IsCollapsed()) tabbed_->ToggleCollapsed();
    return;
  }
  for (int t = 0; t < model_->GetToolbarCount(); ++t) {
    CReader_Toolbar* toolbar = model_->GetToolbar(t);
    if (IsDropDown(toolbar)) continue;
    if (embedded && (toolbar == Favorite() || model_->IsToolbarHiddenWhenEmbedded(toolbar)))
      continue;
    model_->ShowToolbar(toolbar, cmd == creader_toolbarmanager::kShowCommand, true);
  }
}

void CReader_ToolbarManager::RememberVisibleToolbars() {
  remembered_.clear();
  if (!model_) return;
  const bool embedded = Embedded();
  for (int t = 0; t < model_->GetToolbarCount(); ++t) {
    CReader_Toolbar* toolbar = model_->GetToolbar(t);
    if (IsDropDown(toolbar) || (embedded && toolbar == Favorite())) continue;
    if (KitToolbar* bar = BarOf(toolbar); creader_toolbarmanager::IsVisibleBar(bar))
      remembered_.push_back(bar->m_hWnd);
  }
}

bool CReader_ToolbarManager::RestoreVisibleToolbars() {
  if (remembered_.empty()) return false;
  for (HWND window : remembered_)
    if (auto* bar = dynamic_cast<KitToolbar*>(FwWnd::FromHandlePermanent(window)))
      bar->ShowControlBar(TRUE, TRUE, FALSE);
  remembered_.clear();
  return true;
}

void CReader_ToolbarManager::DockFloatingToolbars(FwWnd* frame) {
  if (!model_) return;
  for (int t = 0; t < model_->GetToolbarCount(); ++t) {
    CReader_Toolbar* toolbar = model_->GetToolbar(t);
    KitToolbar* bar = IsDropDown(toolbar) ? nullptr : BarOf(toolbar);
    KitDockManager* docks = frame ? KitDockManager::FromFrame(frame->m_hWnd) : nullptr;
    if (docks && creader_toolbarmanager::FloatingFrameOf(bar))
      docks->DockToolbar(bar, CBRS_ALIGN_TOP);
  }
}

CReader_Toolbar* CReader_ToolbarManager::FindFloatingToolbarAt(int x, int y) const {
  if (!model_) return nullptr;
  for (int t = 0; t < model_->GetToolbarCount(); ++t) {
    CReader_Toolbar* toolbar = model_->GetToolbar(t);
    if (IsDropDown(toolbar)) continue;
    KitMiniFrame* floating = creader_toolbarmanager::FloatingFrameOf(BarOf(toolbar));
    RECT rect{};
    if (floating && ::GetWindowRect(floating->m_hWnd, &rect) && rect.left == x && rect.top == y)
      return toolbar;
  }
  return nullptr;
}

int CReader_ToolbarManager::AreToolbarsShown() const {
  return Reader_AnyToolbarVisible(model_, tabbed_) ? 1 : 0;
}

int CReader_ToolbarManager::IsAnyToolbarFloating() const {
  return Reader_AnyToolbarFloating(model_) ? 1 : 0;
}

// ---- steps 10 to 12: menus and titles ----

void CReader_ToolbarManager::BuildToolbarsMenu(FwWnd* frame, UINT command_id, BOOL refresh) {
  (void)frame;
  using namespace creader_toolbarmanager;
  if (!model_ || Tabbed()) return;
  const Reader_ToolbarMenuKind menu = Reader_ToolbarMenuKind::kToolbars;
  const int anchor = model_->FindMenuItemIndex(menu, command_id);
  if (anchor < 0) return;
  const CKL_WideString format = Text(kToolbarTooltip);
  int at = anchor + 1;
  for (int t = model_->GetToolbarCount() - 1; t >= 0; --t) {
    CReader_Toolbar* toolbar = model_->GetToolbar(t);
    if (!ListedInToolbarsMenu(model_, toolbar)) continue;
    CReader_ToolbarMenuEntry entry;
    entry.name = model_->GetToolbarName(toolbar);
    entry.command = model_->GetToolbarMenuCommand(toolbar);
    entry.title = model_->GetToolbarTitle(toolbar);
    entry.tooltip = MenuTooltip(format, entry.title);
    if (model_->HasMenuItem(menu, entry.command)) {
      if (refresh) model_->RetitleMenuItem(menu, entry);
      continue;
    }
    if (model_->InsertMenuItem(menu, at, entry)) ++at;
  }
  model_->RedrawMenuBar();
}

void CReader_ToolbarManager::BuildPanelsMenu(FwWnd* frame, BOOL refresh) {
  (void)frame;
  if (!model_) return;
  std::vector<Reader_ToolbarMenuKind> menus{Reader_ToolbarMenuKind::kNavigation};
  if (Tabbed()) menus.push_back(Reader_ToolbarMenuKind::kTabbedNavigation);
  CReader_PanelMenuInfo panel;
  for (int i = 0; model_->GetPanel(i, &panel); ++i) {
    CReader_ToolbarMenuEntry entry;
    entry.name = panel.name;
    entry.command = panel.command;
    entry.title = panel.caption;
    entry.checked = panel.checked;
    for (Reader_ToolbarMenuKind menu : menus) {
      if (model_->HasMenuItem(menu, entry.command)) {
        if (refresh) model_->RetitleMenuItem(menu, entry);
        continue;
      }
      model_->InsertMenuItem(menu, -1, entry);
    }
  }
}

void CReader_ToolbarManager::RetitleToolbars() {
  using namespace creader_toolbarmanager;
  if (!model_) return;
  const std::pair<CReader_Toolbar*, UINT> titles[] = {
      {view_, 2058}, {basic_, 2061}, {favorite_, kFavoriteTitle}, {edit_, 63502}};
  for (const auto& [toolbar, id] : titles)
    if (toolbar) model_->SetToolbarTitle(toolbar, Text(id));
  if (favorite_) model_->SetToolbarMenuText(favorite_, Text(kFavoriteMenuText));
  for (int t = 0; t < model_->GetToolbarCount(); ++t) {
    CReader_Toolbar* toolbar = model_->GetToolbar(t);
    KitToolbar* bar = BarOf(toolbar);
    if (!bar) continue;
    bar->SetWindowTextW(static_cast<const char16_t*>(model_->GetToolbarTitle(toolbar)));
    if (KitMiniFrame* floating = FloatingFrameOf(bar);
        floating && creader_toolbarmanager::IsVisibleBar(bar))
      ::RedrawWindow(floating->m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
  }
}

// ---- step 13: the embedded frame ----

void CReader_ToolbarManager::ReparentToFrame(FwWnd* frame) {
  if (!model_ || !frame) return;
  for (int t = 0; t < model_->GetToolbarCount(); ++t) {
    CReader_Toolbar* toolbar = model_->GetToolbar(t);
    if (toolbar == Favorite() || model_->GetButtonCount(toolbar) == 0) continue;
    model_->GetToolbarHost(toolbar)->Reparent(frame);
  }
}

void CReader_ToolbarManager::AttachToInPlaceFrame(FwWnd* frame) {
  if (!model_ || !frame) return;
  for (int t = 0; t < model_->GetToolbarCount(); ++t) {
    CReader_Toolbar* toolbar = model_->GetToolbar(t);
    if (toolbar == Favorite() || model_->GetButtonCount(toolbar) == 0) continue;
    if (auto* bar = dynamic_cast<CPDFToolBar*>(BarOf(toolbar))) bar->SetOwnerWindow(frame->m_hWnd);
  }
}

void CReader_ToolbarManager::RefreshAllToolbars() {
  if (!model_) return;
  for (int t = 0; t < model_->GetToolbarCount(); ++t) {
    CReader_Toolbar* toolbar = model_->GetToolbar(t);
    if (IsDropDown(toolbar) || toolbar == Favorite() || model_->GetButtonCount(toolbar) == 0)
      continue;
    model_->UpdateSeparators(toolbar);
  }
}

void CReader_ToolbarManager::AdjustAllLayouts() {
  if (!model_) return;
  for (int t = 0; t < model_->GetToolbarCount(); ++t) {
    CReader_Toolbar* toolbar = model_->GetToolbar(t);
    if (IsDropDown(toolbar) || model_->GetButtonCount(toolbar) == 0) continue;
    if (KitToolbar* bar = BarOf(toolbar)) bar->AdjustLayout();
  }
}

// ---- free functions ----

bool Reader_AnyToolbarVisible(IReader_ToolbarModel* model, CReader_TabbedToolbar* tabbed) {
  if (model && model->IsTabbedToolbarMode() && tabbed) return !tabbed->IsCollapsed();
  if (!model) return false;
  for (int t = 0; t < model->GetToolbarCount(); ++t) {
    CReader_ToolbarHost* host = model->GetToolbarHost(model->GetToolbar(t));
    if (host && !host->IsDropDown() && creader_toolbarmanager::IsVisibleBar(host->GetWindow()))
      return true;
  }
  return false;
}

bool Reader_AnyToolbarFloating(IReader_ToolbarModel* model) {
  if (!model) return false;
  for (int t = 0; t < model->GetToolbarCount(); ++t) {
    CReader_ToolbarHost* host = model->GetToolbarHost(model->GetToolbar(t));
    KitToolbar* bar = host && !host->IsDropDown() ? host->GetWindow() : nullptr;
    if (creader_toolbarmanager::IsVisibleBar(bar) && creader_toolbarmanager::FloatingFrameOf(bar))
      return true;
  }
  return false;
}

bool Reader_DockControlBarLeftOf(FwWnd* frame, KitControlBar* bar, KitControlBar* left_of,
                                 int flag) {
  (void)flag;
  if (auto* mdi = dynamic_cast<KitMDIFrameWnd*>(frame))
    return mdi->DockControlBarLeftOf(bar, left_of) != FALSE;
  if (auto* sdi = dynamic_cast<KitFrameWnd*>(frame))
    return sdi->DockControlBarLeftOf(bar, left_of) != FALSE;
  return false;
}

int Reader_InsertToolbarMenuItems(IReader_ToolbarModel* model, KitToolbarMenuButton* menu,
                                  UINT after_command, BOOL refresh) {
  using namespace creader_toolbarmanager;
  if (!model || !menu || SubItemIndexOf(menu, after_command) < 0) return 0;
  std::vector<CReader_Toolbar*> listed;
  for (int t = 0; t < model->GetToolbarCount(); ++t) {
    CReader_Toolbar* toolbar = model->GetToolbar(t);
    CReader_ToolbarHost* host = model->GetToolbarHost(toolbar);
    if (host && !host->IsDropDown() && ListedInToolbarsMenu(model, toolbar))
      listed.push_back(toolbar);
  }
  // A menu filled before stays as it is unless asked to follow the titles.
  if (!refresh)
    for (CReader_Toolbar* toolbar : listed)
      if (SubItemIndexOf(menu, model->GetToolbarMenuCommand(toolbar)) >= 0) return 0;
  // In list order from right after the anchor; a toolbar that has its
  // entry already moves the place for the next one behind it.
  int added = 0;
  int at = SubItemIndexOf(menu, after_command) + 1;
  for (CReader_Toolbar* toolbar : listed) {
    const UINT command = model->GetToolbarMenuCommand(toolbar);
    const CKL_WideString title = model->GetToolbarTitle(toolbar);
    if (const int existing = SubItemIndexOf(menu, command); existing >= 0) {
      menu->GetSubItem(existing)->m_strText = static_cast<const char16_t*>(title);
      at = existing + 1;
      continue;
    }
    const KitToolbarMenuButton entry(command, nullptr, -1, static_cast<const char16_t*>(title));
    if (menu->InsertSubItem(entry, at)) {
      ++at;
      ++added;
    }
  }
  model->RedrawMenuBar();
  return added;
}

void Reader_SetToolbarRelayoutHook(void (*hook)(KitToolbar* bar)) {
  creader_toolbarmanager::g_relayout_hook = hook;
}

void Reader_UpdateToolbarSeparators(KitToolbar* bar) {
  if (!bar) return;
  KitToolbarButton* pending = nullptr;
  for (int i = 0; i < bar->GetCount(); ++i) {
    KitToolbarButton* button = bar->GetButton(i);
    if (button->IsSeparator()) {
      if (pending && pending->m_bVisible) {
        pending->m_bVisible = FALSE;
        pending->OnShow(FALSE);
      }
      pending = button;
    } else if (button->m_bVisible && pending) {
      if (!pending->m_bVisible) {
        pending->m_bVisible = TRUE;
        pending->OnShow(TRUE);
      }
      pending = nullptr;
    }
  }
  if (pending && pending->m_bVisible) {
    pending->m_bVisible = FALSE;
    pending->OnShow(FALSE);
  }
  if (bar->m_hWnd) bar->AdjustLayout();
  if (creader_toolbarmanager::g_relayout_hook && Reader_GetToolbarModel() &&
      Reader_GetToolbarModel()->IsTabbedToolbarMode())
    creader_toolbarmanager::g_relayout_hook(bar);
}
