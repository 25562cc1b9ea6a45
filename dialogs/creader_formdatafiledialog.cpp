#include "dialogs/creader_formdatafiledialog.h"

#include <algorithm>

#include "dialogs/reader_globalwndpack.h"
#include "platform/system/win_constants.h"

namespace formdatafile {

constexpr int kNameBox = 0x480;  // the file dialog's name edit (edt1)

}  // namespace formdatafile

CKL_WideString CReader_FormDataFileDialog::FilterFor(CReader_App* app, int32_t open, int32_t kind) {
  uint32_t id = 0;
  if (kind == 0) id = kGlobalWndFDFFilter;
  if (kind == 1) id = kGlobalWndFormDataFilter;
  if (kind == 2) id = kGlobalWndXMLDataFilter;
  if (!id) return CKL_WideString();
  std::u16string filter(static_cast<const char16_t*>(GlobalWnd_LoadString(app, id)));
  if (!open && (kind == 1 || kind == 2)) {
    // Drop the label and the pattern list of the first pair.
    const size_t label_end = filter.find(u'|');
    const size_t pattern_end =
        label_end == std::u16string::npos ? label_end : filter.find(u'|', label_end + 1);
    filter =
        pattern_end == std::u16string::npos ? std::u16string() : filter.substr(pattern_end + 1);
  }
  return CKL_WideString(filter.c_str());
}

bool CReader_FormDataFileDialog::ApplyTypeChange(const std::u16string& filter, uint32_t index,
                                                 const std::u16string& path,
                                                 std::u16string* changed, std::u16string* shown) {
  if (index == 0) return false;
  // The filter is label, pattern, label, pattern ... each ended by a zero.
  size_t at = 0;
  std::u16string pattern;
  for (uint32_t piece = 0; at < filter.size() && filter[at] != u'\0'; ++piece) {
    const size_t end = std::min(filter.find(u'\0', at), filter.size());
    if (piece == 2 * index - 1) {
      pattern = filter.substr(at, end - at);
      break;
    }
    at = end + 1;
  }
  if (std::count(pattern.begin(), pattern.end(), u'*') != 1) return false;
  pattern.erase(std::remove(pattern.begin(), pattern.end(), u'*'), pattern.end());
  const size_t slash = path.find_last_of(u"/\\");
  const size_t name_start = slash == std::u16string::npos ? 0 : slash + 1;
  const size_t dot = path.find_last_of(u'.');
  const size_t name_end = dot == std::u16string::npos || dot < name_start ? path.size() : dot;
  const std::u16string name = path.substr(name_start, name_end - name_start);
  if (changed) *changed = path.substr(0, name_start) + name + pattern;
  if (shown) *shown = name + pattern;
  return true;
}

CReader_FormDataFileDialog::CReader_FormDataFileDialog(CReader_App* app, FwWnd* parent,
                                                       int32_t open, const CKL_WideString& path,
                                                       int32_t kind)
    : FwFileDialog(open ? TRUE : FALSE, nullptr, path,
                   OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                   FilterFor(app, open, kind).IsEmpty()
                       ? nullptr
                       : static_cast<const char16_t*>(FilterFor(app, open, kind)),
                   parent) {
  const CKL_WideString filter = FilterFor(app, open, kind);
  filter_text_.assign(static_cast<const char16_t*>(filter), filter.GetLength());
  std::replace(filter_text_.begin(), filter_text_.end(), u'|', u'\0');
}

void CReader_FormDataFileDialog::OnTypeChange() {
  const CKL_WideString current = GetFileName();
  const std::u16string folder(static_cast<const char16_t*>(GetFolderPath()));
  std::u16string path = folder.empty() ? std::u16string() : folder + u"/";
  path += static_cast<const char16_t*>(current);
  std::u16string changed, shown;
  if (!ApplyTypeChange(filter_text_, m_ofn.nFilterIndex, path, &changed, &shown)) return;
  if (m_ofn.lpstrFile && m_ofn.nMaxFile > changed.size()) {
    // Cleared to the end: a name left behind the new one would read as a
    // second selected file.
    std::fill(m_ofn.lpstrFile, m_ofn.lpstrFile + m_ofn.nMaxFile, u'\0');
    std::copy(changed.begin(), changed.end(), m_ofn.lpstrFile);
  }
  SetControlText(formdatafile::kNameBox, shown.c_str());
}

CKL_WideString CReader_FormDataFileDialog::GetChosenPath() const {
  // One file is chosen: the first name of the buffer, whatever a longer
  // proposed name left behind it.
  return m_ofn.lpstrFile ? CKL_WideString(m_ofn.lpstrFile) : CKL_WideString();
}
