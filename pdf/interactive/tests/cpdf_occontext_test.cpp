// Optional content: the document's layer lists and configurations, and the
// visibility context's answers for groups, membership dictionaries and
// visibility expressions in every usage, with state changes, observers,
// copying and merging.
#include "pdf/interactive/cpdf_occontext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/interactive/cpdf_ocgrouphandle.h"
#include "pdf/interactive/cpdf_ocgrouplist.h"
#include "pdf/interactive/cpdf_ocproperties.h"
#include "pdf/interactive/tests/interactive_test_util.h"
#include "pdf/page/cpdf_pathobject.h"

namespace occontext_test {
namespace {

using interactive_test::OpenedPdf;

// A one-page document: object 1 the catalog with the OCProperties text
// (omitted when empty), 2 the page tree, 3 the page with the resources
// text, then the extra objects as 4, 5, ...
std::vector<std::string> Objects(const std::string& properties, const std::string& resources,
                                 const std::vector<std::string>& extra) {
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R" +
          (properties.empty() ? std::string() : " /OCProperties " + properties) + " >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Resources " + resources + " >>"};
  objects.insert(objects.end(), extra.begin(), extra.end());
  return objects;
}

CPDF_Dictionary* Obj(const OpenedPdf& pdf, KL_UINT32 objnum) {
  CPDF_Object* object = pdf.document()->GetObjectTable()->GetObject(objnum);
  return object ? object->GetDict() : nullptr;
}

std::string U8(const CKL_WideString& text) {
  CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), bytes.GetLength());
}

TEST(OCProperties, DocumentWithoutOptionalContent) {
  OpenedPdf pdf(Objects("", "<< >>", {}));
  ASSERT_NE(pdf.document(), nullptr);
  CPDF_OCProperties properties(pdf.document());
  EXPECT_EQ(properties.CountConfigs(), 0);
  EXPECT_EQ(properties.GetConfig(0), nullptr);
  EXPECT_EQ(properties.GetOCGs().CountGroups(), 0);
  EXPECT_EQ(properties.GetOrder().CountGroups(), 0);
  std::vector<CPDF_Dictionary*> groups = {nullptr};
  EXPECT_EQ(properties.GetOCGroups(groups, -1), 1);
  EXPECT_EQ(groups.size(), 1u);
  CPDF_OCContext context(pdf.document(), PDF_OCUsageView);
  EXPECT_TRUE(context.CheckOCGVisible(nullptr));
}

TEST(OCProperties, ConfigurationsAndTheOneInUse) {
  // No "D": the first "Configs" entry meant for viewing is used.
  OpenedPdf pdf(Objects("<< /OCGs [4 0 R] /Configs [5 0 R 6 0 R 7 0 R] >>", "<< >>",
                        {"<< /Type /OCG /Name (g) >>", "<< /Intent /Design /Name (c1) >>",
                         "<< /Name (c2) >>", "<< /Intent [/View] >>"}));
  CPDF_OCProperties properties(pdf.document());
  EXPECT_EQ(properties.CountConfigs(), 4);
  EXPECT_EQ(properties.GetConfig(0), nullptr);
  EXPECT_EQ(properties.GetConfig(1), Obj(pdf, 5));
  EXPECT_EQ(properties.GetConfig(3), Obj(pdf, 7));
  EXPECT_EQ(properties.GetConfig(4), nullptr);
  EXPECT_EQ(properties.GetConfig(-1), nullptr);
  EXPECT_EQ(properties.GetConfigInUse(), Obj(pdf, 6));

  // With "D" present it is used, whatever "Configs" holds.
  OpenedPdf with_d(Objects("<< /OCGs [4 0 R] /D 5 0 R /Configs [6 0 R] >>", "<< >>",
                           {"<< /Type /OCG >>", "<< /Name (d) >>", "<< /Name (alt) >>"}));
  EXPECT_EQ(CPDF_OCProperties(with_d.document()).GetConfigInUse(), Obj(with_d, 5));
}

TEST(OCProperties, IntentTest) {
  struct Case {
    const char* dict;
    const char* intent;
    bool expected;
  } cases[] = {
      {"<< >>", "View", true},
      {"<< >>", "Design", false},
      {"<< /Intent /Design >>", "View", false},
      {"<< /Intent /Design >>", "Design", true},
      {"<< /Intent /All >>", "View", true},
      {"<< /Intent [/Design /All] >>", "View", true},
      {"<< /Intent [/Design /Other] >>", "View", false},
      {"<< /Intent [] >>", "View", false},
  };
  for (const Case& c : cases) {
    OpenedPdf pdf({std::string("<< /Type /Catalog /Test ") + c.dict + " >>"});
    EXPECT_EQ(PDF_OCHasIntent(pdf.document()->GetRoot()->GetDict("Test"), c.intent, "View"),
              c.expected)
        << c.dict << " " << c.intent;
  }
}

TEST(OCGroupList, OrderWithLabelAndSubList) {
  OpenedPdf pdf(
      Objects("<< /OCGs [4 0 R 5 0 R 6 0 R] /D << /Order [(Layers) 4 0 R [5 0 R 6 0 R]] >> >>",
              "<< >>", {"<< /Type /OCG >>", "<< /Type /OCG >>", "<< /Type /OCG >>"}));
  CPDF_OCGroupList order = CPDF_OCProperties(pdf.document()).GetOrder();
  EXPECT_EQ(order.CountGroups(), 2);
  EXPECT_EQ(order.GetGroup(0), Obj(pdf, 4));
  EXPECT_EQ(order.GetGroup(1), nullptr);
  EXPECT_EQ(order.GetGroup(-1), nullptr);
  EXPECT_FALSE(order.IsSubList(0));
  EXPECT_TRUE(order.IsSubList(1));
  CPDF_OCGroupList sub = order.GetSubList(1);
  EXPECT_EQ(sub.CountGroups(), 2);
  EXPECT_EQ(sub.GetGroup(1), Obj(pdf, 6));
  CKL_WideString label;
  ASSERT_TRUE(order.GetLabel(label));
  EXPECT_EQ(U8(label), "Layers");
  EXPECT_FALSE(sub.GetLabel(label));
  EXPECT_EQ(order.FindGroup(Obj(pdf, 4)), 1);   // the label counts as position 0
  EXPECT_EQ(order.FindGroup(Obj(pdf, 5)), -1);  // only inside the sub-list
  EXPECT_EQ(sub.FindGroup(Obj(pdf, 5)), 0);

  CPDF_OCGroupList single(Obj(pdf, 4));
  EXPECT_EQ(single.CountGroups(), 1);
  EXPECT_EQ(single.GetGroup(0), Obj(pdf, 4));
  EXPECT_EQ(single.GetGroup(1), nullptr);
  EXPECT_EQ(single.FindGroup(Obj(pdf, 4)), 0);
  EXPECT_EQ(single.FindGroup(Obj(pdf, 5)), -1);
  EXPECT_EQ(single.GetSubList(0).CountGroups(), 0);
}

TEST(OCGroupHandle, NameAndUsage) {
  OpenedPdf pdf(Objects(
      "<< /OCGs [4 0 R] >>", "<< >>",
      {"<< /Type /OCG /Name (Roads) /Usage << /CreatorInfo << /Creator (Maker) /Subtype /Artwork >>"
       " /Language << /Lang (de-CH) /Preferred /ON >> /Zoom << /min 2 >>"
       " /Print << /Subtype /Watermark /PrintState /ON >> /View << /ViewState /OFF >>"
       " /Export << /ExportState /On >>"
       " /User << /Type /Ind /Name [(Ann) () (Bob)] >> /PageElement << /Subtype /HF >> >> >>"}));
  CPDF_OCGroupHandle group(Obj(pdf, 4));
  CKL_WideString name;
  ASSERT_TRUE(group.GetName(name));
  EXPECT_EQ(U8(name), "Roads");
  CKL_WideString creator;
  CKL_ByteString subtype;
  ASSERT_TRUE(group.GetCreatorInfo(creator, subtype));
  EXPECT_EQ(U8(creator), "Maker");
  EXPECT_TRUE(subtype == "Artwork");
  CKL_ByteString language;
  bool preferred = false;
  ASSERT_TRUE(group.GetLanguageInfo(language, preferred));
  EXPECT_TRUE(language == "de-CH");
  EXPECT_TRUE(preferred);
  KL_FLOAT min = -1, max = -1;
  ASSERT_TRUE(group.GetZoomRange(min, max));
  EXPECT_EQ(min, 2);
  EXPECT_EQ(max, 0);
  bool print_state = false;
  ASSERT_TRUE(group.GetPrintInfo(subtype, print_state));
  EXPECT_TRUE(subtype == "Watermark");
  EXPECT_TRUE(print_state);
  CKL_ByteString type;
  std::vector<CKL_WideString> names;
  ASSERT_TRUE(group.GetUserInfo(type, names));
  EXPECT_TRUE(type == "Ind");
  ASSERT_EQ(names.size(), 2u);  // the empty name is left out
  EXPECT_EQ(U8(names[1]), "Bob");
  ASSERT_TRUE(group.GetPageElement(subtype));
  EXPECT_TRUE(subtype == "HF");
  CPDF_OCUsageInfo usage(Obj(pdf, 4)->GetDict("Usage"));
  EXPECT_FALSE(usage.GetViewState());
  EXPECT_FALSE(usage.GetExportState());  // "On" is not "ON"

  // Non-ASCII names become UTF-16 text strings; an empty name removes the key.
  const std::string roads = "Straße €";
  group.SetName(CKL_WideString::FromUTF8(roads.data(), static_cast<int>(roads.size())));
  ASSERT_TRUE(group.GetName(name));
  EXPECT_EQ(U8(name), "Straße €");
  group.SetName(CKL_WideString());
  EXPECT_FALSE(Obj(pdf, 4)->HasKey("Name"));
  EXPECT_FALSE(group.GetName(name));

  CPDF_OCGroupHandle none(nullptr);
  EXPECT_FALSE(none.GetName(name));
  EXPECT_FALSE(none.GetPrintInfo(subtype, print_state));
}

TEST(OCProperties, GroupsOfAPageAndPagesOfAGroup) {
  // Properties: an OCMD over [g1 g2], g1 directly, and g3, which the
  // document does not list.
  OpenedPdf pdf(Objects("<< /OCGs [4 0 R 5 0 R] >>",
                        "<< /Properties << /MC0 7 0 R /MC1 4 0 R /MC2 6 0 R >> >>",
                        {"<< /Type /OCG >>", "<< /Type /OCG >>", "<< /Type /OCG >>",
                         "<< /Type /OCMD /OCGs [4 0 R 5 0 R] >>"}));
  CPDF_OCProperties properties(pdf.document());
  std::vector<CPDF_Dictionary*> groups;
  EXPECT_EQ(properties.GetOCGroups(groups, 0), 3);
  EXPECT_EQ(std::count(groups.begin(), groups.end(), Obj(pdf, 4)), 2);
  EXPECT_EQ(std::count(groups.begin(), groups.end(), Obj(pdf, 5)), 1);
  groups.clear();
  EXPECT_EQ(properties.GetOCGroups(groups, -1), 2);
  groups.clear();
  EXPECT_EQ(properties.GetOCGroups(groups, 5), 0);

  CPDF_Dictionary* page = pdf.document()->PageDictAt(0);
  EXPECT_TRUE(properties.IsOCGInPage(page, Obj(pdf, 5)));  // through the OCMD
  EXPECT_TRUE(properties.IsOCGInPage(page, Obj(pdf, 6)));  // named directly
  EXPECT_FALSE(properties.IsOCGInPage(page, Obj(pdf, 2)));
  EXPECT_FALSE(properties.IsOCGInPage(nullptr, Obj(pdf, 4)));
  std::vector<CPDF_Dictionary*> pages;
  EXPECT_EQ(properties.GetPagesOfOCG(Obj(pdf, 5), pages), 1);
  EXPECT_EQ(pages[0], page);
  EXPECT_EQ(properties.GetPagesOfOCG(nullptr, pages), 0);
}

// Visibility of group object 4 in a document whose properties are given.
struct GroupCase {
  const char* name;
  const char* properties;
  const char* group;
  KL_INT32 usage;
  bool visible;
};

TEST(OCContext, GroupStates) {
  const GroupCase cases[] = {
      {"default on", "<< /OCGs [4 0 R] /D << >> >>", "<< /Type /OCG >>", PDF_OCUsageView, true},
      {"base off", "<< /OCGs [4 0 R] /D << /BaseState /OFF >> >>", "<< /Type /OCG >>",
       PDF_OCUsageView, false},
      {"base off, in ON", "<< /OCGs [4 0 R] /D << /BaseState /OFF /ON [4 0 R] >> >>",
       "<< /Type /OCG >>", PDF_OCUsageView, true},
      {"in ON and OFF", "<< /OCGs [4 0 R] /D << /ON [4 0 R] /OFF [4 0 R] >> >>", "<< /Type /OCG >>",
       PDF_OCUsageView, false},
      {"not listed", "<< /OCGs [] /D << /OFF [4 0 R] >> >>", "<< /Type /OCG >>", PDF_OCUsageView,
       true},
      {"design intent", "<< /OCGs [4 0 R] /D << /OFF [4 0 R] >> >>",
       "<< /Type /OCG /Intent /Design >>", PDF_OCUsagePrint, true},
      {"all intent", "<< /OCGs [4 0 R] /D << /OFF [4 0 R] >> >>",
       "<< /Type /OCG /Intent [/Design /All] >>", PDF_OCUsageView, false},
      {"view state wins over ON", "<< /OCGs [4 0 R] /D << /ON [4 0 R] >> >>",
       "<< /Type /OCG /Usage << /View << /ViewState /OFF >> >> >>", PDF_OCUsageView, false},
      {"print state decides", "<< /OCGs [4 0 R] /D << /OFF [4 0 R] >> >>",
       "<< /Type /OCG /Usage << /Print << /PrintState /ON >> /View << /ViewState /OFF >> >> >>",
       PDF_OCUsagePrint, true},
      {"print falls back to view", "<< /OCGs [4 0 R] /D << >> >>",
       "<< /Type /OCG /Usage << /Print << /Subtype /Trapping >> /View << /ViewState /OFF >> >> >>",
       PDF_OCUsagePrint, false},
      {"print falls back to config", "<< /OCGs [4 0 R] /D << /OFF [4 0 R] >> >>",
       "<< /Type /OCG /Usage << /Zoom << /min 1 >> >> >>", PDF_OCUsagePrint, false},
      {"export state", "<< /OCGs [4 0 R] /D << >> >>",
       "<< /Type /OCG /Usage << /Export << /ExportState /OFF >> >> >>", PDF_OCUsageExport, false},
      {"view ignores export state", "<< /OCGs [4 0 R] /D << >> >>",
       "<< /Type /OCG /Usage << /Export << /ExportState /OFF >> >> >>", PDF_OCUsageView, true},
      // "D" is the default view; the alternate configuration is not read.
      {"D wins over Configs",
       "<< /OCGs [4 0 R] /D << /OFF [4 0 R] >> /Configs [<< /ON [4 0 R] >>] >>", "<< /Type /OCG >>",
       PDF_OCUsageView, false},
      {"Configs without D",
       "<< /OCGs [4 0 R] /Configs [<< /Intent /Design /OFF [4 0 R] >> << /OFF [4 0 R] >>] >>",
       "<< /Type /OCG >>", PDF_OCUsageView, false},
      {"no configuration", "<< /OCGs [4 0 R] >>", "<< /Type /OCG >>", PDF_OCUsageView, true},
      // Usage application: the print event reads the group's PrintState.
      {"AS print",
       "<< /OCGs [4 0 R] /D << /AS [<< /Event /Print /OCGs [4 0 R] /Category [/Print] >>] >> >>",
       "<< /Type /OCG /Usage << /Print << /PrintState /OFF >> >> >>", PDF_OCUsageView, true},
      {"AS view zoom",
       "<< /OCGs [4 0 R] /D << /OFF [4 0 R] /AS [<< /Event /View /OCGs [4 0 R] /Category [/Zoom] "
       ">>] >> >>",
       "<< /Type /OCG /Usage << /Zoom << /min 1 >> >> >>", PDF_OCUsageView, false},
  };
  for (const GroupCase& c : cases) {
    OpenedPdf pdf(Objects(c.properties, "<< >>", {c.group}));
    ASSERT_NE(pdf.document(), nullptr) << c.name;
    CPDF_OCContext context(pdf.document(), c.usage);
    EXPECT_EQ(context.CheckOCGVisible(Obj(pdf, 4)) != 0, c.visible) << c.name;
    // A dictionary without Type is a group too.
    EXPECT_EQ(context.GetOCGVisible(Obj(pdf, 4)), c.visible) << c.name;
  }
}

TEST(OCContext, ResetForgetsStatesSetAndEvaluated) {
  OpenedPdf pdf(
      Objects("<< /OCGs [4 0 R] /D << /OFF [4 0 R] >> >>", "<< >>", {"<< /Type /OCG >>"}));
  ASSERT_NE(pdf.document(), nullptr);
  CPDF_OCContext context(pdf.document(), PDF_OCUsageView);
  EXPECT_FALSE(context.CheckOCGVisible(Obj(pdf, 4)));
  context.SetOCGState(Obj(pdf, 4), true, false);
  EXPECT_TRUE(context.CheckOCGVisible(Obj(pdf, 4)));
  context.ResetOCContext();
  EXPECT_FALSE(context.CheckOCGVisible(Obj(pdf, 4)));
  // A change to the file is seen only after a reset.
  pdf.document()->GetRoot()->GetDict("OCProperties")->GetDict("D")->Remove("OFF");
  EXPECT_FALSE(context.CheckOCGVisible(Obj(pdf, 4)));
  context.ResetOCContext();
  EXPECT_TRUE(context.CheckOCGVisible(Obj(pdf, 4)));
}

TEST(OCContext, UsageApplicationAsExplicitState) {
  // For Print, the AS entry (Event Print, Category Print) reads the group's
  // PrintState OFF: an explicit print state that the configuration alone
  // would not give.
  OpenedPdf pdf(
      Objects("<< /OCGs [4 0 R 5 0 R] /D << /AS [<< /Event /Print /OCGs [4 0 R 5 0 R] /Category "
              "[/Print] >>] >> >>",
              "<< >>",
              {"<< /Type /OCG /Usage << /Print << /Subtype /Trapping /PrintState /OFF >> >> >>",
               "<< /Type /OCG >>"}));
  EXPECT_NE(PDF_FindExplicitOCUsage(pdf.document(), Obj(pdf, 4), "Print"), nullptr);
  EXPECT_EQ(PDF_FindExplicitOCUsage(pdf.document(), Obj(pdf, 5), "Print"), nullptr);
  EXPECT_EQ(PDF_FindExplicitOCUsage(pdf.document(), Obj(pdf, 5), "View"), nullptr);
  CPDF_OCContext print(pdf.document(), PDF_OCUsagePrint);
  EXPECT_FALSE(print.GetOCGVisible(Obj(pdf, 4)));
  EXPECT_TRUE(print.GetOCGVisible(Obj(pdf, 5)));
  EXPECT_TRUE(print.StateFromConfig("View", Obj(pdf, 4)));
  EXPECT_FALSE(print.StateFromConfig("Print", Obj(pdf, 4)));
}

// Groups 4 (on), 5 (off), 6 (on); membership dictionary or expression 7.
TEST(OCContext, MembershipDictionaries) {
  struct Case {
    const char* membership;
    bool visible;
  } cases[] = {
      {"<< /Type /OCMD /OCGs [4 0 R 5 0 R] >>", true},
      {"<< /Type /OCMD /OCGs [4 0 R 5 0 R] /P /AllOn >>", false},
      {"<< /Type /OCMD /OCGs [4 0 R 6 0 R] /P /AllOn >>", true},
      {"<< /Type /OCMD /OCGs [4 0 R 5 0 R] /P /AnyOff >>", true},
      {"<< /Type /OCMD /OCGs [4 0 R 6 0 R] /P /AnyOff >>", false},
      {"<< /Type /OCMD /OCGs [5 0 R 5 0 R] /P /AllOff >>", true},
      {"<< /Type /OCMD /OCGs [5 0 R 4 0 R] /P /AllOff >>", false},
      {"<< /Type /OCMD /OCGs [5 0 R] /P /AnyOn >>", false},
      {"<< /Type /OCMD /OCGs 5 0 R /P /AnyOff >>", false},       // a single group: its state
      {"<< /Type /OCMD /OCGs [5 0 R 42] /P /AnyOn >>", true},    // a non-dictionary is visible
      {"<< /Type /OCMD /OCGs [4 0 R] /P /Sometimes >>", false},  // unknown policy
      {"<< /Type /OCMD >>", true},
      {"<< /Type /OCMD /OCGs [] /P /AnyOn >>", false},
      {"<< /Type /OCMD /OCGs [] /P /AllOn >>", true},
      // VE wins over P and OCGs.
      {"<< /Type /OCMD /OCGs [5 0 R] /VE [/Or 5 0 R 5 0 R 6 0 R] >>", true},
      {"<< /Type /OCMD /VE [/And 4 0 R 6 0 R] >>", true},
      {"<< /Type /OCMD /VE [/And 4 0 R 5 0 R] >>", false},
      {"<< /Type /OCMD /VE [/Not 5 0 R] >>", true},
      {"<< /Type /OCMD /VE [/Not [/Or 5 0 R 4 0 R]] >>", false},
      {"<< /Type /OCMD /VE [/And [/Not 5 0 R] [/Or 5 0 R 6 0 R]] >>", true},
      {"<< /Type /OCMD /VE [/Or 4 0 R] >>", true},
      {"<< /Type /OCMD /VE [/Or] >>", false},
      {"<< /Type /OCMD /VE [/Not] >>", false},
      {"<< /Type /OCMD /VE [/Not 3.5] >>", false},
      {"<< /Type /OCMD /VE [/Xor 4 0 R 6 0 R] >>", false},
      {"<< /Type /OCMD /VE [/And 4 0 R (text)] >>", false},  // a text operand is hidden
      {"<< /Type /OCMD /VE [] >>", false},
  };
  for (const Case& c : cases) {
    OpenedPdf pdf(
        Objects("<< /OCGs [4 0 R 5 0 R 6 0 R] /D << /OFF [5 0 R] >> >>", "<< >>",
                {"<< /Type /OCG >>", "<< /Type /OCG >>", "<< /Type /OCG >>", c.membership}));
    ASSERT_NE(pdf.document(), nullptr) << c.membership;
    CPDF_OCContext context(pdf.document(), PDF_OCUsageView);
    EXPECT_EQ(context.CheckOCGVisible(Obj(pdf, 7)) != 0, c.visible) << c.membership;
  }
}

TEST(OCContext, DeepExpressionsAreHiddenPastTheLimit) {
  // [/Not [/Not ... [/Not g_off] ...]] with an even number of Nots is hidden
  // when every level is read; it turns visible when the innermost level is
  // cut off as hidden and an odd number of Nots remains above it.
  auto nested = [](int nots) {
    std::string ve = "5 0 R";
    for (int i = 0; i < nots; ++i) ve = "[/Not " + ve + "]";
    return "<< /Type /OCMD /VE " + ve + " >>";
  };
  struct Case {
    int nots;
    bool visible;
  } cases[] = {
      {2, false},  // not not off
      {33, true},  // depths 0 to 32: every level is read, an odd count of Nots
      // The innermost [/Not g] sits at depth 33 and counts as hidden; the 33
      // Nots above it make that visible, where reading it would give hidden.
      {34, true},
  };
  for (const Case& c : cases) {
    OpenedPdf pdf(Objects("<< /OCGs [4 0 R 5 0 R] /D << /OFF [5 0 R] >> >>", "<< >>",
                          {"<< /Type /OCG >>", "<< /Type /OCG >>", nested(c.nots)}));
    CPDF_OCContext context(pdf.document(), PDF_OCUsageView);
    EXPECT_EQ(context.CheckOCGVisible(Obj(pdf, 6)) != 0, c.visible) << c.nots;
  }
}

class RecordingObserver : public IPDF_OCStateObserver {
 public:
  RecordingObserver(std::vector<std::string>* log, const char* name) : log_(log), name_(name) {}
  void OnOCGStateChanged(CPDF_Document*, CPDF_Dictionary*, bool visible) override {
    log_->push_back(name_ + (visible ? " on" : " off"));
    if (remove_on_call) PDF_RemoveOCStateObserver(remove_on_call);
  }
  IPDF_OCStateObserver* remove_on_call = nullptr;

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

TEST(OCContext, SetStateTellsObserversInOrder) {
  OpenedPdf pdf(Objects("<< /OCGs [4 0 R] /D << >> >>", "<< >>", {"<< /Type /OCG >>"}));
  CPDF_OCContext context(pdf.document(), PDF_OCUsageView);
  std::vector<std::string> log;
  RecordingObserver first(&log, "first"), second(&log, "second"), third(&log, "third");
  EXPECT_EQ(PDF_AddOCStateObserver(&first), 0);
  EXPECT_EQ(PDF_AddOCStateObserver(&second), 1);
  EXPECT_EQ(PDF_AddOCStateObserver(&first), 0);  // already listed

  context.SetOCGState(Obj(pdf, 4), true, true);  // no change: nobody told
  EXPECT_TRUE(log.empty());
  context.SetOCGState(Obj(pdf, 4), false, false);  // a change, silently
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(context.GetOCGVisible(Obj(pdf, 4)));
  context.SetOCGState(Obj(pdf, 4), true, true);
  EXPECT_EQ(log, (std::vector<std::string>{"first on", "second on"}));

  // An observer removed by an earlier one during the walk is not told; one
  // added during it waits for the next change.
  log.clear();
  PDF_AddOCStateObserver(&third);
  first.remove_on_call = &second;
  context.SetOCGState(Obj(pdf, 4), false, true);
  EXPECT_EQ(log, (std::vector<std::string>{"first off", "third off"}));
  context.SetOCGState(nullptr, true, true);
  PDF_RemoveOCStateObserver(&first);
  PDF_RemoveOCStateObserver(&third);
  PDF_RemoveOCStateObserver(&third);  // absent: nothing
}

TEST(OCContext, CopyAndMergeStates) {
  // g4 has an explicit print state (PrintState ON), g5 none.
  OpenedPdf pdf(Objects("<< /OCGs [4 0 R 5 0 R 6 0 R] /D << >> >>", "<< >>",
                        {"<< /Type /OCG /Usage << /Print << /PrintState /ON >> >> >>",
                         "<< /Type /OCG >>", "<< /Type /OCG >>"}));
  CPDF_Dictionary* g4 = Obj(pdf, 4);
  CPDF_Dictionary* g5 = Obj(pdf, 5);
  CPDF_Dictionary* g6 = Obj(pdf, 6);
  CPDF_OCContext view(pdf.document(), PDF_OCUsageView);
  view.SetOCGState(g4, false, false);
  view.SetOCGState(g5, false, false);

  CPDF_OCContext thumbnails(pdf.document(), PDF_OCUsageView);
  thumbnails.SetOCGState(g6, false, false);
  thumbnails.CopyStates(view);
  EXPECT_FALSE(thumbnails.GetOCGVisible(g4));
  EXPECT_FALSE(thumbnails.GetOCGVisible(g5));
  EXPECT_TRUE(thumbnails.GetOCGVisible(g6));  // the copy emptied the cache first

  CPDF_OCContext print(pdf.document(), PDF_OCUsagePrint);
  EXPECT_TRUE(print.GetOCGVisible(g6));
  view.SetOCGState(g6, false, false);
  print.MergeStates(view);
  EXPECT_TRUE(print.GetOCGVisible(g4));   // explicit print state kept
  EXPECT_FALSE(print.GetOCGVisible(g5));  // taken from the view
  EXPECT_FALSE(print.GetOCGVisible(g6));  // cached here, replaced by the view's

  CPDF_OCContext other_view(pdf.document(), PDF_OCUsageView);
  other_view.MergeStates(view);  // same usage: nothing
  EXPECT_TRUE(other_view.GetOCGVisible(g5));
}

TEST(OCContext, ObjectsCheckEveryOCMark) {
  OpenedPdf pdf(Objects("<< /OCGs [4 0 R 5 0 R] /D << /OFF [5 0 R] >> >>", "<< >>",
                        {"<< /Type /OCG >>", "<< /Type /OCG >>"}));
  CPDF_OCContext context(pdf.document(), PDF_OCUsageView);
  CPDF_PathObject unmarked;
  EXPECT_TRUE(IPDF_OCContext::CheckObjectVisible(&context, &unmarked));
  CPDF_PathObject shown;
  shown.content_mark_.GetModify()->AddMark("OC", Obj(pdf, 4), false);
  shown.content_mark_.GetModify()->AddMark("Span", nullptr, false);
  EXPECT_TRUE(IPDF_OCContext::CheckObjectVisible(&context, &shown));
  // Inside a visible layer, but also inside a hidden one.
  CPDF_PathObject hidden;
  hidden.content_mark_.GetModify()->AddMark("OC", Obj(pdf, 4), false);
  hidden.content_mark_.GetModify()->AddMark("OC", Obj(pdf, 5), false);
  EXPECT_FALSE(IPDF_OCContext::CheckObjectVisible(&context, &hidden));
  // Only the "OC" tag counts.
  CPDF_PathObject other_tag;
  other_tag.content_mark_.GetModify()->AddMark("Layer", Obj(pdf, 5), false);
  EXPECT_TRUE(IPDF_OCContext::CheckObjectVisible(&context, &other_tag));
  EXPECT_STREQ(PDF_OCUsageTypeName(PDF_OCUsageExport), "Export");
  EXPECT_STREQ(PDF_OCUsageTypeName(7), "View");
}

}  // namespace
}  // namespace occontext_test
