#include "platform/kit/kit_static.h"

#include <string>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"

const FwRuntimeClass KitStatic::kClass = FwRuntimeClassOf<KitStatic, FwStatic>("KitStatic");

void KitStatic::OnPaint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  RECT client{};
  GetClientRect(&client);
  KitVisualManager* look = KitVisualManager::GetInstance();
  look->OnFillStatic(dc, this, client);
  const int length = ::GetWindowTextLengthW(m_hWnd);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  ::GetWindowTextW(m_hWnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
  HGDIOBJ old_font = font ? SelectObject(dc, font) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, look->GetStaticTextColor(this));
  const DWORD style = GetStyle();
  UINT format = DT_WORDBREAK | DT_NOPREFIX;
  if ((style & SS_TYPEMASK) == SS_CENTER) format |= DT_CENTER;
  if ((style & SS_TYPEMASK) == SS_RIGHT) format |= DT_RIGHT;
  DrawTextW(dc, text.c_str(), length, &client, format);
  if (old_font) SelectObject(dc, old_font);
  EndPaint(m_hWnd, &ps);
}
