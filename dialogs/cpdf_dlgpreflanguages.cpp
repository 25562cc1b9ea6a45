#include "dialogs/cpdf_dlgpreflanguages.h"

#include <algorithm>
#include <memory>

#include "app/core/config/creader_preferences.h"
#include "app/core/config/reader_language.h"
#include "app/core/images/reader_bitmaps.h"
#include "app/core/images/reader_images.h"
#include "dialogs/cpdf_dlgpreferences.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/controls/controls_api.h"
#include "platform/controls/image_list.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/win.h"

namespace preflanguages {

constexpr UINT kColumnTitles[] = {62019, 62020};

void AddColumn(HWND list, int index, UINT title, int width) {
  CKL_WideString text;
  Reader_LoadString(text, title);
  std::u16string buffer(static_cast<const char16_t*>(text));
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.cx = width;
  column.pszText = buffer.data();
  ::SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&column));
}

// The pack's language picture as 16 x 16 blue, green, red and alpha; null
// when the pack has none.
std::unique_ptr<CKL_Bitmap> LanguagePicture() {
  std::unique_ptr<CKL_Bitmap> picture = Reader_LoadPackImage(CPDF_DlgPrefLanguages::kPicture);
  if (picture && picture->GetFormat() != KL_DIB_Argb) picture = picture->CloneConvert(KL_DIB_Argb);
  if (picture && (picture->GetWidth() != 16 || picture->GetHeight() != 16))
    picture = Reader_ScaleBitmapTo16(picture.get());
  if (picture && picture->GetFormat() != KL_DIB_Argb) return nullptr;
  return picture;
}

// Hue and saturation go, the lightness is raised by 1.3, and each channel is
// multiplied by the pixel's alpha.
void MakeGrey(CKL_Bitmap* picture) {
  for (KL_INT32 y = 0; y < picture->GetHeight(); ++y) {
    KL_BYTE* row = picture->GetBuffer() + static_cast<size_t>(y) * picture->GetPitch();
    for (KL_INT32 x = 0; x < picture->GetWidth(); ++x) {
      KL_BYTE* p = row + 4 * x;
      const int high = std::max({p[0], p[1], p[2]}), low = std::min({p[0], p[1], p[2]});
      const int lightness = std::min(255, (high + low) * 13 / 20);
      const KL_BYTE grey = static_cast<KL_BYTE>(lightness * p[3] / 255);
      p[0] = p[1] = p[2] = grey;
    }
  }
}

// Adds a copy of picture to images, grey unless in colour; the image's
// index, or -1.
int AddPicture(HIMAGELIST images, const CKL_Bitmap& picture, bool in_colour) {
  std::unique_ptr<CKL_Bitmap> copy = picture.Clone();
  if (!copy) return -1;
  if (!in_colour) MakeGrey(copy.get());
  HBITMAP bitmap = Reader_CreateDIBSection(copy.get());
  if (!bitmap) return -1;
  // The list keeps premultiplied pixels, as the grey copies already are.
  if (in_colour) Reader_PremultiplyAlpha(bitmap, false);
  const int index = ImageList_Add(images, bitmap, nullptr);
  ::DeleteObject(bitmap);
  return index;
}

}  // namespace preflanguages

void CPDF_DlgPrefLanguages::Fill() {
  choose_ = preferences_->nChooseLan;
  CheckRadioButton(kDefaultLanguage, kCustomLanguage, choose_ ? kCustomLanguage : kDefaultLanguage);
  HWND list = ::GetDlgItem(m_hWnd, kList);
  filling_ = true;
  ::SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  RECT client{};
  ::GetClientRect(list, &client);
  const int half = (client.right - client.left) / 2;
  for (int i = 0; i < 2; ++i)
    preflanguages::AddColumn(list, i, preflanguages::kColumnTitles[i], half);
  selected_ = Reader_UILanguageId();
  const uint16_t shown =
      selected_ == kReaderBuiltinLanguage ? kReaderEnglishFileLanguage : selected_;
  // The list view destroys its image list with itself.
  HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32, 0, 4);
  if (images) ::SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
  const std::unique_ptr<CKL_Bitmap> picture = preflanguages::LanguagePicture();
  const int count = Reader_GetLanguageCount();
  for (int i = 0; i < count; ++i) {
    Reader_LanguageInfo info;
    if (!Reader_GetLanguageInfo(i, &info)) continue;
    std::u16string name(info.name ? info.name : u"");
    std::u16string file(info.file_name ? info.file_name : u"");
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = i;
    item.pszText = name.data();
    item.lParam = static_cast<LPARAM>(info.id);
    if (images && picture) {
      item.iImage = preflanguages::AddPicture(images, *picture, info.id == shown);
      if (item.iImage >= 0) item.mask |= LVIF_IMAGE;
    }
    const int row =
        static_cast<int>(::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    LVITEMW second{};
    second.iSubItem = 1;
    second.pszText = file.data();
    ::SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row),
                   reinterpret_cast<LPARAM>(&second));
    if (info.id == shown) {
      LVITEMW state{};
      state.state = state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
      ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&state));
      ::SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    }
  }
  filling_ = false;
  EnableItem(kList, choose_ != 0);
}

BOOL CPDF_DlgPrefLanguages::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    if (LOWORD(wParam) == kDefaultLanguage) {
      selected_ = kReaderBuiltinLanguage;
      choose_ = 0;
      EnableItem(kList, false);
    } else if (LOWORD(wParam) == kCustomLanguage) {
      choose_ = 1;
      EnableItem(kList, true);
    }
  }
  return CPDF_DlgPrefPage::OnCommand(wParam, lParam);
}

BOOL CPDF_DlgPrefLanguages::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (!filling_ && header && header->idFrom == static_cast<UINT_PTR>(kList) &&
      header->code == LVN_ITEMCHANGED) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
    if ((change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED))
      selected_ = static_cast<uint16_t>(change->lParam);
  }
  return CPDF_DlgPrefPage::OnNotify(wParam, lParam, result);
}

bool CPDF_DlgPrefLanguages::Save() {
  if (!m_hWnd) return true;
  if (host_) host_->SwitchLanguage(selected_);
  preferences_->nChooseLan = choose_;
  return true;
}
