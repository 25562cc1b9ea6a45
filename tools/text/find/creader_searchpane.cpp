// The full-search pane's window: its creation from the pack, the three
// layouts, the options, the folder combo and the documents' events.
#include "tools/text/find/creader_searchpane.h"

#include "app/chrome/creader_resourcepack.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/commdlg/commdlg_api.h"
#include "platform/controls/image_list.h"
#include "platform/framework/fw_recent_file_list.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_file.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_owner_draw.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"
#include "tools/text/find/creader_findcontroller.h"
#include "tools/text/find/creader_foldercombo.h"

namespace searchpane {

constexpr char16_t kSection[] = u"Find";
constexpr char16_t kBrowse[] = u"<Browse...>";
constexpr char16_t kBrowseTitle[] = u"Select the folder you want to search.";
constexpr UINT kBrowseFlags = 0x271;
constexpr int32_t kInPlaceLift = 48;
constexpr int32_t kNarrower = 88;
constexpr int32_t kRightMargin = 6;  // from the right edge to a wrapped text
constexpr int32_t kStaticWidth = 200;
constexpr int32_t kStaticHeight = 16;
constexpr int32_t kMaxText = 256;

constexpr UINT kChecks[] = {CReader_SearchPane::kCheckWholeWords, CReader_SearchPane::kCheckCase,
                            CReader_SearchPane::kCheckBookmarks,
                            CReader_SearchPane::kCheckComments};

bool IsBlank(char16_t c) { return c == u' '; }

CKL_WideString Copy(const CKL_WideString& text) {
  return CKL_WideString(static_cast<const char16_t*>(text), text.GetLength());
}

CKL_WideString WindowText(HWND window) {
  if (!window) return {};
  const int length = GetWindowTextLengthW(window);
  if (length <= 0) return {};
  std::u16string buffer(static_cast<size_t>(length) + 1, u'\0');
  const int got = GetWindowTextW(window, buffer.data(), length + 1);
  return CKL_WideString(buffer.data(), got > 0 ? got : 0);
}

CKL_WideString NumberText(int32_t value) {
  const std::string digits = std::to_string(value);
  return CKL_WideString::FromUTF8(digits.c_str());
}

// The shell's display name and small icon of a path.
void ShellInfo(const CKL_WideString& path, CKL_WideString* name, int32_t* image) {
  SHFILEINFOW info{};
  if (SHGetFileInfoW(path, 0, &info, sizeof info,
                     SHGFI_DISPLAYNAME | SHGFI_SYSICONINDEX | SHGFI_SMALLICON)) {
    *name = CKL_WideString(info.szDisplayName);
    *image = info.iIcon;
  }
  if (name->IsEmpty()) *name = path;
}

}  // namespace searchpane

std::atomic<int32_t> CReader_SearchPane::s_stop{1};
std::atomic<int32_t> CReader_SearchPane::s_doc_gone{0};
std::atomic<int32_t> CReader_SearchPane::s_skipped{0};

CReader_SearchPane::CReader_SearchPane(CReader_App* app, CReader_FindController* controller,
                                       CReader_ResourcePack* pack)
    : app_(app), controller_(controller), pack_(pack) {
  left_event_ = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  recent_ = std::make_unique<FwRecentFileList>(0, searchpane::kSection, u"File #%d", 6, 30);
  in_place_ = app_ && !app_->GetActiveInPlaceFrameName().IsEmpty();
}

CReader_SearchPane::~CReader_SearchPane() {
  if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
  // Without a window the worker's sends return at once.
  WaitForWorker();
  if (left_event_) CloseHandle(left_event_);
}

bool CReader_SearchPane::CreatePane(HWND parent) {
  if (m_hWnd) return true;
  if (!pack_) return false;
  HRSRC found = pack_->FindResource(MAKEINTRESOURCEW(kDialogId), RT_DIALOG);
  HGLOBAL loaded = found ? pack_->LoadResource(found) : nullptr;
  const auto* data = static_cast<const uint8_t*>(pack_->LockResource(loaded));
  const DWORD size = found ? pack_->SizeofResource(found) : 0;
  if (data && size) template_.assign(data, data + size);
  if (loaded) pack_->FreeResource(loaded);
  if (template_.empty()) return false;
  SetTemplateSource(GetModuleHandleW(nullptr), kDialogId);
  return CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(template_.data()),
                        parent ? FwWnd::FromHandle(parent) : nullptr) != FALSE;
}

CKL_WideString CReader_SearchPane::Text(uint32_t id) const {
  return app_ && pack_ ? app_->LoadStringFrom(pack_, id) : CKL_WideString();
}

BOOL CReader_SearchPane::OnInitDialog() {
  if (app_) app_->TranslateWindow(pack_, m_hWnd, kDialogId);
  edit_ =
      CreateWindowExW(WS_EX_CLIENTEDGE | WS_EX_NOPARENTNOTIFY, u"EDIT", u"",
                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 20, 45, 208, 22, m_hWnd,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), nullptr, nullptr);
  edit_font_ =
      CreateFontW(15, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, u"Tahoma");
  if (edit_) {
    if (edit_font_) ::SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(edit_font_), FALSE);
    ::SendMessageW(edit_, EM_LIMITTEXT, searchpane::kMaxText, 0);
  }
  FwDialog::OnInitDialog();
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (ui && ui->GetThemer()) ui->GetThemer()->Apply(m_hWnd);
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, client.right - client.left - searchpane::kNarrower,
                 client.bottom - client.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  combo_ = std::make_unique<CReader_FolderCombo>(::GetDlgItem(m_hWnd, kFolderCombo));
  ::SendMessageW(combo_->GetWindow(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1),
                 CReader_FolderCombo::kEditHeight);
  ::SendMessageW(combo_->GetWindow(), CB_SETITEMHEIGHT, 0, CReader_FolderCombo::kItemHeight);
  FillFolderCombo();
  SetState(kInput, 0);
  images_ = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 5, 1);
  if (images_ && pack_) {
    if (HBITMAP strip = pack_->LoadBitmap(static_cast<UINT>(kTreeBitmap))) {
      ImageList_AddMasked(images_, strip, RGB(0, 255, 0));
      DeleteObject(strip);
    }
  }
  if (HWND tree = GetTree())
    ::SendMessageW(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images_));
  LoadOptions(app_ ? app_->GetSettingsStore() : nullptr);
  WriteControls();
  return FALSE;
}

HWND CReader_SearchPane::GetTree() const {
  return m_hWnd ? ::GetDlgItem(m_hWnd, kResultTree) : nullptr;
}

// ---- options and fields ----

void CReader_SearchPane::LoadOptions(CReader_SettingsStore* store) {
  if (!store) return;
  match_case = store->ReadInt(searchpane::kSection, u"AdvOpt_Case", 0) != 0;
  whole_words = store->ReadInt(searchpane::kSection, u"AdvOpt_WholeWord", 0) != 0;
  include_bookmarks = store->ReadInt(searchpane::kSection, u"AdvOpt_IncBmark", 0) != 0;
  include_comments = store->ReadInt(searchpane::kSection, u"AdvOpt_IncCom", 0) != 0;
  skipped_warning_off = store->ReadInt(searchpane::kSection, u"bSkippedDocWarning", 0) != 0;
}

void CReader_SearchPane::SaveOptions(CReader_SettingsStore* store) const {
  if (!store) return;
  store->WriteInt(searchpane::kSection, u"AdvOpt_Case", match_case ? 1 : 0);
  store->WriteInt(searchpane::kSection, u"AdvOpt_WholeWord", whole_words ? 1 : 0);
  store->WriteInt(searchpane::kSection, u"AdvOpt_IncBmark", include_bookmarks ? 1 : 0);
  store->WriteInt(searchpane::kSection, u"AdvOpt_IncCom", include_comments ? 1 : 0);
  if (skipped_warning_off) store->WriteInt(searchpane::kSection, u"bSkippedDocWarning", 1);
}

void CReader_SearchPane::ReadControls() {
  if (!m_hWnd) return;
  if (edit_) search_text_ = searchpane::WindowText(edit_);
  whole_words = IsDlgButtonChecked(kCheckWholeWords) == BST_CHECKED;
  match_case = IsDlgButtonChecked(kCheckCase) == BST_CHECKED;
  include_bookmarks = IsDlgButtonChecked(kCheckBookmarks) == BST_CHECKED;
  include_comments = IsDlgButtonChecked(kCheckComments) == BST_CHECKED;
  radio_ = IsDlgButtonChecked(kRadioFolders) == BST_CHECKED ? 1 : 0;
}

void CReader_SearchPane::WriteControls() {
  if (!m_hWnd) return;
  if (edit_ && searchpane::WindowText(edit_) != search_text_)
    ::SetWindowTextW(edit_, static_cast<const char16_t*>(search_text_));
  CheckDlgButton(kCheckWholeWords, whole_words ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kCheckCase, match_case ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kCheckBookmarks, include_bookmarks ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kCheckComments, include_comments ? BST_CHECKED : BST_UNCHECKED);
  CheckRadioButton(kRadioCurrent, kRadioFolders, radio_ == 1 ? kRadioFolders : kRadioCurrent);
}

void CReader_SearchPane::SetSearchText(const CKL_WideString& text) {
  search_text_ = text.GetLength() > searchpane::kMaxText ? text.Left(searchpane::kMaxText) : text;
  if (edit_) ::SetWindowTextW(edit_, static_cast<const char16_t*>(search_text_));
}

bool CReader_SearchPane::HasLetters() const {
  for (int32_t i = 0; i < search_text_.GetLength(); ++i)
    if (!searchpane::IsBlank(search_text_[i])) return true;
  return false;
}

// ---- layouts ----

void CReader_SearchPane::SetState(int32_t state, int32_t argument) {
  state_ = state;
  if (state == kInput) {
    LayoutInput(argument);
  } else if (state == kSearching) {
    SetDocumentBusy(1);
    LayoutSearching();
  } else if (state == kFinished) {
    SetDocumentBusy(0);
    LayoutFinished();
  }
}

void CReader_SearchPane::SetDocumentBusy(int32_t flag) {
  if (radio_ != 0 || !current_doc_ || !app_ || !app_->IsDocumentOpen(current_doc_)) return;
  current_doc_->SetBusy(flag);
}

// A control hidden and shown again within one layout keeps no paint of its
// own: the whole pane is painted anew.
void CReader_SearchPane::Repaint() {
  if (m_hWnd) RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CReader_SearchPane::HideAll() {
  if (!m_hWnd) return;
  if (HWND tree = GetTree()) ::ShowWindow(tree, SW_HIDE);
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    ::ShowWindow(child, SW_HIDE);
}

void CReader_SearchPane::Place(UINT id, int32_t x, int32_t y, int32_t width, int32_t height,
                               bool show) {
  HWND control = id == kEditId ? edit_ : ::GetDlgItem(m_hWnd, static_cast<int>(id));
  if (!control) return;
  if (width >= 0)
    ::SetWindowPos(control, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  ::ShowWindow(control, show ? SW_SHOW : SW_HIDE);
}

// The question keeps its place from the template but wraps within the
// pane: the template is wider than the pane made narrower at start-up, so
// the text ran past the pane's edge on one line.
void CReader_SearchPane::FitToWidth(UINT id, int32_t width) {
  HWND control = ::GetDlgItem(m_hWnd, static_cast<int>(id));
  if (!control) return;
  RECT rect{};
  ::GetWindowRect(control, &rect);
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
  const int32_t right = width - searchpane::kRightMargin;
  if (rect.right <= right || right <= rect.left) return;
  ::SetWindowPos(control, nullptr, 0, 0, right - rect.left, rect.bottom - rect.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CReader_SearchPane::EnableChecks(bool enable) {
  for (UINT id : searchpane::kChecks)
    if (HWND check = ::GetDlgItem(m_hWnd, static_cast<int>(id))) ::EnableWindow(check, enable);
}

void CReader_SearchPane::EnableSearch(bool enable) {
  if (HWND button = ::GetDlgItem(m_hWnd, kSearchButton)) ::EnableWindow(button, enable);
}

void CReader_SearchPane::LayoutInput(int32_t argument) {
  if (!m_hWnd) return;
  HideAll();
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int32_t width = client.right - client.left;
  const int32_t lift = in_place_ ? searchpane::kInPlaceLift : 0;
  Place(kAskStatic, 0, 0, -1, 0);
  FitToWidth(kAskStatic, width);
  Place(kEditId, 20, 45, 208, 22);
  if (edit_) ::SetFocus(edit_);
  Place(kWhereStatic, 0, 0, -1, 0);
  Place(kRadioCurrent, 0, 0, -1, 0, !in_place_);
  Place(kRadioFolders, 0, 0, -1, 0, !in_place_);
  Place(kFolderCombo, 0, 0, -1, 0, !in_place_);
  int32_t y = 176 - lift;
  for (UINT id : searchpane::kChecks) {
    Place(id, 21, y, 159, 14);
    y += 23;
  }
  if (width > 90)
    Place(kSearchButton, width - 90, 268 - lift, 80, 23);
  else
    Place(kSearchButton, 0, 0, -1, 0);
  SetDlgItemText(kSearchButton, u"Search");
  const int32_t open = app_ ? app_->GetDocumentCount() : 0;
  EnableSearch(HasLetters() && (radio_ == 1 || open != argument));
  Repaint();
}

void CReader_SearchPane::PlaceTree() {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int32_t width = client.right - client.left - 14;
  const int32_t height = client.bottom - client.top - 220;
  Place(kResultTree, 7, 215, width < 10 ? 10 : width, height < 10 ? 10 : height);
}

void CReader_SearchPane::LayoutSearching() {
  if (!m_hWnd) return;
  HideAll();
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int32_t width = client.right - client.left;
  using searchpane::kStaticHeight;
  using searchpane::kStaticWidth;
  Place(kForStatic, 7, 20, kStaticWidth, kStaticHeight);
  SetDlgItemText(kForStatic, u"Searching For:");
  Place(kTextStatic, 22, 40, kStaticWidth, kStaticHeight);
  SetDlgItemText(kTextStatic, search_text_);
  Place(kInStatic, 7, 65, kStaticWidth, kStaticHeight);
  SetDlgItemText(kInStatic, u"In:");
  Place(kPlaceStatic, 22, 85, 300, kStaticHeight);
  Place(kResultStatic, 7, 180, 100, kStaticHeight);
  Place(kSearchButton, width - 90, 180, 80, 23);
  SetDlgItemText(kSearchButton, u"Stop");
  EnableSearch(true);
  PlaceTree();
  Repaint();
}

void CReader_SearchPane::LayoutFinished() {
  if (!m_hWnd) return;
  HideAll();
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int32_t width = client.right - client.left;
  using searchpane::kStaticHeight;
  using searchpane::kStaticWidth;
  Place(kForStatic, 7, 20, kStaticWidth, kStaticHeight);
  SetDlgItemText(kForStatic, u"Search For:");
  Place(kTextStatic, 22, 40, kStaticWidth, kStaticHeight);
  SetDlgItemText(kTextStatic, search_text_);
  Place(kInStatic, 7, 65, kStaticWidth, kStaticHeight);
  SetDlgItemText(kInStatic, u"In:");
  Place(kPlaceStatic, 22, 85, 300, kStaticHeight);
  if (radio_ == 0) {
    SetDlgItemText(kPlaceStatic, u"Current Document");
  } else {
    const CReader_FolderCombo::Entry* entry =
        combo_ ? combo_->GetEntry(combo_->GetSelection()) : nullptr;
    SetDlgItemText(kPlaceStatic, entry ? static_cast<const char16_t*>(entry->text) : u"");
  }
  Place(kDocumentsStatic, 7, 110, kStaticWidth, kStaticHeight);
  const int32_t roots = CountRootItems();
  Place(kDocumentsCount, 22, 130, kStaticWidth, kStaticHeight);
  SetDlgItemText(kDocumentsCount, searchpane::NumberText(roots));
  Place(kInstancesStatic, 7, 155, kStaticWidth, kStaticHeight);
  Place(kInstancesCount, 22, 175, kStaticWidth, kStaticHeight);
  SetDlgItemText(kInstancesCount, searchpane::NumberText(CountItems() - roots));
  Place(kResultStatic, 7, 195, 100, kStaticHeight);
  Place(kSearchButton, width - 90, 180, 80, 23);
  SetDlgItemText(kSearchButton, u"New Search");
  EnableSearch(true);
  PlaceTree();
  Repaint();
}

// ---- commands ----

void CReader_SearchPane::OnSearch() {
  ReadControls();
  if (state_ == kInput) {
    if (IsWorkerRunning()) return;
    ClearResults();
    current_doc_ = app_ ? app_->GetActiveDocument() : nullptr;
    current_path_.Empty();
    if (current_doc_) {
      CKL_WideString path;
      current_doc_->GetFilePath(path, 0);
      current_path_ = searchpane::Copy(path);
    }
    if (radio_ == 0 && (!current_doc_ || !current_doc_->GetCurrentView())) return;
    SetState(kSearching, 0);
    ReadControls();
    for (auto& entry : modified_) entry.second = 0;
    remembered_ = nullptr;
    StartWorker();
  } else if (state_ == kSearching) {
    s_stop.store(1);
    SetState(kFinished, 0);
  } else if (state_ == kFinished) {
    SetState(kInput, 0);
  }
  AddRecentFolder();
}

void CReader_SearchPane::AddRecentFolder() {
  const CReader_FolderCombo::Entry* entry =
      combo_ ? combo_->GetEntry(combo_->GetSelection()) : nullptr;
  if (!entry || entry->kind != kPlaceRecent || !recent_) return;
  recent_->Add(entry->text);
  recent_->WriteList();
}

void CReader_SearchPane::OnScopeCurrent() {
  radio_ = 0;
  ReadControls();
  radio_ = 0;
  EnableSearch(app_ && app_->GetActiveDocument() && HasLetters());
  EnableChecks(true);
}

void CReader_SearchPane::OnScopeFolders() {
  ReadControls();
  radio_ = 1;
  EnableSearch(HasLetters());
  EnableChecks(true);
}

void CReader_SearchPane::OnTextChanged() {
  ReadControls();
  EnableSearch(HasLetters() && (radio_ == 1 || (app_ && app_->GetActiveDocument())));
}

void CReader_SearchPane::OnReset(WPARAM wparam) {
  if (state_ == kInput) {
    LayoutInput(static_cast<int32_t>(wparam));
  } else if (state_ == kSearching) {
    HWND button = ::GetDlgItem(m_hWnd, kSearchButton);
    if (button && ::IsWindowEnabled(button))
      OnSearch();
    else
      LayoutSearching();
  } else if (state_ == kFinished) {
    LayoutFinished();
  }
  if (edit_ && state_ == kInput) ::SetFocus(edit_);
}

void CReader_SearchPane::RefreshInput() {
  if (!m_hWnd || state_ != kInput || !edit_) return;
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  bool writable = true;
  if (document) {
    // A dynamic XFA form's text is not searched here: only folders are.
    writable = document->GetXFAKind() != 1 || radio_ == 1;
    ::SendMessageW(edit_, EM_SETREADONLY, writable ? FALSE : TRUE, 0);
    EnableSearch(writable && HasLetters());
    return;
  }
  writable = radio_ == 1;
  ::SendMessageW(edit_, EM_SETREADONLY, writable ? FALSE : TRUE, 0);
  if (!writable) EnableSearch(false);
}

// ---- the folder combo ----

void CReader_SearchPane::FillFolderCombo() {
  if (!combo_) return;
  combo_->Clear();
  char16_t buffer[MAX_PATH + 1] = {};
  for (int csidl : {CSIDL_PERSONAL, CSIDL_DESKTOPDIRECTORY}) {
    if (!SHGetSpecialFolderPathW(nullptr, buffer, csidl, FALSE)) continue;
    CReader_FolderCombo::Entry entry;
    entry.kind = kPlaceFolder;
    entry.path = CKL_WideString(buffer);
    searchpane::ShellInfo(entry.path, &entry.text, &entry.image);
    combo_->Add(entry);
  }
  {
    CReader_FolderCombo::Entry computer;
    computer.kind = kPlaceComputer;
    PIDLIST_ABSOLUTE pidl = nullptr;
    if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &pidl)) && pidl) {
      SHFILEINFOW info{};
      if (SHGetFileInfoW(reinterpret_cast<LPCWSTR>(pidl), 0, &info, sizeof info,
                         SHGFI_PIDL | SHGFI_DISPLAYNAME | SHGFI_SYSICONINDEX | SHGFI_SMALLICON)) {
        computer.text = CKL_WideString(info.szDisplayName);
        computer.image = info.iIcon;
      }
      ILFree(pidl);
    }
    if (computer.text.IsEmpty()) computer.text = u"Computer";
    computer.path = computer.text;
    combo_->Add(computer);
  }
  first_drive_ = -1;
  last_drive_ = -1;
  std::u16string drives(4096, u'\0');
  const DWORD length = GetLogicalDriveStringsW(static_cast<DWORD>(drives.size()), drives.data());
  if (length > 0 && length < drives.size()) {
    for (size_t at = 0; at < length && drives[at];) {
      const std::u16string root(drives.c_str() + at);
      at += root.size() + 1;
      // A floppy drive would answer slowly; no Linux root starts so.
      if (root[0] == u'A' || root[0] == u'a') continue;
      const UINT type = GetDriveTypeW(root.c_str());
      if (type == DRIVE_UNKNOWN || type == DRIVE_NO_ROOT_DIR) continue;
      CReader_FolderCombo::Entry entry;
      entry.kind = kPlaceFolder;
      entry.level = 1;
      entry.path = CKL_WideString(root.c_str());
      searchpane::ShellInfo(entry.path, &entry.text, &entry.image);
      const int32_t index = combo_->Add(entry);
      if (index < 0) continue;
      if (first_drive_ < 0) first_drive_ = index;
      last_drive_ = index;
    }
  }
  {
    CReader_FolderCombo::Entry browse;
    browse.kind = kPlaceBrowse;
    browse.text = searchpane::kBrowse;
    combo_->Add(browse);
  }
  if (recent_) {
    recent_->ReadList();
    for (int i = 0; i < recent_->GetSize(); ++i) {
      const CKL_WideString path = (*recent_)[i];
      if (path.IsEmpty()) continue;
      CReader_FolderCombo::Entry entry;
      entry.kind = kPlaceRecent;
      entry.level = 1;
      entry.text = path;
      entry.path = path;
      CKL_WideString ignored;
      searchpane::ShellInfo(path, &ignored, &entry.image);
      combo_->Add(entry);
    }
  }
  combo_->UpdateDroppedWidth();
  combo_->Select(0);
  combo_selection_ = 0;
}

void CReader_SearchPane::OnFolderSelected() {
  if (!combo_) return;
  const int32_t chosen = combo_->GetSelection();
  const CReader_FolderCombo::Entry* entry = combo_->GetEntry(chosen);
  if (entry && entry->text.CompareNoCase(searchpane::kBrowse) == 0) {
    char16_t name[MAX_PATH + 1] = {};
    BROWSEINFOW info{};
    HWND frame = app_ ? app_->GetFrameWindowHandle() : nullptr;
    info.hwndOwner = frame ? frame : m_hWnd;
    info.pszDisplayName = name;
    info.lpszTitle = searchpane::kBrowseTitle;
    info.ulFlags = searchpane::kBrowseFlags;
    PIDLIST_ABSOLUTE pidl = SHBrowseForFolderW(&info);
    char16_t path[MAX_PATH + 1] = {};
    const bool got = pidl && SHGetPathFromIDListW(pidl, path) && path[0];
    if (pidl) CoTaskMemFree(pidl);
    if (got) {
      CReader_FolderCombo::Entry added;
      added.kind = kPlaceRecent;
      added.level = 1;
      added.text = CKL_WideString(path);
      added.path = added.text;
      CKL_WideString ignored;
      searchpane::ShellInfo(added.path, &ignored, &added.image);
      const int32_t index = combo_->Add(added);
      combo_->Select(index >= 0 ? index : combo_selection_);
    } else {
      combo_->Select(combo_selection_);
    }
  }
  combo_selection_ = combo_->GetSelection();
  radio_ = 1;
  CheckRadioButton(kRadioCurrent, kRadioFolders, kRadioFolders);
  EnableChecks(true);
  ReadControls();
  EnableSearch(!search_text_.IsEmpty());
}

// ---- documents ----

void CReader_SearchPane::OnDocumentLoaded(IReader_Document* /*document*/) {
  if (!m_hWnd || !::IsWindowVisible(m_hWnd) || state_ != kInput) return;
  if (radio_ == 0 && HasLetters()) EnableSearch(true);
}

void CReader_SearchPane::OnDocumentClosing(IReader_Document* document) {
  if (!document) return;
  if (reading_now_.load() == document && IsWorkerRunning()) {
    // The worker tests the flag at every page and before the bookmarks and
    // comments; its messages keep being delivered while this thread waits.
    s_doc_gone.store(1);
    HANDLE handles[2] = {left_event_, thread_};
    while (reading_now_.load() == document && IsWorkerRunning())
      plat::WaitDeliveringSends(2, handles, FALSE, 50);
  }
  if (document == current_doc_ && radio_ == 0) {
    if (m_hWnd) ::SendMessageW(m_hWnd, kMsgReset, 1, 0);
  }
  for (auto it = modified_.begin(); it != modified_.end(); ++it) {
    if (it->first == document) {
      modified_.erase(it);
      break;
    }
  }
}

void CReader_SearchPane::OnDocumentDestroyed(IReader_Document* document) {
  // A second guard: nothing waits here, the closing already did.
  if (document && reading_now_.load() == document) s_doc_gone.store(1);
  if (document == current_doc_) current_doc_ = nullptr;
}

void CReader_SearchPane::OnDocumentModified(IReader_Document* document) {
  if (!document) return;
  for (auto& entry : modified_) {
    if (entry.first == document) {
      entry.second = 1;
      return;
    }
  }
  modified_.emplace_back(document, 1);
}

void CReader_SearchPane::OnDocumentSaved(IReader_Document* /*document*/) {
  if (!m_hWnd) return;
  ::SendMessageW(m_hWnd, kMsgReset, 1, 0);
}

int32_t CReader_SearchPane::IsMarkedModified(IReader_Document* document) const {
  for (const auto& entry : modified_)
    if (entry.first == document) return entry.second;
  return 0;
}

// ---- the window's messages ----

BOOL CReader_SearchPane::PreTranslateMessage(MSG* msg) {
  // The pane never closes on Escape.
  if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE &&
      (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd)))
    return true;
  return FwDialog::PreTranslateMessage(msg);
}

LRESULT CReader_SearchPane::WindowProc(UINT message, WPARAM wparam, LPARAM lparam) {
  LRESULT result = 0;
  if (HandleMessage(message, wparam, lparam, &result)) return result;
  return FwDialog::WindowProc(message, wparam, lparam);
}

bool CReader_SearchPane::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam,
                                       LRESULT* result) {
  switch (message) {
    case WM_COMMAND: {
      const UINT id = LOWORD(wparam);
      const UINT code = HIWORD(wparam);
      if (id == kSearchButton && code == BN_CLICKED) {
        OnSearch();
      } else if (id == kRadioCurrent && code == BN_CLICKED) {
        OnScopeCurrent();
      } else if (id == kRadioFolders && code == BN_CLICKED) {
        OnScopeFolders();
      } else if (id == kFolderCombo && code == CBN_SELCHANGE) {
        OnFolderSelected();
      } else if (id == kEditId && code == EN_CHANGE) {
        OnTextChanged();
      } else if (id == kEditId && code == EN_KILLFOCUS) {
        ReadControls();
      } else if (id == IDCANCEL || id == IDOK) {
        // Escape and Enter never end the pane.
      } else {
        break;
      }
      *result = 0;
      return true;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      if (!header || header->idFrom != kResultTree) break;
      if (header->code == TVN_SELCHANGEDW) {
        if (!selecting_) OnResultSelected(false);
      } else if (header->code == NM_CLICK) {
        POINT point{};
        ::GetCursorPos(&point);
        ::ScreenToClient(header->hwndFrom, &point);
        OnTreeClick(point);
      } else if (header->code == TVN_GETINFOTIPW) {
        auto* tip = reinterpret_cast<NMTVGETINFOTIPW*>(lparam);
        const CKL_WideString text = InfoTipOf(tip->hItem);
        if (tip->pszText && tip->cchTextMax > 0) {
          const int32_t n =
              text.GetLength() < tip->cchTextMax - 1 ? text.GetLength() : tip->cchTextMax - 1;
          for (int32_t i = 0; i < n; ++i) tip->pszText[i] = text[i];
          tip->pszText[n] = 0;
        }
      } else {
        break;
      }
      *result = 0;
      return true;
    }
    case WM_MEASUREITEM: {
      auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
      if (!item || item->CtlID != kFolderCombo || !combo_) break;
      combo_->Measure(item);
      *result = TRUE;
      return true;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      if (!item || item->CtlID != kFolderCombo || !combo_) break;
      combo_->Draw(item);
      *result = TRUE;
      return true;
    }
    case WM_SHOWWINDOW:
      if (wparam && state_ == kInput && edit_) ::SetFocus(edit_);
      break;
    case WM_SIZE:
      if (state_ == kSearching)
        LayoutSearching();
      else if (state_ == kFinished)
        LayoutFinished();
      break;
    case WM_DESTROY:
      ReadControls();
      s_stop.store(1);
      // The worker may be inside a send to this window: let it finish
      // while the window still answers.
      WaitForWorker();
      SaveOptions(app_ ? app_->GetSettingsStore() : nullptr);
      if (edit_) ::DestroyWindow(edit_);
      edit_ = nullptr;
      if (edit_font_) DeleteObject(edit_font_);
      edit_font_ = nullptr;
      ClearResults();
      if (images_) ImageList_Destroy(images_);
      images_ = nullptr;
      break;
    case kMsgShowPending:
      ShowPending();
      *result = 0;
      return true;
    case kMsgReset:
      OnReset(wparam);
      *result = 0;
      return true;
    default:
      if ((message >= kMsgAddResult && message <= kMsgWorkerEnd) || message == kMsgAddResults) {
        *result = OnWorkerMessage(message, wparam, lparam);
        return true;
      }
      break;
  }
  return false;
}
