#include "media/pages/cma_soundiconlistbox.h"

#include <vector>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "base/ckl_matrix.h"
#include "media/core/media_icons.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/page/render/cpdf_renderlayerlist.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win.h"

CMA_SoundIconListBox::~CMA_SoundIconListBox() {
  if (m_hWnd) DestroyWindow();
}

int CMA_SoundIconListBox::AddItem(const CKL_WideString& text, int32_t icon) {
  const int index = static_cast<int>(::SendMessageW(
      m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<const char16_t*>(text))));
  if (index >= 0)
    ::SendMessageW(m_hWnd, LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(icon));
  return index;
}

void CMA_SoundIconListBox::MeasureItem(MEASUREITEMSTRUCT* item) {
  if (item) item->itemHeight = kItemHeight;
}

void CMA_SoundIconListBox::DrawItem(DRAWITEMSTRUCT* item) {
  if (!item || item->CtlType != ODT_LISTBOX) return;
  HDC dc = item->hDC;
  // The empty list shows only its focus.
  if (item->itemID == static_cast<UINT>(-1)) {
    if (item->itemAction & ODA_FOCUS) ::DrawFocusRect(dc, &item->rcItem);
    return;
  }
  const int32_t icon = static_cast<int32_t>(item->itemData);
  const bool has_icon = icon != -1;
  RECT text_rect = item->rcItem;
  text_rect.top += has_icon ? 3 : 2;
  if (has_icon) text_rect.left += 28;

  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  if (selected && (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
    ::FillRect(dc, &item->rcItem, ::GetSysColorBrush(COLOR_HIGHLIGHT));
  else if (!selected && (item->itemAction & ODA_SELECT))
    ::FillRect(dc, &item->rcItem, ::GetSysColorBrush(COLOR_WINDOW));
  if (item->itemAction & ODA_FOCUS) ::DrawFocusRect(dc, &item->rcItem);

  const int old_mode = ::SetBkMode(dc, TRANSPARENT);
  const COLORREF text_color = selected ? ::GetSysColor(COLOR_HIGHLIGHTTEXT)
                              : (item->itemState & ODS_DISABLED) != 0
                                  ? ::GetSysColor(COLOR_GRAYTEXT)
                                  : ::GetSysColor(COLOR_WINDOWTEXT);
  const COLORREF old_color = ::SetTextColor(dc, text_color);

  if (has_icon) {
    const CKL_ByteString content = Media_SoundIconContent(color_, icon);
    IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
    CPDF_Document* pdf = document ? document->GetPDFDocument() : nullptr;
    // Without a document there is nothing to draw the content over.
    if (!pdf) {
      ::SetTextColor(dc, old_color);
      ::SetBkMode(dc, old_mode);
      return;
    }
    if (!content.IsEmpty()) {
      CKL_WindowsDevice device(dc, false);
      CPDF_RenderLayerList context;
      context.BindDocument(pdf, nullptr, nullptr, 0);
      const float x = static_cast<float>(item->rcItem.left + (icon == 1 || icon == 2 ? 5 : 0));
      const float y = static_cast<float>(item->rcItem.top + 20);
      const CKL_Matrix matrix(1, 0, 0, -1, x, y);
      context.DrawContentString(&device, content, content.GetLength(), &matrix);
    }
  }

  const int length = static_cast<int>(::SendMessageW(m_hWnd, LB_GETTEXTLEN, item->itemID, 0));
  if (length > 0) {
    std::vector<char16_t> text(static_cast<size_t>(length) + 1, u'\0');
    ::SendMessageW(m_hWnd, LB_GETTEXT, item->itemID, reinterpret_cast<LPARAM>(text.data()));
    UINT format = DT_SINGLELINE | DT_VCENTER;
    if (::GetWindowLongW(m_hWnd, GWL_STYLE) & LBS_USETABSTOPS) format |= DT_EXPANDTABS;
    RECT measured = text_rect;
    ::DrawTextW(dc, text.data(), length, &measured, format | DT_CALCRECT);
    ::DrawTextW(dc, text.data(), length, &text_rect, format);
  }
  ::SetTextColor(dc, old_color);
  ::SetBkMode(dc, old_mode);
}
