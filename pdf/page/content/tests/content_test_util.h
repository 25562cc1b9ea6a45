// Helpers of the content tests: a font with fixed metrics, a parse of
// content text into an object list, and a text recording of the objects.
#ifndef PDF_PAGE_CONTENT_TESTS_CONTENT_TEST_UTIL_H_
#define PDF_PAGE_CONTENT_TESTS_CONTENT_TEST_UTIL_H_

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/page/content/cpdf_contentinterpreter.h"
#include "pdf/page/cpdf_docpagedata.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_pageobjectlist.h"
#include "pdf/page/cpdf_pathobject.h"
#include "pdf/page/cpdf_textobject.h"
#include "pdf/page/tests/page_test_util.h"

namespace content_test {

// Every glyph advances 500 and has the box 0..500 x -200..700 (thousandths).
class FixedFont final : public CPDF_Font {
 public:
  explicit FixedFont(KL_INT32 kind = kType1, bool vertical = false) : vertical_(vertical) {
    font_type_ = kind;
  }
  KL_INT32 CodeToGlyph(KL_DWORD code, bool*) override { return static_cast<KL_INT32>(code); }
  KL_INT32 CodeAdvance(KL_DWORD, KL_INT32) override { return 500; }
  void CodeBox(KL_DWORD, PDF_FontRect& rect, KL_INT32) override {
    rect = PDF_FontRect{0, 700, 500, -200};
  }
  bool IsVertical() const override { return vertical_; }
  bool LoadFontDict() override { return true; }
  char16_t CodeToUnicode(KL_DWORD code) const override { return static_cast<char16_t>(code); }
  KL_INT32 UnicodeToCode(KL_DWORD unicode) const override { return static_cast<KL_INT32>(unicode); }

 private:
  bool vertical_;
};

inline std::string Num(KL_FLOAT v) {
  char buffer[32];
  snprintf(buffer, sizeof(buffer), "%g", static_cast<double>(v) == 0 ? 0.0 : v);
  return buffer;
}

inline std::string Color(const CPDF_Color& color) {
  if (color.IsNull() || !color.GetColorSpace()) return "none";
  const CPDF_ColorSpace* space = color.GetColorSpace();
  std::string out = "cs" + std::to_string(space->GetFamily());
  if (color.IsPattern()) {
    out += " pattern";
    return out;
  }
  for (KL_INT32 i = 0; i < space->CountComponents(); ++i) out += " " + Num(color.GetBuffer()[i]);
  return out;
}

inline std::string PathText(const CKL_PathData* path) {
  std::string out;
  if (!path) return out;
  for (KL_INT32 i = 0; i < path->GetPointCount(); ++i) {
    const KL_INT32 flag = path->GetFlag(i);
    const KL_INT32 type = flag & KL_PT_TYPE;
    out += type == KL_PT_MOVETO ? "M" : type == KL_PT_LINETO ? "L" : "C";
    out += Num(path->GetPointX(i)) + "," + Num(path->GetPointY(i));
    if (flag & KL_PT_CLOSEFIGURE) out += "z";
    out += i + 1 < path->GetPointCount() ? " " : "";
  }
  return out;
}

inline std::string ClipText(const CPDF_ClipPath& clip) {
  std::string out;
  for (KL_INT32 i = 0; i < clip.GetPathCount(); ++i) {
    out += " clip" + std::to_string(clip.GetClipType(i)) + "[" +
           PathText(clip.GetPath(i).GetObject()) + "]";
  }
  if (clip.GetTextCount()) out += " cliptexts=" + std::to_string(clip.GetTextCount());
  return out;
}

// One line per object: kind, paint, path or codes with origins, colours,
// matrix and clip.
inline std::string Record(const CPDF_PageObjectList& list) {
  std::string out;
  for (KL_POSITION pos = list.GetFirstObjectPosition(); pos;) {
    const CPDF_PageObject* object = list.GetNextObject(pos);
    if (object->GetType() == CPDF_PageObject::kPath) {
      const auto* path = static_cast<const CPDF_PathObject*>(object);
      out += "path fill" + std::to_string(path->fill_type_) + (path->stroke_ ? " stroke" : "") +
             " [" + PathText(path->path_.GetObject()) + "]";
      const CKL_Matrix& m = path->matrix_;
      if (!(m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.e == 0 && m.f == 0)) {
        out += " m=" + Num(m.a) + "," + Num(m.b) + "," + Num(m.c) + "," + Num(m.d) + "," +
               Num(m.e) + "," + Num(m.f);
      }
    } else if (object->GetType() == CPDF_PageObject::kText) {
      const auto* text = static_cast<const CPDF_TextObject*>(object);
      out += "text @" + Num(text->GetPosX()) + "," + Num(text->GetPosY()) + " [";
      for (KL_INT32 i = 0; i < text->CountItems(); ++i) {
        KL_DWORD code = 0;
        KL_FLOAT x = 0, y = 0;
        text->CharAt(i, code, x, y);
        if (code == CPDF_TextObject::kMarker) {
          out += "k" + Num(x);
        } else {
          out += std::string(1, static_cast<char>(code)) + Num(x);
        }
        out += i + 1 < text->CountItems() ? " " : "";
      }
      out += "]";
      const CPDF_TextStateParams* state = text->text_state_.GetObject();
      if (state)
        out += " size" + Num(state->font_size_) + " mode" + std::to_string(state->render_mode_);
    } else {
      out += "object" + std::to_string(object->GetType());
    }
    if (const CPDF_ColorParams* colors = object->color_state_.GetObject()) {
      out +=
          " fill(" + Color(colors->fill_color_) + ") stroke(" + Color(colors->stroke_color_) + ")";
    }
    out += ClipText(object->clip_path_);
    out += "\n";
  }
  return out;
}

// A document with its resources and an object list to parse into.
class ContentFixture {
 public:
  explicit ContentFixture(const std::string& resources = "<< >>",
                          const std::vector<std::string>& objects = {}) {
    doc_.Add(objects);
    std::string text = "1000 0 obj\n" + resources + "\nendobj\n";
    resources_ = doc_.Add({text})->AsDictionary();
    list_.document_ = doc_.get();
    list_.resources_ = resources_;
    list_.page_resources_ = resources_;
  }
  // Registers a font for the Font resource of that name (made a
  // dictionary when missing), owned by the document's page data.
  CPDF_Font* AddFont(const char* name, std::unique_ptr<CPDF_Font> font) {
    CPDF_Dictionary* fonts = resources_->GetDict("Font");
    if (!fonts) {
      resources_->Put("Font", CPDF_Dictionary::Create());
      fonts = resources_->GetDict("Font");
    }
    CPDF_Dictionary* dict = fonts->GetDict(name);
    if (!dict) {
      fonts->Put(name, CPDF_Dictionary::Create());
      dict = fonts->GetDict(name);
      dict->PutName("Type", "Font");
    }
    CPDF_Font* raw = font.release();
    EXPECT_TRUE(doc_->GetPageData()->AddFont(dict, raw));
    return raw;
  }
  // Parses the content into a fresh interpreter over the list.
  CPDF_ContentInterpreter& Parse(const std::string& content,
                                 const CPDF_ContentParseFlags* flags = nullptr,
                                 KL_UINT32 max_objects = 0) {
    interpreter_ = std::make_unique<CPDF_ContentInterpreter>();
    interpreter_->Initialize(doc_.get(), resources_, nullptr, &list_, nullptr, nullptr, flags,
                             nullptr, 0);
    consumed_ = interpreter_->Parse(reinterpret_cast<const KL_BYTE*>(content.data()),
                                    static_cast<KL_UINT32>(content.size()), max_objects);
    return *interpreter_;
  }
  std::string Recording() const { return Record(list_); }
  // Destroys the objects parsed so far.
  void ClearObjects() {
    while (list_.CountObjects()) list_.EraseAt(list_.GetFirstObjectPosition());
  }
  CPDF_PageObjectList& list() { return list_; }
  CPDF_Dictionary* resources() { return resources_; }
  CPDF_Document* document() { return doc_.get(); }
  KL_UINT32 consumed() const { return consumed_; }

 private:
  page_test::TestDocument doc_;
  CPDF_Dictionary* resources_ = nullptr;
  CPDF_PageObjectList list_;
  std::unique_ptr<CPDF_ContentInterpreter> interpreter_;
  KL_UINT32 consumed_ = 0;
};

}  // namespace content_test

#endif  // PDF_PAGE_CONTENT_TESTS_CONTENT_TEST_UTIL_H_
