// The highlight settings in the headless session's settings store and the
// form message bars over a recording user interface.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/chrome/creader_resourcepack.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/document/ireader_interform.h"
#include "app/objects/ui/creader_messagebar.h"
#include "app/objects/ui/creader_uimanager.h"
#include "forms/creader_formhighlight.h"
#include "forms/creader_formresourcedata.h"
#include "forms/tests/ap_test_util.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_widget.h"
#include "xfa/model/cxfa_widgetiterator.h"

namespace formhighlight_test {
namespace {

constexpr const char16_t* kSection = u"GlobalData\\Widget";

class RecordingBar : public CReader_MessageBar {
 public:
  void Show(int32_t show, int32_t, int32_t) override { visible = show; }
  int32_t IsVisible() override { return visible; }
  void SetText(const CKL_WideString& value, int32_t, int32_t) override { text = value; }
  void AddButton(const CKL_WideString& label, int32_t, int32_t, int32_t) override {
    buttons.push_back(label);
  }
  void SetValue(int32_t value) override { pressed = value; }
  void SetButtonCallback(void (*proc)(void*), void* value) override {
    callback = proc;
    data = value;
  }
  // What the bar's button runs when it is clicked.
  void Click() {
    if (callback) callback(data);
  }

  void (*callback)(void*) = nullptr;
  void* data = nullptr;
  int32_t visible = -1;
  int32_t pressed = -1;
  CKL_WideString text;
  std::vector<CKL_WideString> buttons;
};

class RecordingUI : public CReader_UIManager {
 public:
  RecordingUI() : CReader_UIManager(nullptr) {}
  CReader_MessageBar* CreateMessageBar(HWND, int32_t, intptr_t) override {
    bars.push_back(new RecordingBar);
    return bars.back();
  }
  void DestroyMessageBar(CReader_MessageBar* bar) override {
    ++destroyed;
    delete bar;
  }
  std::vector<RecordingBar*> bars;
  int destroyed = 0;
};

class FakeForm : public IReader_InterForm {
 public:
  explicit FakeForm(CPDF_Document* document) : core_(document, false) {}
  void Release() override {}
  CPDF_InteractiveForm* GetCoreForm() override { return &core_; }

 private:
  CPDF_InteractiveForm core_;
};

// A document with or without one text field, and with or without the
// permission to fill forms.
class FakeDocument : public IReader_Document {
 public:
  FakeDocument(bool fields, bool may_fill)
      : pdf_(ap_test::MakePdf({
            std::string("<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [") +
                (fields ? "4 0 R" : "") + "] >> >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [4 0 R] >>",
            "<< /Type /Annot /Subtype /Widget /FT /Tx /T (f) /Rect [0 0 10 10] /P 3 0 R >>",
        })),
        form_(pdf_.document()),
        may_fill_(may_fill) {}
  uint32_t CheckPermission(uint32_t mask) override { return may_fill_ ? mask : mask & ~256u; }
  void* GetInterForm() override { return static_cast<IReader_InterForm*>(&form_); }
  int32_t RepaintViews(CReader_DocView*) override {
    ++repaints;
    return 1;
  }
  int repaints = 0;

 private:
  ap_test::OpenPdf pdf_;
  FakeForm form_;
  bool may_fill_;
};

// A dynamic XFA form with `widgets` widgets, none of them PDF fields.
class FakeXFAWidget : public CXFA_Widget {
 public:
  CXFA_PageView* GetPageView() override { return nullptr; }
  int32_t GetRotate() override { return 0; }
};

class FakeXFAIterator : public CXFA_WidgetIterator {
 public:
  FakeXFAIterator(CXFA_Widget* widget, int count, int* released)
      : widget_(widget), count_(count), released_(released) {}
  void Release() override {
    ++*released_;
    delete this;
  }
  void Reset() override { at_ = 0; }
  CXFA_Widget* MoveToNext() override { return at_ < count_ ? (++at_, widget_) : nullptr; }

 private:
  CXFA_Widget* widget_;
  int count_;
  int* released_;
  int at_ = 0;
};

class FakeXFAView : public CXFA_DocView {
 public:
  explicit FakeXFAView(int widgets) : widgets_(widgets) {}
  int32_t CountPages() override { return 1; }
  CXFA_WidgetIterator* CreateWidgetIterator() override {
    return new FakeXFAIterator(&widget_, widgets_, &released);
  }
  int released = 0;

 private:
  FakeXFAWidget widget_;
  int widgets_;
};

class FakeXFADocument : public IReader_Document {
 public:
  explicit FakeXFADocument(int widgets) : view(widgets) {}
  int32_t GetXFAKind() override { return 1; }
  void* GetXFADocView() override { return &view; }
  uint32_t CheckPermission(uint32_t) override { return 0; }
  FakeXFAView view;
};

class FakeApp : public IReader_App {
 public:
  CReader_SettingsStore* GetSettingsStore() override { return store; }
  CReader_UIManager* GetUIManager() override { return &ui; }
  int32_t GetDocumentCount() override { return static_cast<int32_t>(documents.size()); }
  IReader_Document* GetDocument(int32_t index) override {
    return index >= 0 && index < GetDocumentCount() ? documents[index] : nullptr;
  }
  CKL_WideString LoadStringFrom(CReader_ResourcePack* pack, uint32_t id) override {
    CKL_WideString text;
    if (pack) pack->LoadString(text, id);
    return text;
  }
  CKL_Bitmap* LoadPackImage(CReader_ResourcePack* pack, uint32_t id) override {
    if (pack) image_requests.push_back(id);
    return nullptr;
  }

  CReader_SettingsStore* store = nullptr;
  RecordingUI ui;
  std::vector<IReader_Document*> documents;
  std::vector<uint32_t> image_requests;
};

std::u16string Text(const CKL_WideString& text) {
  return std::u16string(static_cast<const char16_t*>(text), text.GetLength());
}

class FormHighlightTest : public ::testing::Test {
 protected:
  // Two documents with fields that may be filled, open in the application.
  struct TwoFormDocuments {
    explicit TwoFormDocuments(FormHighlightTest& test) { test.app.documents = {&first, &second}; }
    // Each document's message bar, the first document's first.
    void AddBars(CReader_FormHighlight& highlight) {
      highlight.AddMessageBar(&first, nullptr);
      highlight.AddMessageBar(&second, nullptr);
    }
    FakeDocument first{true, true};
    FakeDocument second{true, true};
  };

  void SetUp() override {
    fwapp.m_pszRegistryKey = u"TestKey";
    fwapp.m_pszProfileName = u"Reader";
    app.store = &store;
  }

  plat::test::UiSession ui;
  plat::test::TestApp fwapp;
  CReader_SettingsStore store;
  FakeApp app;
};

TEST_F(FormHighlightTest, DefaultsAndChangesGoBackToTheStore) {
  {
    CReader_FormHighlight highlight(&app);
    EXPECT_TRUE(highlight.GetShowMessageBar());
    EXPECT_TRUE(highlight.GetHighlight());
    EXPECT_EQ(highlight.GetHighlightColor(), 1040639u);
    EXPECT_EQ(highlight.GetRequiredColor(), 36351u);
    highlight.SetRequiredColor(0x123456);
    highlight.SetHighlight(false);
  }
  EXPECT_EQ(store.ReadInt(kSection, u"ReqiredColor", 0), 0x123456u);
  EXPECT_EQ(store.ReadInt(kSection, u"HighLight", 7), 0u);
  EXPECT_EQ(store.ReadInt(kSection, u"HighLightBar", 7), 1u);
  EXPECT_EQ(store.ReadInt(kSection, u"HighLightColor", 0), 1040639u);
  CReader_FormHighlight again(&app);
  EXPECT_EQ(again.GetRequiredColor(), 0x123456u);
  EXPECT_FALSE(again.GetHighlight());
}

TEST_F(FormHighlightTest, WithoutStoreTheObjectStartsFromItsOwnValues) {
  app.store = nullptr;
  CReader_FormHighlight highlight(&app);
  EXPECT_TRUE(highlight.GetShowMessageBar());
  EXPECT_FALSE(highlight.GetHighlight());
  EXPECT_EQ(highlight.GetHighlightColor(), 0u);
}

TEST_F(FormHighlightTest, ColourSettersRepaintButTheFlagDoesNot) {
  FakeDocument document(true, true);
  app.documents = {&document};
  CReader_FormHighlight highlight(&app);
  highlight.SetHighlight(false);
  EXPECT_EQ(document.repaints, 0);
  highlight.SetHighlightColor(0xFF);
  highlight.SetRequiredColor(0xFF00);
  EXPECT_EQ(document.repaints, 2);
}

TEST_F(FormHighlightTest, BarsShowOnlyForFillableFormsWhileTheSettingAllows) {
  FakeDocument form(true, true), no_fields(false, true), locked(true, false);
  app.documents = {&form, &no_fields, &locked};
  const struct {
    uint32_t setting;
    bool form, no_fields, locked;
  } cases[] = {{1, true, false, false}, {0, false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    store.WriteInt(kSection, u"HighLightBar", c.setting);
    CReader_FormHighlight highlight(&app);
    for (IReader_Document* document : app.documents) highlight.AddMessageBar(document, nullptr);
    EXPECT_EQ(highlight.IsMessageBarVisible(&form), c.form);
    EXPECT_EQ(highlight.IsMessageBarVisible(&no_fields), c.no_fields);
    EXPECT_EQ(highlight.IsMessageBarVisible(&locked), c.locked);
    EXPECT_TRUE(highlight.HasFormFields(&form));
    EXPECT_FALSE(highlight.HasFormFields(&no_fields));
    EXPECT_FALSE(highlight.MayFillForms(&locked));
    // Switching the setting on shows exactly the fillable form's bar.
    highlight.SetShowMessageBar(true);
    EXPECT_TRUE(highlight.IsMessageBarVisible(&form));
    EXPECT_FALSE(highlight.IsMessageBarVisible(&no_fields));
    EXPECT_FALSE(highlight.IsMessageBarVisible(&locked));
    for (IReader_Document* document : app.documents) highlight.RemoveMessageBar(document, nullptr);
    EXPECT_TRUE(highlight.GetBars().empty());
  }
  EXPECT_EQ(app.ui.destroyed, 6);
  // The icon is loaded once per highlight object, from the forms pack.
  EXPECT_EQ(app.image_requests, (std::vector<uint32_t>{27002, 27002}));
}

TEST_F(FormHighlightTest, TheBarsTextAndTwoClicksOnHighlightFields) {
  TwoFormDocuments documents(*this);
  CReader_FormHighlight highlight(&app);
  documents.AddBars(highlight);
  ASSERT_EQ(app.ui.bars.size(), 2u);
  RecordingBar* bar = app.ui.bars[0];
  EXPECT_EQ(Text(bar->text), u"This document contains interactive form fields.");
  ASSERT_EQ(bar->buttons.size(), 1u);
  EXPECT_EQ(Text(bar->buttons[0]), u"Highlight Fields");
  EXPECT_EQ(bar->pressed, 1);

  CReader_FormMessageBarEntry* entry = highlight.GetBars()[0].get();
  CReader_FormHighlight::OnHighlightButton(entry);
  EXPECT_FALSE(highlight.GetHighlight());
  EXPECT_EQ(bar->pressed, 0);
  // The other bar keeps its state until the buttons are synchronised.
  EXPECT_EQ(app.ui.bars[1]->pressed, 1);
  CReader_FormHighlight::OnHighlightButton(entry);
  EXPECT_TRUE(highlight.GetHighlight());
  EXPECT_EQ(bar->pressed, 1);
  EXPECT_EQ(documents.first.repaints, 2);
  EXPECT_EQ(documents.second.repaints, 2);
  CReader_FormHighlight::OnHighlightButton(entry);
  EXPECT_EQ(app.ui.bars[1]->pressed, 1);
  EXPECT_EQ(highlight.SyncHighlightButtons(), 2);
  EXPECT_EQ(app.ui.bars[1]->pressed, 0);
}

TEST_F(FormHighlightTest, AClickOnTheBarsButtonTogglesTheHighlight) {
  TwoFormDocuments documents(*this);
  CReader_FormHighlight highlight(&app);
  documents.AddBars(highlight);
  ASSERT_EQ(app.ui.bars.size(), 2u);
  ASSERT_TRUE(highlight.GetHighlight());
  // The second bar's button acts on the flag and on its own bar only.
  app.ui.bars[1]->Click();
  EXPECT_FALSE(highlight.GetHighlight());
  EXPECT_EQ(app.ui.bars[1]->pressed, 0);
  EXPECT_EQ(app.ui.bars[0]->pressed, 1);
  EXPECT_EQ(documents.first.repaints, 1);
  app.ui.bars[0]->Click();
  EXPECT_TRUE(highlight.GetHighlight());
  EXPECT_EQ(app.ui.bars[0]->pressed, 1);
}

TEST_F(FormHighlightTest, BarsStillShownEndWithTheHighlight) {
  TwoFormDocuments documents(*this);
  {
    CReader_FormHighlight highlight(&app);
    documents.AddBars(highlight);
    highlight.RemoveMessageBar(&documents.first, nullptr);
    EXPECT_EQ(app.ui.destroyed, 1);
  }
  EXPECT_EQ(app.ui.destroyed, 2);
}

TEST_F(FormHighlightTest, DynamicXFAFormsCountTheirWidgetsAndMayAlwaysBeFilled) {
  FakeXFADocument empty(0), filled(2);
  CReader_FormHighlight highlight(&app);
  EXPECT_FALSE(highlight.HasFormFields(&empty));
  EXPECT_TRUE(highlight.HasFormFields(&filled));
  EXPECT_EQ(empty.view.released + filled.view.released, 2);
  // The document's permissions are not asked.
  EXPECT_TRUE(highlight.MayFillForms(&empty));
  highlight.AddMessageBar(&filled, nullptr);
  EXPECT_TRUE(highlight.IsMessageBarVisible(&filled));
}

TEST(FormResourceDataTest, SeventeenEntriesAndTheQuotedTexts) {
  CReader_FormResourceData data;
  EXPECT_EQ(data.GetDirectoryLength(), 68u);
  CReader_ResourcePack* pack = CReader_ResourcePack::Create(&data);
  ASSERT_NE(pack, nullptr);
  const struct {
    uint32_t id;
    const char16_t* text;
  } texts[] = {
      {27000, u"This document contains interactive form fields."},
      {27001, u"Highlight Fields"},
      {27007, u"Field \"%s\" has no value. Please fill in this field before proceeding."},
      {27027, u"Typing"},
      {27041, u"Set Calculate Orders"},
  };
  for (const auto& t : texts) {
    CKL_WideString text;
    EXPECT_FALSE(pack->LoadString(text, t.id).IsEmpty()) << t.id;
    EXPECT_EQ(Text(text), t.text) << t.id;
  }
  for (uint32_t id :
       {27002u, 27005u, 27006u, 27007u, 27008u, 27009u, 27010u, 27011u, 27012u, 27013u})
    EXPECT_NE(pack->FindEntry(id, 10), nullptr) << id;
  HMENU menu = pack->LoadMenu(27004);
  EXPECT_NE(menu, nullptr);
  pack->Release();
}

}  // namespace
}  // namespace formhighlight_test
