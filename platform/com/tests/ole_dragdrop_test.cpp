// Drop-target registration and the delivery of backend drops to targets.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/com/ole_api.h"
#include "platform/com/ole_dragdrop.h"
#include "platform/com/tests/com_test_objects.h"
#include "platform/system/win_kernel.h"
#include "platform/testing/com_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_desktop.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace {

std::vector<BYTE> BytesOf(HGLOBAL block) {
  const size_t size = GlobalSize(block);
  const auto* p = static_cast<const BYTE*>(GlobalLock(block));
  std::vector<BYTE> out(p, p + size);
  GlobalUnlock(block);
  return out;
}

// A drop target on the test's stack: counts its references (never deleted)
// and records each call; Drop reads the formats the test asks for.
class RecordingTarget final : public IDropTarget {
 public:
  LONG Refs() const { return refs_; }
  std::vector<std::string> calls;
  DWORD answer = DROPEFFECT_COPY;  // DragOver's effect
  std::vector<CLIPFORMAT> read_on_drop;
  std::vector<std::vector<BYTE>> read;

  HRESULT QueryInterface(REFIID riid, void** out) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropTarget)) {
      *out = this;
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return static_cast<ULONG>(++refs_); }
  ULONG Release() override { return static_cast<ULONG>(--refs_); }

  HRESULT DragEnter(IDataObject* data, DWORD keys, POINTL at, DWORD* effect) override {
    calls.push_back("enter " + Describe(keys, at, *effect) + (data ? "" : " no data"));
    *effect = answer;
    return S_OK;
  }
  HRESULT DragOver(DWORD keys, POINTL at, DWORD* effect) override {
    calls.push_back("over " + Describe(keys, at, *effect));
    *effect = answer;
    return S_OK;
  }
  HRESULT DragLeave() override {
    calls.push_back("leave");
    return S_OK;
  }
  HRESULT Drop(IDataObject* data, DWORD keys, POINTL at, DWORD* effect) override {
    calls.push_back("drop " + Describe(keys, at, *effect));
    for (CLIPFORMAT f : read_on_drop) {
      FORMATETC format{f, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
      STGMEDIUM medium{};
      if (data->GetData(&format, &medium) != S_OK) {
        read.emplace_back();
        continue;
      }
      read.push_back(BytesOf(medium.hGlobal));
      ReleaseStgMedium(&medium);
    }
    return S_OK;
  }

 private:
  static std::string Describe(DWORD keys, POINTL at, DWORD effect) {
    return "keys " + std::to_string(keys) + " at " + std::to_string(at.x) + "," +
           std::to_string(at.y) + " effect " + std::to_string(effect);
  }
  std::atomic<LONG> refs_{0};
};

std::vector<std::vector<BYTE>> g_dropfiles;

LRESULT DropFilesProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DROPFILES) {
    g_dropfiles.push_back(BytesOf(reinterpret_cast<HGLOBAL>(wParam)));
    GlobalFree(reinterpret_cast<HGLOBAL>(wParam));
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

HWND Child(plat::test::UiSession& ui, HWND parent, RECT r) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DropFilesProc;
  wc.hInstance = ui.Instance();
  wc.lpszClassName = u"OleDropChild";
  RegisterClassExW(&wc);
  return CreateWindowExW(0, u"OleDropChild", u"", WS_CHILD | WS_VISIBLE, r.left, r.top,
                         r.right - r.left, r.bottom - r.top, parent, nullptr, ui.Instance(),
                         nullptr);
}

std::string ScreenText(HWND hwnd, POINT client) {
  ClientToScreen(hwnd, &client);
  return std::to_string(client.x) + "," + std::to_string(client.y);
}

class OleDragDrop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    g_dropfiles.clear();
  }
  void TearDown() override { OleUninitialize(); }
  plat::test::UiSession ui;
};

TEST(OleDragDropRegistration, AnswersItsErrors) {
  plat::test::UiSession ui;
  HWND top = ui.CreateTopLevel(u"Drops", DropFilesProc, {100, 100, 400, 300});
  RecordingTarget target;
  // A thread without OleInitialize cannot register.
  EXPECT_EQ(RegisterDragDrop(top, &target), E_OUTOFMEMORY);
  ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
  EXPECT_EQ(RegisterDragDrop(reinterpret_cast<HWND>(0x7ff1), &target), DRAGDROP_E_INVALIDHWND);
  EXPECT_EQ(RegisterDragDrop(nullptr, &target), DRAGDROP_E_INVALIDHWND);
  EXPECT_EQ(RegisterDragDrop(top, nullptr), E_INVALIDARG);
  EXPECT_EQ(target.Refs(), 0);
  EXPECT_EQ(RegisterDragDrop(top, &target), S_OK);
  EXPECT_EQ(target.Refs(), 1);
  EXPECT_EQ(RegisterDragDrop(top, &target), DRAGDROP_E_ALREADYREGISTERED);
  EXPECT_EQ(target.Refs(), 1);
  EXPECT_TRUE(plat::WindowHasDropTarget(top));
  EXPECT_EQ(RevokeDragDrop(top), S_OK);
  EXPECT_EQ(target.Refs(), 0);
  EXPECT_EQ(RevokeDragDrop(top), DRAGDROP_E_NOTREGISTERED);
  EXPECT_EQ(RevokeDragDrop(reinterpret_cast<HWND>(0x7ff1)), DRAGDROP_E_INVALIDHWND);
  EXPECT_FALSE(plat::WindowHasDropTarget(top));

  // A window destroyed while registered gives its target back.
  EXPECT_EQ(RegisterDragDrop(top, &target), S_OK);
  DestroyWindow(top);
  EXPECT_EQ(target.Refs(), 0);
  OleUninitialize();
}

TEST_F(OleDragDrop, TheNearestRegisteredWindowTakesTheDrop) {
  HWND top = ui.CreateTopLevel(u"Drops", DropFilesProc, {100, 100, 400, 300});
  HWND registered = Child(ui, top, {10, 10, 110, 60});
  HWND plain = Child(ui, top, {120, 10, 220, 60});
  RecordingTarget top_target, child_target;
  ASSERT_EQ(RegisterDragDrop(top, &top_target), S_OK);
  ASSERT_EQ(RegisterDragDrop(registered, &child_target), S_OK);
  EXPECT_TRUE(plat::WindowHasDropTarget(plain));  // through its parent

  struct Case {
    HWND under;
    RecordingTarget* expected;
    RecordingTarget* other;
  };
  for (const Case& c :
       {Case{registered, &child_target, &top_target}, Case{plain, &top_target, &child_target}}) {
    top_target.calls.clear();
    child_target.calls.clear();
    ui.DropFiles(c.under, {5, 6}, {u"/tmp/a.pdf"});
    const std::string at = ScreenText(c.under, {5, 6});
    EXPECT_EQ(c.expected->calls, (std::vector<std::string>{"enter keys 1 at " + at + " effect 1",
                                                           "over keys 1 at " + at + " effect 1",
                                                           "drop keys 0 at " + at + " effect 1"}));
    EXPECT_TRUE(c.other->calls.empty());
  }

  // A target refusing the drop hears DragLeave and gets no Drop; text
  // travels the same way.
  child_target.calls.clear();
  child_target.answer = DROPEFFECT_NONE;
  plat::test::DropText(ui, registered, {7, 8}, u"words");
  const std::string at = ScreenText(registered, {7, 8});
  EXPECT_EQ(child_target.calls,
            (std::vector<std::string>{"enter keys 1 at " + at + " effect 1",
                                      "over keys 1 at " + at + " effect 1", "leave"}));
  DestroyWindow(top);
  EXPECT_EQ(top_target.Refs(), 0);
  EXPECT_EQ(child_target.Refs(), 0);
}

TEST_F(OleDragDrop, FilesComeAsTheBlockWmDropFilesCarries) {
  HWND top = ui.CreateTopLevel(u"Drops", DropFilesProc, {100, 100, 400, 300});
  SetWindowLongPtrW(top, GWL_EXSTYLE, GetWindowLongPtrW(top, GWL_EXSTYLE) | WS_EX_ACCEPTFILES);
  const std::vector<std::u16string> files = {u"/tmp/a.pdf", u"/tmp/\u00e9t\u00e9 \u4e2d.pdf"};
  ui.DropFiles(top, {30, 40}, files);
  ASSERT_EQ(g_dropfiles.size(), 1u);
  const std::vector<BYTE> shell_block = g_dropfiles[0];

  RecordingTarget target;
  target.read_on_drop = {CF_HDROP, CF_UNICODETEXT, CF_TEXT};
  ASSERT_EQ(RegisterDragDrop(top, &target), S_OK);
  ui.DropFiles(top, {30, 40}, files);
  EXPECT_EQ(g_dropfiles.size(), 1u);  // no WM_DROPFILES while a target covers the window
  ASSERT_EQ(target.read.size(), 3u);
  EXPECT_EQ(target.read[0], shell_block);
  EXPECT_TRUE(target.read[1].empty());  // a file drop offers no text
  EXPECT_TRUE(target.read[2].empty());

  ASSERT_EQ(RevokeDragDrop(top), S_OK);
  ui.DropFiles(top, {30, 40}, files);
  EXPECT_EQ(g_dropfiles.size(), 2u);  // the shell's path again
  DestroyWindow(top);
}

TEST_F(OleDragDrop, TextComesAsUnicodeAndInTheAnsiCodePage) {
  HWND top = ui.CreateTopLevel(u"Drops", DropFilesProc, {100, 100, 400, 300});
  RecordingTarget target;
  target.read_on_drop = {CF_UNICODETEXT, CF_TEXT, CF_HDROP};
  ASSERT_EQ(RegisterDragDrop(top, &target), S_OK);
  struct Case {
    int code_page;
    std::u16string text;
    std::vector<BYTE> ansi;
  };
  for (const Case& c : {Case{1252, u"caf\u00e9", {'c', 'a', 'f', 0xE9, 0}},
                        Case{936, u"\u4e2d\u6587", {0xD6, 0xD0, 0xCE, 0xC4, 0}}}) {
    ASSERT_TRUE(ui.SetAnsiCodePage(c.code_page));
    target.read.clear();
    plat::test::DropText(ui, top, {10, 10}, c.text);
    ASSERT_EQ(target.read.size(), 3u) << c.code_page;
    std::vector<BYTE> wide((c.text.size() + 1) * 2);
    std::memcpy(wide.data(), c.text.c_str(), wide.size());
    EXPECT_EQ(target.read[0], wide) << c.code_page;
    EXPECT_EQ(target.read[1], c.ansi) << c.code_page;
    EXPECT_TRUE(target.read[2].empty()) << c.code_page;
  }
  // Text where no target is registered does nothing.
  ASSERT_EQ(RevokeDragDrop(top), S_OK);
  target.calls.clear();
  plat::test::DropText(ui, top, {10, 10}, u"nowhere");
  EXPECT_TRUE(target.calls.empty());
  EXPECT_TRUE(g_dropfiles.empty());
  DestroyWindow(top);
}

// The data object's other answers, seen from inside a drop.
class ProbingTarget final : public IDropTarget {
 public:
  std::vector<std::string> findings;
  HRESULT QueryInterface(REFIID riid, void** out) override {
    *out = IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropTarget) ? this : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT DragEnter(IDataObject*, DWORD, POINTL, DWORD*) override { return S_OK; }
  HRESULT DragOver(DWORD, POINTL, DWORD*) override { return S_OK; }
  HRESULT DragLeave() override { return S_OK; }
  HRESULT Drop(IDataObject* data, DWORD, POINTL, DWORD*) override {
    FORMATETC text{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    FORMATETC hdrop{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    FORMATETC stream{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM};
    FORMATETC out{};
    STGMEDIUM medium{};
    Check("query text", data->QueryGetData(&text), S_OK);
    Check("query hdrop", data->QueryGetData(&hdrop), DV_E_FORMATETC);
    Check("query stream", data->QueryGetData(&stream), DV_E_TYMED);
    Check("get hdrop", data->GetData(&hdrop, &medium), DV_E_FORMATETC);
    Check("canonical", data->GetCanonicalFormatEtc(&text, &out), DATA_S_SAMEFORMATETC);
    Check("here", data->GetDataHere(&text, &medium), E_NOTIMPL);
    Check("set", data->SetData(&text, &medium, FALSE), E_NOTIMPL);
    DWORD cookie = 0;
    IEnumSTATDATA* advises = nullptr;
    Check("advise", data->DAdvise(&text, 0, nullptr, &cookie), OLE_E_ADVISENOTSUPPORTED);
    Check("unadvise", data->DUnadvise(1), OLE_E_ADVISENOTSUPPORTED);
    Check("enum advise", data->EnumDAdvise(&advises), OLE_E_ADVISENOTSUPPORTED);
    IEnumFORMATETC* formats = nullptr;
    Check("enum set", data->EnumFormatEtc(DATADIR_SET, &formats), E_NOTIMPL);
    Check("enum get", data->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
    if (formats) {
      FORMATETC got[4]{};
      ULONG fetched = 0;
      Check("next", formats->Next(4, got, &fetched), S_FALSE);
      std::string listed;
      for (ULONG i = 0; i < fetched; ++i) {
        listed += std::to_string(got[i].cfFormat) + "/" + std::to_string(got[i].tymed) + " ";
      }
      findings.push_back("formats " + listed);
      formats->Release();
    }
    return S_OK;
  }

 private:
  void Check(const std::string& what, HRESULT got, HRESULT expected) {
    if (got != expected) findings.push_back(what + " answered " + std::to_string(got));
  }
};

TEST_F(OleDragDrop, DataObjectAnswersQueriesAndRefusesTheRest) {
  HWND top = ui.CreateTopLevel(u"Drops", DropFilesProc, {100, 100, 400, 300});
  ProbingTarget target;
  ASSERT_EQ(RegisterDragDrop(top, &target), S_OK);
  plat::test::DropText(ui, top, {10, 10}, u"probe");
  EXPECT_EQ(target.findings, (std::vector<std::string>{"formats 13/1 1/1 "}));
  DestroyWindow(top);
}

TEST_F(OleDragDrop, TheBackendIsToldWhichWindowsTakeDrops) {
  HWND top = ui.CreateTopLevel(u"Drops", DropFilesProc, {100, 100, 400, 300});
  HWND child = Child(ui, top, {10, 10, 110, 60});
  RecordingTarget target;
  struct Case {
    bool registered, accept_files, files, expected;
  };
  for (const Case& c : {Case{false, false, true, false}, Case{false, false, false, true},
                        Case{false, true, true, true}, Case{true, false, true, true},
                        Case{true, false, false, true}}) {
    if (c.registered) {
      ASSERT_EQ(RegisterDragDrop(top, &target), S_OK);
    }
    SetWindowLongPtrW(top, GWL_EXSTYLE, c.accept_files ? WS_EX_ACCEPTFILES : 0);
    EXPECT_EQ(plat::DropAcceptedAt(child, c.files), c.expected)
        << c.registered << c.accept_files << c.files;
    if (c.registered) {
      ASSERT_EQ(RevokeDragDrop(top), S_OK);
    }
  }
  EXPECT_FALSE(plat::DropAcceptedAt(nullptr, false));
  DestroyWindow(top);
}

TEST(OleReleaseStgMedium, FreesByKindOrThroughTheReleaser) {
  com_test::PlainObject releaser;
  releaser.AddRef();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
  STGMEDIUM medium{};
  medium.tymed = TYMED_HGLOBAL;
  medium.hGlobal = block;
  medium.pUnkForRelease = &releaser;
  ReleaseStgMedium(&medium);
  EXPECT_EQ(releaser.Refs(), 0);
  EXPECT_EQ(GlobalSize(block), 16u);  // the releaser's owner frees it
  EXPECT_EQ(medium.tymed, TYMED_NULL);

  medium.tymed = TYMED_HGLOBAL;
  medium.hGlobal = block;
  medium.pUnkForRelease = nullptr;
  ReleaseStgMedium(&medium);
  EXPECT_EQ(GlobalSize(block), 0u);

  IStream* stream = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
  stream->AddRef();
  medium.tymed = TYMED_ISTREAM;
  medium.pstm = stream;
  ReleaseStgMedium(&medium);
  EXPECT_EQ(stream->Release(), 0u);  // the medium's reference went first
  ReleaseStgMedium(nullptr);
}

}  // namespace
