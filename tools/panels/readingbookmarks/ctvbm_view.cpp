#include "tools/panels/readingbookmarks/ctvbm_view.h"

#include "app/objects/application/creader_app.h"
#include "platform/win/win_window.h"
#include "tools/panels/readingbookmarks/creader_readingbookmarkpanel.h"
#include "tools/panels/readingbookmarks/creader_readingbookmarkstore.h"

// --- The list -----------------------------------------------------------------------

CTVBM_DataView::CTVBM_DataView(CReader_ReadingBookmarkPanelView* owner) : owner_(owner) {}

CTVBM_DataView::~CTVBM_DataView() {
  selected_ = nullptr;
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
  store_.reset();
}

BOOL CTVBM_DataView::CreateIn(HWND parent) {
  RECT client{};
  ::GetClientRect(parent, &client);
  if (!CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client, parent,
                kTVBMDataViewId))
    return FALSE;
  CReader_App* app = owner_ ? owner_->GetApp() : nullptr;
  store_ =
      std::make_unique<CReader_ReadingBookmarkStore>(app, owner_ ? owner_->GetDocument() : nullptr);
  store_->Load();
  return TRUE;
}

void CTVBM_DataView::Reload(bool from_file) {
  if (!store_) return;
  if (from_file) {
    // The selection points into the records Load is about to delete.
    Select(nullptr);
    store_->Load();
  }
  if (owner_ && owner_->GetPanel()) owner_->GetPanel()->RefreshMarkers(owner_->GetDocument(), -1);
}

int32_t CTVBM_DataView::AddReadingBookmark(const CKL_WideString& content, int32_t page_index) {
  if (!store_ || !store_->AddBookmark(content, page_index)) return 0;
  if (owner_ && owner_->GetPanel())
    owner_->GetPanel()->RefreshMarkers(owner_->GetDocument(), page_index);
  store_->Save();
  return 1;
}

int32_t CTVBM_DataView::RemoveReadingBookmark(int32_t page_index) {
  if (!store_) return 0;
  if (selected_ && selected_->GetLocation() == page_index) {
    DeleteSelected();
    return 1;
  }
  CReader_ReadingBookmark* record = store_->Find(page_index);
  if (!record) return 0;
  store_->RemoveBookmark(record);
  if (owner_ && owner_->GetPanel())
    owner_->GetPanel()->RefreshMarkers(owner_->GetDocument(), page_index);
  store_->Save();
  return 1;
}

void CTVBM_DataView::Select(CReader_ReadingBookmark* record) { selected_ = record; }

void CTVBM_DataView::DeleteSelected() {
  if (selected_ && store_) {
    CReader_ReadingBookmark* record = selected_;
    selected_ = nullptr;
    const int32_t page_index = record->GetLocation();
    store_->RemoveBookmark(record);
    if (owner_ && owner_->GetPanel())
      owner_->GetPanel()->RefreshMarkers(owner_->GetDocument(), page_index);
    store_->Save();
  }
  Select(nullptr);
}

// --- The panel window ----------------------------------------------------------------------

CTVBM_View::CTVBM_View(CReader_ReadingBookmarkPanelView* owner) : owner_(owner) {}

CTVBM_View::~CTVBM_View() {
  data_.reset();
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CTVBM_View::CreateIn(HWND parent) {
  const RECT rect{0, 0, 300, 400};
  if (!CreateEx(0, nullptr, u"", WS_CHILD | WS_CLIPCHILDREN, rect, parent, kTVBMViewId))
    return FALSE;
  auto data = std::make_unique<CTVBM_DataView>(owner_);
  if (!data->CreateIn(m_hWnd)) {
    DestroyWindow();
    return FALSE;
  }
  data_ = std::move(data);
  return TRUE;
}
