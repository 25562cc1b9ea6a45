#include "media/pages/creader_mediaappearancepage.h"

#include <algorithm>
#include <vector>

#include "annot/actions/creader_dialogservice.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "media/core/media_document.h"
#include "media/core/media_strings.h"
#include "media/pages/media_pagedialogs.h"
#include "media/screen/creader_mediaundoitem.h"
#include "media/screen/creader_screenannot.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"
#include "platform/win/win.h"

namespace media_appearance_page {

constexpr char16_t kSection[] = u"MediaTool";
constexpr int32_t kHiddenBit = 2;
// Width list entries: Thin, Medium, Thick, No border.
constexpr int32_t kWidthOfEntry[] = {1, 2, 3, 0};

// Whether any two neighbours differ in the value.
template <typename Get>
bool Mixed(const std::vector<CReader_ScreenAnnot*>& screens, Get get) {
  for (size_t i = 1; i < screens.size(); ++i)
    if (get(screens[i - 1]) != get(screens[i])) return true;
  return false;
}

}  // namespace media_appearance_page

namespace map = media_appearance_page;

CReader_MediaAppearancePage::CReader_MediaAppearancePage(CReader_App* app)
    : CReader_MediaPage(app, kTemplateId) {}

CKL_WideString CReader_MediaAppearancePage::GetTitle() { return Text(kMediaStringAppearance); }

int32_t CReader_MediaAppearancePage::AppliesTo(int32_t kind, CReader_PropertySource* source) {
  if (kind != 0 || !source) return 0;
  std::vector<CKL_WideString> kinds;
  source->GetKinds(&kinds);
  // The source names a Screen by its media: "Screen Image" or "Screen Movie".
  return std::all_of(kinds.begin(), kinds.end(),
                     [](const CKL_WideString& name) {
                       return name == u"Screen Image" || name == u"Screen Movie" ||
                              name == u"Screen";
                     })
             ? 1
             : 0;
}

int32_t CReader_MediaAppearancePage::WidthOfEntry(int32_t entry) {
  return entry >= 0 && entry < 4 ? map::kWidthOfEntry[entry] : -1;
}

int32_t CReader_MediaAppearancePage::EntryOfWidth(int32_t width) {
  for (int32_t i = 0; i < 4; ++i)
    if (map::kWidthOfEntry[i] == width) return i;
  return -1;
}

BOOL CReader_MediaAppearancePage::OnInitDialog() {
  CReader_MediaPage::OnInitDialog();
  ::SendDlgItemMessageW(m_hWnd, kHiddenBox, BM_SETSTYLE, BS_AUTO3STATE, TRUE);
  FillList(kWidthList, kMediaStringBorderWidths);
  FillList(kStyleList, kMediaStringBorderStyles);
  Media_SizeColorSwatch(::GetDlgItem(m_hWnd, kColorButton));
  ::ShowWindow(::GetDlgItem(m_hWnd, kPosterButton), SW_HIDE);
  return TRUE;
}

void CReader_MediaAppearancePage::EnableBorderControls(bool enable) {
  ::EnableWindow(::GetDlgItem(m_hWnd, kColorButton), enable);
  ::EnableWindow(::GetDlgItem(m_hWnd, kStyleList), enable);
}

void CReader_MediaAppearancePage::Update() {
  document_ = ActiveDocument();
  Media_CollectSelectedScreens(document_, kMediaKindMultimedia | kMediaKindImage, collected_);
  if (!m_hWnd) return;
  std::vector<CReader_ScreenAnnot*> screens;
  for (CReader_Annot* annot : collected_)
    if (CReader_ScreenAnnot* screen = Media_AsScreenAnnot(annot)) screens.push_back(screen);
  const bool any = !screens.empty();
  const bool mixed_color = map::Mixed(screens, [](auto* s) { return s->GetColor(); });
  const bool mixed_style = map::Mixed(screens, [](auto* s) { return s->GetBorderStyle(); });
  const bool mixed_width = map::Mixed(screens, [](auto* s) { return s->GetBorderWidth(); });
  const bool mixed_kind = map::Mixed(screens, [](auto* s) { return s->GetMediaKind(); });
  const bool mixed_hidden =
      map::Mixed(screens, [](auto* s) { return (s->GetFlags() & map::kHiddenBit) != 0; });

  color_ = !any || mixed_color ? 0xFFFFFF : screens[0]->GetColor();
  ::InvalidateRect(::GetDlgItem(m_hWnd, kColorButton), nullptr, TRUE);

  const int32_t style = any && !mixed_style ? screens[0]->GetBorderStyle() : -1;
  ::SendDlgItemMessageW(m_hWnd, kStyleList, CB_SETCURSEL,
                        static_cast<WPARAM>(style == 0 || style == 1 ? style : -1), 0);

  const int32_t entry = any && !mixed_width ? EntryOfWidth(screens[0]->GetBorderWidth()) : -1;
  ::SendDlgItemMessageW(m_hWnd, kWidthList, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
  EnableBorderControls(entry != 3);

  const bool poster = any && !mixed_kind && screens[0]->GetMediaKind() == kMediaKindMultimedia;
  ::ShowWindow(::GetDlgItem(m_hWnd, kPosterButton), poster ? SW_SHOW : SW_HIDE);

  if (any) {
    const WPARAM check = mixed_hidden                                 ? BST_INDETERMINATE
                         : (screens[0]->GetFlags() & map::kHiddenBit) ? BST_CHECKED
                                                                      : BST_UNCHECKED;
    ::SendDlgItemMessageW(m_hWnd, kHiddenBox, BM_SETCHECK, check, 0);
  }
}

BOOL CReader_MediaAppearancePage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == kWidthList && code == CBN_SELCHANGE) {
    OnWidthChanged();
    return TRUE;
  }
  if (id == kStyleList && code == CBN_SELCHANGE) {
    OnStyleChanged();
    return TRUE;
  }
  if (code == BN_CLICKED) {
    switch (id) {
      case kColorButton:
        OnColorClicked();
        return TRUE;
      case kHiddenBox:
        OnHiddenClicked();
        return TRUE;
      case kPosterButton:
        OnPosterClicked();
        return TRUE;
      default:
        break;
    }
  }
  if (id == IDOK || id == IDCANCEL) return TRUE;
  return CReader_MediaPage::OnCommand(wParam, lParam);
}

void CReader_MediaAppearancePage::OnWidthChanged() {
  const int32_t entry = static_cast<int32_t>(SendDlgItemMessage(kWidthList, CB_GETCURSEL));
  const int32_t width = WidthOfEntry(entry);
  if (width < 0) return;
  EnableBorderControls(width != 0);
  ApplyToCollected(Text(kMediaStringChangeBorderWidth), [&](CReader_BaseAnnot* annot) {
    const int32_t old = annot->GetBorderWidth();
    annot->SetBorderWidth(width);
    auto* item = new CReader_MediaBorderWidthUndoItem(annot, Text(kMediaStringChangeBorderWidth));
    item->Set(old, width);
    return item;
  });
  WriteSetting(map::kSection, u"MediaAnnotBorderWidth", static_cast<uint32_t>(width));
}

void CReader_MediaAppearancePage::OnStyleChanged() {
  const int32_t style = static_cast<int32_t>(SendDlgItemMessage(kStyleList, CB_GETCURSEL));
  if (style != 0 && style != 1) return;
  ApplyToCollected(Text(kMediaStringChangeBorderStyle), [&](CReader_BaseAnnot* annot) {
    const int32_t old = annot->GetBorderStyle();
    annot->SetBorderStyle(style);
    auto* item = new CReader_MediaBorderStyleUndoItem(annot, Text(kMediaStringChangeBorderStyle));
    item->Set(old, style);
    return item;
  });
  WriteSetting(map::kSection, u"MediaAnnotBorderStyle", static_cast<uint32_t>(style));
}

void CReader_MediaAppearancePage::OnColorClicked() {
  HWND button = ::GetDlgItem(m_hWnd, kColorButton);
  CReader_DialogService* dialogs = CReader_GlobalWnd::FromApp(app_);
  if (button && dialogs) {
    RECT anchor{};
    ::GetWindowRect(button, &anchor);
    uint32_t first = color_;
    if (CReader_ScreenAnnot* screen =
            collected_.empty() ? nullptr : Media_AsScreenAnnot(collected_[0]))
      first = screen->GetColor();
    uint32_t chosen = first;
    if (dialogs->PickColor(m_hWnd, anchor, first, &chosen)) {
      color_ = chosen;
      ApplyToCollected(Text(kMediaStringChangeBorderColor), [&](CReader_BaseAnnot* annot) {
        uint32_t old = 0;
        annot->GetColor(old);
        annot->SetColor(chosen);
        document_->SetChangeMark();
        auto* item = new CReader_MediaColorUndoItem(annot, Text(kMediaStringChangeBorderColor));
        item->Set(old, chosen);
        return item;
      });
    }
  }
  // The shown colour becomes the default even when nothing was picked.
  if (button) ::InvalidateRect(button, nullptr, TRUE);
  WriteSetting(map::kSection, u"MediaAnnotBorderColor", color_);
  if (button) ::SetFocus(button);
}

void CReader_MediaAppearancePage::OnHiddenClicked() {
  HWND box = ::GetDlgItem(m_hWnd, kHiddenBox);
  LRESULT state = ::SendMessageW(box, BM_GETCHECK, 0, 0);
  // A click that reaches the third state ends on off: the mixed state is
  // only ever shown, never chosen.
  if (state == BST_INDETERMINATE) {
    ::SendMessageW(box, BM_SETCHECK, BST_UNCHECKED, 0);
    state = BST_UNCHECKED;
  }
  const bool hide = state == BST_CHECKED;
  ApplyToCollected(Text(kMediaStringChangeVisible), [&](CReader_BaseAnnot* annot) {
    const int32_t old = annot->GetFlags();
    const int32_t flags = hide ? (old | map::kHiddenBit) : (old & ~map::kHiddenBit);
    annot->SetFlags(flags);
    auto* item = new CReader_MediaIntegerUndoItem(annot, Text(kMediaStringChangeVisible));
    item->Set(annot->GetAnnotDict(), "F", old, flags, true);
    return item;
  });
}

void CReader_MediaAppearancePage::OnPosterClicked() {
  CKL_WideString file;
  if (!Media_ChoosePoster(app_, &file)) return;
  ApplyToCollected(Text(kMediaStringChangePoster), [&](CReader_BaseAnnot* annot) {
    CReader_ScreenAnnot* screen = Media_AsScreenAnnot(annot);
    if (!screen) return static_cast<CReader_UndoItem*>(nullptr);
    CPDF_Object* old = screen->GetIcon();
    screen->SetImage(file);
    auto* item = new CReader_MediaObjectUndoItem(annot, Text(kMediaStringChangePoster));
    CPDF_Dictionary* mk = annot->GetAnnotDict()->GetDict("MK");
    item->Set(mk, "I", old, screen->GetIcon(), true);
    return static_cast<CReader_UndoItem*>(item);
  });
}

void CReader_MediaAppearancePage::OnDrawItem(int id, DRAWITEMSTRUCT* item) {
  if (id != static_cast<int>(kColorButton) || !item) {
    CReader_MediaPage::OnDrawItem(id, item);
    return;
  }
  const COLORREF color = color_;
  Media_DrawColorSwatch(*item, &color);
}
