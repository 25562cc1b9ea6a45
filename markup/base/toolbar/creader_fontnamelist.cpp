#include "markup/base/toolbar/creader_fontnamelist.h"

#include <algorithm>

#include "base/ckl_bytestring.h"
#include "markup/base/toolbar/creader_toolbarmodule.h"
#include "pdf/graphics/ckl_fontmapper.h"
#include "pdf/graphics/ckl_fontmgr.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win_paint.h"

namespace fontnamelist_detail {

CKL_WideString Widen(const CKL_ByteString& name) {
  return CKL_WideString::FromLocal(static_cast<const char*>(name), name.GetLength());
}

CKL_WideString WithoutSpacesAndHyphens(const CKL_WideString& name) {
  CKL_WideString out = name;
  out.Remove(u' ');
  out.Remove(u'-');
  return out;
}

int OnFaceFont(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM param) {
  if ((type & TRUETYPE_FONTTYPE) && font->lfFaceName[0] != u'@')
    reinterpret_cast<std::vector<LOGFONTW>*>(param)->push_back(*font);
  return 1;
}

}  // namespace fontnamelist_detail

using namespace fontnamelist_detail;

CReader_FontNameList::CReader_FontNameList() {
  CKL_GraphicsModule* engine = KL_GetGraphicsModule();
  CKL_FontMgr* mgr = engine ? engine->GetFontMgr() : nullptr;
  CKL_FontMapper* mapper = mgr ? mgr->GetMapper() : nullptr;
  if (!mapper) return;
  mapper->LoadFontList();
  Build(mapper->GetInstalledFonts());
}

CReader_FontNameList::CReader_FontNameList(const std::vector<CKL_ByteString>& installed) {
  Build(installed);
}

void CReader_FontNameList::Build(const std::vector<CKL_ByteString>& installed) {
  for (size_t i = 0; i < installed.size(); ++i) {
    const CKL_ByteString& entry = installed[i];
    if (entry.GetLength() > 0 && entry[0] == ' ' && i + 1 < installed.size()) {
      CKL_WideString alternate = Widen(entry);
      alternate.TrimLeft();
      pairs_.push_back({Widen(installed[i + 1]), alternate});
      ++i;
      continue;
    }
    CKL_WideString name = Widen(entry);
    // A last alias has no entry after it: it names itself.
    if (entry.GetLength() > 0 && entry[0] == ' ') name.TrimLeft();
    pairs_.push_back({name, name});
  }
  std::stable_sort(pairs_.begin(), pairs_.end(), [](const Pair& a, const Pair& b) {
    return a.list_name.Compare(b.list_name) < 0;
  });
}

int32_t CReader_FontNameList::Count() { return static_cast<int32_t>(pairs_.size()); }

void CReader_FontNameList::Get(int32_t index, CKL_WideString& list_name,
                               CKL_WideString& alternate) {
  if (index < 0 || index >= Count()) return;
  list_name = pairs_[static_cast<size_t>(index)].list_name;
  alternate = pairs_[static_cast<size_t>(index)].alternate;
}

void CReader_FontNameList::FindAlternate(CKL_WideString& out, const CKL_WideString& list_name) {
  for (const Pair& pair : pairs_) {
    if (pair.list_name == list_name) {
      out = pair.alternate;
      return;
    }
  }
  out = CKL_WideString();
}

void CReader_FontNameList::MapName(CKL_WideString& out, const CKL_WideString& name) {
  const CKL_WideString wanted = WithoutSpacesAndHyphens(name);
  for (const Pair& pair : pairs_) {
    if (WithoutSpacesAndHyphens(pair.alternate) == wanted ||
        WithoutSpacesAndHyphens(pair.list_name) == wanted) {
      out = pair.list_name;
      return;
    }
  }
  out = name;
}

void CReader_FontNameList::EnumFontsOfFace(const CKL_WideString& face, std::vector<LOGFONTW>& out) {
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  for (int i = 0; i < LF_FACESIZE - 1 && i < face.GetLength(); ++i) query.lfFaceName[i] = face[i];
  HDC screen = GetDC(nullptr);
  if (!screen) return;
  EnumFontFamiliesExW(screen, &query, OnFaceFont, reinterpret_cast<LPARAM>(&out), 0);
  ReleaseDC(nullptr, screen);
}

CReader_FontNameList* CReader_FontListProvider::GetFontNameList() {
  CReader_ToolbarModule* module = Reader_GetToolbarModule(app_);
  return module ? module->GetFontNameList() : nullptr;
}
