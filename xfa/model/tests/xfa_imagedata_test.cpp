// Image bytes of XFA images: Base64, MIME kinds, href resolution, loading
// from content and files (never from special files), and margin insets.
#include "xfa/model/pagewidgets/xfa_imagedata.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "base/kl_memory.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/model/tests/xfa_textlayout_test_util.h"
#include "xfa/model/widgetdata/cxfa_contentdata.h"
#include "xfa/widgets/graphics/ckl_graphics.h"

namespace xfa_imagedata_test {

namespace {

// A 4 x 2 PNG: red in the left half, blue in the right.
constexpr char kPngBase64[] =
    "iVBORw0KGgoAAAANSUhEUgAAAAQAAAACCAIAAADwyuo0AAAAE0lEQVR4nGP4z8AARGDiPwMyBwBnsgf5Q2OaZwAAAABJR"
    "U5ErkJggg==";

std::string Decode(const std::string& text) {
  std::string out(text.size() + 1, '\0');
  const size_t n = XFA_Base64Decode(text.c_str(), reinterpret_cast<uint8_t*>(out.data()));
  out.resize(n);
  return out;
}

std::string Encode(const std::string& bytes) {
  char* text = XFA_Base64Encode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  std::string out = text ? text : "<null>";
  KL_Free(text);
  return out;
}

TEST(XFABase64Test, EncodesAndDecodesWithPaddingAndLineBreaks) {
  const struct {
    const char* bytes;
    const char* text;
  } kCases[] = {{"", ""},
                {"f", "Zg=="},
                {"fo", "Zm8="},
                {"foo", "Zm9v"},
                {"foob", "Zm9vYg=="},
                {"fooba", "Zm9vYmE="},
                {"foobar", "Zm9vYmFy"}};
  for (const auto& c : kCases) {
    EXPECT_EQ(Encode(c.bytes), c.text);
    EXPECT_EQ(Decode(c.text), c.bytes);
  }
  // Every byte value round-trips, and line breaks every 76 characters are
  // skipped.
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  const std::string text = Encode(all);
  std::string broken;
  for (size_t i = 0; i < text.size(); i += 76) broken += text.substr(i, 76) + "\r\n";
  EXPECT_EQ(Decode(broken), all);
  // A last incomplete group is dropped; characters outside the alphabet
  // are skipped; a leading "=" ends the text.
  EXPECT_EQ(Decode("Zm9vYg"), "foo");
  EXPECT_EQ(Decode("Zm 9v\tY\xC3\xA9mFy"), "foobar");
  EXPECT_EQ(Decode("====Zm9v"), "");
  EXPECT_EQ(Decode("Z==="), "");
}

TEST(XFAImageTypeTest, OnlyTheListedTypesHaveAKind) {
  const struct {
    const char16_t* type;
    KL_INT32 kind;
  } kCases[] = {{u"image/bmp", 1}, {u"image/jpg", 2},  {u"IMAGE/PNG", 3}, {u"image/gif", 4},
                {u"image/tif", 5}, {u"image/jpeg", 0}, {u"", 0},          {u"image/png ", 0}};
  for (const auto& c : kCases) EXPECT_EQ(XFA_GetImageTypeFromMime(c.type), c.kind);
}

TEST(XFAResolvePathTest, HrefsJoinTheDocumentFolder) {
  const struct {
    const char16_t* document;
    const char16_t* href;
    const char16_t* resolved;
  } kCases[] = {
      {u"C:\\forms\\a.pdf", u"images/logo.png", u"C:\\forms\\images\\logo.png"},
      {u"C:\\forms\\a.pdf", u"..\\logo.png", u"C:\\logo.png"},
      {u"/home/u/forms/a.pdf", u"images/logo.png", u"\\home\\u\\forms\\images\\logo.png"},
      {u"/home/u/forms/a.pdf", u"../../logo.png", u"\\home\\logo.png"},
      {u"/home/u/forms/a.pdf", u"\\logo.png", u"\\home\\u\\forms\\logo.png"},
      {u"C:\\forms\\a.pdf", u"D:\\x.png", u"D:\\x.png"},
      {u"C:\\forms\\a.pdf", u"http://h/x.png", u"http://h/x.png"},
      {u"C:\\forms\\a.pdf", u"ftp://h/x.png", u"ftp://h/x.png"},
      // The scheme test is case-sensitive.
      {u"C:\\forms\\a.pdf", u"HTTP://h/x.png", u"C:\\forms\\HTTP:\\\\h\\x.png"},
      {u"a.pdf", u"x.png", u"a.pdf\\x.png"},
  };
  for (const auto& c : kCases) {
    CKL_WideString path(c.href);
    XFA_ResolveRelativePath(c.document, path);
    EXPECT_TRUE(path == CKL_WideString(c.resolved)) << path.UTF8Encode().operator const char*();
  }
}

TEST(XFAMarginTest, DeflateAndEdgeInsets) {
  CKL_RectF rect{10, 20, 100, 50};
  XFA_DeflateRectByMargin(rect, CXFA_MarginData(nullptr));
  EXPECT_FLOAT_EQ(rect.width, 100);
  std::vector<CXFA_StrokeData> none(8);
  EXPECT_FLOAT_EQ(XFA_GetEdgeInset(none, false, 0), 2.5f);
  EXPECT_FLOAT_EQ(XFA_GetEdgeInset(none, false, 1), 0);
}

class ImageLoadTest : public xfa_textlayout_test::TextLayoutTest {
 protected:
  void SetUp() override {
    TextLayoutTest::SetUp();
    folder =
        std::filesystem::temp_directory_path() / ("xfa_imagedata_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "images");
    const std::string png = Decode(kPngBase64);
    std::ofstream(folder / "images" / "logo.png", std::ios::binary) << png;
    std::ofstream(folder / "logo.png", std::ios::binary) << png;
    mkfifo((folder / "fifo").c_str(), 0600);
    std::filesystem::create_directories(folder / "dir");
    std::string base64_76;
    const std::string text = kPngBase64;
    for (size_t i = 0; i < text.size(); i += 76) base64_76 += text.substr(i, 76) + "&#10;";
    const auto image = [](const std::string& name, const std::string& attrs,
                          const std::string& content) {
      return "<draw name=\"" + name + "\"><value><image " + attrs + ">" + content +
             "</image></value></draw>";
    };
    Run(xfa_textlayout_test::Package(
        image("base64", "contentType=\"image/png\" transferEncoding=\"base64\"", base64_76) +
        image("empty64", "transferEncoding=\"base64\"", "!!!!") +
        image("beside", "href=\"images/logo.png\"", "") +
        image("above", "href=\"..\\logo.png\"", "") + image("fifo", "href=\"fifo\"", "") +
        image("zero", "href=\"zero\"", "") + image("tty", "href=\"tty\"", "") +
        image("folder", "href=\"dir\"", "") + image("missing", "href=\"none.png\"", "") +
        image("nothing", "", "")));
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    TextLayoutTest::TearDown();
  }
  CXFA_ImageData Image(const std::u16string& name) {
    CXFA_LayoutProcessor* processor = view->GetLayoutProcessor();
    CXFA_Node* form = processor ? processor->GetFormRoot() : nullptr;
    CXFA_Node* tmpl = form ? form->GetDocument()->GetPacket(u"template") : nullptr;
    CXFA_Node* draw = xfa_textlayout_test::FindNamed(tmpl, name);
    CXFA_Node* value = draw ? draw->GetChildByElement(0, 163, false) : nullptr;
    return CXFA_ImageData(value ? value->GetFirstChild() : nullptr);
  }
  std::unique_ptr<CKL_Bitmap> Load(const std::u16string& name, const std::string& document) {
    bool shared = true;
    CXFA_ImageData image = Image(name);
    EXPECT_NE(image.GetNode(), nullptr);
    CKL_Bitmap* bitmap =
        XFA_LoadImageData(nullptr, image, CKL_WideString::FromUTF8(document.c_str()), shared);
    EXPECT_FALSE(shared);
    return std::unique_ptr<CKL_Bitmap>(bitmap);
  }
  std::filesystem::path folder;
};

TEST_F(ImageLoadTest, ContentAndFilesBesideTheDocumentLoad) {
  const std::string document = (folder / "a.pdf").string();
  for (const char16_t* name : {u"base64", u"beside", u"above"}) {
    std::unique_ptr<CKL_Bitmap> bitmap = Load(
        name, name == std::u16string(u"above") ? (folder / "images" / "a.pdf").string() : document);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetWidth(), 4);
    EXPECT_EQ(bitmap->GetHeight(), 2);
    EXPECT_EQ(bitmap->GetPixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(bitmap->GetPixel(3, 1) & 0xFFFFFF, 0x0000FFu);
  }
  EXPECT_EQ(Load(u"empty64", document), nullptr);
  EXPECT_EQ(Load(u"missing", document), nullptr);
  EXPECT_EQ(Load(u"nothing", document), nullptr);
}

// A FIFO would block the open, a terminal the read: both, and a folder,
// give null at once.
TEST_F(ImageLoadTest, SpecialFilesGiveNullAtOnce) {
  const std::string document = (folder / "a.pdf").string();
  EXPECT_EQ(Load(u"fifo", document), nullptr);
  EXPECT_EQ(Load(u"folder", document), nullptr);
  // Character devices, reached through the document's folder.
  EXPECT_EQ(Load(u"zero", "/dev/a.pdf"), nullptr);
  EXPECT_EQ(Load(u"tty", "/dev/a.pdf"), nullptr);
}

// The 4 x 2 image (red left, blue right) fitted into a 20 x 20 box at
// (10, 10) and centred vertically is 20 x 10 at y 15; turned copies are
// stretched to the same 20 x 10.
TEST_F(ImageLoadTest, DrawnByAspectAlignmentAndQuarterTurns) {
  std::unique_ptr<CKL_Bitmap> image = Load(u"base64", (folder / "a.pdf").string());
  ASSERT_NE(image, nullptr);
  const KL_UINT32 kRed = 0xFF0000, kBlue = 0x0000FF, kWhite = 0xFFFFFF;
  const struct {
    KL_INT32 rotate;
    KL_UINT32 left_top, right_top, left_bottom, right_bottom;
  } kCases[] = {{0, kRed, kBlue, kRed, kBlue},
                {90, kBlue, kBlue, kRed, kRed},
                {180, kBlue, kRed, kBlue, kRed},
                {270, kRed, kRed, kBlue, kBlue},
                {-90, kRed, kRed, kBlue, kBlue}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.rotate);
    CKL_Bitmap page;
    ASSERT_TRUE(page.Create(40, 40, KL_DIB_Argb));
    page.Clear(0xFFFFFFFF);
    CKL_BitmapDevice device;
    ASSERT_TRUE(device.Attach(&page, 0, false, nullptr, false));
    CKL_Graphics graphics;
    ASSERT_EQ(graphics.Create(&device, true), CKL_Graphics::kOk);
    const CKL_Matrix identity;
    XFA_DrawImageInBox(&graphics, CKL_RectF{10, 10, 20, 20}, &identity, image.get(),
                       XFA_GetEnumByName(u"fit")->value, XFA_GetEnumByName(u"left")->value,
                       XFA_GetEnumByName(u"middle")->value, c.rotate);
    EXPECT_EQ(page.GetPixel(12, 16) & 0xFFFFFF, c.left_top);
    EXPECT_EQ(page.GetPixel(27, 16) & 0xFFFFFF, c.right_top);
    EXPECT_EQ(page.GetPixel(12, 23) & 0xFFFFFF, c.left_bottom);
    EXPECT_EQ(page.GetPixel(27, 23) & 0xFFFFFF, c.right_bottom);
    EXPECT_EQ(page.GetPixel(20, 13) & 0xFFFFFF, kWhite);
    EXPECT_EQ(page.GetPixel(20, 27) & 0xFFFFFF, kWhite);
  }
}

}  // namespace

}  // namespace xfa_imagedata_test
