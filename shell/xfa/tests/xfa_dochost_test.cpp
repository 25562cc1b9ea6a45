// The XFA document host that the reader makes for a PDF with an XFA form,
// driven as the engine drives it through a fake engine over real opened
// documents: neutral answers for another form, change marks on the tab,
// pages of the document's own view, the title, drop-down placement, the
// edit menu, the highlight colour, images and submission.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/ireader_interform.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_uimanager.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "platform/testing/controls_session.h"
#include "platform/win/win.h"
#include "platform/win/win_clipboard.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/xfa/creader_xfadochost.h"
#include "shell/xfa/reader_xfapopuppos.h"
#include "shell/xfa/tests/xfa_test_fixture.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_dochandler.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_pageview.h"
#include "xfa/model/cxfa_submitdata.h"
#include "xfa/model/cxfa_widget.h"
#include "xfa/model/cxfa_widgethandler.h"

namespace xfa_dochost_test {
namespace {

using plat::test::UiSession;

class FakePageView : public CXFA_PageView {
 public:
  explicit FakePageView(int32_t index) : index_(index) {}
  void GetPageSize(float& width, float& height) override {
    width = 612;
    height = 792;
  }
  void GetDisplayMatrix(CKL_Matrix&, const KL_RECT&, int32_t) override {}
  int32_t GetPageIndex() override { return index_; }

 private:
  int32_t index_;
};

class FakeWidget : public CXFA_Widget {
 public:
  explicit FakeWidget(CXFA_PageView* page_view) : page_view_(page_view) {}
  CXFA_PageView* GetPageView() override { return page_view_; }
  int32_t GetRotate() override { return 0; }

 private:
  CXFA_PageView* page_view_;
};

// The edit tests answer as set and the commands are recorded.
class FakeHandler : public CXFA_WidgetHandler {
 public:
  void RenderWidget(CXFA_Widget*, CKL_Graphics*, const CKL_Matrix*, uint32_t, int32_t) override {}
  int32_t CanUndo(CXFA_Widget*) override { return can_undo; }
  int32_t CanPaste(CXFA_Widget*) override { return can_paste; }
  int32_t CanCopy(CXFA_Widget*) override { return can_copy; }
  int32_t Copy(CXFA_Widget*, CKL_WideString& text) override {
    calls.push_back("copy");
    text = u"copied";
    return 1;
  }
  int32_t Paste(CXFA_Widget*, const CKL_WideString& text) override {
    calls.push_back("paste " + std::string(text.UTF8Encode()));
    return 1;
  }
  int32_t Undo(CXFA_Widget*) override {
    calls.push_back("undo");
    return 1;
  }

  int32_t can_undo = 0;
  int32_t can_paste = 0;
  int32_t can_copy = 0;
  std::vector<std::string> calls;
};

// A static form (the PDF's pages stand): it records the hosts it is made
// with.
class FakeXFA : public CXFA_App, public CXFA_DocHandler, public CXFA_DocView {
 public:
  CXFA_FormDoc* CreateDoc(void* host, CPDF_Document*) override {
    hosts.push_back(static_cast<IXFA_FormDocHost*>(host));
    return reinterpret_cast<CXFA_FormDoc*>(&forms_[hosts.size() % 4]);
  }
  CXFA_DocHandler* GetDocHandler() override { return this; }
  int32_t StartLoad(CXFA_FormDoc*) override { return 0; }
  int32_t DoLoad(CXFA_FormDoc*, IKL_PauseCheck*) override { return kLoaded; }
  void FinishLoad(CXFA_FormDoc*) override {}
  int32_t IsStaticForm(CXFA_FormDoc*) override { return is_static; }
  CXFA_DocView* CreateDocView(CXFA_FormDoc*, uint32_t) override { return this; }
  void CloseDoc(CXFA_FormDoc*) override {}
  void ReleaseDoc(CXFA_FormDoc*) override {}
  int32_t ExportPacket(CXFA_FormDoc*, const char*, IKL_FileWrite*, int32_t, int32_t,
                       int32_t) override {
    return 0;
  }
  int32_t CountPages() override { return static_cast<int32_t>(std::size(pages)); }
  CXFA_PageView* GetPageView(int32_t index) override {
    return index >= 0 && index < CountPages() ? &pages[index] : nullptr;
  }
  CKL_FloatRect GetPageRect(int32_t) override { return CKL_FloatRect(0, 612, 0, 792); }
  CXFA_WidgetHandler* GetWidgetHandler() override { return &handler; }
  void UpdateDocView() override { ++updates; }

  int32_t is_static = 1;
  int32_t updates = 0;
  FakePageView pages[2] = {FakePageView(0), FakePageView(1)};
  std::vector<IXFA_FormDocHost*> hosts;
  FakeHandler handler;

 private:
  int forms_[4] = {};
};

class TestApp : public CReaderWinApp {
 public:
  explicit TestApp(FakeXFA* xfa) : xfa_(xfa) {}
  void* GetXFAApp() override { return static_cast<CXFA_App*>(xfa_); }

 private:
  FakeXFA* xfa_;
};

// A form whose highlighting is on in light blue.
class FakeForm : public IReader_InterForm {
 public:
  void Release() override {}
  int32_t IsHighlightOn() override { return highlight; }
  uint32_t GetHighlightColor() override { return 0x00FFCC99; }  // 0x00BBGGRR
  int32_t IsCalculationEnabled() override { return calculate; }
  void EnableCalculation(int32_t flag) override { calculate = flag; }
  void OnXFAWidgetEvent(CXFA_Widget*, void*, uint32_t event, intptr_t a, intptr_t b) override {
    events.push_back(std::to_string(event) + " " + std::to_string(a) + " " + std::to_string(b));
  }
  int32_t highlight = 1;
  int32_t calculate = 1;
  std::vector<std::string> events;
};

const std::string kXFACatalog = " /AcroForm << /Fields [] /XFA [] >>";

class XFADocHostTest : public xfa_test::ReaderFixture {
 protected:
  std::unique_ptr<CReaderWinApp> MakeApp() override { return std::make_unique<TestApp>(&xfa_); }
  // Opens a form of `pages` pages; its view, host and handle.
  CPDFView* OpenForm(const std::string& name, int pages) {
    const std::string catalog = kXFACatalog + (xfa_.is_static ? "" : " /NeedsRendering true");
    CPDFView* view = Open(Write(name, xfa_test::MakePdf(pages, catalog)));
    if (!view || xfa_.hosts.empty()) return nullptr;
    host_ = static_cast<CReader_XFADocHost*>(xfa_.hosts.back());
    form_ = host_->GetXFADoc();
    return view;
  }
  CReader_Document* Document(CPDFView* view) {
    return static_cast<CPDFDoc*>(view->GetDocument())->GetReaderDocument();
  }

  FakeXFA xfa_;
  CReader_XFADocHost* host_ = nullptr;
  CXFA_FormDoc* form_ = nullptr;
};

// Puts a fake form on a document for a test's span, then gives the
// document its own form back so that the document releases it when it ends.
class FormSwap {
 public:
  FormSwap(CReader_Document* document, IReader_InterForm* fake)
      : document_(document), own_(document->GetInterForm()) {
    document_->SetInterForm(fake);
  }
  ~FormSwap() { document_->SetInterForm(own_); }
  FormSwap(const FormSwap&) = delete;
  FormSwap& operator=(const FormSwap&) = delete;

 private:
  CReader_Document* document_;
  void* own_;
};

TEST_F(XFADocHostTest, TheOpeningMakesOneHostPerFormAndStoresItsHandle) {
  Start();
  CPDFView* view = OpenForm("form.pdf", 2);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(xfa_.hosts.size(), 1u);
  EXPECT_EQ(host_->GetDocument(), Document(view));
  EXPECT_NE(form_, nullptr);
  EXPECT_EQ(Document(view)->GetXFAKind(), 2);
  // A plain PDF gets none.
  ASSERT_NE(Open(Write("plain.pdf", xfa_test::MakePdf(1))), nullptr);
  EXPECT_EQ(xfa_.hosts.size(), 1u);
}

TEST_F(XFADocHostTest, AnotherFormsHandleGetsTheNeutralAnswers) {
  Start();
  CPDFView* view = OpenForm("form.pdf", 4);
  ASSERT_NE(view, nullptr);
  FakeForm form;
  auto swap = std::make_unique<FormSwap>(Document(view), &form);
  int other_form = 0;
  auto* other = reinterpret_cast<CXFA_FormDoc*>(&other_form);
  IXFA_FormDocHost* host = host_;

  host->SetChangeMark(other);
  EXPECT_EQ(host->IsModified(other), 0);
  EXPECT_EQ(host->IsModified(form_), 0);
  EXPECT_EQ(host->CountPages(other), 0);
  EXPECT_EQ(host->GetCurrentPage(other), -1);
  host->SetCurrentPage(other, 2);
  EXPECT_EQ(view->GetCurrentPageIndex(), 0);
  EXPECT_EQ(host->IsCalculationsEnabled(other), 0);
  host->SetCalculationsEnabled(other, 0);
  EXPECT_EQ(form.calculate, 1);
  host->SetTitle(other, u"Other");
  CKL_WideString title(u"unchanged");
  host->GetTitle(other, title);
  EXPECT_EQ(title, CKL_WideString(u"unchanged"));
  EXPECT_EQ(host->GetFocusWidget(other), nullptr);
  CKL_WideString url(u"unchanged");
  host->GetURL(other, url);
  EXPECT_EQ(url, CKL_WideString(u"unchanged"));
  EXPECT_EQ(host->GetImage(other, u"logo"), nullptr);
  EXPECT_EQ(host->GetHighlightColor(other), 0u);
  EXPECT_EQ(host->SubmitData(other, nullptr), 0);
  EXPECT_EQ(host->IsValidationsEnabled(other), 1);
  // The own handle reaches the document.
  EXPECT_EQ(host->CountPages(form_), 4);
  EXPECT_EQ(host->IsCalculationsEnabled(form_), 1);
  host->SetCalculationsEnabled(form_, 0);
  EXPECT_EQ(form.calculate, 0);
  host->GetURL(form_, url);
  EXPECT_NE(url.Find(u"form.pdf"), -1);
  swap.reset();
}

TEST_F(XFADocHostTest, ExportAndImportOfDataTouchNoFileAndValidationsStayOn) {
  Start();
  CPDFView* view = OpenForm("form.pdf", 2);
  ASSERT_NE(view, nullptr);
  FakeForm form;
  auto swap = std::make_unique<FormSwap>(Document(view), &form);
  const std::filesystem::path folder = dir_ / "exchange";
  std::filesystem::create_directories(folder);
  const std::string existing = (folder / "data.xml").string();
  IXFA_FormDocHost* host = host_;
  for (int32_t xdp : {0, 1}) {
    const std::string out = (folder / (xdp ? "out.xdp" : "out.xml")).string();
    host->ExportData(form_, CKL_WideString::FromUTF8(out.c_str()), xdp);
  }
  host->ImportData(form_, CKL_WideString::FromUTF8(existing.c_str()));
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  EXPECT_EQ(form.calculate, 1);  // the form is left as it was
  EXPECT_TRUE(form.events.empty());
  EXPECT_EQ(host->IsValidationsEnabled(form_), 1);
  EXPECT_EQ(host->IsValidationsEnabled(nullptr), 1);
  swap.reset();
}

TEST_F(XFADocHostTest, ChangeMarksShowOnTheTab) {
  Start();
  CPDFView* view = OpenForm("form.pdf", 1);
  ASSERT_NE(view, nullptr);
  CPDFChildFrame* frame = view->GetChildFrame();
  ASSERT_NE(frame, nullptr);
  auto ends_with_mark = [&] {
    const std::u16string text = frame->GetFrameText();
    return text.size() >= 2 && text.compare(text.size() - 2, 2, u" *") == 0;
  };
  EXPECT_FALSE(ends_with_mark());
  host_->SetChangeMark(form_);
  EXPECT_EQ(host_->IsModified(form_), 1);
  EXPECT_TRUE(ends_with_mark());
  host_->ClearChangeMark(form_);
  EXPECT_EQ(host_->IsModified(form_), 0);
  EXPECT_FALSE(ends_with_mark());
}

TEST_F(XFADocHostTest, PagesFollowTheDocumentsView) {
  Start();
  CPDFView* view = OpenForm("form.pdf", 5);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(host_->CountPages(form_), 5);
  EXPECT_EQ(host_->GetCurrentPage(form_), 0);
  view->GoToPage(3);
  ui_->Settle();
  EXPECT_EQ(host_->GetCurrentPage(form_), 3);
  host_->SetCurrentPage(form_, 5);  // the page count: nothing changes
  ui_->Settle();
  EXPECT_EQ(view->GetCurrentPageIndex(), 3);
  host_->SetCurrentPage(form_, -3);  // below the first page: the first page
  ui_->Settle();
  EXPECT_EQ(view->GetCurrentPageIndex(), 0);
  host_->SetCurrentPage(form_, 1);
  ui_->Settle();
  EXPECT_EQ(view->GetCurrentPageIndex(), 1);
  EXPECT_EQ(host_->GetCurrentPage(form_), 1);
}

TEST_F(XFADocHostTest, SetCurrentPageMovesTheFormsOwnViewEvenInABackgroundTab) {
  Start();
  CPDFView* form_view = OpenForm("form.pdf", 5);
  ASSERT_NE(form_view, nullptr);
  CPDFView* other_view = Open(Write("other.pdf", xfa_test::MakePdf(2)));
  ASSERT_NE(other_view, nullptr);
  ASSERT_EQ(Reader_GetActiveView(), other_view);
  host_->SetCurrentPage(form_, 3);
  ui_->Settle();
  EXPECT_EQ(form_view->GetCurrentPageIndex(), 3);
  EXPECT_EQ(other_view->GetCurrentPageIndex(), 0);
  EXPECT_EQ(Reader_GetActiveView(), other_view);
}

TEST_F(XFADocHostTest, TheTitleIsStoredAsAUnicodeTextString) {
  Start();
  CPDFView* view = OpenForm("form.pdf", 1);
  ASSERT_NE(view, nullptr);
  host_->SetTitle(form_, u"Ünïcödé");
  CKL_WideString title;
  host_->GetTitle(form_, title);
  EXPECT_EQ(title, CKL_WideString(u"Ünïcödé"));
  CPDF_Dictionary* info = Document(view)->GetPDFDocument()->GetInfo();
  ASSERT_NE(info, nullptr);
  const CKL_ByteString bytes = info->GetString("Title");
  ASSERT_GE(bytes.GetLength(), 2);
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0xFE);
  EXPECT_EQ(static_cast<uint8_t>(bytes[1]), 0xFF);
  EXPECT_EQ(bytes.GetLength(), 2 + 2 * 7);
  // Plain text stays a plain string.
  host_->SetTitle(form_, u"Plain");
  EXPECT_EQ(info->GetString("Title"), CKL_ByteString("Plain"));
}

TEST_F(XFADocHostTest, HighlightColourTakesAlpha100AndImagesAndSubmitWaitForTheirService) {
  Start();
  CPDFView* view = OpenForm("form.pdf", 1);
  ASSERT_NE(view, nullptr);
  FakeForm form;
  auto swap = std::make_unique<FormSwap>(Document(view), &form);
  EXPECT_EQ(host_->GetHighlightColor(form_), 0x6499CCFFu);
  form.highlight = 0;
  EXPECT_EQ(host_->GetHighlightColor(form_), 0u);
  swap.reset();
  EXPECT_EQ(host_->GetImage(form_, u"logo"), nullptr);
  EXPECT_EQ(host_->GetImage(form_, u"logo"), nullptr);
  EXPECT_EQ(host_->SubmitData(form_, nullptr), 0);
}

TEST_F(XFADocHostTest, ADynamicFormsCaretAndWidgetEventsReachItsView) {
  xfa_.is_static = 0;
  Start();
  CPDFView* view = OpenForm("dynamic.pdf", 2);
  ASSERT_NE(view, nullptr);
  CReader_Document* document = Document(view);
  ASSERT_EQ(document->GetXFAKind(), 1);
  FakeWidget widget(&xfa_.pages[1]);
  const CKL_RectF rect{10, 20, 2, 12};
  host_->DisplayCaret(&widget, 1, &rect);
  CReader_CaretRecord* caret = document->GetCurrentView()->GetCaretRecord();
  ASSERT_NE(caret, nullptr);
  EXPECT_EQ(caret->visible, 1);
  EXPECT_EQ(caret->page_index, 1);
  EXPECT_FLOAT_EQ(caret->rect.left, 10);
  EXPECT_FLOAT_EQ(caret->rect.right, 12);
  host_->DisplayCaret(&widget, 1, nullptr);  // no rectangle hides it
  EXPECT_EQ(caret->visible, 0);

  FakeForm form;
  auto swap = std::make_unique<FormSwap>(document, &form);
  XFA_WidgetEventArgs args{7, 9};
  host_->WidgetEvent(&widget, nullptr, 5, &args);
  host_->WidgetEvent(&widget, nullptr, 6, nullptr);
  EXPECT_EQ(form.events, (std::vector<std::string>{"5 7 9", "6 0 0"}));
  swap.reset();
}

TEST_F(XFADocHostTest, AStaticFormShowsNoCaret) {
  Start();
  CPDFView* view = OpenForm("form.pdf", 2);
  ASSERT_NE(view, nullptr);
  FakeWidget widget(&xfa_.pages[0]);
  const CKL_RectF rect{10, 20, 2, 12};
  host_->DisplayCaret(&widget, 1, &rect);
  CReader_CaretRecord* caret = Document(view)->GetCurrentView()->GetCaretRecord();
  ASSERT_NE(caret, nullptr);
  EXPECT_EQ(caret->visible, 0);
}

// The popup placement, transcribed from its steps: the visible area spans
// 0..600 across and 0..800 down; the anchor is (left, top, width, height).
TEST(XFAPopupPos, PlacementOverTheFourRotations) {
  const Reader_XFAVisibleArea visible{0, 600, 0, 800};
  struct Case {
    const char* what;
    int32_t rotation;
    CKL_RectF anchor;
    float min;
    float max;
    int32_t answer;
    float x;
    float y;
    float height;
  } cases[] = {
      // 0: below = 800 - bottom, above = top.
      {"0 more room below", 0, {100, 100, 200, 20}, 10, 300, 1, 0, 20, 300},
      {"0 more room above", 0, {100, 700, 200, 20}, 10, 300, 1, 0, -300, 300},
      {"0 tie goes above", 0, {100, 390, 200, 20}, 10, 1000, 1, 0, -390, 390},
      {"0 below under the minimum", 0, {100, 0, 200, 790}, 50, 300, 1, 0, 790, 50},
      {"0 no room", 0, {100, 0, 200, 800}, 10, 300, 0, 0, 0, 0},
      {"0 right overflow", 0, {500, 100, 200, 20}, 10, 300, 1, -100, 20, 300},
      // 90: below = 600 - right, above = left; y takes the anchor's width.
      {"90 more room below", 90, {100, 100, 50, 20}, 10, 1000, 1, 0, 50, 450},
      {"90 more room above", 90, {400, 100, 50, 20}, 10, 1000, 1, 0, -400, 400},
      {"90 top above the area", 90, {100, -30, 50, 20}, 10, 1000, 1, -30, 50, 450},
      {"90 no room", 90, {0, 100, 600, 20}, 10, 300, 0, 0, 0, 0},
      // 180: below = top, above = 800 - bottom.
      {"180 more room below", 180, {100, 500, 200, 20}, 10, 1000, 1, 0, 20, 500},
      {"180 more room above", 180, {100, 100, 200, 20}, 10, 1000, 1, 0, -680, 680},
      {"180 left of the area", 180, {-40, 500, 200, 20}, 10, 1000, 1, -40, 20, 500},
      // 270: below = left, above = 600 - right.
      {"270 more room below", 270, {400, 100, 50, 20}, 10, 1000, 1, 0, 50, 400},
      {"270 more room above", 270, {100, 100, 50, 20}, 10, 1000, 1, 0, -450, 450},
      {"270 bottom past the area", 270, {400, 790, 50, 20}, 10, 1000, 1, -10, 50, 400},
      {"270 tie goes above", 270, {275, 100, 50, 20}, 10, 1000, 1, 0, -275, 275},
      // Other angles have no sides.
      {"45 degrees", 45, {100, 100, 200, 20}, 10, 300, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CKL_RectF popup;
    EXPECT_EQ(Reader_PlaceXFAPopup(visible, c.anchor, c.rotation, c.min, c.max, popup), c.answer);
    EXPECT_FLOAT_EQ(popup.left, c.x);
    EXPECT_FLOAT_EQ(popup.top, c.y);
    EXPECT_FLOAT_EQ(popup.height, c.height);
  }
}

TEST_F(XFADocHostTest, PopupPosNeedsTheWidgetsPageInTheView) {
  Start();
  CPDFView* view = OpenForm("form.pdf", 2);
  ASSERT_NE(view, nullptr);
  CKL_RectF popup;
  EXPECT_EQ(host_->GetPopupPos(nullptr, 10, 100, CKL_RectF{100, 100, 50, 20}, popup), 0);
  FakePageView missing(7);
  FakeWidget lost(&missing);
  EXPECT_EQ(host_->GetPopupPos(&lost, 10, 100, CKL_RectF{100, 100, 50, 20}, popup), 0);
  FakePageView first(0);
  FakeWidget widget(&first);
  // A small field in the middle of the shown page has room on both sides.
  ASSERT_EQ(host_->GetPopupPos(&widget, 10, 40, CKL_RectF{300, 300, 50, 20}, popup), 1);
  EXPECT_FLOAT_EQ(popup.height, 40);
  EXPECT_TRUE(popup.top == 20 || popup.top == -40);
}

// Gives the program's "Edit" menu items the titles the popup must show.
void RetitleEditMenu(CReader_UIManager* ui) {
  CReader_MenuItem* edit = ui->GetMenuBar()->FindItem("Edit", false);
  ASSERT_TRUE(edit && edit->GetSubMenu());
  const std::pair<const char*, const char16_t*> items[] = {
      {"Undo", u"&Undo Typing"}, {"Copy", u"&Copy Text"}, {"Paste", u"&Paste Text"}};
  for (const auto& [name, caption] : items) {
    CReader_MenuItem* item = edit->GetSubMenu()->FindItemByName(CKL_ByteString(name));
    ASSERT_NE(item, nullptr) << name;
    item->SetTitle(CKL_WideString(caption));
  }
}

void PutClipboardText(HWND owner, const std::u16string& text) {
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
  auto* units = static_cast<char16_t*>(GlobalLock(memory));
  std::copy(text.begin(), text.end(), units);
  units[text.size()] = 0;
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
}

TEST_F(XFADocHostTest, PopupMenuOffersWhatTheWidgetAllows) {
  Start();
  CPDFView* view = OpenForm("form.pdf", 1);
  ASSERT_NE(view, nullptr);
  RetitleEditMenu(app_->GetReaderApp()->GetUIManager());
  FakePageView page(0);
  FakeWidget widget(&page);
  const size_t menus_before = ui_->Menus().size();

  // Nothing to offer, and a paste without text on the clipboard: no menu.
  ASSERT_TRUE(OpenClipboard(Main()->m_hWnd));
  EmptyClipboard();
  CloseClipboard();
  xfa_.handler.can_paste = 1;
  EXPECT_EQ(host_->PopupMenu(&widget, CKL_PointF{100, 100}), 0);
  EXPECT_EQ(ui_->Menus().size(), menus_before);

  // Copy and Paste, titled as the "Edit" menu titles them, in that order.
  xfa_.handler.can_copy = 1;
  PutClipboardText(Main()->m_hWnd, u"pasted");
  ui_->AnswerMenu(10005);
  EXPECT_EQ(host_->PopupMenu(&widget, CKL_PointF{100, 100}), 1);
  ASSERT_EQ(ui_->Menus().size(), menus_before + 1);
  const auto tree = ui_->Menus().back();
  ASSERT_EQ(tree.size(), 2u) << UiSession::MenuText(tree);
  EXPECT_EQ(tree[0].item.text, u"&Paste Text");
  EXPECT_EQ(tree[0].item.id, 10005u);
  EXPECT_EQ(tree[1].item.text, u"&Copy Text");
  EXPECT_EQ(tree[1].item.id, 10000u);
  // The widget handler carried the choice out with the clipboard's text.
  EXPECT_EQ(xfa_.handler.calls, (std::vector<std::string>{"paste pasted"}));

  // Copy puts the widget's text on the clipboard.
  xfa_.handler.calls.clear();
  ui_->AnswerMenu(10000);
  EXPECT_EQ(host_->PopupMenu(&widget, CKL_PointF{100, 100}), 1);
  EXPECT_EQ(xfa_.handler.calls, (std::vector<std::string>{"copy"}));
  ASSERT_TRUE(OpenClipboard(Main()->m_hWnd));
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  const auto* units = data ? static_cast<const char16_t*>(GlobalLock(data)) : nullptr;
  EXPECT_EQ(units ? std::u16string(units) : std::u16string(), u"copied");
  if (units) GlobalUnlock(data);
  CloseClipboard();

  // Dismissed: nothing is carried out.
  xfa_.handler.calls.clear();
  ui_->AnswerMenuCancel();
  EXPECT_EQ(host_->PopupMenu(&widget, CKL_PointF{100, 100}), 0);
  EXPECT_TRUE(xfa_.handler.calls.empty());
}

// A submit element without target.
class NoTargetSubmit : public CXFA_SubmitData {
 public:
  CKL_WideString GetTarget() override { return CKL_WideString(); }
  int32_t GetFormat() override { return kFormatXml; }
  CKL_WideString GetXDPContent() override { return CKL_WideString(); }
  int32_t IsEmbedPDF() override { return 0; }
};

// pikepdf adds an "XFAImages" tree with a 4 x 3 PNG named "logo" to the
// form's file.
constexpr char kAddImageTree[] = R"(
import io, sys
import pikepdf
from PIL import Image
pdf = pikepdf.open(sys.argv[1])
image = Image.new("RGB", (4, 3), (10, 200, 30))
image.putpixel((1, 1), (250, 5, 60))
png = io.BytesIO()
image.save(png, "PNG")
logo = pdf.make_indirect(pikepdf.Stream(pdf, png.getvalue()))
pdf.Root.Names = pikepdf.Dictionary(
    XFAImages=pikepdf.Dictionary(Names=pikepdf.Array([pikepdf.String("logo"), logo])))
pdf.save(sys.argv[2])
)";

TEST_F(XFADocHostTest, ImagesAreDecodedOnceFromTheNameTreeAndSubmitReachesTheForm) {
  Start();
  const std::string plain = Write("plain.pdf", xfa_test::MakePdf(1, kXFACatalog));
  const std::string script = Write("add_images.py", kAddImageTree);
  const std::string path = (dir_ / "images.pdf").string();
  if (std::system((PAGORY_PYTHON " '" + script + "' '" + plain + "' '" + path + "'").c_str()) != 0)
    GTEST_SKIP() << "python3-pikepdf or python3-pil missing";
  ASSERT_NE(Open(path), nullptr);
  ASSERT_FALSE(xfa_.hosts.empty());
  host_ = static_cast<CReader_XFADocHost*>(xfa_.hosts.back());
  form_ = host_->GetXFADoc();

  CKL_Bitmap* logo = host_->GetImage(form_, u"logo");
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->GetWidth(), 4);
  EXPECT_EQ(logo->GetHeight(), 3);
  EXPECT_EQ(logo->GetPixel(0, 0) & 0xFFFFFF, 0x0AC81Eu);
  EXPECT_EQ(logo->GetPixel(1, 1) & 0xFFFFFF, 0xFA053Cu);
  EXPECT_EQ(host_->GetImage(form_, u"logo"), logo) << "the cached bitmap";
  EXPECT_EQ(host_->GetImage(form_, u"other"), nullptr);

  // The submission updates the form's view and, without target, says so.
  (void)plat::test::MessageBoxes(*ui_);  // starts the record of boxes
  ui_->OnModal(plat::test::WindowMatch{u"#32770"}, plat::test::PressButton(IDOK));
  NoTargetSubmit submit;
  EXPECT_EQ(host_->SubmitData(form_, &submit), 0);
  EXPECT_EQ(xfa_.updates, 1);
  const std::vector<plat::MessageBoxRecord> boxes = plat::test::MessageBoxes(*ui_);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Submit cancelled.");
}

}  // namespace
}  // namespace xfa_dochost_test
