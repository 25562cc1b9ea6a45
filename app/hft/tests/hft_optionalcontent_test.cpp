// Categories 38 to 42 through GetEntry: visibility contexts and their
// cache, groups and their Usage, group sets with a label, the properties'
// configurations and page walk, and observers told once per change in the
// order they registered.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/hft/tests/hft_pdf_test_support.h"

namespace hft_optionalcontent_test {

using hft_test::Bytes;
using hft_test::Doc;
using hft_test::Wide;

using hft_test::O;

// Groups 3 (g1), 4 (g2), 5 (g3) and 6 (g4, not listed); page 8 uses g1
// directly, g2 twice through membership dictionaries and g4.
const std::vector<std::string> kLayers = {
    "<< /Type /Catalog /Pages 7 0 R /OCProperties << /OCGs [3 0 R 4 0 R 5 0 R] /D << /OFF [4 0 R] "
    "/Order [(Layers) 3 0 R 4 0 R [5 0 R]] >> >> >>",
    "<< >>",
    "<< /Type /OCG /Name (g1) >>",
    "<< /Type /OCG /Name <FEFF00670032> /Intent [/Design /View] /Usage << /CreatorInfo << /Creator "
    "(Maker) /Subtype /Artwork >> /Language << /Lang (de-CH) /Preferred /ON >> /Export << "
    "/ExportState /ON >> /Zoom << /min 0.5 /max 4 >> /Print << /Subtype /Watermark /PrintState "
    "/OFF "
    ">> /View << /ViewState /OFF >> /User << /Type /Org /Name [(A) () (B)] >> /PageElement << "
    "/Subtype /HF >> >> >>",
    "<< /Type /OCG /Name (g3) /Intent /Design >>",
    "<< /Type /OCG /Name (g4) >>",
    "<< /Type /Pages /Kids [8 0 R 9 0 R] /Count 2 >>",
    "<< /Type /Page /Parent 7 0 R /Resources << /Properties << /A 3 0 R /B << /Type /OCMD /OCGs [4 "
    "0 R 6 0 R] >> /C << /Type /OCMD /OCGs 4 0 R >> /D 6 0 R /E << /Type /OCMD >> >> >> >>",
    "<< /Type /Page /Parent 7 0 R >>",
};

TEST(HFTOCContext, StatesCacheAndReset) {
  Doc doc(kLayers);
  ASSERT_TRUE(doc.get());
  HFT_PDFOCContext context = HFT_T(PDFOCContext, New)(doc.get(), 2);
  EXPECT_EQ(HFT_T(PDFOCContext, GetDocument)(context), doc.get());
  EXPECT_EQ(HFT_T(PDFOCContext, GetUsageType)(context), 2);
  EXPECT_TRUE(HFT_T(PDFOCContext, CheckOCGVisible)(context, nullptr));
  EXPECT_TRUE(HFT_T(PDFOCContext, CheckOCGVisible)(context, doc.Dict(3)));
  // Usage Print PrintState OFF decides for printing.
  EXPECT_FALSE(HFT_T(PDFOCContext, CheckOCGVisible)(context, doc.Dict(4)));
  HFT_T(PDFOCContext, SetOCGState)(context, doc.Dict(4), 1, 0);
  EXPECT_TRUE(HFT_T(PDFOCContext, CheckOCGVisible)(context, doc.Dict(4)));
  HFT_T(PDFOCContext, ResetOCContext)(context);
  EXPECT_FALSE(HFT_T(PDFOCContext, CheckOCGVisible)(context, doc.Dict(4)));
  HFT_T(PDFOCContext, SetOCGState)(context, nullptr, 0, 1);
  HFT_T(PDFOCContext, Destroy)(context);
  HFT_T(PDFOCContext, Destroy)(nullptr);

  HFT_PDFOCContext view = HFT_T(PDFOCContext, New)(doc.get(), 0);
  EXPECT_FALSE(HFT_T(PDFOCContext, CheckOCGVisible)(view, doc.Dict(4)));
  // A membership dictionary: any of g1, g2 on.
  HFT_PDFObject any_on = HFT_T(PDFObject, ParseFromString)("<< /Type /OCMD /P /AllOn >>");
  HFT_PDFArray ocgs = HFT_T(PDFArray, New)();
  HFT_T(PDFArray, AddReference)(ocgs, doc.get(), 3);
  HFT_T(PDFArray, AddReference)(ocgs, doc.get(), 5);
  HFT_T(PDFDictionary, SetAt)
  (HFT_T(PDFObject, GetDict)(any_on), "OCGs", reinterpret_cast<HFT_PDFObject>(ocgs));
  EXPECT_TRUE(HFT_T(PDFOCContext, CheckOCGVisible)(view, HFT_T(PDFObject, GetDict)(any_on)));
  HFT_T(PDFOCContext, SetOCGState)(view, doc.Dict(5), 0, 0);
  EXPECT_FALSE(HFT_T(PDFOCContext, CheckOCGVisible)(view, HFT_T(PDFObject, GetDict)(any_on)));
  HFT_T(PDFObject, Release)(any_on);
  HFT_T(PDFOCContext, Destroy)(view);
}

TEST(HFTOCGroup, NameIntentAndUsage) {
  Doc doc(kLayers);
  HFT_PDFOCGroup g2 = HFT_T(PDFOCGroup, New)(doc.Dict(4));
  HFT_PDFOCGroup g1 = HFT_T(PDFOCGroup, New)(doc.Dict(3));
  HFT_PDFOCGroup empty = HFT_T(PDFOCGroup, New)(nullptr);
  Wide name(u"kept");
  EXPECT_TRUE(HFT_T(PDFOCGroup, GetName)(g2, &name.h));
  EXPECT_EQ(name.str(), u"g2");
  EXPECT_FALSE(HFT_T(PDFOCGroup, GetName)(empty, &name.h));
  EXPECT_EQ(name.str(), u"g2");
  HFT_T(PDFOCGroup, SetName)(g1, u"\u00e9t\u00e9");
  EXPECT_TRUE(HFT_T(PDFOCGroup, GetName)(g1, &name.h));
  EXPECT_EQ(name.str(), u"\u00e9t\u00e9");

  struct IntentCase {
    HFT_PDFOCGroup group;
    const char* intent;
    KL_BOOL has;
  } intents[] = {{g1, "View", 1}, {g1, "Design", 0}, {g2, "Design", 1},
                 {g2, "View", 1}, {g2, "Print", 0},  {empty, "View", 0}};
  for (const IntentCase& c : intents)
    EXPECT_EQ(HFT_T(PDFOCGroup, HasIntent)(c.group, c.intent), c.has) << c.intent;

  Wide creator;
  Bytes subtype;
  EXPECT_TRUE(HFT_T(PDFOCGroup, GetCreatorInfo)(g2, &creator.h, &subtype.h));
  EXPECT_EQ(creator.str(), u"Maker");
  EXPECT_EQ(subtype.str(), "Artwork");
  Wide lang;
  KL_BOOL preferred = 0;
  EXPECT_TRUE(HFT_T(PDFOCGroup, GetLanguageInfo)(g2, &lang.h, &preferred));
  EXPECT_EQ(lang.str(), u"de-CH");
  EXPECT_EQ(preferred, 1);
  EXPECT_TRUE(HFT_T(PDFOCGroup, GetExportState)(g2));
  float low = -1, high = -1;
  EXPECT_TRUE(HFT_T(PDFOCGroup, GetZoomRange)(g2, &low, &high));
  EXPECT_EQ(low, 0.5f);
  EXPECT_EQ(high, 4.0f);
  KL_BOOL print = 1;
  Bytes print_type;
  EXPECT_TRUE(HFT_T(PDFOCGroup, GetPrintInfo)(g2, &print_type.h, &print));
  EXPECT_EQ(print_type.str(), "Watermark");
  EXPECT_EQ(print, 0);
  EXPECT_FALSE(HFT_T(PDFOCGroup, GetViewState)(g2));
  Bytes user_type;
  HFT_WideStringArray users = HFT_T(WideStringArray, New)();
  EXPECT_TRUE(HFT_T(PDFOCGroup, GetUserInfo)(g2, &user_type.h, &users));
  EXPECT_EQ(user_type.str(), "Org");
  EXPECT_EQ(HFT_T(WideStringArray, GetSize)(users), 2);
  Bytes element;
  EXPECT_TRUE(HFT_T(PDFOCGroup, GetPageElementType)(g2, &element.h));
  EXPECT_EQ(element.str(), "HF");

  // Without Usage every reader answers 0 and writes nothing.
  Bytes untouched(std::string("x"));
  KL_BOOL flag = 7;
  EXPECT_FALSE(HFT_T(PDFOCGroup, GetCreatorInfo)(g1, &creator.h, &untouched.h));
  EXPECT_FALSE(HFT_T(PDFOCGroup, GetLanguageInfo)(g1, &lang.h, &flag));
  EXPECT_FALSE(HFT_T(PDFOCGroup, GetExportState)(g1));
  EXPECT_FALSE(HFT_T(PDFOCGroup, GetZoomRange)(g1, &low, &high));
  EXPECT_FALSE(HFT_T(PDFOCGroup, GetPrintInfo)(g1, &untouched.h, &flag));
  EXPECT_FALSE(HFT_T(PDFOCGroup, GetViewState)(g1));
  EXPECT_FALSE(HFT_T(PDFOCGroup, GetUserInfo)(g1, &untouched.h, &users));
  EXPECT_FALSE(HFT_T(PDFOCGroup, GetPageElementType)(empty, &untouched.h));
  EXPECT_EQ(untouched.str(), "x");
  EXPECT_EQ(flag, 7);
  EXPECT_EQ(HFT_T(WideStringArray, GetSize)(users), 2);
  EXPECT_EQ(HFT_T(PDFOCGroup, GetDict)(g2), doc.Dict(4));
  HFT_T(WideStringArray, Release)(users);
  for (HFT_PDFOCGroup g : {g1, g2, empty}) HFT_T(PDFOCGroup, Destroy)(g);
}

TEST(HFTOCGroupSet, LabelledOrderAndSingleGroup) {
  Doc doc(kLayers);
  HFT_PDFOCProperties properties = HFT_T(PDFOCProperties, New)(doc.get());
  HFT_PDFOCGroupSet order = HFT_T(PDFOCGroupSet, New)(nullptr);
  HFT_T(PDFOCProperties, GetOrder)(properties, &order);
  EXPECT_EQ(HFT_T(PDFOCGroupSet, CountElements)(order), 3);
  HFT_PDFOCGroup group = HFT_T(PDFOCGroup, New)(nullptr);
  HFT_T(PDFOCGroupSet, GetGroup)(order, 0, &group);
  EXPECT_EQ(HFT_T(PDFOCGroup, GetDict)(group), doc.Dict(3));
  HFT_T(PDFOCGroupSet, GetGroup)(order, 2, &group);
  EXPECT_EQ(HFT_T(PDFOCGroup, GetDict)(group), nullptr);
  EXPECT_EQ(HFT_T(PDFOCGroupSet, FindGroup)(order, doc.Dict(3)), 1);
  EXPECT_EQ(HFT_T(PDFOCGroupSet, FindGroup)(order, doc.Dict(5)), -1);
  EXPECT_EQ(HFT_T(PDFOCGroupSet, FindGroup)(order, nullptr), -1);
  EXPECT_TRUE(HFT_T(PDFOCGroupSet, IsSubGroupSet)(order, 3));
  EXPECT_FALSE(HFT_T(PDFOCGroupSet, IsSubGroupSet)(order, 2));
  Wide label;
  EXPECT_TRUE(HFT_T(PDFOCGroupSet, GetLabel)(order, &label.h));
  EXPECT_EQ(label.str(), u"Layers");
  HFT_PDFOCGroupSet sub = HFT_T(PDFOCGroupSet, New)(nullptr);
  HFT_T(PDFOCGroupSet, GetSubGroupSet)(order, 2, &sub);
  EXPECT_EQ(HFT_T(PDFOCGroupSet, CountElements)(sub), 1);
  EXPECT_FALSE(HFT_T(PDFOCGroupSet, GetLabel)(sub, &label.h));
  HFT_T(PDFOCGroupSet, GetGroup)(sub, 0, &group);
  EXPECT_EQ(HFT_T(PDFOCGroup, GetDict)(group), doc.Dict(5));

  HFT_PDFOCGroupSet single = HFT_T(PDFOCGroupSet, New)(doc.Object(6));
  EXPECT_EQ(HFT_T(PDFOCGroupSet, CountElements)(single), 1);
  EXPECT_EQ(HFT_T(PDFOCGroupSet, FindGroup)(single, doc.Dict(6)), 0);
  EXPECT_EQ(HFT_T(PDFOCGroupSet, FindGroup)(single, doc.Dict(3)), -1);
  HFT_T(PDFOCGroupSet, GetGroup)(single, 0, &group);
  EXPECT_EQ(HFT_T(PDFOCGroup, GetDict)(group), doc.Dict(6));
  HFT_T(PDFOCGroupSet, GetGroup)(single, 1, &group);
  EXPECT_EQ(HFT_T(PDFOCGroup, GetDict)(group), nullptr);
  EXPECT_FALSE(HFT_T(PDFOCGroupSet, IsSubGroupSet)(single, 0));
  HFT_PDFOCGroupSet none = HFT_T(PDFOCGroupSet, New)(nullptr);
  EXPECT_EQ(HFT_T(PDFOCGroupSet, CountElements)(none), 0);
  for (HFT_PDFOCGroupSet s : {order, sub, single, none}) HFT_T(PDFOCGroupSet, Destroy)(s);
  HFT_T(PDFOCGroup, Destroy)(group);
  HFT_T(PDFOCProperties, Destroy)(properties);
}

TEST(HFTOCProperties, ConfigurationsGroupsAndPages) {
  Doc doc(kLayers);
  HFT_PDFOCProperties properties = HFT_T(PDFOCProperties, New)(doc.get());
  EXPECT_EQ(HFT_T(PDFOCProperties, GetDocument)(properties), doc.get());
  EXPECT_EQ(HFT_T(PDFOCProperties, CountConfigs)(properties), 1);
  EXPECT_NE(HFT_T(PDFOCProperties, GetConfig)(properties, 0), nullptr);
  EXPECT_EQ(HFT_T(PDFOCProperties, GetConfig)(properties, 1), nullptr);
  EXPECT_EQ(HFT_T(PDFOCProperties, GetConfig)(properties, -1), nullptr);
  EXPECT_TRUE(HFT_T(PDFOCProperties, IsOCGroup)(properties, doc.Dict(4)));
  EXPECT_FALSE(HFT_T(PDFOCProperties, IsOCGroup)(properties, doc.Dict(6)));

  HFT_PtrArray groups = HFT_T(PtrArray, New)();
  EXPECT_EQ(HFT_T(PDFOCProperties, GetOCGroups)(properties, &groups, -1), 3);
  // Page 0: A gives g1, B's known g2, C's single g2; D and B's g4 are not
  // listed and E names none. Duplicates stay; the count is the array's.
  HFT_T(PtrArray, RemoveAll)(groups);
  HFT_T(PtrArray, Add)(groups, nullptr);
  EXPECT_EQ(HFT_T(PDFOCProperties, GetOCGroups)(properties, &groups, 0), 4);
  std::vector<void*> found;
  for (int32_t i = 1; i < HFT_T(PtrArray, GetSize)(groups); ++i)
    found.push_back(HFT_T(PtrArray, GetAt)(groups, i));
  std::vector<void*> listed;
  for (uint32_t objnum : {3u, 4u, 4u}) listed.push_back(doc.Dict(objnum));
  std::sort(found.begin(), found.end());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(found, listed);
  HFT_T(PtrArray, RemoveAll)(groups);
  EXPECT_EQ(HFT_T(PDFOCProperties, GetOCGroups)(properties, &groups, 1), 0);

  HFT_PtrArray pages = HFT_T(PtrArray, New)();
  EXPECT_EQ(HFT_T(PDFOCProperties, GetOCGroupPages)(properties, doc.Dict(4), &pages), 1);
  EXPECT_EQ(HFT_T(PtrArray, GetAt)(pages, 0), doc.Dict(8));
  EXPECT_EQ(HFT_T(PDFOCProperties, GetOCGroupPages)(properties, doc.Dict(5), &pages), 0);
  EXPECT_EQ(HFT_T(PDFOCProperties, GetOCGroupPages)(properties, nullptr, &pages), 0);
  EXPECT_TRUE(HFT_T(PDFOCProperties, IsOCGInPage)(properties, doc.Dict(8), doc.Dict(4)));
  EXPECT_FALSE(HFT_T(PDFOCProperties, IsOCGInPage)(properties, doc.Dict(9), doc.Dict(4)));
  HFT_T(PtrArray, Release)(groups);
  HFT_T(PtrArray, Release)(pages);
  HFT_T(PDFOCProperties, Destroy)(properties);

  Doc bare({"<< /Type /Catalog >>"});
  HFT_PDFOCProperties nothing = HFT_T(PDFOCProperties, New)(bare.get());
  EXPECT_EQ(HFT_T(PDFOCProperties, CountConfigs)(nothing), 0);
  HFT_PDFOCGroupSet order = HFT_T(PDFOCGroupSet, New)(bare.Object(1));
  HFT_T(PDFOCProperties, GetOrder)(nothing, &order);
  EXPECT_EQ(HFT_T(PDFOCGroupSet, CountElements)(order), 0);
  HFT_T(PDFOCGroupSet, Destroy)(order);
  HFT_T(PDFOCProperties, Destroy)(nothing);
}

// What the observers were told, in order.
std::vector<std::string>& Told() {
  static std::vector<std::string> told;
  return told;
}
void Record(const char* who, HFT_PDFDocument, HFT_PDFOCGroup group, KL_BOOL visible) {
  Wide name;
  HFT_T(PDFOCGroup, GetName)(group, &name.h);
  const std::u16string text = name.str();
  Told().push_back(std::string(who) + ":" + std::string(text.begin(), text.end()) + "=" +
                   std::to_string(visible));
}
void First(HFT_PDFDocument doc, HFT_PDFOCGroup group, KL_BOOL visible) {
  Record("first", doc, group, visible);
}
void Second(HFT_PDFDocument doc, HFT_PDFOCGroup group, KL_BOOL visible) {
  Record("second", doc, group, visible);
}

TEST(HFTOCNotify, ToldOncePerChangeInRegistrationOrder) {
  Doc doc(kLayers);
  Told().clear();
  HFT_PDFOCNotify second = HFT_T(PDFOCNotify, New)(Second);
  HFT_PDFOCNotify first = HFT_T(PDFOCNotify, New)(First);
  HFT_T(PDFOCProperties, AddOCNotify)(0, second);
  HFT_T(PDFOCProperties, AddOCNotify)(0, first);
  HFT_T(PDFOCProperties, AddOCNotify)(0, second);
  HFT_PDFOCContext context = HFT_T(PDFOCContext, New)(doc.get(), 0);
  HFT_T(PDFOCContext, SetOCGState)(context, doc.Dict(3), 0, 1);  // on to off
  HFT_T(PDFOCContext, SetOCGState)(context, doc.Dict(3), 0, 1);  // unchanged
  HFT_T(PDFOCContext, SetOCGState)(context, doc.Dict(4), 0, 1);  // off already
  HFT_T(PDFOCContext, SetOCGState)(context, doc.Dict(4), 1, 0);  // no notice asked
  HFT_T(PDFOCContext, SetOCGState)(context, doc.Dict(4), 0, 1);
  HFT_T(PDFOCProperties, RemoveOCNotify)(0, second);
  HFT_T(PDFOCProperties, RemoveOCNotify)(0, second);
  HFT_T(PDFOCContext, SetOCGState)(context, doc.Dict(3), 1, 1);
  HFT_T(PDFOCProperties, RemoveOCNotify)(0, first);
  HFT_T(PDFOCContext, SetOCGState)(context, doc.Dict(3), 0, 1);
  const std::vector<std::string> expected = {"second:g1=0", "first:g1=0", "second:g2=0",
                                             "first:g2=0", "first:g1=1"};
  EXPECT_EQ(Told(), expected);
  HFT_T(PDFOCContext, Destroy)(context);
  HFT_T(PDFOCNotify, Destroy)(first);
  HFT_T(PDFOCNotify, Destroy)(second);
}

}  // namespace hft_optionalcontent_test

namespace hft_optionalcontent_test {

// Null handles and holders of null: zero answers, nothing written, no
// crash.
TEST(HFTOCEmpty, HoldersOfNothingAnswerZero) {
  EXPECT_TRUE(HFT_T(PDFOCContext, CheckOCGVisible)(nullptr, nullptr));
  EXPECT_EQ(HFT_T(PDFOCContext, GetDocument)(nullptr), nullptr);
  HFT_T(PDFOCContext, ResetOCContext)(nullptr);
  HFT_T(PDFOCContext, SetOCGState)(nullptr, nullptr, 1, 1);
  HFT_PDFOCContext bare = HFT_T(PDFOCContext, New)(nullptr, 7);
  HFT_PDFObject group = HFT_T(PDFObject, ParseFromString)("<< /Type /OCG >>");
  EXPECT_TRUE(HFT_T(PDFOCContext, CheckOCGVisible)(bare, HFT_T(PDFObject, GetDict)(group)));
  HFT_T(PDFOCContext, Destroy)(bare);
  HFT_T(PDFObject, Release)(group);
  for (HFT_PDFOCGroup g : {static_cast<HFT_PDFOCGroup>(nullptr), HFT_T(PDFOCGroup, New)(nullptr)}) {
    HFT_T(PDFOCGroup, SetName)(g, u"x");
    EXPECT_FALSE(HFT_T(PDFOCGroup, GetName)(g, nullptr));
    EXPECT_FALSE(HFT_T(PDFOCGroup, HasIntent)(g, nullptr));
    EXPECT_FALSE(HFT_T(PDFOCGroup, GetExportState)(g));
    EXPECT_FALSE(HFT_T(PDFOCGroup, GetViewState)(g));
    EXPECT_FALSE(HFT_T(PDFOCGroup, GetZoomRange)(g, nullptr, nullptr));
    EXPECT_FALSE(HFT_T(PDFOCGroup, GetUserInfo)(g, nullptr, nullptr));
    HFT_T(PDFOCGroup, Destroy)(g);
  }
  for (HFT_PDFOCGroupSet s :
       {static_cast<HFT_PDFOCGroupSet>(nullptr), HFT_T(PDFOCGroupSet, New)(nullptr)}) {
    EXPECT_EQ(HFT_T(PDFOCGroupSet, CountElements)(s), 0);
    EXPECT_FALSE(HFT_T(PDFOCGroupSet, IsSubGroupSet)(s, -1));
    EXPECT_EQ(HFT_T(PDFOCGroupSet, FindGroup)(s, nullptr), -1);
    EXPECT_FALSE(HFT_T(PDFOCGroupSet, GetLabel)(s, nullptr));
    HFT_T(PDFOCGroupSet, GetGroup)(s, -1, nullptr);
    HFT_T(PDFOCGroupSet, GetSubGroupSet)(s, 0, nullptr);
    HFT_T(PDFOCGroupSet, Destroy)(s);
  }
  HFT_PtrArray list = HFT_T(PtrArray, New)();
  EXPECT_EQ(HFT_T(PDFOCProperties, GetOCGroups)(nullptr, &list, -1), 0);
  EXPECT_EQ(HFT_T(PDFOCProperties, CountConfigs)(nullptr), 0);
  EXPECT_EQ(HFT_T(PDFOCProperties, GetConfig)(nullptr, 0), nullptr);
  EXPECT_FALSE(HFT_T(PDFOCProperties, IsOCGroup)(nullptr, nullptr));
  EXPECT_EQ(HFT_T(PDFOCProperties, GetOCGroupPages)(nullptr, nullptr, &list), 0);
  HFT_PDFOCProperties none = HFT_T(PDFOCProperties, New)(nullptr);
  EXPECT_EQ(HFT_T(PDFOCProperties, GetOCGroups)(none, &list, 0), 0);
  EXPECT_EQ(HFT_T(PDFOCProperties, GetOCGroups)(none, nullptr, -1), 0);
  HFT_T(PDFOCProperties, GetOrder)(none, nullptr);
  HFT_T(PDFOCProperties, Destroy)(none);
  HFT_T(PDFOCProperties, AddOCNotify)(0, nullptr);
  HFT_T(PDFOCProperties, RemoveOCNotify)(0, nullptr);
  HFT_T(PDFOCNotify, Destroy)(nullptr);
  EXPECT_EQ(HFT_T(PtrArray, GetSize)(list), 0);
  HFT_T(PtrArray, Release)(list);
}

}  // namespace hft_optionalcontent_test
