// The dialog service's own pack and the dialogs over it: the file format
// choice, the web address with its remembered list, the form-data file
// dialog's filters and type change, and the JavaScript editor's template.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/config/creader_settingsstore.h"
#include "app/core/resources/reader_resources.h"
#include "dialogs/creader_dlgcalcorder.h"
#include "dialogs/creader_dlgfileformat.h"
#include "dialogs/creader_dlglaunchfileselection.h"
#include "dialogs/creader_dlgurledit.h"
#include "dialogs/creader_formdatafiledialog.h"
#include "dialogs/creader_globalwnd.h"
#include "dialogs/creader_javascripteditdlg.h"
#include "dialogs/reader_globalwndpack.h"
#include "globalwnd_ids.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/tests/pdf_test_util.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "platform/resources/resource_api.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace globalwnd_dialogs_test {
namespace {

using plat::test::FromTemplate;
using plat::test::UiSession;

std::u16string Text(const CKL_WideString& text) {
  return std::u16string(static_cast<const char16_t*>(text), text.GetLength());
}

// A settings store over a map of one section's values, in name order.
class MemoryStore final : public CReader_SettingsStore {
 public:
  std::map<std::u16string, std::u16string> values;

  int CountValues(const char16_t* section) override {
    return Section(section) ? static_cast<int>(values.size()) : 0;
  }
  CKL_WideString ValueNameAt(const char16_t* section, int index) override {
    if (!Section(section) || values.empty()) return CKL_WideString();
    auto it = values.begin();
    std::advance(it, std::min<size_t>(static_cast<size_t>(index), values.size() - 1));
    return CKL_WideString(it->first.c_str());
  }
  CKL_WideString ReadString(const char16_t* section, const char16_t* name,
                            const char16_t* default_text) override {
    auto it = Section(section) ? values.find(name) : values.end();
    return CKL_WideString(it == values.end() ? default_text : it->second.c_str());
  }
  bool WriteString(const char16_t* section, const char16_t* name, const char16_t* text) override {
    if (!Section(section)) return false;
    values[name] = text;
    return true;
  }
  LONG DeleteValue(const char16_t* section, const char16_t* name) override {
    if (Section(section)) values.erase(name);
    return 0;
  }

 private:
  static bool Section(const char16_t* section) {
    return std::u16string(section) == kGlobalWndURLSection;
  }
};

TEST(GlobalWndPack, HoldsTheDialogsTheBitmapTheTextsAndTheVersion) {
  for (uint32_t id : {30000u, 30001u, 30002u, 30003u, 30004u, 30005u, 30006u, 30008u, 30009u,
                      30056u, 30058u, 30059u, 30060u, 30061u, 11024u})
    EXPECT_FALSE(GlobalWnd_CopyDialogTemplate(id).empty()) << id;
  // Layouts no operation opens are not in the pack.
  for (uint32_t id : {25660u, 29400u, 30007u})
    EXPECT_TRUE(GlobalWnd_CopyDialogTemplate(id).empty()) << id;
  // Every text of the service from 30031 to 30079 except the numbers the
  // dialogs leave free.
  for (uint32_t id = 30031; id <= 30079; ++id) {
    const bool unused = id == 30061 || (id >= 30068 && id <= 30074);
    EXPECT_EQ(GlobalWnd_LoadString(nullptr, id).IsEmpty(), unused) << id;
  }
  EXPECT_EQ(Text(GlobalWnd_LoadString(nullptr, 30037)), u"Local file");
  EXPECT_EQ(Text(GlobalWnd_LoadString(nullptr, 30063)), u"Not Allowed");
  EXPECT_EQ(Text(GlobalWnd_LoadString(nullptr, 30075)), u"Please enter a valid email address!");
  EXPECT_EQ(Text(GlobalWnd_LoadString(nullptr, 30076)), u"Content copying for accessibility");
  EXPECT_EQ(Text(GlobalWnd_LoadString(nullptr, 30078)), u"no color");
  EXPECT_EQ(Text(GlobalWnd_LoadString(nullptr, 30077)), u"other color");
  EXPECT_EQ(Text(GlobalWnd_LoadString(nullptr, 30032)), u"All Files (*.*)|*.*||");
  EXPECT_EQ(Text(GlobalWnd_LoadString(nullptr, 30079)),
            u"The position you selected can not be set, please select other position!");

  // Every template passes the layer's check, registered on a module of
  // its own so that the program's templates stay out of the report.
  static std::once_flag once;
  HMODULE module = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x7e2530));
  std::call_once(once, [module] { plat::RegisterModuleResources(module, globalwnd_pack()); });
  ASSERT_NE(::FindResourceW(module, MAKEINTRESOURCEW(30005), RT_DIALOG), nullptr);
  // "Submit a form" gives "Use an&onymous" and "&OK" the same mnemonic;
  // both texts are the dialog's own.
  EXPECT_EQ(plat::test::CheckDialogTemplates(module), "30009: mnemonic 'o' used twice\n");
}

// The resource compiler's listing of the pack: how many entries of each
// type, and the string blocks.
TEST(GlobalWndPack, DumpListsOneBitmapFifteenDialogsTheStringsInitDataAndVersion) {
  const std::string command = std::string(RESCOMP_TOOL) + " --dump " + GLOBALWND_RCS;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  ASSERT_TRUE(pipe);
  std::map<unsigned, int> per_type;
  std::vector<unsigned> string_blocks;
  char line[512];
  while (fgets(line, sizeof line, pipe.get())) {
    unsigned index = 0, id = 0, type = 0;
    if (std::sscanf(line, " %u: id %u type %u", &index, &id, &type) != 3) continue;
    ++per_type[type];
    if (type == 6) string_blocks.push_back(id);
  }
  EXPECT_EQ(per_type[2], 1);    // the browse picture
  EXPECT_EQ(per_type[5], 15);   // the dialogs
  EXPECT_EQ(per_type[240], 1);  // the init data
  EXPECT_EQ(per_type[16], 1);   // the version record
  // Blocks of sixteen: 30031 lies in block 1877, 30079 in block 1880.
  EXPECT_EQ(string_blocks, (std::vector<unsigned>{1877, 1878, 1879, 1880}));
}

TEST(GlobalWndFileFormat, OffersTheAllowedFormatsInTheCallersOrder) {
  const CKL_WideString names = GlobalWnd_LoadString(nullptr, kGlobalWndFormatNames);
  struct Case {
    std::vector<int32_t> allowed;
    int32_t current;
    std::vector<std::u16string> shown;
    int32_t selected;
  } cases[] = {
      {{3, 0}, 0, {u"XFDF Files (*.xfdf)", u"FDF Files (*.fdf)"}, 1},
      {{3, 0}, 2, {u"XFDF Files (*.xfdf)", u"FDF Files (*.fdf)"}, 0},
      {{5, 1, -1}, 1, {u"XML Files (*.xml)"}, 0},
      {{5, 7}, -1, {}, -1},
  };
  for (const Case& c : cases) {
    int32_t selected = -2;
    std::vector<std::u16string> shown;
    for (const auto& entry :
         CReader_DlgFileFormat::BuildEntries(names, c.allowed, c.current, &selected))
      shown.push_back(Text(entry.name));
    EXPECT_EQ(shown, c.shown) << c.current;
    EXPECT_EQ(selected, c.selected) << c.current;
  }
  // Empty pieces of the name list are skipped, so indices count names.
  int32_t selected = -2;
  const auto entries =
      CReader_DlgFileFormat::BuildEntries(CKL_WideString(u"\nA\n\nB\n"), {1, 0}, -1, &selected);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(Text(entries[0].name), u"B");
  EXPECT_EQ(selected, 0);
}

class GlobalWndDialogsTest : public testing::Test {
 protected:
  void SetUp() override { Reader_RegisterProgramResources(); }
  UiSession ui;
  plat::test::TestApp app;
  CReader_GlobalWndModule service{nullptr};
};

TEST_F(GlobalWndDialogsTest, FileFormatDialogAnswersTheChosenIndexAndKeepsOkOffWithoutOne) {
  std::vector<std::u16string> shown;
  ui.OnModal(FromTemplate(kGlobalWndFileFormatDialog), [&](UiSession& session, HWND dialog) {
    const int count = static_cast<int>(
        ::SendDlgItemMessageW(dialog, kGlobalWndFileFormatList, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char16_t text[64] = {};
      ::SendDlgItemMessageW(dialog, kGlobalWndFileFormatList, CB_GETLBTEXT, static_cast<WPARAM>(i),
                            reinterpret_cast<LPARAM>(text));
      shown.emplace_back(text);
    }
    plat::test::PressButton(IDOK)(session, dialog);
  });
  int32_t choice = 4;  // not offered: the first one is chosen
  EXPECT_EQ(service.ChooseEmailFormat(nullptr, {3, 0}, &choice), 1);
  EXPECT_EQ(shown, (std::vector<std::u16string>{u"XFDF Files (*.xfdf)", u"FDF Files (*.fdf)"}));
  EXPECT_EQ(choice, 3);

  bool ok_enabled = true;
  ui.OnModal(FromTemplate(kGlobalWndFileFormatDialog), [&](UiSession& session, HWND dialog) {
    ok_enabled = ::IsWindowEnabled(::GetDlgItem(dialog, IDOK));
    plat::test::PressButton(IDCANCEL)(session, dialog);
  });
  choice = -1;
  EXPECT_EQ(service.ChooseEmailFormat(nullptr, {5}, &choice), 0);
  EXPECT_FALSE(ok_enabled);
  EXPECT_EQ(choice, -1);
}

TEST(GlobalWndURLList, KeepsTheAddressesMostRecentFirstWithoutDuplicates) {
  MemoryStore store;
  // First use: the address is stored as L0.
  CReader_DlgURLEdit::SaveList(&store, CKL_WideString(u"http://example.org/x"),
                               CReader_DlgURLEdit::LoadList(&store));
  EXPECT_EQ(store.values,
            (std::map<std::u16string, std::u16string>{{u"L0", u"http://example.org/x"}}));

  // The same address in other case, or the beginning of an entry, is not
  // stored again.
  for (const char16_t* text : {u"HTTP://EXAMPLE.ORG/X", u"http://exa"}) {
    CReader_DlgURLEdit::SaveList(&store, CKL_WideString(text),
                                 CReader_DlgURLEdit::LoadList(&store));
    EXPECT_EQ(store.values.size(), 1u) << std::string(text, text + 4);
  }

  // A new address goes first; stored entries keep their blanks.
  CReader_DlgURLEdit::SaveList(&store, CKL_WideString(u" http://b.org "),
                               CReader_DlgURLEdit::LoadList(&store));
  EXPECT_EQ(store.values, (std::map<std::u16string, std::u16string>{
                              {u"L0", u" http://b.org "}, {u"L1", u"http://example.org/x"}}));
  EXPECT_EQ(Text(CReader_DlgURLEdit::TrimSpaces(CKL_WideString(u"  a\tb  "))), u"a\tb");
  CReader_DlgURLEdit::SaveList(nullptr, CKL_WideString(u"x"), {});
}

TEST_F(GlobalWndDialogsTest, WebAddressDialogTrimsTheAnswerAndRefusesBlanks) {
  bool stayed_open = false;
  ui.OnModal(FromTemplate(kGlobalWndURLDialog), [&](UiSession& session, HWND dialog) {
    plat::test::SetItemText(kGlobalWndURLCombo, u"   ")(session, dialog);
    plat::test::PressButton(IDOK)(session, dialog);
    stayed_open = ::IsWindow(dialog) && ::IsWindowVisible(dialog);
    plat::test::SetItemText(kGlobalWndURLCombo, u"  http://example.org/x ")(session, dialog);
    plat::test::PressButton(IDOK)(session, dialog);
  });
  CKL_WideString address(u"old");
  EXPECT_EQ(service.EditWebLink(nullptr, &address), 1);
  EXPECT_TRUE(stayed_open);
  EXPECT_EQ(Text(address), u"http://example.org/x");

  ui.OnModal(FromTemplate(kGlobalWndURLDialog), plat::test::PressButton(IDCANCEL));
  EXPECT_EQ(service.EditWebLink(nullptr, &address), 0);
  EXPECT_EQ(Text(address), u"http://example.org/x");
}

TEST_F(GlobalWndDialogsTest, LaunchFileNeedsSomethingBesideBlanksAndSquaresItsBrowseButton) {
  bool ok_with_blanks = true, ok_with_path = false;
  RECT edit{}, browse{};
  ui.OnModal(FromTemplate(kGlobalWndLaunchFileDialog), [&](UiSession& session, HWND dialog) {
    ::GetWindowRect(::GetDlgItem(dialog, kGlobalWndLaunchFileEdit), &edit);
    ::GetWindowRect(::GetDlgItem(dialog, kGlobalWndLaunchFileBrowse), &browse);
    plat::test::SetItemText(kGlobalWndLaunchFileEdit, u"  \t ")(session, dialog);
    ok_with_blanks = ::IsWindowEnabled(::GetDlgItem(dialog, IDOK));
    plat::test::SetItemText(kGlobalWndLaunchFileEdit, u" run.sh ")(session, dialog);
    ok_with_path = ::IsWindowEnabled(::GetDlgItem(dialog, IDOK));
    plat::test::PressButton(IDOK)(session, dialog);
  });
  CKL_WideString path;
  EXPECT_EQ(service.EditFilePath(nullptr, &path), 1);
  EXPECT_FALSE(ok_with_blanks);
  EXPECT_TRUE(ok_with_path);
  EXPECT_EQ(Text(path), u" run.sh ");
  EXPECT_EQ(browse.bottom - browse.top, edit.bottom - edit.top);
  EXPECT_EQ(browse.right - browse.left, browse.bottom - browse.top);
  EXPECT_EQ(browse.top, edit.top);
  EXPECT_EQ(edit.right, browse.left - 1);

  ui.OnModal(FromTemplate(kGlobalWndLaunchFileDialog), plat::test::PressButton(IDCANCEL));
  EXPECT_EQ(service.EditFilePath(nullptr, &path), 0);
  EXPECT_EQ(Text(path), u" run.sh ");
}

TEST(GlobalWndFormDataFile, OffersTheFiltersOfEachKind) {
  struct Case {
    int32_t open, kind;
    const char16_t* filter;
  } cases[] = {
      {1, 0, u"PDF Form Data Files (*.fdf)|*.FDF|All Files (*.*)|*.*||"},
      {0, 0, u"PDF Form Data Files (*.fdf)|*.FDF|All Files (*.*)|*.*||"},
      {1, 1,
       u"All Files (*.*)|*.fdf;*.xml;*.xfdf;*.txt|PDF Form Data Files (*.fdf)|*.fdf|XML Files "
       u"(*.xml)|*.xml|XFDF Files (*.xfdf)|*.xfdf|Text Files (*.txt)|*.txt||"},
      {0, 1,
       u"PDF Form Data Files (*.fdf)|*.fdf|XML Files (*.xml)|*.xml|XFDF Files (*.xfdf)|*.xfdf|"
       u"Text Files (*.txt)|*.txt||"},
      {1, 2,
       u"All Files (*.*)|*.xml;*.xdp|XML Files (*.xml)|*.XML|XML Data Package Files "
       u"(*.XDP)|*.xdp|"},
      {0, 2, u"XML Files (*.xml)|*.XML|XML Data Package Files (*.XDP)|*.xdp|"},
      {1, 3, u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(CReader_FormDataFileDialog::FilterFor(nullptr, c.open, c.kind)), c.filter)
        << c.open << " " << c.kind;
  }
}

TEST(GlobalWndFormDataFile, ATypeWithOnePatternGivesTheNameItsExtension) {
  std::u16string filter(u"PDF Form Data Files (*.fdf)|*.FDF|All Files (*.*)|*.*||");
  for (char16_t& c : filter)
    if (c == u'|') c = u'\0';
  std::u16string changed, shown;
  ASSERT_TRUE(
      CReader_FormDataFileDialog::ApplyTypeChange(filter, 1, u"/tmp/d/x.xml", &changed, &shown));
  EXPECT_EQ(changed, u"/tmp/d/x.FDF");
  EXPECT_EQ(shown, u"x.FDF");
  ASSERT_TRUE(CReader_FormDataFileDialog::ApplyTypeChange(filter, 1, u"noext", &changed, &shown));
  EXPECT_EQ(changed, u"noext.FDF");
  // "*.*" has two stars, a list of patterns several: nothing changes.
  EXPECT_FALSE(CReader_FormDataFileDialog::ApplyTypeChange(filter, 2, u"x.fdf", &changed, &shown));
  std::u16string family(u"All\0*.fdf;*.xml\0", 16);
  EXPECT_FALSE(CReader_FormDataFileDialog::ApplyTypeChange(family, 1, u"x.xml", &changed, &shown));
  EXPECT_FALSE(CReader_FormDataFileDialog::ApplyTypeChange(filter, 7, u"x.xml", &changed, &shown));
  EXPECT_FALSE(CReader_FormDataFileDialog::ApplyTypeChange(filter, 0, u"x.xml", &changed, &shown));
}

TEST(GlobalWndSortedFields, AreSortedByFullNameWithoutCase) {
  const std::string pdf = pdf_test::PdfFromObjects({
      "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [3 0 R 4 0 R 5 0 R] >> >>",
      "<< /Type /Pages /Kids [] /Count 0 >>",
      "<< /FT /Tx /T (b) >>",
      "<< /FT /Tx /T (A) >>",
      "<< /FT /Tx /T (c) >>",
  });
  CPDF_Parser parser;
  ASSERT_EQ(parser.OpenMemory(reinterpret_cast<const KL_BYTE*>(pdf.data()),
                              static_cast<KL_UINT32>(pdf.size()), true),
            0);
  CPDF_InteractiveForm form(parser.GetDocument(), false);
  std::vector<CPDF_Field*> fields{nullptr};  // appended after what is there
  GlobalWnd_CollectSortedFields(&form, &fields);
  std::vector<std::u16string> names;
  for (size_t i = 1; i < fields.size(); ++i) names.push_back(Text(fields[i]->GetFullName()));
  EXPECT_EQ(fields.size(), 4u);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"A", u"b", u"c"}));
}

// The calculation order over three fields of a form: OK only once the
// order differs from the given one; a single field moves neither way.
TEST_F(GlobalWndDialogsTest, CalculationOrderEnablesOkOnlyForAnotherOrder) {
  const std::string pdf = pdf_test::PdfFromObjects({
      "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [3 0 R 4 0 R 5 0 R] >> >>",
      "<< /Type /Pages /Kids [] /Count 0 >>",
      "<< /FT /Tx /T (total) >>",
      "<< /FT /Tx /T (tax) >>",
      "<< /FT /Tx /T (net) >>",
  });
  CPDF_Parser parser;
  ASSERT_EQ(parser.OpenMemory(reinterpret_cast<const KL_BYTE*>(pdf.data()),
                              static_cast<KL_UINT32>(pdf.size()), true),
            0);
  CPDF_InteractiveForm form(parser.GetDocument(), false);
  std::vector<CPDF_Field*> fields;
  for (KL_INT32 i = 0; i < form.CountFields(); ++i) fields.push_back(form.GetField(i));
  ASSERT_EQ(fields.size(), 3u);
  auto enabled = [](HWND dialog, int id) {
    return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != 0;
  };

  ui.OnModal(FromTemplate(kGlobalWndCalcOrderDialog), [&](UiSession& s, HWND dialog) {
    EXPECT_FALSE(enabled(dialog, IDOK));
    EXPECT_FALSE(enabled(dialog, kGlobalWndCalcOrderUp));
    EXPECT_TRUE(enabled(dialog, kGlobalWndCalcOrderDown));
    // Down and back up: the given order again, so OK stays off.
    plat::test::PressButton(kGlobalWndCalcOrderDown)(s, dialog);
    EXPECT_TRUE(enabled(dialog, IDOK));
    plat::test::PressButton(kGlobalWndCalcOrderUp)(s, dialog);
    EXPECT_FALSE(enabled(dialog, IDOK));
    // Down twice: the first field last, where it cannot go further down.
    plat::test::PressButton(kGlobalWndCalcOrderDown)(s, dialog);
    plat::test::PressButton(kGlobalWndCalcOrderDown)(s, dialog);
    EXPECT_FALSE(enabled(dialog, kGlobalWndCalcOrderDown));
    EXPECT_EQ(::SendDlgItemMessageW(dialog, kGlobalWndCalcOrderList, LB_GETCURSEL, 0, 0), 2);
    plat::test::PressButton(IDOK)(s, dialog);
  });
  std::vector<CPDF_Field*> order = fields;
  EXPECT_EQ(service.EditCalculationOrder(nullptr, &order), 1);
  EXPECT_EQ(order, (std::vector<CPDF_Field*>{fields[1], fields[2], fields[0]}));

  ui.OnModal(FromTemplate(kGlobalWndCalcOrderDialog), [&](UiSession& s, HWND dialog) {
    EXPECT_FALSE(enabled(dialog, kGlobalWndCalcOrderUp));
    EXPECT_FALSE(enabled(dialog, kGlobalWndCalcOrderDown));
    plat::test::PressButton(IDCANCEL)(s, dialog);
  });
  std::vector<CPDF_Field*> single{fields[0]};
  EXPECT_EQ(service.EditCalculationOrder(nullptr, &single), 0);
  EXPECT_EQ(single, (std::vector<CPDF_Field*>{fields[0]}));
}

}  // namespace
}  // namespace globalwnd_dialogs_test
