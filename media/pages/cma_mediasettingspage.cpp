#include "media/pages/cma_mediasettingspage.h"

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "media/core/creader_mediamodule.h"
#include "media/core/media_catalog.h"
#include "media/core/media_dialogs.h"
#include "media/core/media_renditions.h"
#include "media/core/media_strings.h"
#include "media/pages/creader_mediapage.h"
#include "media/pages/media_pagedialogs.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_filereference.h"
#include "pdf/interactive/cpdf_rendition.h"
#include "platform/win/win.h"

const FwRuntimeClass CMA_MediaSettingsPage::kClass =
    FwRuntimeClassOf<CMA_MediaSettingsPage, FwPropertyPage>("CMA_MediaSettingsPage");

CMA_MediaSettingsPage::CMA_MediaSettingsPage(CReader_App* app, CPDF_Dictionary* rendition)
    : CMA_RenditionPage(app, rendition, kTemplateId) {}

void CMA_MediaSettingsPage::FillContentTypes() {
  HWND list = ::GetDlgItem(m_hWnd, kContentTypeList);
  ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
  auto add_lines = [&](uint32_t id) {
    for (const CKL_WideString& line : Media_SplitLines(Media_LoadString(app_, id))) {
      const auto* text = static_cast<const char16_t*>(line);
      if (::SendMessageW(list, CB_FINDSTRING, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(text)) == CB_ERR)
        ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
  };
  add_lines(kMediaStringTypesCommon);
  add_lines(kMediaStringTypesAudio);
  const bool real = Media_IsPlayerAvailableCached(app_, u"RMP", false) != 0;
  const bool quicktime = Media_IsPlayerAvailableCached(app_, u"QUICKTIME", false) != 0;
  if (real) {
    add_lines(kMediaStringTypesRealAudio);
    add_lines(kMediaStringTypesReal);
  }
  if (quicktime) {
    add_lines(kMediaStringTypesQuickTimeAudio);
    add_lines(kMediaStringTypesQuickTime);
  }
  if (real || quicktime)
    for (const char16_t* type : {u"audio/mp4", u"video/mp4"})
      ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type));
}

BOOL CMA_MediaSettingsPage::OnInitDialog() {
  CMA_RenditionPage::OnInitDialog();
  const CPDF_Rendition rendition(rendition_);
  FillCombo(kTempFileList, kMediaStringTempAccess);
  permission = rendition.GetPermission();
  name = rendition.GetName();
  Enable(kLocationEdit, false);
  CPDF_Dictionary* clip = rendition_ ? rendition_->GetDict("C") : nullptr;
  const CPDF_FileSpec spec(clip ? clip->GetValue("D") : nullptr);
  if (spec.GetFileStream()) {
    location = Media_LoadString(app_, kMediaStringEmbeddedContent);
    embed = true;
  } else {
    spec.GetFileName(location);
    Enable(kEmbedBox, spec.GetObject() && !spec.IsURL());
  }
  FillContentTypes();
  content_type = CKL_WideString::FromUTF8(rendition.GetContentType());
  std::vector<CKL_WideString> texts;
  if (rendition.GetMediaClipAltTexts(texts) && texts.size() > 1) alt_text = texts[1];
  auto* document = app_ ? dynamic_cast<CReader_Document*>(app_->GetActiveDocument()) : nullptr;
  javascript = document && Media_IsRenditionNamed(document->GetPDFDocument(), rendition) != 0;
  LoadControls();
  return TRUE;
}

void CMA_MediaSettingsPage::LoadControls() {
  SetItemText(kNameEdit, name);
  SetChecked(kScriptBox, javascript);
  SetItemText(kLocationEdit, location);
  const LRESULT type =
      ::SendDlgItemMessageW(m_hWnd, kContentTypeList, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>(static_cast<const char16_t*>(content_type)));
  SetComboIndex(kContentTypeList, type == CB_ERR ? -1 : static_cast<int32_t>(type));
  SetChecked(kEmbedBox, embed);
  SetItemText(kAltTextEdit, alt_text);
  SetComboIndex(kTempFileList, permission);
}

bool CMA_MediaSettingsPage::SaveControls() {
  if (!m_hWnd) return true;
  name = ItemText(kNameEdit);
  javascript = IsChecked(kScriptBox);
  location = ItemText(kLocationEdit);
  // A type the document brought that the list does not offer shows no
  // selection; without a choice the rendition keeps its own type.
  if (ComboIndex(kContentTypeList) >= 0) content_type = ItemText(kContentTypeList);
  embed = IsChecked(kEmbedBox);
  alt_text = ItemText(kAltTextEdit);
  permission = ComboIndex(kTempFileList);
  return true;
}

BOOL CMA_MediaSettingsPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kBrowseButton && HIWORD(wParam) == BN_CLICKED) {
    OnBrowse();
    return TRUE;
  }
  return CMA_RenditionPage::OnCommand(wParam, lParam);
}

void CMA_MediaSettingsPage::OnBrowse() {
  const bool real = Media_IsPlayerAvailableCached(app_, u"RMP", true) != 0;
  const bool quicktime = Media_IsPlayerAvailableCached(app_, u"QUICKTIME", true) != 0;
  std::vector<uint32_t> filters;
  if (quicktime && real)
    filters = {kMediaFilterRenditionCommonBoth, kMediaFilterRenditionQuickTime,
               kMediaFilterRenditionReal};
  else if (quicktime)
    filters = {kMediaFilterRenditionCommonQuickTime, kMediaFilterRenditionQuickTime};
  else if (real)
    filters = {kMediaFilterRenditionCommonReal, kMediaFilterRenditionReal};
  for (uint32_t id : {kMediaFilterFlash, kMediaFilterRenditionBuiltIn,
                      kMediaFilterRenditionWindowsMedia, kMediaFilterAllFiles})
    filters.push_back(id);
  CKL_WideString filter;
  for (uint32_t id : filters) filter += Media_LoadString(app_, id);
  for (;;) {
    const CKL_WideString path = Media_BrowseMediaFile(app_, filter, this);
    if (path.IsEmpty()) return;
    location = path;
    IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
    if (!document || document->GetSelectedAnnotCount() != 1) return;
    if (!Media_IsMediaFileExtension(path)) {
      Media_ShowMessage(app_, this, kMediaStringKindNotSupported);
      continue;
    }
    SetItemText(kLocationEdit, path);
    Enable(kEmbedBox, true);
    const CKL_WideString guess = Media_ContentTypeForFile(path);
    const LRESULT found =
        ::SendDlgItemMessageW(m_hWnd, kContentTypeList, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(static_cast<const char16_t*>(guess)));
    if (!guess.IsEmpty() && found != CB_ERR) {
      SetComboIndex(kContentTypeList, static_cast<int32_t>(found));
      SetChecked(kEmbedBox, true);
      return;
    }
    Media_ShowMessage(app_, this, kMediaStringTypeNotSupported);
  }
}
