#include "app/chrome/controls/creader_memdc.h"

CReader_MemDC::CReader_MemDC(FwDC* dest) : m_pDC(dest) {
  m_bMemDC = dest->IsPrinting() ? 0 : 1;
  if (m_bMemDC) {
    dest->GetClipBox(&m_rect);
    const int width = m_rect.right - m_rect.left;
    const int height = m_rect.bottom - m_rect.top;
    if (width > 0 && height > 0 && CreateCompatibleDC(dest) &&
        m_bitmap.CreateCompatibleBitmap(dest, width, height)) {
      m_oldBitmap = SelectObject(static_cast<HGDIOBJ>(m_bitmap.m_hObject));
      SetWindowOrg(m_rect.left, m_rect.top);
      return;
    }
    // Nothing to copy back: an empty clip box or no memory for the copy.
    DeleteDC();
    m_bMemDC = 0;
  }
  // Borrowed handles, detached again in the destructor; the printing flag
  // goes with them so the drawing code sees the printer it is on.
  m_hDC = dest->m_hDC;
  m_bPrinting = dest->m_bPrinting;
}

CReader_MemDC::~CReader_MemDC() {
  if (m_bMemDC) {
    m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top,
                  this, m_rect.left, m_rect.top, SRCCOPY);
    if (m_oldBitmap) SelectObject(m_oldBitmap);
  } else {
    m_hDC = nullptr;
  }
  m_bitmap.DeleteObject();
}
