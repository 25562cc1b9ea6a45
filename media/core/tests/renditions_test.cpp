// The Renditions name tree kept by the media objects: sorted insertion that
// name-tree lookups find, removal by name and by value, a Kids-only root;
// detaching Rendition actions and finding their trigger keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/core/media_renditions.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/interactive/cpdf_nametree.h"
#include "pdf/interactive/cpdf_rendition.h"
#include "pdf/interactive/tests/interactive_test_util.h"

namespace media_core_test {
namespace {

using interactive_test::OpenedPdf;

CPDF_Rendition RenditionAt(CPDF_Document* doc, KL_UINT32 objnum) {
  return CPDF_Rendition(doc->GetObjectTable()->GetObject(objnum)->AsDictionary());
}

// The keys of the top-level array, and whether each value is the object.
std::vector<std::string> Pairs(CPDF_Document* doc) {
  std::vector<std::string> out;
  CPDF_Array* array = doc->GetRoot()->GetDict("Names")->GetDict("Renditions")->GetArray("Names");
  for (int i = 0; i + 1 < array->GetCount(); i += 2) {
    const CPDF_Object* value = array->GetRawValue(i + 1);
    const bool is_ref = value->GetType() == CPDF_Object::kReference;
    const KL_UINT32 target =
        is_ref ? static_cast<const CPDF_Reference*>(value)->GetRefObjNum() : value->GetObjNum();
    out.push_back(std::string(array->GetValue(i)->GetWideText().UTF8Encode()) + "=" +
                  std::to_string(target) + (is_ref ? "R" : ""));
  }
  return out;
}

TEST(RenditionsTree, AddsInKeyOrderOnceAndLookupsFindEveryName) {
  OpenedPdf pdf({"<< /Type /Catalog >>", "<< /S /MR /N (b) >>", "<< /S /MR /N (a) >>",
                 "<< /S /MR /N (c) >>"});
  CPDF_Document* doc = pdf.document();
  ASSERT_TRUE(doc);
  for (KL_UINT32 objnum : {2u, 3u, 4u, 3u}) {
    Media_SetRenditionNamed(doc, RenditionAt(doc, objnum), true);
  }
  EXPECT_EQ(Pairs(doc), (std::vector<std::string>{"a=3R", "b=2R", "c=4R"}));
  // "Names" and "Renditions" are indirect, the array direct.
  EXPECT_EQ(doc->GetRoot()->GetRawValue("Names")->GetType(), CPDF_Object::kReference);
  EXPECT_EQ(doc->GetRoot()->GetDict("Names")->GetRawValue("Renditions")->GetType(),
            CPDF_Object::kReference);
  EXPECT_EQ(
      doc->GetRoot()->GetDict("Names")->GetDict("Renditions")->GetRawValue("Names")->GetType(),
      CPDF_Object::kArray);
  CPDF_NameTree tree(doc, "Renditions");
  for (const char16_t* name : {u"a", u"b", u"c"}) {
    CPDF_Object* value = tree.LookupValue(name);
    ASSERT_TRUE(value) << std::string(CKL_WideString(name).UTF8Encode());
    EXPECT_EQ(CPDF_Rendition(value->AsDictionary()).GetName(), CKL_WideString(name));
  }
  for (KL_UINT32 objnum : {2u, 3u, 4u}) {
    EXPECT_EQ(Media_IsRenditionNamed(doc, RenditionAt(doc, objnum)), 1);
  }
}

TEST(RenditionsTree, RemovalDropsEveryPairOfTheNameOrTheValue) {
  OpenedPdf pdf(
      {"<< /Type /Catalog /Names << /Renditions << /Names [(a) 2 0 R (a) 3 0 R (b) 4 0 "
       "R (z) 2 0 R] >> >> >>",
       "<< /S /MR /N (a) >>", "<< /S /MR /N (a) >>", "<< /S /MR /N (b) >>"});
  CPDF_Document* doc = pdf.document();
  ASSERT_TRUE(doc);
  Media_SetRenditionNamed(doc, RenditionAt(doc, 2), false);
  EXPECT_EQ(Pairs(doc), (std::vector<std::string>{"b=4R"}));
  EXPECT_EQ(Media_IsRenditionNamed(doc, RenditionAt(doc, 3)), 0);
  // Removing what is not there changes nothing.
  Media_SetRenditionNamed(doc, RenditionAt(doc, 3), false);
  EXPECT_EQ(Pairs(doc), (std::vector<std::string>{"b=4R"}));
}

TEST(RenditionsTree, KidsOnlyRootGetsNamesBesideItsKids) {
  OpenedPdf pdf({"<< /Type /Catalog /Names << /Renditions << /Kids [5 0 R] >> >> >>",
                 "<< /S /MR /N (a) >>", "<< /S /MR /N (b) >>", "null",
                 "<< /Names [(a) 2 0 R] /Limits [(a) (a)] >>"});
  CPDF_Document* doc = pdf.document();
  ASSERT_TRUE(doc);
  EXPECT_EQ(Media_IsRenditionNamed(doc, RenditionAt(doc, 2)), 0);
  Media_SetRenditionNamed(doc, RenditionAt(doc, 3), true);
  CPDF_Dictionary* root = doc->GetRoot()->GetDict("Names")->GetDict("Renditions");
  EXPECT_TRUE(root->HasKey("Kids"));
  EXPECT_EQ(Pairs(doc), (std::vector<std::string>{"b=3R"}));
}

TEST(RenditionsTree, DocumentWithoutNamesAndDirectRenditions) {
  OpenedPdf pdf({"<< /Type /Catalog >>", "<< /S /MR /N (a) >>"});
  CPDF_Document* doc = pdf.document();
  ASSERT_TRUE(doc);
  Media_SetRenditionNamed(doc, RenditionAt(doc, 2), false);
  EXPECT_FALSE(doc->GetRoot()->HasKey("Names"));
  CPDF_Rendition direct;  // a new direct dictionary: nothing to refer to
  Media_SetRenditionNamed(doc, direct, true);
  EXPECT_FALSE(doc->GetRoot()->HasKey("Names"));
  direct.GetDict()->Release();
  Media_SetRenditionNamed(nullptr, RenditionAt(doc, 2), true);
  Media_SetRenditionNamed(doc, RenditionAt(doc, 2), true);
  EXPECT_EQ(Pairs(doc), (std::vector<std::string>{"a=2R"}));
}

TEST(RenditionActions, DetachRemovesTheActionAndAnEmptiedAA) {
  OpenedPdf pdf(
      {"<< /Type /Catalog >>", "<< /Subtype /Screen /A 3 0 R /AA << /PV 3 0 R /PI 3 0 R >> >>",
       "<< /S /Rendition /AN 2 0 R >>",
       "<< /Subtype /Screen /AA << /PV 5 0 R /PI 5 0 R /U 6 0 R >> >>",
       "<< /S /Rendition /AN 4 0 R >>", "<< /S /Rendition /AN 4 0 R >>", "<< /S /Rendition >>"});
  CPDF_Document* doc = pdf.document();
  ASSERT_TRUE(doc);
  auto dict = [&](KL_UINT32 n) { return doc->GetObjectTable()->GetObject(n)->AsDictionary(); };
  EXPECT_EQ(Media_GetTriggerKey(dict(3)), "PV");
  EXPECT_EQ(Media_DetachRenditionAction(dict(3)), 1);
  EXPECT_FALSE(dict(2)->HasKey("A"));
  EXPECT_FALSE(dict(2)->HasKey("AA"));
  EXPECT_EQ(Media_DetachRenditionAction(dict(3)), 0);

  EXPECT_EQ(Media_DetachRenditionAction(dict(5)), 1);
  ASSERT_TRUE(dict(4)->GetDict("AA"));
  EXPECT_FALSE(dict(4)->GetDict("AA")->HasKey("PV"));
  EXPECT_FALSE(dict(4)->GetDict("AA")->HasKey("PI"));
  EXPECT_TRUE(dict(4)->GetDict("AA")->HasKey("U"));
  EXPECT_EQ(Media_GetTriggerKey(dict(6)), "U");
  EXPECT_EQ(Media_DetachRenditionAction(dict(7)), 0);  // no annotation
  EXPECT_EQ(Media_GetTriggerKey(dict(7)), "");
  EXPECT_EQ(Media_DetachRenditionAction(nullptr), 0);
}

TEST(RenditionActions, TriggerKeysAreSearchedInTheirOrder) {
  OpenedPdf pdf({"<< /Type /Catalog >>",
                 "<< /Subtype /Screen /AA << /PI 3 0 R /Bl 3 0 R /Fo 4 0 R >> >>",
                 "<< /S /Rendition /AN 2 0 R >>", "<< /S /Rendition /AN 2 0 R >>"});
  CPDF_Document* doc = pdf.document();
  ASSERT_TRUE(doc);
  auto dict = [&](KL_UINT32 n) { return doc->GetObjectTable()->GetObject(n)->AsDictionary(); };
  EXPECT_EQ(Media_GetTriggerKey(dict(3)), "Bl");
  EXPECT_EQ(Media_GetTriggerKey(dict(4)), "Fo");
}

}  // namespace
}  // namespace media_core_test
