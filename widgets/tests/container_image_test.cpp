// The scrolling list container, the image and icon widgets and the
// push-button face.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"
#include "widgets/cpwl_imagewnd.h"
#include "widgets/cpwl_listcontainer.h"
#include "widgets/pwl_fieldmarks.h"
#include "widgets/tests/pwl_test_host.h"

namespace container_image_test {

namespace {

std::string S(const CKL_ByteString& text) {
  return std::string(static_cast<const char*>(text), text.GetLength());
}

class FixedItem : public CPWL_Wnd {
 public:
  explicit FixedItem(KL_FLOAT height) : height_(height) {}
  KL_FLOAT GetItemHeight(KL_FLOAT) override { return height_; }

 private:
  KL_FLOAT height_;
};

TEST(ListContainerTest, StacksScrollsAndMeasures) {
  CPWL_ListContainer container;
  CPWL_CreateParam param;
  param.rect = CKL_FloatRect(0, 100, 0, 50);
  param.style = PWL_STYLE_VISIBLE;
  container.Create(param);
  container.SetItemGap(2);
  container.SetTopGap(4);
  container.SetBottomGap(6);
  for (KL_FLOAT height : {10.0f, 20.0f, 30.0f}) {
    FixedItem* item = new FixedItem(height);
    CPWL_CreateParam child = container.GetCreateParam();
    child.parent = &container;
    child.style = PWL_STYLE_VISIBLE | PWL_STYLE_CHILD;
    item->Create(child);
  }
  container.RelayoutFrom(-1);
  const KL_FLOAT tops[3] = {-4, -16, -38};
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(container.GetChild(i)->GetWindowRect().top, tops[i]);
  EXPECT_FLOAT_EQ(container.GetContentArea().bottom, -74);
  EXPECT_FLOAT_EQ(container.MeasureHeight(100), 74);
  EXPECT_FLOAT_EQ(container.MeasureHeight(0), 10) << "top and bottom spacing only";
  container.RelayoutFrom(5);
  EXPECT_FLOAT_EQ(container.GetContentArea().bottom, -74);
  container.SetScrollPos({0, -500});
  EXPECT_FLOAT_EQ(container.GetScrollPos().y, -74);
  container.SetScrollPos({0, 7});
  EXPECT_FLOAT_EQ(container.GetScrollPos().y, 0);
  EXPECT_EQ(container.IndexOfChild(container.GetChild(2)), 2);
  EXPECT_EQ(container.IndexOfChild(&container), -1);
  const CKL_PointF content = container.ClientToContent({10, 40});
  EXPECT_FLOAT_EQ(content.y, -10);
  container.Destroy();
}

class ImageTest : public ::testing::Test {
 protected:
  // A form XObject stream of the given BBox (and Name when not empty).
  CPDF_Stream* MakeStream(KL_FLOAT width, KL_FLOAT height, const char* name) {
    CPDF_Dictionary* dict = CPDF_Dictionary::Create();
    dict->PutRect("BBox", CKL_FloatRect(0, width, 0, height));
    if (*name) dict->PutString("Name", name);
    CPDF_Stream* stream = CPDF_Stream::Create(nullptr, 0, dict);
    streams_.push_back(stream);
    return stream;
  }
  void TearDown() override {
    for (CPDF_Stream* stream : streams_) stream->Release();
    if (fit_) fit_->Release();
  }
  CPDF_Dictionary* Fit(const char* method, bool proportional, bool with_position) {
    fit_ = CPDF_Dictionary::Create();
    fit_->PutName("SW", method);
    fit_->PutName("S", proportional ? "P" : "A");
    if (with_position) {
      CPDF_Array* position = CPDF_Array::Create();
      position->AppendNumber(0);
      position->AppendNumber(1);
      fit_->Put("A", position);
    }
    return fit_;
  }
  std::vector<CPDF_Stream*> streams_;
  CPDF_Dictionary* fit_ = nullptr;
};

TEST_F(ImageTest, ImageStreamText) {
  CPWL_ImageWnd image;
  CPWL_CreateParam param;
  param.rect = CKL_FloatRect(0, 20, 0, 10);
  param.style = PWL_STYLE_VISIBLE;
  image.Create(param);
  EXPECT_EQ(S(image.GetImageStreamText()), "");
  image.SetXObject(MakeStream(5, 5, ""));
  EXPECT_EQ(S(image.GetImageStreamText()), "") << "no alias and no Name";
  image.SetAlias("Img");
  EXPECT_EQ(S(image.GetImageStreamText()),
            "q\n0 0 20 10 re W n\n1 0 0 1 0 0 cm\n1 0 0 1 0 0 cm\n0 g 0 G 1 w /Img Do\nQ\n");
  image.SetXObject(MakeStream(5, 5, "My Icon"));
  image.SetAlias("");
  EXPECT_NE(S(image.GetImageStreamText()).find("/My#20Icon Do\n"), std::string::npos);
  image.Destroy();
}

TEST_F(ImageTest, IconFits) {
  CPWL_IconWnd icon;
  CPWL_CreateParam param;
  param.rect = CKL_FloatRect(0, 20, 0, 20);
  param.style = PWL_STYLE_VISIBLE;
  icon.Create(param);
  KL_FLOAT sx = 0, sy = 0, x = 0, y = 0;
  icon.GetScale(sx, sy);
  EXPECT_EQ(sx, 1) << "no stream";
  icon.SetXObject(MakeStream(100, 50, "I"));
  icon.SetIconFit(Fit("A", true, false));
  icon.GetScale(sx, sy);
  EXPECT_FLOAT_EQ(sx, 0.2f);
  EXPECT_FLOAT_EQ(sy, 0.2f);
  icon.GetImageShift(x, y);
  EXPECT_FLOAT_EQ(x, 0);
  EXPECT_FLOAT_EQ(y, 5) << "centred without A";
  fit_->Release();
  icon.SetXObject(MakeStream(0.5f, 10, "I"));
  icon.SetIconFit(Fit("A", false, false));
  icon.GetScale(sx, sy);
  EXPECT_FLOAT_EQ(sx, 20) << "a BBox narrower than 1 scales against 1";
  fit_->Release();
  icon.SetXObject(MakeStream(10, 10, "I"));
  icon.SetIconFit(Fit("B", false, true));
  icon.GetScale(sx, sy);
  EXPECT_FLOAT_EQ(sx, 1);
  icon.GetImageShift(x, y);
  EXPECT_FLOAT_EQ(x, 0);
  EXPECT_FLOAT_EQ(y, 10);
  icon.Destroy();
}

TEST_F(ImageTest, ButtonFaces) {
  CPDF_Stream* stream = MakeStream(10, 10, "Icon");
  const CKL_FloatRect face(0, 60, 0, 30);
  const CPWL_Color black(PWL_COLORTYPE_GRAY, 0);
  // Icon only: the icon's text inside the clip.
  const std::string only = S(PWL_GetIconCaptionAppStream(face, nullptr, stream, nullptr, u"", black,
                                                         12, PWL_CAPTION_ICON_ONLY));
  EXPECT_EQ(only.substr(0, 18), "q\n0 0 60 30 re W n");
  EXPECT_NE(only.find("/Icon Do\n"), std::string::npos);
  // Without an icon stream and no caption text nothing is drawn.
  EXPECT_EQ(S(PWL_GetIconCaptionAppStream(face, nullptr, nullptr, nullptr, u"", black, 12,
                                          PWL_CAPTION_ICON_ONLY)),
            "");
  EXPECT_EQ(S(PWL_GetIconCaptionAppStream(face, nullptr, stream, nullptr, u"", black, 12, 9)), "");
}

}  // namespace

}  // namespace container_image_test
