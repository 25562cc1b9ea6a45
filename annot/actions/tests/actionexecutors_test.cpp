// The executors of GoTo, GoToR, Launch, URI, Named and SetOCGState actions
// against the application object with recording hosts, a recording view
// and page windows that log their repaints, over small PDFs written as
// object text.
#include "annot/actions/reader_actionexecutors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "actiontest_ids.h"
#include "annot/actions/creader_actionhandler.h"
#include "app/chrome/reader_filemessage.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_docowner.h"
#include "app/objects/tests/document_fakes.h"
#include "app/objects/tests/ui_test_support.h"
#include "app/objects/ui/creader_menus.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_action.h"
#include "pdf/interactive/cpdf_dest.h"
#include "pdf/interactive/cpdf_occontext.h"
#include "pdf/interactive/tests/interactive_test_util.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "reader_objects_ids.h"

namespace action_executors_test {
namespace {

using interactive_test::OpenedPdf;
using plat::test::UiSession;

std::string Utf8(const CKL_WideString& text) {
  const CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
}

CKL_WideString Wide(const std::string& text) { return CKL_WideString::FromUTF8(text.c_str()); }

std::string Number(float value) {
  if (std::isnan(value)) return "nan";
  const CKL_ByteString text = CKL_ByteString::FormatFloat(value);
  return std::string(static_cast<const char*>(text), static_cast<size_t>(text.GetLength()));
}

// The texts the application's own questions load (the program registers
// its pack at start-up; the test registers a pack holding those texts).
void RegisterProgramTexts() {
  static const bool registered = [] {
    plat::RegisterModuleResources(GetModuleHandleW(nullptr), actiontest_pack());
    return true;
  }();
  ASSERT_TRUE(registered);
}

// A document's file (or web address) and nothing else of its owner.
class PathOwner : public IReader_DocOwner {
 public:
  explicit PathOwner(std::string path) : path_(std::move(path)) {}
  int32_t GetXFAKind() override { return 0; }
  void SetXFAKind(int32_t) override {}
  CKL_WideString GetPath(int32_t) override { return Wide(path_); }
  uint32_t GetPermissions() override { return 0xFFFFFFFF; }
  void SetPermissions(uint32_t) override {}
  uint32_t CheckPermission(uint32_t mask) override { return mask; }
  void SetChangeFlag(ChangeFlag) override {}
  void ClearChangeFlags() override {}

 private:
  std::string path_;
};

// Logs where it is sent: "dest page P mode M" for a destination (page -1
// without one), "page P mode M params A B" for a page with zoom.
class RecordingView : public CReader_DocView {
 public:
  using CReader_DocView::GoToPageWithZoom;
  explicit RecordingView(CPDF_Document* core) : core_(core) {}
  int32_t GoToDest(const CPDF_Dest& dest) override {
    const int page = dest.GetObject() ? dest.GetPageIndex(core_) : -1;
    calls.push_back("dest page " + std::to_string(page) + " mode " +
                    std::to_string(dest.GetZoomMode()));
    return 1;
  }
  int32_t GoToPageWithZoom(int32_t page_index, int32_t zoom_kind, const float* params,
                           int32_t count) override {
    std::string call =
        "page " + std::to_string(page_index) + " mode " + std::to_string(zoom_kind) + " params";
    for (int32_t i = 0; i < count; ++i) call += " " + Number(params[i]);
    calls.push_back(call);
    return 1;
  }
  void* GetOCContext() override { return context; }
  int32_t GetVisiblePageViewCount() override { return static_cast<int32_t>(shown.size()); }
  CReader_PageView* GetVisiblePageView(int32_t index) override {
    return index >= 0 && index < static_cast<int32_t>(shown.size()) ? shown[index] : nullptr;
  }
  std::vector<CReader_PageView*> GetVisiblePageViews() override { return shown; }

  std::vector<std::string> calls;
  CPDF_OCContext* context = nullptr;
  std::vector<CReader_PageView*> shown;

 private:
  CPDF_Document* core_;
};

// Another open document: its path, its core document and its view.
class OtherDocument : public app_test::FakeDocument {
 public:
  OtherDocument(std::string path, CPDF_Document* document)
      : path_(std::move(path)), view(document) {
    core = document;
  }
  CKL_WideString& GetFilePath(CKL_WideString& out, int32_t) override {
    out = Wide(path_);
    return out;
  }
  CReader_DocView* GetCurrentView() override { return &view; }

 private:
  std::string path_;

 public:
  RecordingView view;
};

// A page shown in the view at its index; its rectangle is the whole fake
// page window, so a repaint logs "<window>:repaint".
class ShownPageView : public CReader_PageView {
 public:
  ShownPageView(int32_t index, IReader_PageWindow* window)
      : CReader_PageView(nullptr, window, nullptr), index_(index) {}
  int32_t GetPageIndex() override { return index_; }
  void GetPageRect(KL_RECT* out) override { *out = KL_RECT{0, 0, 400, 300}; }

 private:
  int32_t index_;
};

// Four pages; a page reference to page 3 (index 2) is object 5.
std::vector<std::string> FourPages(const std::string& catalog_extra = "") {
  return {"<< /Type /Catalog /Pages 2 0 R " + catalog_extra + " >>",
          "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R] /Count 4 >>",
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>"};
}

CPDF_ObjectPtr<CPDF_Dictionary> Action(const std::string& text) {
  CPDF_Object* object = PDF_ParseObjectFromString(CKL_ByteStringView(text.data(), text.size()));
  EXPECT_TRUE(object && object->IsDictionary()) << text;
  return CPDF_ObjectPtr<CPDF_Dictionary>(object ? object->AsDictionary() : nullptr);
}

// The application with its UI manager and recording hosts, and the
// document the actions belong to.
struct Executors : app_test::UiFixture {
  class SafeReadingHost : public app_test::FakeAppHost {
   public:
    int32_t IsSafeReadingMode() override { return safe_reading; }
    void ShowSafeReadingNotice(const CKL_WideString& address) override {
      notices.push_back(Utf8(address));
    }
    int32_t safe_reading = 0;
    std::vector<std::string> notices;
  };
  class MenuFrameHost : public app_test::FakeFrameHost {
   public:
    using app_test::FakeFrameHost::FakeFrameHost;
    CReader_MenuBar* GetMenuBar() override { return menu_bar; }
    CReader_MenuBar* menu_bar = nullptr;
  };

  Executors(UiSession& session, const std::string& path,
            const std::vector<std::string>& objects = FourPages())
      : ui_session(session), pdf(objects), owner(path), document(&owner), view(pdf.document()) {
    RegisterProgramTexts();
    app.SetAppHost(&services);
    app.SetFrameHost(&frames);
    document.Initialize(pdf.document());
    document.AddView(&view);
    document.SetCurrentView(&view);
    app.AddDocument(&document);
  }
  ~Executors() {
    app.RemoveDocument(&document);
    document.RemoveView(&view);
  }

  // The action that is object `objnum` of the document.
  CPDF_Action ActionAt(KL_UINT32 objnum) {
    CPDF_Object* object = pdf.document()->GetObjectTable()->GetObject(objnum);
    return CPDF_Action(object ? object->AsDictionary() : nullptr);
  }
  std::string Opened() {
    std::string out;
    for (const std::u16string& path : frames.opened)
      out += (out.empty() ? "" : "|") + Utf8(CKL_WideString(path.c_str()));
    return out;
  }
  std::vector<std::string> Shell() {
    std::vector<std::string> out;
    for (const std::string& call : ui_session.ShellCalls())
      if (call.rfind("shell ", 0) == 0) out.push_back(call);
    return out;
  }
  // A file in the session's folder.
  std::string MakeFile(const std::string& name) {
    const std::string path = ui_session.SessionFolder() + "/" + name;
    std::ofstream(path, std::ios::binary) << "%PDF-1.4\n";
    return path;
  }

  UiSession& ui_session;
  SafeReadingHost services;
  MenuFrameHost frames{&app};
  OpenedPdf pdf;
  PathOwner owner;
  CReader_Document document;
  RecordingView view;
};

struct Box {
  int count = 0;
  std::u16string caption;
  std::u16string text;
};

// Answers the next message box with the button, noting what it showed.
void AnswerBox(UiSession& ui, int button, Box* seen) {
  ui.OnModal({.class_name = u"#32770"}, [=](UiSession& s, HWND box) {
    char16_t text[1024] = {};
    GetWindowTextW(box, text, 1024);
    seen->caption = text;
    GetDlgItemTextW(box, plat::kMsgBoxTextId, text, 1024);
    seen->text = text;
    ++seen->count;
    plat::test::PressButton(button)(s, box);
  });
}

// ---- GoTo ----

TEST(ActionExecutorGoTo, GoesToTheDestinationOrPassesNoneOn) {
  UiSession ui;
  std::vector<std::string> objects = FourPages("/Dests << /chapter [5 0 R /Fit] >>");
  objects.push_back("<< /S /GoTo /D [4 0 R /FitH 700] >>");  // 7
  objects.push_back("<< /S /GoTo /D /chapter >>");           // 8
  objects.push_back("<< /S /GoTo /D /nowhere >>");           // 9
  Executors f(ui, "/d/docs/a.pdf", objects);
  for (KL_UINT32 objnum : {7u, 8u, 9u})
    Reader_RunGoToAction(f.ActionAt(objnum), &f.document, &f.view);
  // Without a view nothing happens.
  Reader_RunGoToAction(f.ActionAt(7), &f.document, nullptr);
  EXPECT_EQ(f.view.calls, (std::vector<std::string>{"dest page 1 mode 3", "dest page 2 mode 2",
                                                    "dest page -1 mode 0"}));
}

// ---- GoToR ----

TEST(ActionExecutorGoToR, RelativePdfJoinsTheFolderAndReusesAnOpenCopyIgnoringCase) {
  // Paths that differ in case or in the kind of separator (a Windows form
  // and a POSIX form of one file) name the same file.
  const struct {
    const char* from;
    const char* open;
    const char* action;
    const char* shown;
  } kCases[] = {
      {"/d/docs/a.pdf", "/d/docs/OTHER.pdf", "/F (other.PDF) /D [3 /FitH 500]",
       "page 3 mode 3 params 500"},
      {"D:\\docs\\a.pdf", "d:/docs/sub/OTHER.pdf", "/F (sub/other.pdf) /D [1 /XYZ 10 20 2]",
       "page 1 mode 1 params 10 20 2"},
      // Nulls keep the view's values: they are not sent as 0 (a top of 0
      // showed the bottom of the page); trailing ones are left out, others
      // sent as NaN.
      {"/d/docs/a.pdf", "/d/docs/other.pdf", "/F (other.pdf) /D [1 /XYZ null null null]",
       "page 1 mode 1 params"},
      {"/d/docs/a.pdf", "/d/docs/other.pdf", "/F (other.pdf) /D [2 /FitH null]",
       "page 2 mode 3 params"},
      {"/d/docs/a.pdf", "/d/docs/other.pdf", "/F (other.pdf) /D [1 /XYZ null 600 null]",
       "page 1 mode 1 params nan 600"},
  };
  for (const auto& c : kCases) {
    UiSession ui;
    Executors f(ui, c.from);
    OpenedPdf target_pdf(FourPages());
    OtherDocument other(c.open, target_pdf.document());
    f.app.AddDocument(&other);
    Reader_RunGoToRAction(
        CPDF_Action(Action(std::string("<< /S /GoToR ") + c.action + " >>").get()), &f.document);
    EXPECT_EQ(f.Opened(), "") << c.action;
    EXPECT_EQ(f.app.GetActiveDocument(), &other) << c.action;
    EXPECT_EQ(other.view.calls, (std::vector<std::string>{c.shown})) << c.action;
    f.app.RemoveDocument(&other);
  }
}

TEST(ActionExecutorGoToR, ARelativePdfNotOpenIsOpenedFromTheDocumentsFolder) {
  UiSession ui;
  Executors f(ui, "/d/docs/a.pdf");
  OpenedPdf target_pdf(FourPages());
  OtherDocument opened("/d/docs/other.PDF", target_pdf.document());
  f.frames.open_document = &opened;
  Reader_RunGoToRAction(CPDF_Action(Action("<< /S /GoToR /F (other.PDF) /D [0 /Fit] >>").get()),
                        &f.document);
  EXPECT_EQ(f.Opened(), "/d/docs/other.PDF");
  EXPECT_EQ(opened.view.calls, (std::vector<std::string>{"page 0 mode 2 params"}));
}

TEST(ActionExecutorGoToR, OtherFilesAreOpenedAsTheActionGivesThem) {
  UiSession ui;
  Executors f(ui, "/d/docs/a.pdf");
  // An open document of that name is not looked for.
  OpenedPdf target_pdf(FourPages());
  OtherDocument report("/d/docs/report.txt", target_pdf.document());
  f.app.AddDocument(&report);
  Reader_RunGoToRAction(CPDF_Action(Action("<< /S /GoToR /F (/d/docs/report.txt) >>").get()),
                        &f.document);
  EXPECT_EQ(f.Opened(), "/d/docs/report.txt");
  EXPECT_EQ(f.app.GetActiveDocument(), nullptr);
  // Nothing opened: nothing shown.
  EXPECT_TRUE(report.view.calls.empty());
  f.app.RemoveDocument(&report);
}

TEST(ActionExecutorGoToR, NamedDestinationIsLookedUpInTheTarget) {
  UiSession ui;
  Executors f(ui, "/d/docs/a.pdf", FourPages("/Dests << /intro [3 0 R /Fit] >>"));
  std::vector<std::string> objects = FourPages("/Names << /Dests 7 0 R >>");
  objects.push_back("<< /Names [(intro) [5 0 R /FitBH 300]] >>");
  OpenedPdf target_pdf(objects);
  OtherDocument target("/d/docs/b.pdf", target_pdf.document());
  f.frames.open_document = &target;
  Reader_RunGoToRAction(CPDF_Action(Action("<< /S /GoToR /F (b.pdf) /D (intro) >>").get()),
                        &f.document);
  EXPECT_EQ(f.Opened(), "/d/docs/b.pdf");
  EXPECT_EQ(target.view.calls, (std::vector<std::string>{"page 2 mode 7 params 300"}));
}

TEST(ActionExecutorGoToR, AddressesGoToTheWebOpener) {
  UiSession ui;
  Executors f(ui, "http://example.org/dir/a.pdf");
  Box seen;
  AnswerBox(ui, IDNO, &seen);
  Reader_RunGoToRAction(CPDF_Action(Action("<< /S /GoToR /F (b.pdf) /D [0 /Fit] >>").get()),
                        &f.document);
  EXPECT_EQ(seen.caption, u"Security Warning");
  EXPECT_NE(seen.text.find(u"\n\nhttp://example.org/dir/b.pdf\n\n"), std::u16string::npos)
      << Utf8(CKL_WideString(seen.text.c_str()));
  AnswerBox(ui, IDNO, &seen);
  Reader_RunGoToRAction(
      CPDF_Action(Action("<< /S /GoToR /F << /FS /URL /F (https://x.org/c.PDF) >> >>").get()),
      &f.document);
  EXPECT_NE(seen.text.find(u"\n\nhttps://x.org/c.PDF\n\n"), std::u16string::npos);
  EXPECT_EQ(seen.count, 2);
  EXPECT_EQ(f.Opened(), "");
  EXPECT_TRUE(f.Shell().empty());
}

// ---- Launch ----

// The desktop here opens files but prints none: a launch with the "print"
// verb is asked about and then fails in the shell (leaving no recorded
// call), one with "open" is recorded with its parameters and folder.
TEST(ActionExecutorLaunch, WinEntriesGiveTheVerbParametersAndFolder) {
  UiSession ui;
  const std::string folder = ui.SessionFolder();
  Executors f(ui, folder + "/a.pdf");
  f.MakeFile("notes.txt");
  struct Case {
    const char* operation;
    bool opened;
  } cases[] = {{"/O (PRINT)", false}, {"/O (print)", false}, {"/O (open)", true}, {"", true}};
  for (const Case& c : cases) {
    int asked = 0;
    std::u16string asked_path;
    ui.OnModal(plat::test::FromTemplate(IDD_LAUNCH_FILE), [&](UiSession& s, HWND dialog) {
      ++asked;
      char16_t text[512] = {};
      GetDlgItemTextW(dialog, IDC_LAUNCH_PATH, text, 512);
      asked_path = text;
      plat::test::PressButton(IDOK)(s, dialog);
    });
    const size_t before = f.Shell().size();
    Reader_RunLaunchAction(
        CPDF_Action(Action(std::string("<< /S /Launch /F (ignored.txt) /Win << /F (notes.txt) "
                                       "/P (x.txt) /D (/tmp) ") +
                           c.operation + " >> >>")
                        .get()),
        &f.document);
    EXPECT_EQ(asked, 1) << c.operation;
    EXPECT_EQ(Utf8(CKL_WideString(asked_path.c_str())), folder + "/notes.txt") << c.operation;
    const std::vector<std::string> shell = f.Shell();
    if (!c.opened) {
      EXPECT_EQ(shell.size(), before) << c.operation;
      continue;
    }
    ASSERT_EQ(shell.size(), before + 1) << c.operation;
    EXPECT_EQ(shell.back(),
              "shell open xdg-open " + folder + "/notes.txt params x.txt dir /tmp show 1");
  }
}

TEST(ActionExecutorLaunch, SafeReadingShowsOnlyTheNoticeForAnExistingPdf) {
  UiSession ui;
  const std::string folder = ui.SessionFolder();
  Executors f(ui, folder + "/doc.pdf");
  const std::string target = f.MakeFile("a.pdf");
  f.services.safe_reading = 1;
  int boxes = 0;
  std::u16string field;
  ui.OnModal(
      {.class_name = u"#32770"},
      [&](UiSession& s, HWND box) {
        ++boxes;
        char16_t text[1024] = {};
        GetDlgItemTextW(box, kReaderFileMessageField, text, 1024);
        field = text;
        plat::test::PressButton(IDOK)(s, box);
      },
      false);
  Reader_RunLaunchAction(CPDF_Action(Action("<< /S /Launch /F (a.pdf) >>").get()), &f.document);
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(Utf8(CKL_WideString(field.c_str())), target);
  EXPECT_EQ(f.Opened(), "");

  // Without safe reading the file is opened.
  f.services.safe_reading = 0;
  OpenedPdf target_pdf(FourPages());
  OtherDocument opened(target, target_pdf.document());
  f.frames.open_document = &opened;
  Reader_RunLaunchAction(CPDF_Action(Action("<< /S /Launch /F (a.pdf) >>").get()), &f.document);
  EXPECT_EQ(f.Opened(), target);
  EXPECT_EQ(boxes, 1);
  // Open already: brought to the front, not opened again.
  f.app.AddDocument(&opened);
  Reader_RunLaunchAction(CPDF_Action(Action("<< /S /Launch /F (A.PDF) >>").get()), &f.document);
  EXPECT_EQ(f.Opened(), target);
  EXPECT_EQ(f.app.GetActiveDocument(), &opened);
  f.app.RemoveDocument(&opened);
}

TEST(ActionExecutorLaunch, MissingFilesEndWithFileNotFound) {
  UiSession ui;
  const std::string folder = ui.SessionFolder();
  Executors f(ui, folder + "/doc.pdf");
  struct Case {
    std::string file;
  } cases[] = {{std::string(300, 'm') + ".pdf"}, {"gone.pdf"}, {"sub/gone.PDF"}};
  for (const Case& c : cases) {
    Box seen;
    AnswerBox(ui, IDOK, &seen);
    Reader_RunLaunchAction(CPDF_Action(Action("<< /S /Launch /F (" + c.file + ") >>").get()),
                           &f.document);
    EXPECT_EQ(seen.count, 1) << c.file;
    EXPECT_EQ(seen.text, u"Could not open the file; File not found.") << c.file;
  }
  EXPECT_EQ(f.Opened(), "");
  // A long path that exists in its first 260 characters is found.
  const std::string name(260 - folder.size() - 1, 'n');
  f.MakeFile(name);
  Reader_RunLaunchAction(CPDF_Action(Action("<< /S /Launch /F (" + name + "tail.pdf) >>").get()),
                         &f.document);
  // An empty path does nothing.
  Reader_RunLaunchAction(CPDF_Action(Action("<< /S /Launch >>").get()), &f.document);
}

// ---- URI ----

TEST(ActionExecutorURI, AddressDecodedFromUtf8ReachesTheQuestion) {
  UiSession ui;
  Executors f(ui, "/d/docs/a.pdf");
  Box seen;
  AnswerBox(ui, IDYES, &seen);
  Reader_RunURIAction(
      CPDF_Action(Action("<< /S /URI /URI (http://example.org/caf\xC3\xA9) >>").get()),
      &f.document);
  EXPECT_EQ(seen.caption, u"Security Warning");
  EXPECT_NE(seen.text.find(u"\n\nhttp://example.org/caf\u00E9\n\n"), std::u16string::npos);
  ASSERT_EQ(f.Shell().size(), 1u);
  EXPECT_EQ(f.Shell()[0].rfind("shell open xdg-open http://example.org/caf\xC3\xA9", 0), 0u)
      << f.Shell()[0];

  // Safe reading: the notice, no question.
  f.services.safe_reading = 1;
  Reader_RunURIAction(CPDF_Action(Action("<< /S /URI /URI (http://x.org/) >>").get()), &f.document);
  EXPECT_EQ(f.services.notices, (std::vector<std::string>{"http://x.org/"}));
  EXPECT_EQ(seen.count, 1);
}

// ---- Named ----

// A main window that keeps the WM_COMMANDs it gets, and a menu bar whose
// View menu holds NextPage (46020): where a named action finds its command.
struct CommandFrame {
  CommandFrame(UiSession& ui, Executors& executors) : f(executors) {
    Seen() = &commands;
    f.frames.main_window =
        ui.CreateTopLevel(u"Main",
                          [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
                            if (message == WM_COMMAND && Seen()) Seen()->push_back(wParam);
                            return DefWindowProcW(hwnd, message, wParam, lParam);
                          },
                          {10, 10, 300, 200});
    auto* view_item = new CReader_MenuItem;
    view_item->SetName(CKL_ByteString("View"));
    view_item->SetCommandId(-1);
    auto* menu = new CReader_Menu;
    view_item->SetSubMenu(menu, 1);
    auto* next = new CReader_MenuItem;
    next->SetName(CKL_ByteString("NextPage"));
    next->SetCommandId(46020);
    menu->InsertItem(next, -1, 1);
    bar.AddItem(view_item, -1, 1);
    f.frames.menu_bar = &bar;
  }
  ~CommandFrame() {
    f.frames.menu_bar = nullptr;
    DestroyWindow(f.frames.main_window);
    Seen() = nullptr;
  }
  // Where the window procedure, which captures nothing, keeps the commands.
  static std::vector<WPARAM>*& Seen() {
    static std::vector<WPARAM>* seen = nullptr;
    return seen;
  }

  Executors& f;
  std::vector<WPARAM> commands;
  CReader_MenuBar bar;
};

TEST(ActionExecutorNamed, RunsTheMenuItemOfThatNameInExactCase) {
  UiSession ui;
  Executors f(ui, "/d/docs/a.pdf");
  CommandFrame frame(ui, f);
  const std::vector<WPARAM>& commands = frame.commands;

  Reader_RunNamedAction(CPDF_Action(Action("<< /S /Named /N /NextPage >>").get()), &f.document);
  Reader_RunNamedAction(CPDF_Action(Action("<< /S /Named /N /nextpage >>").get()), &f.document);
  Reader_RunNamedAction(CPDF_Action(Action("<< /S /Named >>").get()), &f.document);
  ui.RunUntilIdle();
  EXPECT_EQ(commands, (std::vector<WPARAM>{46020}));
}

// ---- SetOCGState ----

// Three layers (objects 7, 8, 9): page 1 uses 7 directly, page 2 uses 8
// through a membership dictionary, pages 3 and 4 use none.
std::vector<std::string> Layered() {
  return {
      "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [7 0 R 8 0 R 9 0 R] "
      "/D << /OFF [9 0 R] >> >> >>",
      "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R] /Count 4 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] "
      "/Resources << /Properties << /L 7 0 R >> >> >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] "
      "/Resources << /Properties << /M << /Type /OCMD /OCGs [8 0 R] >> >> >> >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
      "<< /Type /OCG /Name (g1) >>",
      "<< /Type /OCG /Name (g2) >>",
      "<< /Type /OCG /Name (g3) >>"};
}

struct LayerCase {
  const char* state;
  const char* visible;  // g1 g2 g3 afterwards, 1 or 0 each
  std::vector<std::string> repaints;
};

TEST(ActionExecutorSetOCGState, StatesApplyInOrderAndRepaintThePagesThatUseAChangedGroup) {
  const LayerCase cases[] = {
      {"[/OFF 7 0 R /Toggle 7 0 R]", "110", {}},
      {"[/OFF 7 0 R]", "010", {"p1:reset rendering 0", "p1:repaint"}},
      {"[/Toggle 8 0 R]", "100", {"p2:reset rendering 1", "p2:repaint"}},
      {"[/ON 9 0 R]", "111", {}},
      {"[/Toggle 9 0 R 7 0 R /OFF 8 0 R]",
       "001",
       {"p1:reset rendering 0", "p1:repaint", "p2:reset rendering 1", "p2:repaint"}},
      {"[/ON 7 0 R 8 0 R]", "110", {}},
      {"[/OFF 8 0 R /ON 8 0 R /Toggle 8 0 R /Toggle 8 0 R]", "110", {}},
      {"[]", "110", {}},
  };
  for (const LayerCase& c : cases) {
    UiSession ui;
    std::vector<std::string> objects = Layered();
    objects.push_back(std::string("<< /S /SetOCGState /State ") + c.state + " >>");  // 10
    Executors f(ui, "/d/docs/a.pdf", objects);
    CPDF_Document* core = f.pdf.document();
    CPDF_OCContext context(core, 0);
    f.view.context = &context;
    document_fakes::FakePageWindow window1("p1"), window2("p2"), window3("p3");
    ShownPageView page1(0, &window1), page2(1, &window2), page3(2, &window3);
    f.view.shown = {&page1, &page2, &page3};
    app_test::Trace().clear();

    Reader_RunSetOCGStateAction(f.ActionAt(10), &f.document, &f.view);
    std::string visible;
    for (KL_UINT32 objnum : {7u, 8u, 9u}) {
      const CPDF_Dictionary* group = core->GetObjectTable()->GetObject(objnum)->AsDictionary();
      visible += context.GetOCGVisible(group) ? "1" : "0";
    }
    EXPECT_EQ(visible, c.visible) << c.state;
    EXPECT_EQ(app_test::Trace(), c.repaints) << c.state;
  }
}

TEST(ActionExecutorSetOCGState, NothingWithoutLayersViewOrContext) {
  UiSession ui;
  Executors plain(ui, "/d/docs/a.pdf");
  document_fakes::FakePageWindow window("p1");
  ShownPageView page(0, &window);
  plain.view.shown = {&page};
  CPDF_OCContext context(plain.pdf.document(), 0);
  plain.view.context = &context;
  app_test::Trace().clear();
  const auto action = Action("<< /S /SetOCGState /State [/OFF 3 0 R] >>");
  Reader_RunSetOCGStateAction(CPDF_Action(action.get()), &plain.document, &plain.view);
  Reader_RunSetOCGStateAction(CPDF_Action(action.get()), &plain.document, nullptr);
  plain.view.context = nullptr;
  Reader_RunSetOCGStateAction(CPDF_Action(action.get()), &plain.document, &plain.view);
  EXPECT_TRUE(app_test::Trace().empty());
}

// ---- Dispatch through the action handler ----

// One chain with an action of every type the handler hands to an executor
// here, and the types that have none: each executor is reached in chain
// order, the others do nothing.
TEST(ActionExecutorDispatch, TheHandlerSendsEachTypeToItsExecutor) {
  UiSession ui;
  std::vector<std::string> objects = Layered();
  const std::vector<std::string> chain = {
      "<< /S /GoTo /D [5 0 R /Fit] /Next [11 0 R 12 0 R] >>",  // 10
      "<< /S /URI /URI (http://x.org/) /Next 13 0 R >>",       // 11
      "<< /S /Named /N /NextPage /Next 14 0 R >>",             // 12
      "<< /S /Launch /F (gone.pdf) >>",                        // 13
      "<< /S /SetOCGState /State [/OFF 7 0 R] "
      "/Next [15 0 R 16 0 R 17 0 R 18 0 R 19 0 R 20 0 R] >>",  // 14
      "<< /S /GoToE /D [0 /Fit] >>",                           // 15
      "<< /S /Thread /D 0 >>",                                 // 16
      "<< /S /Trans >>",                                       // 17
      "<< /S /GoTo3DView >>",                                  // 18
      "<< /S /NoSuchType /D [0 /Fit] >>",                      // 19
      "<< /S /GoToR /F (/d/docs/report.txt) /D [0 /Fit] >>",   // 20
  };
  objects.insert(objects.end(), chain.begin(), chain.end());
  Executors f(ui, ui.SessionFolder() + "/doc.pdf", objects);
  // Safe reading: the address shows its notice instead of the question.
  f.services.safe_reading = 1;
  CPDF_OCContext context(f.pdf.document(), 0);
  f.view.context = &context;

  CommandFrame frame(ui, f);
  const std::vector<WPARAM>& commands = frame.commands;
  Box missing;
  AnswerBox(ui, IDOK, &missing);

  CReader_ActionHandler handler(&f.app);
  EXPECT_EQ(handler.DoAction(f.ActionAt(10), &f.document, &f.view, 0), 1);
  ui.RunUntilIdle();
  EXPECT_EQ(f.view.calls, (std::vector<std::string>{"dest page 2 mode 2"}));
  EXPECT_EQ(f.services.notices, (std::vector<std::string>{"http://x.org/"}));
  EXPECT_EQ(missing.count, 1);
  EXPECT_EQ(missing.text, u"Could not open the file; File not found.");
  EXPECT_EQ(commands, (std::vector<WPARAM>{46020}));
  const CPDF_Dictionary* g1 = f.pdf.document()->GetObjectTable()->GetObject(7)->AsDictionary();
  EXPECT_FALSE(context.GetOCGVisible(g1));
  EXPECT_EQ(f.Opened(), "/d/docs/report.txt");
  EXPECT_TRUE(f.Shell().empty());
}

}  // namespace
}  // namespace action_executors_test
