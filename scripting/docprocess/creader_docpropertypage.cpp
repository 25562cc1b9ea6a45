#include "scripting/docprocess/creader_docpropertypage.h"

#include <span>

#include "scripting/docprocess/docprocess_resources.h"

HWND CReader_DocPropertyPage::Create(HWND parent) {
  if (m_hWnd) return m_hWnd;
  std::span<const uint8_t> bytes = Reader_DocProcessTemplate(template_id_);
  if (bytes.empty() || !parent) return nullptr;
  if (!CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), FwWnd::FromHandle(parent)))
    return nullptr;
  return m_hWnd;
}
