// The configuration reader over the program's "CONFIGRES" resource and the
// file-filter record.
#include <cstring>
#include <memory>
#include <type_traits>

#include <gtest/gtest.h>

#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_filefilter.h"
#include "app/objects/application/ireader_actionhandler.h"
#include "app/objects/application/ireader_configreader.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "objtest_ids.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/tests/pdf_test_util.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"

namespace small_objects_test {

void RegisterProgramPack() {
  static const bool registered = [] {
    plat::RegisterModuleResources(GetModuleHandleW(nullptr), objtest_pack());
    return true;
  }();
  ASSERT_TRUE(registered);
}

// Byte strings are stored deflated: the registry's codecs inflate them.
class ConfigReaderTest : public pdf_test::CodecRegistrySuite<ConfigReaderTest> {};

TEST_F(ConfigReaderTest, ReadsEachTypeAndRefusesTheRest) {
  RegisterProgramPack();
  CReader_App app;
  CReader_Object* object = app.CreateConfigReader();
  auto* reader = dynamic_cast<IReader_ConfigReader*>(object);
  ASSERT_NE(reader, nullptr);

  int32_t number = 7;
  EXPECT_EQ(reader->GetInteger(100, &number), 1);
  EXPECT_EQ(number, -42);
  CKL_ByteString text("stale");
  EXPECT_EQ(reader->GetString(200, &text), 1);
  EXPECT_EQ(text, "config text");
  CKL_WideString wide(u"stale");
  EXPECT_EQ(reader->GetWideString(300, &wide), 1);
  EXPECT_TRUE(wide == CKL_WideString(u"wide \u00e9t\u00e9"));

  struct Miss {
    uint32_t integer_key, string_key, wide_key;
  };
  // A missing key, then each type asked of another type's entry.
  for (Miss miss : {Miss{999, 999, 999}, Miss{200, 300, 100}}) {
    number = 7;
    EXPECT_EQ(reader->GetInteger(miss.integer_key, &number), 0);
    EXPECT_EQ(number, 7);
    text = CKL_ByteString("stale");
    EXPECT_EQ(reader->GetString(miss.string_key, &text), 0);
    EXPECT_TRUE(text.IsEmpty());
    wide = CKL_WideString(u"stale");
    EXPECT_EQ(reader->GetWideString(miss.wide_key, &wide), 0);
    EXPECT_TRUE(wide.IsEmpty());
  }
  app.DestroyObject(object);
}

TEST(FileFilter, ExtensionAfterTheBar) {
  struct Case {
    const char16_t* filter;
    const char16_t* extension;
  };
  const Case cases[] = {
      {u"PDF Files(*.pdf)|*.pdf", u".pdf"},
      {u"All files", u""},
      {u"Ending in a bar|", u""},
      {u"One after|*", u""},
      {u"FDF|*.fdf;*.xfdf", u".fdf;*.xfdf"},
  };
  for (const Case& c : cases) {
    CReader_FileFilter record(nullptr, CKL_WideString(c.filter));
    EXPECT_TRUE(record.GetFilter() == CKL_WideString(c.filter));
    EXPECT_TRUE(record.GetExtension() == CKL_WideString(c.extension))
        << static_cast<int>(&c - cases);
    EXPECT_EQ(record.GetBlock(), nullptr);
  }
}

TEST(FileFilter, CopiesTheBlockUpToItsSize) {
  uint8_t block[CReader_FileFilter::kBlockSize];
  for (size_t i = 0; i < sizeof(block); ++i) block[i] = static_cast<uint8_t>(0xA0 + i);
  for (uint32_t size : {20u, 12u, 24u}) {
    std::memcpy(block, &size, sizeof(size));
    CReader_FileFilter record(block, CKL_WideString(u"PDF|*.pdf"));
    ASSERT_NE(record.GetBlock(), nullptr);
    EXPECT_NE(record.GetBlock(), block);
    const size_t kept = size < 20 ? size : 20;
    for (size_t i = 0; i < sizeof(block); ++i)
      EXPECT_EQ(record.GetBlock()[i], i < kept ? block[i] : 0) << size << " " << i;
  }
}

}  // namespace small_objects_test

namespace small_objects_test {

// Every slot is abstract: the action framework supplies the runner.
class CountingActionHandler : public IReader_ActionHandler {
 public:
  explicit CountingActionHandler(int* releases) : releases_(releases) {}
  void Release() override {
    ++*releases_;
    delete this;
  }
  int32_t DoAction(const CPDF_Action&, CReader_Document*, CReader_DocView*, int32_t) override {
    return 1;
  }
  int32_t RunDocJavaScript(const CPDF_Action&, CKL_WideString, CReader_Document*,
                           intptr_t) override {
    return 1;
  }
  int32_t DoBookmarkAction(const CPDF_Bookmark*, const CPDF_Action&, int32_t, CReader_Document*,
                           CReader_DocView*) override {
    return 1;
  }
  int32_t DoDocumentAction(const CPDF_Action&, int32_t, CReader_Document*,
                           CReader_DocView*) override {
    return 1;
  }
  int32_t DoScreenAction(const CPDF_Action&, int32_t, CReader_Document*, CReader_DocView*,
                         CReader_Annot*) override {
    return 1;
  }
  int32_t DoLinkAction(const CPDF_Action&, CReader_Document*, CReader_DocView*) override {
    return 1;
  }
  int32_t DoFieldAction(const CPDF_Action&, int32_t, CReader_Document*, CReader_DocView*,
                        CPDF_Field*, CReader_FieldEventData*) override {
    return 1;
  }
  int32_t RunFieldJavaScript(const CPDF_Action&, int32_t, CReader_Document*, CPDF_Field*,
                             CReader_FieldEventData*) override {
    return 1;
  }

 private:
  int* releases_;
};

TEST(ActionHandlerSlotTest, EmptyUntilInstalledThenEndedOnceWithTheApplication) {
  static_assert(std::is_abstract_v<IReader_ActionHandler>);
  int releases = 0;
  {
    CReader_App app;
    IReader_App& slot_owner = app;
    EXPECT_EQ(slot_owner.GetActionHandler(), nullptr);
    auto* handler = new CountingActionHandler(&releases);
    slot_owner.SetActionHandler(handler);
    EXPECT_EQ(slot_owner.GetActionHandler(), handler);
    EXPECT_EQ(releases, 0);
  }
  EXPECT_EQ(releases, 1);
}

}  // namespace small_objects_test
