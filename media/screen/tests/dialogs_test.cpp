// The media dialogs run in the headless session: the content types and
// short paths they show, the message boxes, the rendition sources with
// their refusals, the copy list of a document, the image and placement
// dialogs with their settings and geometry, and the poster choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/tests/pdf_test_util.h"
#include "media/core/media_strings.h"
#include "media/screen/cma_addimagedlg.h"
#include "media/screen/cma_addmultimediadlg.h"
#include "media/screen/cma_addrenditionfiledlg.h"
#include "media/screen/cma_addrenditionurldlg.h"
#include "media/screen/cma_changeposterdlg.h"
#include "media/screen/cma_copyrenditiondlg.h"
#include "media/screen/cma_imageplacementdlg.h"
#include "media/screen/cma_messagedlg.h"
#include "media/screen/media_locations.h"
#include "media/screen/tests/screen_test_util.h"
#include "media_ids.h"
#include "pdf/devices/tests/devices_test_util.h"
#include "pdf/document/cpdf_dictionary.h"
#include "platform/com/ole_api.h"
#include "platform/controls/controls_api.h"
#include "platform/media/media_driver.h"
#include "platform/resources/resource_api.h"
#include "platform/shell/shell_api.h"
#include "platform/testing/commdlg_session.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/fake_media_driver.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace dialogs_test {
namespace {

using plat::test::FromTemplate;
using plat::test::PressButton;
using plat::test::SetItemText;
using plat::test::Steps;
using plat::test::UiSession;
using screentest::ScreenSetup;
using screentest::WithAnnots;

std::u16string Text(const CKL_WideString& text) { return static_cast<const char16_t*>(text); }

std::u16string ItemText(HWND dialog, int id) {
  char16_t text[512] = {};
  GetDlgItemTextW(dialog, id, text, 512);
  return text;
}

std::u16string ListText(HWND list, int index) {
  char16_t text[256] = {};
  SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  return text;
}

std::u16string SelectedText(HWND dialog, int id) {
  HWND list = GetDlgItem(dialog, id);
  const LRESULT at = SendMessageW(list, CB_GETCURSEL, 0, 0);
  return at < 0 ? std::u16string() : ListText(list, static_cast<int>(at));
}

bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)); }

void SelectType(HWND dialog, int id, const char16_t* type) {
  SendDlgItemMessageW(dialog, id, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                      reinterpret_cast<LPARAM>(type));
}

// Answers the next media message box, remembering its text.
void AnswerMediaMessage(UiSession& ui, std::vector<std::u16string>& shown) {
  ui.OnModal(FromTemplate(CMA_MessageDlg::kTemplateId), [&shown](UiSession& s, HWND d) {
    shown.push_back(ItemText(d, CMA_MessageDlg::kTextId));
    PressButton(IDOK)(s, d);
  });
}

std::string WriteBytes(pdftest::TempDir& dir, const std::string& name, size_t size) {
  const std::string path = dir.Path(name);
  std::ofstream out(path, std::ios::binary);
  if (size > 0) {
    out.seekp(static_cast<std::streamoff>(size - 1));
    out.put('\0');
  }
  return path;
}

// The file dialog's system image lists live as long as the process: made
// before a session counts image lists. The dialog also changes the current
// folder as it ends, which the guard puts back.
struct FileDialogGuard {
  FileDialogGuard() : folder(std::filesystem::current_path()) {
    SHFILEINFOW info{};
    SHGetFileInfoW(u"a", FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                   SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX);
  }
  ~FileDialogGuard() { std::filesystem::current_path(folder); }
  std::filesystem::path folder;
};

std::u16string Wide(const std::string& text) {
  return Text(CKL_WideString::FromUTF8(text.c_str()));
}

// ---- what the dialogs make of a location ----

TEST(MediaLocations, EveryExtensionOfTheTableGivesItsTypeWithoutCase) {
  const std::vector<std::pair<const char16_t*, std::vector<const char16_t*>>> rows = {
      {u"application/x-shockwave-flash", {u"swf"}},
      {u"application/futuresplash", {u"spl"}},
      {u"video/avi", {u"avi"}},
      {u"video/mpeg", {u"mpg", u"mpeg", u"mp2", u"mpv2", u"mpe", u"mpv"}},
      {u"video/x-ivf", {u"ivf"}},
      {u"video/x-ms-asf", {u"asf"}},
      {u"video/x-ms-asx", {u"asx"}},
      {u"video/x-ms-wm", {u"wm"}},
      {u"video/x-ms-wmp", {u"wmp"}},
      {u"video/x-ms-wmv", {u"wmv"}},
      {u"video/x-ms-wmx", {u"wmx"}},
      {u"video/x-ms-wvx", {u"wvx"}},
      {u"video/quicktime", {u"mov", u"qt"}},
      {u"video/flc", {u"flc"}},
      {u"video/mp4", {u"mp4", u"mpg4"}},
      {u"application/vnd.rn-realmedia", {u"rm", u"rmvb"}},
      {u"application/vnd.rn-realmedia-secure", {u"rms"}},
      {u"application/vnd.rn-realsystem-rjs", {u"rjs"}},
      {u"application/vnd.rn-realsystem-rmj", {u"rmj"}},
      {u"application/vnd.rn-rn_music_package", {u"rmp"}},
      {u"video/x-mpg", {u"mpa"}},
      {u"application/vnd.rn-realsystem-rp", {u"rp"}},
      {u"application/vnd.rn-realsystem-rt", {u"rt"}},
      {u"video/x-dv", {u"dif", u"dv"}},
      {u"audio/aiff", {u"aiff", u"aif", u"aifc", u"cdda"}},
      {u"audio/basic", {u"au", u"snd"}},
      {u"audio/mid", {u"mid"}},
      {u"audio/midi", {u"midi", u"rmi", u"kar"}},
      {u"audio/mp3", {u"mp3"}},
      {u"audio/mpegurl", {u"m3u"}},
      {u"audio/wav", {u"wav"}},
      {u"audio/x-pn-realaudio", {u"ram", u"rmm"}},
      {u"application/sdp", {u"sdp"}},
      {u"application/smil", {u"smi"}},
      {u"application/x-rtsp", {u"rtsp"}},
      {u"audio/vnd.qcelp", {u"qcp"}},
      {u"audio/x-gsm", {u"gsm"}},
      {u"audio/x-m4a", {u"m4a"}},
      {u"audio/x-m4b", {u"m4b"}},
      {u"audio/x-m4p", {u"m4p"}},
      {u"audio/scpls", {u"pls"}},
      {u"audio/vnd.rn-realaudio", {u"ra"}},
      {u"audio/x-ms-wma", {u"wma"}},
      {u"audio/x-ms-wax", {u"wax"}},
  };
  ASSERT_EQ(rows.size(), 44u);
  for (const auto& [type, extensions] : rows) {
    for (const char16_t* extension : extensions) {
      SCOPED_TRACE(Text(CKL_WideString(extension)).size());
      EXPECT_EQ(Text(MA_GuessContentType(CKL_WideString(u"/m/clip.") + extension)), type);
    }
  }
  EXPECT_EQ(Text(MA_GuessContentType(CKL_WideString(u"D:\\Films\\CLIP.MOV"))), u"video/quicktime");
  for (const char16_t* none : {u"", u"clip", u"clip.", u"a.mov.txt", u"clip.xyz"})
    EXPECT_EQ(Text(MA_GuessContentType(CKL_WideString(none))), u"")
        << Text(CKL_WideString(none)).size();
}

TEST(MediaLocations, ALongPathKeepsItsHeadAndName) {
  struct Case {
    const char16_t* path;
    const char16_t* shown;
  } cases[] = {
      // Drive and first folder, then the 11-character name.
      {u"C:\\Media\\Films\\2009\\Summer\\holiday.avi", u"C:\\Media...holiday.avi"},
      // A 40-character name keeps its last 30.
      {u"/home/abcdefghijklmnopqrstuvwxyz0123456789.mp4",
       u"/home...klmnopqrstuvwxyz0123456789.mp4"},
      // The head would leave no room for the name: it ends at the first
      // space when that is early enough, else at the room left.
      {u"/a very long folder name of many words/x/name-of-twenty-five-c.avi",
       u"/a...name-of-twenty-five-c.avi"},
      {u"/averyveryverylongfoldername with space/x/name-of-twenty-five-c.avi",
       u"/averyveryve...name-of-twenty-five-c.avi"},
      {u"no-separator-at-all", u"..."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(MA_AbbreviatePath(CKL_WideString(c.path))), c.shown)
        << Text(CKL_WideString(c.path)).size();
  }
  const CKL_WideString forty(u"/0123456789/0123456789/0123456789/567890");
  ASSERT_EQ(forty.GetLength(), 40);
  EXPECT_TRUE(Media_DisplayPath(forty) == forty);
  const CKL_WideString forty_one = forty + u"1";
  EXPECT_TRUE(Media_DisplayPath(forty_one) == MA_AbbreviatePath(forty_one));
}

// ---- the message boxes ----

TEST(MediaMessageDlg, ShowsTheMessageWithTheWarningIconAndTheQuestionAsksOkOrCancel) {
  UiSession ui;
  ScreenSetup setup(WithAnnots({}));
  std::u16string message, caption;
  bool icon = false;
  ui.OnModal(FromTemplate(CMA_MessageDlg::kTemplateId), [&](UiSession& s, HWND d) {
    message = ItemText(d, CMA_MessageDlg::kTextId);
    char16_t title[64] = {};
    GetWindowTextW(d, title, 64);
    caption = title;
    icon = SendDlgItemMessageW(d, CMA_MessageDlg::kIconId, STM_GETICON, 0, 0) != 0;
    PressButton(IDOK)(s, d);
  });
  CMA_MessageDlg box(CKL_WideString(u"Something to say."), &setup.app, nullptr);
  EXPECT_EQ(box.DoModal(), IDOK);
  EXPECT_EQ(message, u"Something to say.");
  EXPECT_EQ(caption, u"Kelst Reader");
  EXPECT_TRUE(icon);

  for (int answer : {IDOK, IDCANCEL}) {
    std::u16string question;
    ui.OnModal(FromTemplate(CMA_URLConfirmDlg::kTemplateId), [&](UiSession& s, HWND d) {
      question = ItemText(d, CMA_URLConfirmDlg::kTextId);
      PressButton(answer)(s, d);
    });
    CMA_URLConfirmDlg confirm(setup.Caption(kMediaStringUseAsUrl), &setup.app, nullptr);
    EXPECT_EQ(confirm.DoModal(), answer);
    EXPECT_EQ(question, Text(setup.Caption(kMediaStringUseAsUrl)));
  }
}

// ---- the rendition sources ----

TEST(AddRenditionURLDlg, WaitsForALocationAndRefusesThePlaceholderAndAnAddressWithoutHttp) {
  UiSession ui;
  ScreenSetup setup(WithAnnots({}));
  using Dlg = CMA_AddRenditionURLDlg;
  std::vector<std::u16string> shown;
  bool list_at_start = true, ok_at_start = true, list_filled = false, ok_filled = false;
  std::u16string first_selected;
  for (int i = 0; i < 3; ++i) AnswerMediaMessage(ui, shown);
  ui.OnModal(FromTemplate(Dlg::kTemplateId),
             Steps({[&](UiSession&, HWND d) {
                      list_at_start = Enabled(d, Dlg::kTypeListId);
                      ok_at_start = Enabled(d, IDOK);
                      first_selected = SelectedText(d, Dlg::kTypeListId);
                    },
                    SetItemText(Dlg::kLocationId, u"ftp://a"),
                    [&](UiSession&, HWND d) {
                      list_filled = Enabled(d, Dlg::kTypeListId);
                      ok_filled = Enabled(d, IDOK);
                    },
                    PressButton(IDOK),  // the placeholder: 24683
                    [&](UiSession&, HWND d) { SelectType(d, Dlg::kTypeListId, u"video/avi"); },
                    PressButton(IDOK),  // ftp: 24682
                    SetItemText(Dlg::kLocationId, u"HTTP://a"),
                    PressButton(IDOK),  // http is case-sensitive: 24682
                    SetItemText(Dlg::kLocationId, u"see http://a"), PressButton(IDOK)}));
  Dlg dialog(&setup.app, nullptr);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_FALSE(list_at_start);
  EXPECT_FALSE(ok_at_start);
  EXPECT_EQ(first_selected, Text(setup.Caption(kMediaStringChooseType)));
  EXPECT_TRUE(list_filled);
  EXPECT_TRUE(ok_filled);
  EXPECT_EQ(shown, (std::vector<std::u16string>{Text(setup.Caption(kMediaStringTypeRequired)),
                                                Text(setup.Caption(kMediaStringEnterUrl)),
                                                Text(setup.Caption(kMediaStringEnterUrl))}));
  EXPECT_EQ(Text(dialog.GetURL()), u"see http://a");
  EXPECT_EQ(Text(dialog.GetContentType()), u"video/avi");
}

TEST(AddRenditionFileDlg, AnExistingFileSelectsTheCataloguesTypeAndEnablesOk) {
  UiSession ui;
  ScreenSetup setup(WithAnnots({}));
  using Dlg = CMA_AddRenditionFileDlg;
  const std::string mp3 = WriteBytes(setup.dir, "song.mp3", 16);
  std::u16string type;
  bool ok = false, embed = false, ok_missing = true;
  std::vector<std::u16string> listed;
  ui.OnModal(FromTemplate(Dlg::kTemplateId), [&](UiSession& s, HWND d) {
    type = SelectedText(d, Dlg::kTypeListId);
    ok = Enabled(d, IDOK);
    embed = IsDlgButtonChecked(d, Dlg::kEmbedId) == BST_CHECKED;
    HWND list = GetDlgItem(d, Dlg::kTypeListId);
    for (int i = 0; i < SendMessageW(list, CB_GETCOUNT, 0, 0); ++i)
      listed.push_back(ListText(list, i));
    SetItemText(Dlg::kLocationId, u"/no/such/file.mp3")(s, d);
    ok_missing = Enabled(d, IDOK);
    SetItemText(Dlg::kLocationId, Wide(mp3))(s, d);
    PressButton(IDOK)(s, d);
  });
  Dlg dialog(&setup.app, nullptr);
  dialog.SetLocation(CKL_WideString::FromUTF8(mp3.c_str()));
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(type, u"audio/mpeg");
  EXPECT_TRUE(ok);
  EXPECT_TRUE(embed);
  EXPECT_FALSE(ok_missing);
  EXPECT_EQ(Text(dialog.GetContentType()), u"audio/mpeg");
  EXPECT_TRUE(dialog.GetEmbed());
  // Sorted, and a type is offered once.
  std::vector<std::u16string> sorted = listed;
  std::sort(sorted.begin(), sorted.end(), [](const std::u16string& a, const std::u16string& b) {
    return CKL_WideString(a.c_str()).CompareNoCase(b.c_str()) < 0;
  });
  EXPECT_EQ(listed, sorted);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), u"audio/wav"), 1);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), u"audio/x-wav"), 1);
}

TEST(CopyRenditionDlg, ListsEveryRenditionOfEveryScreenEvenUnderOneName) {
  UiSession ui;
  ScreenSetup setup(
      WithAnnots({"<< /Type /Annot /Subtype /Screen /Rect [10 10 50 50] "
                  "/A << /S /Rendition /R << /S /MR /N (Clip) >> >> "
                  "/AA << /PO << /S /Rendition /R << /S /MR /N (Opening) >> >> >> >>",
                  "<< /Type /Annot /Subtype /Screen /Rect [60 10 90 50] "
                  "/A << /S /Rendition /R << /S /MR /N (Clip) >> >> >>",
                  "<< /Type /Annot /Subtype /Square /Rect [0 0 5 5] >>"}));
  setup.app.AddDocument(setup.document.get());
  setup.app.SetActiveDocument(setup.document.get());
  using Dlg = CMA_CopyRenditionDlg;
  std::vector<std::u16string> listed;
  ui.OnModal(FromTemplate(Dlg::kTemplateId), [&](UiSession& s, HWND d) {
    HWND list = GetDlgItem(d, Dlg::kListId);
    for (int i = 0; i < SendMessageW(list, CB_GETCOUNT, 0, 0); ++i)
      listed.push_back(ListText(list, i));
    SendMessageW(list, CB_SETCURSEL, 2, 0);
    SendMessageW(d, WM_COMMAND, MAKEWPARAM(Dlg::kListId, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
    PressButton(IDOK)(s, d);
  });
  Dlg dialog(&setup.app, nullptr);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(listed, (std::vector<std::u16string>{u"Clip", u"Opening", u"Clip"}));
  const auto entries = Media_ListDocumentRenditions(setup.document.get());
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_NE(entries[0].rendition, entries[2].rendition);
  EXPECT_EQ(dialog.GetRendition(), entries[2].rendition);
  setup.app.SetActiveDocument(nullptr);

  // Without Screen annotations the list is empty and OK gives nothing.
  ui.OnModal(FromTemplate(Dlg::kTemplateId), PressButton(IDOK));
  Dlg empty(&setup.app, nullptr);
  EXPECT_EQ(empty.DoModal(), IDOK);
  EXPECT_EQ(empty.GetRendition(), nullptr);
}

// ---- images and posters ----

TEST(AddImageDlg, ThePreviewKeepsItsProportionsInsideTheBox) {
  struct Case {
    int bw, bh, w, h, d, c;
  } cases[] = {
      {200, 100, 100, 50, 100, 50}, {200, 100, 400, 100, 200, 50}, {200, 100, 50, 400, 12, 100},
      {200, 100, 1000, 1, 200, 0},  {200, 100, 0, 10, 0, 0},
  };
  for (const Case& c : cases) {
    const SIZE drawn = CMA_AddImageDlg::FitPreview(c.bw, c.bh, c.w, c.h);
    EXPECT_EQ(drawn.cx, c.d) << c.w << "x" << c.h;
    EXPECT_EQ(drawn.cy, c.c) << c.w << "x" << c.h;
  }
}

constexpr char16_t kImageSection[] = u"ImageTool";

// The settings store's base key comes from the framework's application.
struct SettingsApp : plat::test::TestApp {
  SettingsApp() {
    m_pszRegistryKey = u"TestKey";
    m_pszProfileName = u"Reader";
  }
};

void SaveImageChoice(CReader_App& app, const char16_t* path, uint32_t opacity, uint32_t rotate) {
  CReader_SettingsStore* settings = app.GetSettingsStore();
  ASSERT_NE(settings, nullptr);
  settings->WriteString(kImageSection, u"ImageDefPath", path);
  settings->WriteInt(kImageSection, u"Opacity", opacity);
  settings->WriteInt(kImageSection, u"Rotate", rotate);
}

TEST(AddImageDlg, StartsFromTheSavedChoiceRefusesAFileAboveTenMillionBytesAndSavesOnOk) {
  FileDialogGuard guard;
  UiSession ui;
  SettingsApp fwapp;
  ScreenSetup setup(WithAnnots({}));
  using Dlg = CMA_AddImageDlg;
  SaveImageChoice(setup.app, u"/no/such/picture.png", 40, 45);
  const std::string big = WriteBytes(setup.dir, "big.png", 10'000'001);
  const std::string limit = WriteBytes(setup.dir, "limit.png", 10'000'000);
  plat::test::WindowMatch too_large;
  too_large.text = u"Sorry, the size of the image file is too large, please select a small one.";
  std::u16string opacity_text, path_after_big, path_after_limit, labels;
  LRESULT slider = -1, rotation_item = 0;
  bool ok_at_start = true, ok_after_big = true, ok_after_limit = false;
  ui.OnModal(FromTemplate(Dlg::kTemplateId), [&](UiSession& s, HWND d) {
    opacity_text = ItemText(d, Dlg::kOpacityId);
    labels = ItemText(d, 24713) + u"|" + ItemText(d, 24714) + u"|" + ItemText(d, 24716);
    slider = SendDlgItemMessageW(d, Dlg::kOpacitySliderId, TBM_GETPOS, 0, 0);
    rotation_item = SendDlgItemMessageW(d, Dlg::kRotationListId, CB_GETCURSEL, 0, 0);
    ok_at_start = Enabled(d, IDOK);
    plat::test::AnswerFileDialog(s, {Wide(big)});
    plat::test::AnswerMessageBox(s, too_large, IDOK);
    PressButton(Dlg::kBrowseId)(s, d);
    path_after_big = ItemText(d, Dlg::kPathId);
    ok_after_big = Enabled(d, IDOK);
    plat::test::AnswerFileDialog(s, {Wide(limit)});
    PressButton(Dlg::kBrowseId)(s, d);
    path_after_limit = ItemText(d, Dlg::kPathId);
    ok_after_limit = Enabled(d, IDOK);
    SendDlgItemMessageW(d, Dlg::kRotationListId, CB_SETCURSEL, 2, 0);
    SendMessageW(d, WM_COMMAND, MAKEWPARAM(Dlg::kRotationListId, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(d, Dlg::kRotationListId)));
    PressButton(IDOK)(s, d);
  });
  Dlg dialog(&setup.app, nullptr);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(opacity_text, u"40");
  // Each label keeps its own text through the translation.
  EXPECT_EQ(labels, u"File:|Opacity:|&Rotate:");
  EXPECT_EQ(slider, 40);
  EXPECT_EQ(rotation_item, CB_ERR);  // 45 is no item
  EXPECT_FALSE(ok_at_start);         // the saved file is gone
  EXPECT_EQ(path_after_big, u"");
  EXPECT_FALSE(ok_after_big);
  EXPECT_EQ(path_after_limit, Wide(limit));
  EXPECT_TRUE(ok_after_limit);
  EXPECT_EQ(dialog.opacity, 40);
  EXPECT_EQ(dialog.rotation, 180);
  CReader_SettingsStore* settings = setup.app.GetSettingsStore();
  EXPECT_EQ(Text(settings->ReadString(kImageSection, u"ImageDefPath", u"")), Wide(limit));
  EXPECT_EQ(settings->ReadInt(kImageSection, u"Opacity", 0), 40u);
  EXPECT_EQ(settings->ReadInt(kImageSection, u"Rotate", 0), 180u);
}

TEST(AddImageDlg, ThePreviewOfAPictureIsCentredInTheFrameAndCancelKeepsThePlacement) {
  UiSession ui;
  SettingsApp fwapp;
  devices_test::EngineScope engine;
  ScreenSetup setup(WithAnnots({}));
  using Dlg = CMA_AddImageDlg;
  plat::Image picture;
  picture.width = 100;
  picture.height = 50;
  picture.pixels.assign(100 * 50, 0xFF2040C0u);
  const std::string png = setup.dir.Path("wide.png");
  ASSERT_TRUE(UiSession::SavePng(picture, png));
  SaveImageChoice(setup.app, Text(CKL_WideString::FromUTF8(png.c_str())).c_str(), 100, 90);
  RECT frame{}, drawn{};
  LRESULT rotation_item = -1;
  bool ok = false;
  ui.OnModal(FromTemplate(Dlg::kTemplateId), [&](UiSession& s, HWND d) {
    s.RunUntilIdle();
    GetWindowRect(GetDlgItem(d, Dlg::kPreviewId), &frame);
    MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&frame), 2);
    rotation_item = SendDlgItemMessageW(d, Dlg::kRotationListId, CB_GETCURSEL, 0, 0);
    ok = Enabled(d, IDOK);
    // Advanced, then Cancel there: the placement stays.
    s.OnModal(FromTemplate(CMA_ImagePlacementDlg::kTemplateId), [](UiSession& s2, HWND p) {
      SendDlgItemMessageW(p, CMA_ImagePlacementDlg::kWhenListId, CB_SETCURSEL, 1, 0);
      PressButton(IDCANCEL)(s2, p);
    });
    PressButton(Dlg::kAdvancedId)(s, d);
    PressButton(IDCANCEL)(s, d);
  });
  Dlg dialog(&setup.app, nullptr);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  drawn = dialog.GetPreviewRect();
  EXPECT_EQ(rotation_item, 1);
  EXPECT_TRUE(ok);
  const SIZE fit = Dlg::FitPreview(frame.right - frame.left, frame.bottom - frame.top, 100, 50);
  EXPECT_EQ(drawn.right - drawn.left, fit.cx);
  EXPECT_EQ(drawn.bottom - drawn.top, fit.cy);
  EXPECT_GT(fit.cx, 0);
  EXPECT_LE(std::abs((drawn.left - frame.left) - (frame.right - drawn.right)), 1);
  EXPECT_LE(std::abs((drawn.top - frame.top) - (frame.bottom - drawn.bottom)), 1);
  EXPECT_EQ(dialog.scale_method, 0);
  EXPECT_EQ(dialog.proportional, 1);
}

TEST(ImagePlacementDlg, NeverDisablesTheScaleListAndThePositionZeroSitsBottomLeft) {
  UiSession ui;
  ScreenSetup setup(WithAnnots({}));
  using Dlg = CMA_ImagePlacementDlg;
  std::u16string when, position;
  bool scale_enabled = true, fit_visible = true;
  RECT frame{}, box{};
  ui.OnModal(FromTemplate(Dlg::kTemplateId), [&](UiSession& s, HWND d) {
    when = SelectedText(d, Dlg::kWhenListId);
    scale_enabled = Enabled(d, Dlg::kScaleListId);
    fit_visible = IsWindowVisible(GetDlgItem(d, Dlg::kFitBoundsId));
    position = ItemText(d, Dlg::kPositionTextId);
    GetWindowRect(GetDlgItem(d, Dlg::kBorderFrameId), &frame);
    GetWindowRect(GetDlgItem(d, Dlg::kImageBoxId), &box);
    PressButton(IDOK)(s, d);
  });
  Dlg dialog(&setup.app, nullptr);
  dialog.scale_method = 3;
  dialog.horizontal = 0;
  dialog.vertical = 0;
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(when, u"Never");
  EXPECT_FALSE(scale_enabled);
  EXPECT_FALSE(fit_visible);
  EXPECT_EQ(position, u"(0,0)");
  EXPECT_EQ(box.left, frame.left);
  EXPECT_EQ(box.bottom, frame.bottom);
  EXPECT_EQ(dialog.scale_method, 3);
  EXPECT_EQ(dialog.proportional, 1);

  // The table of codes and the geometry alone.
  for (int32_t code = 0; code < 4; ++code)
    EXPECT_EQ(Dlg::ScaleMethodOfPosition(Dlg::PositionOfScaleMethod(code)), code);
  EXPECT_EQ(Dlg::PositionOfScaleMethod(3), 1);
  const RECT placed = Dlg::PlaceImageBox(RECT{10, 20, 210, 120}, 50, 30, 100, 100);
  EXPECT_EQ(placed.left, 160);
  EXPECT_EQ(placed.top, 20);

  // Reset, a slider and the list rules.
  bool sliders_always_non = true, sliders_never = false;
  ui.OnModal(FromTemplate(Dlg::kTemplateId), [&](UiSession& s, HWND d) {
    PressButton(Dlg::kResetId)(s, d);
    position = ItemText(d, Dlg::kPositionTextId);
    auto choose = [&](int list, int item) {
      SendDlgItemMessageW(d, list, CB_SETCURSEL, item, 0);
      SendMessageW(d, WM_COMMAND, MAKEWPARAM(list, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(GetDlgItem(d, list)));
    };
    choose(Dlg::kWhenListId, 0);
    choose(Dlg::kScaleListId, 1);
    sliders_always_non = Enabled(d, Dlg::kHorizontalId) || Enabled(d, Dlg::kVerticalId);
    choose(Dlg::kWhenListId, 1);
    sliders_never = Enabled(d, Dlg::kHorizontalId) && Enabled(d, Dlg::kVerticalId);
    choose(Dlg::kWhenListId, 2);
    HWND vertical = GetDlgItem(d, Dlg::kVerticalId);
    SendMessageW(vertical, TBM_SETPOS, TRUE, 25);
    SendMessageW(d, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 25),
                 reinterpret_cast<LPARAM>(vertical));
    PressButton(IDOK)(s, d);
  });
  Dlg second(&setup.app, nullptr);
  ASSERT_EQ(second.DoModal(), IDOK);
  EXPECT_EQ(position, u"(50,50)");
  EXPECT_FALSE(sliders_always_non);
  EXPECT_TRUE(sliders_never);
  EXPECT_EQ(second.horizontal, 50);
  EXPECT_EQ(second.vertical, 75);
  EXPECT_EQ(second.scale_method, 1);
  EXPECT_EQ(second.proportional, 0);
}

TEST(ChangePosterDlg, AFileChoiceWaitsForAFileAndALongPathIsShownShort) {
  FileDialogGuard guard;
  UiSession ui;
  ScreenSetup setup(WithAnnots({}));
  using Dlg = CMA_ChangePosterDlg;
  std::filesystem::create_directories(setup.dir.Path("posters/of/the/summer"));
  const std::string poster = WriteBytes(setup.dir, "posters/of/the/summer/poster.png", 8);
  ASSERT_GE(poster.size(), 41u);
  bool movie_visible = true, path_visible_at_start = true, ok_waiting = true, ok_chosen = false;
  bool label_enabled = false, path_visible = false;
  std::u16string shown;
  ui.OnModal(FromTemplate(Dlg::kTemplateId), [&](UiSession& s, HWND d) {
    movie_visible = IsWindowVisible(GetDlgItem(d, Dlg::kFromMovieId));
    path_visible_at_start = IsWindowVisible(GetDlgItem(d, Dlg::kPathId));
    PressButton(Dlg::kFromFileId)(s, d);
    ok_waiting = Enabled(d, IDOK);
    label_enabled = Enabled(d, Dlg::kFileLabelId);
    path_visible = IsWindowVisible(GetDlgItem(d, Dlg::kPathId));
    plat::test::AnswerFileDialog(s, {Wide(poster)});
    PressButton(Dlg::kBrowseId)(s, d);
    shown = ItemText(d, Dlg::kPathId);
    ok_chosen = Enabled(d, IDOK);
    PressButton(IDOK)(s, d);
  });
  Dlg dialog(&setup.app, nullptr);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_FALSE(movie_visible);
  EXPECT_FALSE(path_visible_at_start);
  EXPECT_FALSE(ok_waiting);
  EXPECT_TRUE(label_enabled);
  EXPECT_TRUE(path_visible);
  EXPECT_TRUE(ok_chosen);
  EXPECT_EQ(shown, Text(MA_AbbreviatePath(CKL_WideString::FromUTF8(poster.c_str()))));
  EXPECT_EQ(dialog.GetChoice(), Dlg::kPosterFromFile);
  EXPECT_EQ(Text(dialog.GetPath()), Wide(poster));

  // Back to no poster: OK again at once.
  bool ok_again = false;
  ui.OnModal(FromTemplate(Dlg::kTemplateId), [&](UiSession& s, HWND d) {
    PressButton(Dlg::kFromFileId)(s, d);
    PressButton(Dlg::kNoPosterId)(s, d);
    ok_again = Enabled(d, IDOK);
    PressButton(IDOK)(s, d);
  });
  Dlg none(&setup.app, nullptr);
  ASSERT_EQ(none.DoModal(), IDOK);
  EXPECT_TRUE(ok_again);
  EXPECT_EQ(none.GetChoice(), Dlg::kNoPoster);
}

// ---- the clip of a new media screen ----

TEST(AddMultimediaDlg, ATypedLocationIsNeverEmbeddedAndOkChecksTypeAndAddress) {
  UiSession ui;
  ScreenSetup setup(WithAnnots({}));
  using Dlg = CMA_AddMultimediaDlg;
  std::vector<std::u16string> shown;
  AnswerMediaMessage(ui, shown);
  int confirms = 0;
  for (int answer : {IDCANCEL, IDOK}) {
    ui.OnModal(FromTemplate(CMA_URLConfirmDlg::kTemplateId), [&, answer](UiSession& s, HWND d) {
      ++confirms;
      PressButton(answer)(s, d);
    });
  }
  struct State {
    bool list = true, embed = true, ok = true, show = false, no_poster = false, poster = true;
    std::u16string type;
  } start, missing, url;
  auto read = [](HWND d, State& state) {
    state.list = Enabled(d, Dlg::kTypeListId);
    state.embed = Enabled(d, Dlg::kEmbedId) || IsDlgButtonChecked(d, Dlg::kEmbedId);
    state.ok = Enabled(d, IDOK);
    state.show = IsDlgButtonChecked(d, Dlg::kShowPlayerId) == BST_CHECKED;
    state.no_poster = IsDlgButtonChecked(d, Dlg::kNoPosterId) == BST_CHECKED;
    state.poster = Enabled(d, Dlg::kPosterBrowseId);
    state.type = SelectedText(d, Dlg::kTypeListId);
  };
  bool stayed = false, poster_enabled = false;
  ui.OnModal(FromTemplate(Dlg::kTemplateId),
             Steps({[&](UiSession&, HWND d) { read(d, start); },
                    SetItemText(Dlg::kLocationId, u"/no/such/file.avi"),
                    [&](UiSession&, HWND d) { read(d, missing); },
                    SetItemText(Dlg::kLocationId, u"ftp://example.org/clip.xyz"),
                    [&](UiSession&, HWND d) { read(d, url); },
                    PressButton(IDOK),  // the placeholder: 24683
                    [&](UiSession&, HWND d) {
                      SelectType(d, Dlg::kTypeListId, u"video/avi");
                      SendMessageW(d, WM_COMMAND, MAKEWPARAM(Dlg::kTypeListId, CBN_SELCHANGE),
                                   reinterpret_cast<LPARAM>(GetDlgItem(d, Dlg::kTypeListId)));
                    },
                    PressButton(Dlg::kPosterFileId),
                    [&](UiSession&, HWND d) { poster_enabled = Enabled(d, Dlg::kPosterBrowseId); },
                    PressButton(Dlg::kNoPosterId),
                    PressButton(IDOK),  // not a media extension: asked, Cancel
                    [&](UiSession&, HWND d) { stayed = IsWindowVisible(d); },
                    PressButton(IDOK)}));  // asked again, OK
  Dlg dialog(&setup.app, nullptr);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_FALSE(start.list);
  EXPECT_FALSE(start.embed);
  EXPECT_FALSE(start.ok);
  EXPECT_TRUE(start.show);
  EXPECT_TRUE(start.no_poster);
  EXPECT_FALSE(start.poster);
  EXPECT_EQ(start.type, Text(setup.Caption(kMediaStringChooseType)));
  EXPECT_TRUE(missing.list);
  EXPECT_FALSE(missing.ok) << "neither a file nor a URL";
  EXPECT_FALSE(missing.embed);
  EXPECT_TRUE(url.ok);
  EXPECT_FALSE(url.embed);
  EXPECT_TRUE(poster_enabled);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(confirms, 2);
  EXPECT_EQ(shown, (std::vector<std::u16string>{Text(setup.Caption(kMediaStringTypeRequired))}));
  EXPECT_EQ(Text(dialog.GetLocation()), u"ftp://example.org/clip.xyz");
  EXPECT_EQ(Text(dialog.GetContentType()), u"video/avi");
  EXPECT_FALSE(dialog.GetEmbed());
  EXPECT_TRUE(dialog.GetShowPlayer());
  EXPECT_EQ(dialog.GetPosterMode(), Dlg::kNoPoster);
}

TEST(AddMultimediaDlg, ABrowsedWavIsEmbeddedWithItsType) {
  FileDialogGuard guard;
  UiSession ui;
  ScreenSetup setup(WithAnnots({}));
  using Dlg = CMA_AddMultimediaDlg;
  const std::string wav = WriteBytes(setup.dir, "clip.wav", 64);
  bool embed_enabled = false, embed_checked = false, ok = false;
  ui.OnModal(FromTemplate(Dlg::kTemplateId), [&](UiSession& s, HWND d) {
    plat::test::AnswerFileDialog(s, {Wide(wav)});
    PressButton(Dlg::kBrowseId)(s, d);
    embed_enabled = Enabled(d, Dlg::kEmbedId);
    embed_checked = IsDlgButtonChecked(d, Dlg::kEmbedId) == BST_CHECKED;
    ok = Enabled(d, IDOK);
    PressButton(IDOK)(s, d);
  });
  Dlg dialog(&setup.app, nullptr);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(embed_enabled);
  EXPECT_TRUE(embed_checked);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Text(dialog.GetLocation()), Wide(wav));
  EXPECT_EQ(Text(dialog.GetContentType()), u"audio/wav");
  EXPECT_TRUE(dialog.GetEmbed());
}

// Run alone (its own test entry): no player control is registered yet, so
// neither QuickTime nor RealPlayer is present and "video/mp4" is not
// offered.
TEST(FirstWithoutControls, ABrowsedMp4IsRefusedAndTheFileDialogOpensAgain) {
  FileDialogGuard guard;
  UiSession ui;
  ASSERT_EQ(OleInitialize(nullptr), S_OK);
  plat::test::FakeMediaDriver driver;
  plat::SetMediaDriver(&driver);
  {
    ScreenSetup setup(WithAnnots({}));
    using Dlg = CMA_AddMultimediaDlg;
    const std::string mp4 = WriteBytes(setup.dir, "clip.mp4", 64);
    std::vector<std::u16string> shown;
    bool offered = true;
    std::u16string location = u"unset";
    ui.OnModal(FromTemplate(Dlg::kTemplateId), [&](UiSession& s, HWND d) {
      HWND list = GetDlgItem(d, Dlg::kTypeListId);
      offered = SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(u"video/mp4")) >= 0;
      plat::test::AnswerFileDialog(s, {Wide(mp4)});
      AnswerMediaMessage(s, shown);
      plat::test::AnswerFileDialog(s, {});  // the second time: Cancel
      PressButton(Dlg::kBrowseId)(s, d);
      location = ItemText(d, Dlg::kLocationId);
      PressButton(IDCANCEL)(s, d);
    });
    Dlg dialog(&setup.app, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(offered);
    EXPECT_EQ(shown,
              (std::vector<std::u16string>{Text(setup.Caption(kMediaStringTypeNotSupported))}));
    EXPECT_EQ(location, u"");
  }
  plat::SetMediaDriver(nullptr);
  OleUninitialize();
}

TEST(MediaDialogTemplates, AreWellFormed) {
  UiSession ui;
  plat::RegisterSystemControls();
  // The pack under a module handle of its own, for the check only.
  HMODULE pack_module = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x7DD0));
  static std::once_flag once;
  std::call_once(once, [&] { plat::RegisterModuleResources(pack_module, media_pack()); });
  for (uint32_t id : {24508u, 24512u, 24569u, 24706u, 24712u, 24713u, 24714u, 24715u, 24739u})
    EXPECT_NE(FindResourceW(pack_module, MAKEINTRESOURCEW(id), RT_DIALOG), nullptr) << id;
  EXPECT_EQ(plat::test::CheckDialogTemplates(pack_module), "");
}

}  // namespace
}  // namespace dialogs_test
