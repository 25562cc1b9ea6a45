// Helpers of the form document tests: PDFs built in memory around an XDP
// text, and recording stand-ins for the application's two XFA hosts.
#ifndef XFA_MODEL_TESTS_XFA_FORMDOC_TEST_UTIL_H_
#define XFA_MODEL_TESTS_XFA_FORMDOC_TEST_UTIL_H_

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "base/kl_memory.h"
#include "base/kl_stream.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_stream.h"
#include "xfa/model/ixfa_appprovider.h"
#include "xfa/model/ixfa_formdochost.h"
#include "xfa/widgets/library/cywl_app.h"

namespace xfa_formdoc_test {

// An empty PDF with an AcroForm dictionary; streams and entries are added
// through the helpers.
struct TestPDF {
  TestPDF() {
    document = CPDF_Document::ConstructNew();
    if (document && document->InitEmpty()) {
      acroform = CPDF_Dictionary::Create();
      document->GetRoot()->Put("AcroForm", acroform);
    }
  }
  // A new indirect stream of the bytes.
  CPDF_Stream* Stream(const std::string& bytes, CPDF_Dictionary* dict = nullptr) {
    auto* data = static_cast<KL_BYTE*>(KL_Alloc(bytes.size() + 1));
    std::memcpy(data, bytes.data(), bytes.size());
    CPDF_Stream* stream = CPDF_Stream::Create(data, static_cast<KL_UINT32>(bytes.size()),
                                              dict ? dict : CPDF_Dictionary::Create());
    document->GetObjectTable()->AddObject(stream);
    return stream;
  }
  // The whole package as one XFA stream.
  void SetXFA(const std::string& xdp) {
    acroform->Put("XFA", Stream(xdp), document->GetObjectTable());
  }
  std::unique_ptr<CPDF_Document> document;
  CPDF_Dictionary* acroform = nullptr;
};

// Records the caret calls, the widget events and the redrawn rectangles;
// every other operation answers its neutral value.
class RecordingDocHost : public IXFA_FormDocHost {
 public:
  struct WidgetEventCall {
    CXFA_Widget* widget;
    uint32_t event;
  };
  std::vector<WidgetEventCall> widget_events;
  std::vector<CKL_RectF> invalidated;
  // The document's path GetURL answers.
  std::string url;
  struct Caret {
    CXFA_Widget* widget;
    int32_t visible;
    bool has_rect;
    CKL_RectF rect;
  };
  std::vector<Caret> carets;

  void SetChangeMark(CXFA_FormDoc*) override {}
  int32_t IsModified(CXFA_FormDoc*) override { return 0; }
  void ClearChangeMark(CXFA_FormDoc*) override {}
  void InvalidatePageView(CXFA_PageView*, uint32_t) override {}
  void InvalidateRect(int32_t, const CKL_RectF& rect, uint32_t) override {
    invalidated.push_back(rect);
  }
  void DisplayCaret(CXFA_Widget* widget, int32_t visible, const CKL_RectF* rect) override {
    carets.push_back({widget, visible, rect != nullptr, rect ? *rect : CKL_RectF()});
  }
  int32_t GetPopupPos(CXFA_Widget*, float, float, const CKL_RectF&, CKL_RectF&) override {
    return 0;
  }
  int32_t PopupMenu(CXFA_Widget*, CKL_PointF) override { return 0; }
  void PageViewEvent(CXFA_PageView*, uint32_t) override {}
  void WidgetEvent(CXFA_Widget* widget, CXFA_WidgetData*, uint32_t event,
                   XFA_WidgetEventArgs*) override {
    widget_events.push_back({widget, event});
  }
  int32_t CountPages(CXFA_FormDoc*) override { return 0; }
  int32_t GetCurrentPage(CXFA_FormDoc*) override { return -1; }
  void SetCurrentPage(CXFA_FormDoc*, int32_t) override {}
  int32_t IsCalculationsEnabled(CXFA_FormDoc*) override { return 1; }
  void SetCalculationsEnabled(CXFA_FormDoc*, int32_t) override {}
  void GetTitle(CXFA_FormDoc*, CKL_WideString&) override {}
  void SetTitle(CXFA_FormDoc*, const CKL_WideString&) override {}
  void ExportData(CXFA_FormDoc*, const CKL_WideString&, int32_t) override {}
  void ImportData(CXFA_FormDoc*, const CKL_WideString&) override {}
  void GotoURL(CXFA_FormDoc*, const CKL_WideString&, int32_t) override {}
  int32_t IsValidationsEnabled(CXFA_FormDoc*) override { return 1; }
  CXFA_Widget* GetFocusWidget(CXFA_FormDoc*) override { return nullptr; }
  void SetFocusWidget(CXFA_FormDoc*, CXFA_Widget*) override {}
  void Print(CXFA_FormDoc*, int32_t, int32_t, uint32_t) override {}
  void GetURL(CXFA_FormDoc*, CKL_WideString& out) override {
    out = CKL_WideString::FromUTF8(url.c_str());
  }
  CKL_Bitmap* GetImage(CXFA_FormDoc*, const CKL_WideString&) override { return nullptr; }
  uint32_t GetHighlightColor(CXFA_FormDoc*) override { return 0; }
  void AddDoRecord(CXFA_Widget*) override {}
  int32_t SubmitData(CXFA_FormDoc*, CXFA_SubmitData*) override { return 0; }
};

// The console host of the engine: default answers, no timers unless given.
class ConsoleAppHost : public IXFA_AppProvider {
 public:
  IYWL_TimerMgr* timers = nullptr;
  int timer_requests = 0;
  std::map<std::string, std::string> downloads;

  void GetAppType(CKL_WideString&) override {}
  void SetAppType(const CKL_WideString&) override {}
  void GetLanguage(CKL_WideString&) override {}
  void GetPlatform(CKL_WideString&) override {}
  void GetVariation(CKL_WideString&) override {}
  void GetVersion(CKL_WideString&) override {}
  void Beep(uint32_t) override {}
  int32_t MessageBox(const CKL_WideString&, const CKL_WideString&, uint32_t, uint32_t) override {
    return XFA_IDOK;
  }
  void Response(CKL_WideString&, const CKL_WideString&, const CKL_WideString&,
                const CKL_WideString&, int32_t) override {}
  int32_t GetDocumentCountInBatch() override { return 0; }
  int32_t GetCurrentDocumentInBatch() override { return -1; }
  // Serves the bytes stored under the address (UTF-8), null for others.
  IKL_FileRead* DownloadURL(const CKL_WideString& address) override {
    const CKL_ByteString key = address.UTF8Encode();
    const auto found = downloads.find(std::string(static_cast<const char*>(key), key.GetLength()));
    if (found == downloads.end()) return nullptr;
    auto* bytes = static_cast<KL_BYTE*>(KL_Alloc(found->second.size() + 1));
    if (!bytes) return nullptr;
    std::memcpy(bytes, found->second.data(), found->second.size());
    return KL_CreateMemoryStream(bytes, found->second.size(), true);
  }
  void LoadString(int32_t, CKL_WideString&) override {}
  int32_t ShowFileDialog(const CKL_WideString&, const CKL_WideString&,
                         CKL_ObjectArray<CKL_WideString>&) override {
    return 0;
  }
  IYWL_TimerMgr* GetTimerHost() override {
    ++timer_requests;
    return timers;
  }
};

}  // namespace xfa_formdoc_test

#endif  // XFA_MODEL_TESTS_XFA_FORMDOC_TEST_UTIL_H_
