#include "media/pages/cma_addrenditionmenu.h"

#include <algorithm>

#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "media/core/creader_mediamodule.h"
#include "media/core/media_catalog.h"
#include "media/core/media_dialogs.h"
#include "media/core/media_files.h"
#include "media/core/media_strings.h"
#include "media/pages/creader_mediapage.h"
#include "media/pages/media_pagedialogs.h"
#include "media/screen/creader_renditionundoitem.h"
#include "media/screen/creader_screenannot.h"
#include "media/screen/screen_create.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/interactive/cpdf_action.h"
#include "pdf/interactive/cpdf_filereference.h"
#include "pdf/interactive/cpdf_rendition.h"
#include "pdf/interactive/pdf_formfonts.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win.h"

namespace add_rendition_menu {

constexpr int32_t kRenditionActionType = 16;
constexpr int32_t kOperationPlay = 4;
constexpr int32_t kPermissionTempAccess = 2;
constexpr const char* kTriggerKeys[] = {"E", "X", "D", "U", "Fo", "Bl", "PO", "PC", "PV", "PI"};
constexpr int32_t kTriggerMouseUp = 3;

CKL_ByteString TextString(const CKL_WideString& text) {
  CKL_ByteString bytes;
  PDF_WideToTextString(bytes, text, text.GetLength());
  return bytes;
}

// The number of an indirect form of the owner's entry: the object itself
// when it is indirect, else a copy added to the table (the entry keeps
// the direct one until the caller replaces it). 0 when it cannot be made.
KL_UINT32 IndirectNumber(CPDF_IndirectObjectTable* table, CPDF_Dictionary* object) {
  if (!object) return 0;
  if (object->GetObjNum()) return object->GetObjNum();
  CPDF_Object* copy = object->Clone(false);
  if (!copy) return 0;
  const KL_UINT32 number = table->AddObject(copy);
  if (!number) copy->Release();
  return number;
}

// A new Rendition action (play) of the annotation, indirect in the document.
CPDF_Dictionary* NewRenditionAction(CPDF_Document* document, CPDF_Dictionary* annot) {
  CPDF_Dictionary* action = CPDF_Action::Create(document, kRenditionActionType);
  if (!action) return nullptr;
  CPDF_Action(action).SetOperationType(kOperationPlay);
  CPDF_Action(action).SetAnnot(document, annot);
  return action;
}

bool IsRenditionAction(CPDF_Dictionary* action) {
  return action && action->GetString("S") == "Rendition";
}

// The old action behind a new Rendition action as its "Next"; null when
// either cannot be made.
CPDF_Dictionary* ChainedRenditionAction(CPDF_Document* document, CPDF_Dictionary* annot,
                                        CPDF_Dictionary* old) {
  CPDF_IndirectObjectTable* table = document->GetObjectTable();
  const KL_UINT32 old_number = IndirectNumber(table, old);
  if (!old_number) return nullptr;
  CPDF_Dictionary* action = NewRenditionAction(document, annot);
  if (action) action->PutReference("Next", table, old_number);
  return action;
}

// Copies of a dictionary's entries, references kept as references.
CPDF_Dictionary* CopyEntries(const CPDF_Dictionary* from) {
  CPDF_Dictionary* to = CPDF_Dictionary::Create();
  if (!to) return nullptr;
  KL_POSITION position = from->FirstPosition();
  while (position) {
    CKL_ByteString key;
    CPDF_Object* value = from->NextEntry(position, key);
    if (CPDF_Object* copy = value ? value->Clone(false) : nullptr) to->Put(key, copy);
  }
  return to;
}

}  // namespace add_rendition_menu

namespace arm = add_rendition_menu;

CMA_AddRenditionMenu::CMA_AddRenditionMenu(CReader_App* app, int32_t left, int32_t top,
                                           int32_t right, int32_t bottom, FwWnd* parent)
    : app_(app),
      anchor_{left, top, right, bottom},
      parent_window_(parent ? parent->m_hWnd : nullptr) {
  Media_BindDialog(*this, template_, kTemplateId, parent);
}

CMA_AddRenditionMenu::~CMA_AddRenditionMenu() {
  if (font_) ::DeleteObject(font_);
}

INT_PTR CMA_AddRenditionMenu::DoModal() { return template_.empty() ? -1 : FwDialog::DoModal(); }

RECT CMA_AddRenditionMenu::ItemRect(int32_t item, int32_t width) {
  const int32_t w = width + 20;
  switch (item) {
    case kFile:
      return RECT{10, 6, w, 21};
    case kURL:
      return RECT{10, 27, w, 42};
    case kCopy:
      return RECT{10, 57, w, 72};
    default:
      return RECT{0, 0, 0, 0};
  }
}

BOOL CMA_AddRenditionMenu::OnInitDialog() {
  FwDialog::OnInitDialog();
  Media_TranslateDialog(app_, m_hWnd, kTemplateId);
  LOGFONTW log{};
  HDC screen = ::GetDC(m_hWnd);
  log.lfHeight = -(9 * ::GetDeviceCaps(screen, LOGPIXELSY) + 36) / 72;
  log.lfCharSet = DEFAULT_CHARSET;
  const CKL_WideString face =
      CKL_WideString::FromLocal(PDF_GetNativeFontName(PDF_GetSystemCharset(), nullptr));
  const int copied = std::min(face.GetLength(), 31);
  for (int i = 0; i < copied; ++i) log.lfFaceName[i] = face[i];
  font_ = ::CreateFontIndirectW(&log);
  HGDIOBJ old = ::SelectObject(screen, font_);
  int widest = 0;
  for (uint32_t id : {kMediaStringUseFile, kMediaStringUseUrl, kMediaStringCopyRendition}) {
    const CKL_WideString text = Media_LoadString(app_, id);
    SIZE size{};
    ::GetTextExtentPoint32W(screen, text, text.GetLength(), &size);
    widest = std::max(widest, static_cast<int>(size.cx));
  }
  ::SelectObject(screen, old);
  ::ReleaseDC(m_hWnd, screen);
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  ::MoveWindow(m_hWnd, anchor_.left, anchor_.bottom, widest + 20, window.bottom - window.top, TRUE);
  ::SetCapture(m_hWnd);
  // The menu has no controls: its keys come to itself.
  ::SetFocus(m_hWnd);
  return FALSE;
}

void CMA_AddRenditionMenu::OnDestroy() {
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  FwDialog::OnDestroy();
}

void CMA_AddRenditionMenu::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = ::BeginPaint(m_hWnd, &paint);
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int32_t width = client.right - client.left;
  HGDIOBJ old_font = font_ ? ::SelectObject(dc, font_) : nullptr;
  const int old_mode = ::SetBkMode(dc, TRANSPARENT);
  const COLORREF old_color = ::SetTextColor(dc, RGB(0, 0, 0));
  const uint32_t texts[] = {kMediaStringUseFile, kMediaStringUseUrl, kMediaStringCopyRendition};
  for (int32_t item = 0; item < 3; ++item) {
    RECT rect = ItemRect(item, width);
    if (item == highlight_) ::FillRect(dc, &rect, ::GetSysColorBrush(COLOR_HIGHLIGHT));
    const CKL_WideString text = Media_LoadString(app_, texts[item]);
    ::DrawTextW(dc, text, text.GetLength(), &rect, DT_SINGLELINE | DT_VCENTER);
  }
  ::MoveToEx(dc, 5, 48, nullptr);
  ::LineTo(dc, 250, 48);
  ::SetTextColor(dc, old_color);
  ::SetBkMode(dc, old_mode);
  if (old_font) ::SelectObject(dc, old_font);
  ::EndPaint(m_hWnd, &paint);
}

int32_t CMA_AddRenditionMenu::ItemAt(POINT point) const {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  for (int32_t item = 0; item < 3; ++item) {
    const RECT rect = ItemRect(item, client.right - client.left);
    if (::PtInRect(&rect, point)) return item;
  }
  return kNone;
}

void CMA_AddRenditionMenu::SetHighlight(int32_t item) {
  if (item == highlight_) return;
  highlight_ = item;
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CMA_AddRenditionMenu::OnMouseMove(UINT, POINT point) {
  if (::GetCapture() != m_hWnd) ::SetCapture(m_hWnd);
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  SetHighlight(::PtInRect(&client, point) ? ItemAt(point) : kNone);
}

void CMA_AddRenditionMenu::OnLButtonDown(UINT, POINT point) {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  SetHighlight(::PtInRect(&client, point) ? ItemAt(point) : kNone);
  if (highlight_ == kNone) {
    EndDialog(IDCANCEL);
    return;
  }
  RunItem();
}

BOOL CMA_AddRenditionMenu::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    if (msg->wParam == VK_RETURN) {
      RunItem();
      return TRUE;
    }
    if (msg->wParam == VK_ESCAPE) {
      EndDialog(IDCANCEL);
      return TRUE;
    }
    if (msg->wParam == VK_UP || msg->wParam == VK_DOWN) return TRUE;
  }
  if (msg->message == WM_KEYUP) {
    switch (msg->wParam) {
      case VK_UP:
        SetHighlight(highlight_ <= 0 ? kCopy : highlight_ - 1);
        return TRUE;
      case VK_DOWN:
        SetHighlight(highlight_ == kNone || highlight_ == kCopy ? kFile : highlight_ + 1);
        return TRUE;
      case 'F':
        if (highlight_ == kFile) RunItem();
        return TRUE;
      case 'U':
        if (highlight_ == kURL) RunItem();
        return TRUE;
      case 'C':
        if (highlight_ == kCopy) RunItem();
        return TRUE;
      default:
        break;
    }
  }
  return FwDialog::PreTranslateMessage(msg);
}

CKL_ByteString CMA_AddRenditionMenu::GetSupportedContentTypes() {
  const bool real = Media_IsPlayerAvailableCached(app_, u"RMP", true) != 0;
  const bool quicktime = Media_IsPlayerAvailableCached(app_, u"QUICKTIME", true) != 0;
  CKL_WideString joined = Media_LoadString(app_, kMediaStringTypesCommon);
  joined += Media_LoadString(app_, kMediaStringTypesAudio);
  if (real) {
    joined += Media_LoadString(app_, kMediaStringTypesRealAudio);
    joined += Media_LoadString(app_, kMediaStringTypesReal);
  }
  if (quicktime) {
    joined += Media_LoadString(app_, kMediaStringTypesQuickTimeAudio);
    joined += Media_LoadString(app_, kMediaStringTypesQuickTime);
  }
  if (real || quicktime) joined += u"video/mp4audio/mp4";
  return joined.UTF8Encode();
}

CPDF_Dictionary* CMA_AddRenditionMenu::AddRenditionAction() {
  auto* document = app_ ? dynamic_cast<CReader_Document*>(app_->GetActiveDocument()) : nullptr;
  CReader_ScreenAnnot* screen = document ? Media_AsScreenAnnot(document->GetFocusAnnot()) : nullptr;
  CPDF_Document* pdf = document ? document->GetPDFDocument() : nullptr;
  CPDF_Dictionary* annot = screen ? screen->GetAnnotDict() : nullptr;
  if (!annot || !pdf) return nullptr;
  CPDF_IndirectObjectTable* table = pdf->GetObjectTable();
  if (trigger_ == arm::kTriggerMouseUp) {
    CPDF_Dictionary* play = screen->GetPlayAction();
    if (arm::IsRenditionAction(play)) return play;
    CPDF_Dictionary* action =
        play ? arm::ChainedRenditionAction(pdf, annot, play) : arm::NewRenditionAction(pdf, annot);
    if (!action) return nullptr;
    if (CPDF_Dictionary* aa = annot->GetDict("AA"))
      aa->PutReference("U", table, action->GetObjNum());
    else
      annot->PutReference("A", table, action->GetObjNum());
    return action;
  }
  if (trigger_ < 0 || trigger_ >= static_cast<int32_t>(std::size(arm::kTriggerKeys)))
    return nullptr;
  if (!annot->GetDict("AA")) {
    CPDF_Dictionary* created = CPDF_Dictionary::Create();
    if (!created) return nullptr;
    screen->SetAdditionalActions(created);
  }
  CPDF_Dictionary* aa = annot->GetDict("AA");
  if (!aa) return nullptr;
  // The play action moves under "AA" "U" so that "A" cannot shadow it; a
  // screen without one gets no empty entry.
  if (CPDF_Dictionary* a = annot->GetDict("A")) {
    if (const KL_UINT32 number = arm::IndirectNumber(table, a)) {
      aa->PutReference("U", table, number);
      annot->Remove("A");
    }
  }
  const char* key = arm::kTriggerKeys[trigger_];
  CPDF_Dictionary* current = aa->GetDict(key);
  if (arm::IsRenditionAction(current)) return current;
  CPDF_Dictionary* action = current ? arm::ChainedRenditionAction(pdf, annot, current)
                                    : arm::NewRenditionAction(pdf, annot);
  if (action) aa->PutReference(key, table, action->GetObjNum());
  return action;
}

CPDF_Dictionary* CMA_AddRenditionMenu::AppendRendition(CPDF_Dictionary* action) {
  auto* document = dynamic_cast<CReader_Document*>(app_->GetActiveDocument());
  CPDF_Document* pdf = document ? document->GetPDFDocument() : nullptr;
  if (!pdf || !action) return nullptr;
  CPDF_Dictionary* rendition = CPDF_Dictionary::Create();
  if (!rendition) return nullptr;
  rendition->PutName("S", "MR");
  CPDF_Action play(action);
  const int index = play.InsertRendition(pdf, rendition, -1);
  if (index < 0) {
    if (!rendition->GetObjNum()) rendition->Release();
    return nullptr;
  }
  CPDF_Dictionary* added = play.GetRendition(play.CountRenditions() - 1);
  CPDF_Dictionary* clip = CPDF_Dictionary::Create();
  if (added && clip) {
    clip->PutName("S", "MCD");
    const KL_UINT32 number = pdf->GetObjectTable()->AddObject(clip);
    if (number)
      added->PutReference("C", pdf->GetObjectTable(), number);
    else
      clip->Release();
  } else if (clip) {
    clip->Release();
  }
  return added;
}

void CMA_AddRenditionMenu::RecordAdded(CPDF_Dictionary* action) {
  auto* document = dynamic_cast<CReader_Document*>(app_->GetActiveDocument());
  if (!document) return;
  CReader_Annot* focus = document->GetFocusAnnot();
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  if (undo && focus) {
    auto* item = new CReader_RenditionListUndoItem(
        focus->GetOwnerPage(), action, CPDF_Action(action).CountRenditions() - 1,
        Media_LoadString(app_, kMediaStringAddRendition));
    item->MarkAdded();
    undo->AddItem(document, item, 0);
  }
  document->SetChangeMark();
}

bool CMA_AddRenditionMenu::AddFromFile(CKL_WideString& location, CKL_ByteString& type,
                                       bool& embed) {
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
  FwWnd* parent = FwWnd::FromHandle(parent_window_);
  const CKL_ByteString supported = GetSupportedContentTypes();
  CKL_WideString file;
  for (;;) {
    file = Media_BrowseMediaFile(app_, filter, parent);
    if (file.IsEmpty()) return false;
    const CKL_ByteString file_type = Media_ContentTypeForFile(file).UTF8Encode();
    if (!file_type.IsEmpty() && supported.Find(file_type) >= 0) break;
    Media_ShowMessage(app_, parent, kMediaStringTypeNotSupported);
  }
  Media_RenditionSource source;
  source.location = file;
  if (!Media_ChooseRenditionFile(app_, parent, &source)) return false;
  location = source.location;
  type = source.content_type;
  embed = source.embed;
  return true;
}

void CMA_AddRenditionMenu::RunItem() {
  const int32_t item = highlight_;
  // The menu ends before its way's dialog opens.
  EndDialog(IDCANCEL);
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (item == kURL || item == kCopy) ::ShowWindow(m_hWnd, SW_HIDE);
  FwWnd* parent = FwWnd::FromHandle(parent_window_);
  auto* document = app_ ? dynamic_cast<CReader_Document*>(app_->GetActiveDocument()) : nullptr;
  CPDF_Document* pdf = document ? document->GetPDFDocument() : nullptr;
  CPDF_Dictionary* action = nullptr;
  switch (item) {
    case kURL: {
      Media_RenditionSource source;
      if (!Media_ChooseRenditionURL(app_, parent, &source)) return;
      EndDialog(IDOK);
      name_ = source.location;
      action = pdf ? AddRenditionAction() : nullptr;
      if (!action) return;
      rendition_ = AppendRendition(action);
      if (!rendition_) return;
      CPDF_Rendition rendition(rendition_);
      rendition_->PutString("N", arm::TextString(source.location));
      rendition.SetMediaClipContentType(source.content_type);
      rendition.SetPermission(arm::kPermissionTempAccess);
      CPDF_FileSpec spec;
      if (CPDF_Object* object = spec.GetObject()) {
        spec.SetFileName(source.location, true);
        rendition.SetMediaClipFile(pdf, object);
      }
      break;
    }
    case kCopy: {
      CPDF_Dictionary* chosen = nullptr;
      if (!Media_ChooseRenditionToCopy(app_, parent, &chosen) || !chosen) return;
      EndDialog(IDOK);
      action = pdf ? AddRenditionAction() : nullptr;
      if (!action) return;
      CPDF_Dictionary* copy = CPDF_Dictionary::Create();
      if (!copy) return;
      KL_POSITION position = chosen->FirstPosition();
      while (position) {
        CKL_ByteString key;
        CPDF_Object* raw = chosen->NextEntry(position, key);
        CPDF_Object* direct = raw ? raw->Resolve() : nullptr;
        if (CPDF_Dictionary* dict = direct ? direct->AsDictionary() : nullptr) {
          CPDF_Dictionary* entries = arm::CopyEntries(dict);
          const KL_UINT32 number = entries ? pdf->GetObjectTable()->AddObject(entries) : 0;
          if (number)
            copy->PutReference(key, pdf->GetObjectTable(), number);
          else if (entries)
            entries->Release();
        } else if (CPDF_Object* value = raw ? raw->Clone(false) : nullptr) {
          copy->Put(key, value);
        }
      }
      CPDF_Action play(action);
      if (play.InsertRendition(pdf, copy, -1) < 0) {
        if (!copy->GetObjNum()) copy->Release();
        return;
      }
      rendition_ = play.GetRendition(play.CountRenditions() - 1);
      name_ = CPDF_Rendition(rendition_).GetName();
      break;
    }
    case kFile: {
      CKL_WideString location;
      CKL_ByteString type;
      bool embed = false;
      if (!AddFromFile(location, type, embed)) return;
      EndDialog(IDOK);
      CKL_WideString folder, file_name;
      Media_SplitFolder(location, folder, file_name);
      if (file_name.IsEmpty()) file_name = location;
      name_ = Media_FormatString(app_, kMediaStringRenditionFrom, file_name);
      action = pdf ? AddRenditionAction() : nullptr;
      if (!action) return;
      rendition_ = AppendRendition(action);
      if (!rendition_) return;
      CPDF_Rendition rendition(rendition_);
      rendition_->PutString("N", arm::TextString(name_));
      rendition.SetMediaClipName(Media_FormatString(app_, kMediaStringClipFrom, file_name));
      rendition.SetMediaClipContentType(type);
      rendition.SetPermission(arm::kPermissionTempAccess);
      CPDF_FileSpec spec;
      if (CPDF_Object* object = spec.GetObject()) {
        spec.SetFileName(location, false);
        if (embed)
          if (CPDF_Dictionary* spec_dict = object->AsDictionary())
            Media_EmbedFile(pdf, spec_dict, location);
        rendition.SetMediaClipFile(pdf, object);
      }
      break;
    }
    default:
      return;
  }
  RecordAdded(action);
}
