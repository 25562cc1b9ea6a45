// Helpers of the content generator tests: one-page documents in memory,
// regeneration of their content, and a listing of page objects that two
// parses of the same drawing must share.
#ifndef PDF_PAGE_TESTS_CONTENTWRITER_TEST_UTIL_H_
#define PDF_PAGE_TESTS_CONTENTWRITER_TEST_UTIL_H_

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/page/cpdf_contentwriter.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_formobject.h"
#include "pdf/page/cpdf_formxobject.h"
#include "pdf/page/cpdf_image.h"
#include "pdf/page/cpdf_imageobject.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pathobject.h"
#include "pdf/page/cpdf_shadingobject.h"
#include "pdf/page/cpdf_textobject.h"
#include "pdf/page/tests/page_test_util.h"

namespace contentwriter_test {

inline std::string Obj(int objnum, const std::string& body) {
  return std::to_string(objnum) + " 0 obj\n" + body + "\nendobj\n";
}

inline std::string Stream(int objnum, const std::string& dict, const std::string& data) {
  return std::to_string(objnum) + " 0 obj\n<<" + dict + " /Length " + std::to_string(data.size()) +
         ">>\nstream\n" + data + "\nendstream\nendobj\n";
}

// The bytes of a stream's memory body.
inline std::string StreamText(const CPDF_Stream* stream) {
  if (!stream || !stream->GetRawData()) return std::string();
  return std::string(reinterpret_cast<const char*>(stream->GetRawData()), stream->GetRawSize());
}

// A document of one page: 1 catalog, 2 pages, 3 the page with the given
// Resources text, 4 its content, 5 a Helvetica font, then the extra
// objects (numbered from 6).
class OnePage {
 public:
  OnePage(const std::string& content, const std::string& resources = "<< /Font << /F1 5 0 R >> >>",
          const std::vector<std::string>& extra = {}) {
    std::vector<std::string> pieces = {
        Obj(1, "<< /Type /Catalog /Pages 2 0 R >>"),
        Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"),
        Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R" +
                   (resources.empty() ? std::string() : " /Resources " + resources) + " >>"),
        Stream(4, "", content),
        Obj(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"),
    };
    pieces.insert(pieces.end(), extra.begin(), extra.end());
    doc_.Add(pieces);
    doc_->SetRootObject(1);
    doc_->RebuildPageList();
    Parse();
  }

  // Parses the page's current content into a new page object list.
  void Parse() {
    page_ = std::make_unique<CPDF_Page>();
    page_->Bind(doc_.get(), PageDict(), false);
    CPDF_ContentParseFlags flags;
    page_->ParseAll(&flags);
  }

  // Writes the parsed objects back and returns the new content.
  std::string Regenerate() {
    CPDF_ContentWriter writer(page_.get());
    writer.WriteContent();
    return StreamText(PageDict()->GetStream("Contents"));
  }

  CPDF_Dictionary* PageDict() { return doc_.Object(3)->AsDictionary(); }
  CPDF_Page* page() { return page_.get(); }
  page_test::TestDocument& doc() { return doc_; }

 private:
  page_test::TestDocument doc_;
  std::unique_ptr<CPDF_Page> page_;
};

// One line per drawing step of a parsed list, with coordinates in page
// space rounded so that two parses of equivalent content give the same
// lines: paths by their device points and paint, text by glyph origins and
// codes, images, shadings and forms by their matrices, every object with
// its colours and clip box.
inline std::string Fmt(double v) {
  char buffer[32];
  const double r = std::round(v * 100) / 100;
  snprintf(buffer, sizeof(buffer), "%.2f", r == 0 ? 0.0 : r);
  return buffer;
}

inline std::string ColorText(const CPDF_Color& color) {
  std::string out;
  KL_INT32 r = 0, g = 0, b = 0;
  if (color.GetPattern()) {
    out += "pattern";
  } else if (color.GetRGB(r, g, b)) {
    out += std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
  }
  return out;
}

inline void ListObjects(const CPDF_PageObjectList& list, const CKL_Matrix& outer,
                        std::vector<std::string>& out) {
  for (KL_POSITION pos = list.GetFirstObjectPosition(); pos;) {
    const CPDF_PageObject* object = list.GetNextObject(pos);
    std::string line;
    const CPDF_ColorParams* colors = object->color_state_.GetObject();
    if (colors)
      line += "fill " + ColorText(colors->fill_color_) + " stroke " +
              ColorText(colors->stroke_color_) + " ";
    if (const CPDF_ExtGStateParams* general = object->general_state_.GetObject())
      line += "alpha " + Fmt(general->fill_alpha_) + "/" + Fmt(general->stroke_alpha_) + " ";
    if (!object->clip_path_.IsNull()) {
      CKL_FloatRect box = object->clip_path_.GetClipBox();
      line += "clip " + Fmt(box.left) + " " + Fmt(box.bottom) + " " + Fmt(box.right) + " " +
              Fmt(box.top) + " ";
    }
    switch (object->GetType()) {
      case CPDF_PageObject::kPath: {
        const auto* path = static_cast<const CPDF_PathObject*>(object);
        CKL_Matrix m = path->matrix_;
        m.Concat(outer);
        line += "path fill " + std::to_string(path->fill_type_) + " stroke " +
                std::to_string(path->stroke_);
        if (const CPDF_GraphStateParams* graph = path->graph_state_.GetObject())
          line += " w " + Fmt(graph->line_width_) + " M " + Fmt(graph->miter_limit_) + " J " +
                  std::to_string(graph->line_cap_) + " j " + std::to_string(graph->line_join_) +
                  " dashes " + std::to_string(graph->dash_count_);
        const CKL_PathData* data = path->path_.GetObject();
        for (KL_INT32 i = 0; data && i < data->GetPointCount(); ++i) {
          KL_FLOAT x = data->GetPointX(i), y = data->GetPointY(i);
          m.TransformPoint(x, y);
          line += " " + Fmt(x) + "," + Fmt(y) + ":" + std::to_string(data->GetFlag(i) & 6);
        }
        break;
      }
      case CPDF_PageObject::kText: {
        const auto* text = static_cast<const CPDF_TextObject*>(object);
        // Text that paints nothing (modes 3 and 7) is left out: a text
        // clip is written as such text, which parses into objects again.
        // Modes 4-6 are written as 0-2 with the clip in the clip path.
        const KL_INT32 mode = text->text_state_.GetObject()->render_mode_ % 4;
        if (mode == 3) continue;
        CKL_Matrix m;
        text->BuildTextMatrix(m);
        m.Concat(outer);
        line += "text mode " + std::to_string(mode);
        for (KL_INT32 i = 0; i < text->CountItems(); ++i) {
          KL_DWORD code = 0;
          KL_FLOAT x = 0, y = 0;
          text->CharAt(i, code, x, y);
          if (code == CPDF_TextObject::kMarker) continue;
          m.TransformPoint(x, y);
          line += " " + std::to_string(code) + "@" + Fmt(x) + "," + Fmt(y);
        }
        break;
      }
      case CPDF_PageObject::kImage: {
        CKL_Matrix m = static_cast<const CPDF_ImageObject*>(object)->matrix_;
        m.Concat(outer);
        line += "image " + Fmt(m.a) + " " + Fmt(m.b) + " " + Fmt(m.c) + " " + Fmt(m.d) + " " +
                Fmt(m.e) + " " + Fmt(m.f);
        break;
      }
      case CPDF_PageObject::kShading: {
        CKL_Matrix m = static_cast<const CPDF_ShadingObject*>(object)->matrix_;
        m.Concat(outer);
        line += "shading " + Fmt(m.e) + " " + Fmt(m.f);
        break;
      }
      case CPDF_PageObject::kForm: {
        const auto* form = static_cast<const CPDF_FormObject*>(object);
        CKL_Matrix m = form->form_matrix_;
        m.Concat(outer);
        out.push_back(line + "form");
        if (form->form_) ListObjects(*form->form_, m, out);
        continue;
      }
    }
    out.push_back(line);
  }
}

inline std::vector<std::string> Listing(const CPDF_PageObjectList& list) {
  std::vector<std::string> out;
  ListObjects(list, CKL_Matrix(), out);
  return out;
}

// Both listings line by line, so a failure names the first step that
// changed.
inline void ExpectSameListing(const std::vector<std::string>& before,
                              const std::vector<std::string>& after) {
  EXPECT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
    if (before[i] != after[i]) {
      ADD_FAILURE() << "object " << i << "\n before: " << before[i] << "\n after:  " << after[i];
      return;
    }
  }
}

}  // namespace contentwriter_test

#endif  // PDF_PAGE_TESTS_CONTENTWRITER_TEST_UTIL_H_
