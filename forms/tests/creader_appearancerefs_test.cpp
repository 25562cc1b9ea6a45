// The index of shared appearance streams against the walk over every
// control it replaces: random forms of shared and own streams, radio groups
// with kids, shared state and appearance dictionaries and broken
// references, edited at random between the questions.
#include "forms/creader_appearancerefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "forms/creader_interform.h"
#include "forms/creader_widget.h"
#include "forms/tests/widget_test_support.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/tests/pdf_test_util.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_formcontrol.h"
#include "pdf/interactive/cpdf_interactiveform.h"

namespace {

constexpr int kStreams = 10;
constexpr int kFirstStream = 5;
// Two shared state dictionaries and one shared appearance dictionary
// follow the streams.
constexpr int kSharedStates = kFirstStream + kStreams;
constexpr int kSharedAP = kSharedStates + 2;

struct RandomForm {
  std::vector<std::string> objects;
  // A number no object has: the table hands it out to the next object it
  // adds.
  int next_number = 0;
};

RandomForm MakeRandomForm(std::mt19937& random) {
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  RandomForm form;
  auto stream_ref = [&] { return std::to_string(kFirstStream + pick(kStreams)) + " 0 R"; };
  // Mostly a stream; now and then a dictionary of the form or a number
  // nothing has yet.
  auto any_ref = [&] {
    switch (pick(8)) {
      case 0:
        return std::to_string(kSharedStates + pick(2)) + " 0 R";
      case 1:
        return std::string("NEXT 0 R");
      default:
        return stream_ref();
    }
  };
  auto states = [&] {
    std::string text = "<< ";
    for (int i = pick(4); i > 0; --i)
      text += "/s" + std::to_string(pick(3)) + " " + any_ref() + " ";
    return text + ">>";
  };
  auto appearance = [&] {
    switch (pick(5)) {
      case 0:
        return std::string();
      case 1:
        return " /AP " + std::to_string(kSharedAP) + " 0 R";
      default: {
        std::string text = " /AP << ";
        for (const char* key : {"/N ", "/R ", "/D "}) {
          switch (pick(4)) {
            case 0:
              break;
            case 1:
              text += key + states() + " ";
              break;
            default:
              text += key + any_ref() + " ";
          }
        }
        return text + ">>";
      }
    }
  };
  std::vector<std::string> fields;
  std::vector<std::string> widgets;  // object texts, numbered after the fixed part
  std::vector<int> field_numbers;
  std::vector<int> annot_numbers;
  const int first_field = kSharedAP + 1;
  int next = first_field;
  std::vector<std::string> tail;
  const int count = 4 + pick(10);
  for (int f = 0; f < count; ++f) {
    if (pick(3) == 0) {
      // A radio group of two or three kids.
      const int kids = 2 + pick(2);
      const int parent = next++;
      std::string kid_refs;
      std::vector<std::string> kid_texts;
      for (int k = 0; k < kids; ++k) {
        const int number = parent + 1 + k;
        kid_refs += std::to_string(number) + " 0 R ";
        annot_numbers.push_back(number);
        kid_texts.push_back("<< /Type /Annot /Subtype /Widget /Parent " + std::to_string(parent) +
                            " 0 R /Rect [0 0 10 10]" + appearance() + " >>");
      }
      next += kids;
      tail.push_back("<< /FT /Btn /Ff 49152 /T (r" + std::to_string(f) + ") /Kids [" + kid_refs +
                     "] >>");
      for (auto& text : kid_texts) tail.push_back(text);
      field_numbers.push_back(parent);
    } else {
      const int number = next++;
      tail.push_back("<< /Type /Annot /Subtype /Widget /FT /Tx /T (t" + std::to_string(f) +
                     ") /Rect [0 0 10 10]" + appearance() + " >>");
      field_numbers.push_back(number);
      annot_numbers.push_back(number);
    }
  }
  form.next_number = next;
  std::string field_refs, annot_refs;
  for (int n : field_numbers) field_refs += std::to_string(n) + " 0 R ";
  for (int n : annot_numbers) annot_refs += std::to_string(n) + " 0 R ";
  form.objects.push_back("<< /Type /Catalog /Pages 2 0 R /AcroForm 3 0 R >>");
  form.objects.push_back("<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
  form.objects.push_back("<< /Fields [" + field_refs + "] >>");
  form.objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots [" +
                         annot_refs + "] >>");
  for (int s = 0; s < kStreams; ++s) form.objects.push_back("<< /Length 0 >>\nstream\n\nendstream");
  form.objects.push_back(states());
  form.objects.push_back(states());
  form.objects.push_back("<< /N " + any_ref() + " /D " + states() + " >>");
  for (auto& text : tail) form.objects.push_back(text);
  for (auto& text : form.objects) {
    for (size_t at; (at = text.find("NEXT")) != std::string::npos;)
      text.replace(at, 4, std::to_string(form.next_number));
  }
  return form;
}

// Every control's widget dictionary, with the dictionaries its appearance
// leads to.
std::vector<CPDF_Dictionary*> AppearanceHolders(CPDF_InteractiveForm& form) {
  std::vector<CPDF_Dictionary*> holders;
  for (int32_t i = 0; i < form.CountFields(); ++i) {
    CPDF_Field* field = form.GetField(i);
    for (int32_t j = 0; field && j < field->CountControls(); ++j) {
      CPDF_Dictionary* widget = field->GetControl(j)->GetWidget();
      holders.push_back(widget);
      if (CPDF_Dictionary* ap = widget->GetDict("AP")) {
        holders.push_back(ap);
        for (const char* key : {"N", "R", "D"})
          if (CPDF_Dictionary* states = ap->GetDict(key)) holders.push_back(states);
      }
    }
  }
  return holders;
}

TEST(AppearanceRefsTest, AnswersAsTheWalkOverRandomFormsAndEdits) {
  int compared = 0, shared = 0;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const RandomForm made = MakeRandomForm(random);
    const std::string bytes = pdf_test::PdfFromObjects(made.objects);
    CPDF_Parser parser;
    ASSERT_EQ(parser.OpenMemory(reinterpret_cast<const KL_BYTE*>(bytes.data()),
                                static_cast<KL_UINT32>(bytes.size()), false),
              CPDF_Parser::kSuccess);
    CPDF_Document* document = parser.GetDocument();
    CPDF_IndirectObjectTable* table = document->GetObjectTable();
    CPDF_InteractiveForm form(document, false);
    CReader_AppearanceRefs refs;
    auto compare = [&](int step) {
      for (int n = 0; n <= made.next_number + 2; ++n) {
        const bool walked = Reader_CountAppearanceReferences(&form, n) > 1;
        ASSERT_EQ(refs.IsShared(&form, n), walked) << "object " << n << " after step " << step;
        ++compared;
        shared += walked ? 1 : 0;
      }
    };
    compare(0);
    for (int step = 1; step <= 30; ++step) {
      std::vector<CPDF_Dictionary*> holders = AppearanceHolders(form);
      CPDF_Dictionary* holder = holders.empty() ? nullptr : holders[pick(holders.size())];
      const KL_UINT32 target = kFirstStream + pick(kStreams + 3);
      const char* const keys[] = {"N", "R", "D", "AP", "s0", "s1", "s2"};
      const char* key = keys[pick(7)];
      switch (pick(9)) {
        case 0:  // a reference written or replaced
          if (holder) holder->PutReference(key, table, target);
          break;
        case 1:  // an entry removed
          if (holder) holder->Remove(key);
          break;
        case 2:  // an entry renamed
          if (holder) holder->RenameKey(key, keys[pick(7)]);
          break;
        case 3: {  // a new appearance dictionary of its own
          CPDF_Dictionary* ap = CPDF_Dictionary::Create();
          ap->PutReference("N", table, target);
          if (holder)
            holder->Put("AP", ap);
          else
            ap->Release();
          break;
        }
        case 4: {  // a reference re-pointed in place
          CPDF_Object* entry = holder ? holder->GetRawValue(key) : nullptr;
          if (entry && entry->IsReference()) entry->AsReference()->SetRef(table, target);
          break;
        }
        case 5: {  // a control leaves the form
          CPDF_Field* field = form.GetField(pick(std::max<int32_t>(form.CountFields(), 1)));
          CPDF_FormControl* control =
              field && field->CountControls() ? field->GetControl(0) : nullptr;
          if (control) form.DeleteControl(control);
          break;
        }
        case 6: {  // an object added, under the number a broken reference names
          CPDF_Dictionary* states = CPDF_Dictionary::Create();
          states->PutReference("s0", table, target);
          states->PutReference("s1", table, kFirstStream);
          table->AddObject(states);
          break;
        }
        default: {  // a stream rewritten: no edit of where appearances lead
          CPDF_Stream* stream = table->GetObject(kFirstStream + pick(kStreams))->AsStream();
          if (stream) {
            stream->GetDict()->PutMatrix("Matrix", CKL_Matrix(1, 0, 0, 1, step, 0));
            stream->GetDict()->PutRect("BBox", CKL_FloatRect(0, 10, 0, 10));
            static const KL_BYTE kData[] = "0 g";
            stream->ReplaceData(const_cast<KL_BYTE*>(kData), 3, false, false);
          }
        }
      }
      compare(step);
    }
  }
  // The forms did share streams, and not only now and then.
  EXPECT_GT(shared, compared / 20);
  EXPECT_LT(shared, compared);
}

// Rewriting every widget's appearance of a form of 200 text fields asks 200
// times; the index is made once, not once a widget.
TEST(AppearanceRefsTest, RegeneratingEveryWidgetMakesTheIndexOnce) {
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R /AcroForm 3 0 R >>",
                                      "<< /Type /Pages /Kids [4 0 R] /Count 1 >>"};
  constexpr int kWidgets = 200;
  std::string fields;
  for (int w = 0; w < kWidgets; ++w) fields += std::to_string(5 + 2 * w) + " 0 R ";
  objects.push_back("<< /Fields [" + fields +
                    "] /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv << /Type /Font /Subtype "
                    "/Type1 /BaseFont /Helvetica >> >> >> >>");
  objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [" + fields +
                    "] >>");
  for (int w = 0; w < kWidgets; ++w) {
    objects.push_back("<< /Type /Annot /Subtype /Widget /FT /Tx /T (f" + std::to_string(w) +
                      ") /V (v" + std::to_string(w) + ") /Rect [0 0 100 20] /AP << /N " +
                      std::to_string(6 + 2 * w) + " 0 R >> >>");
    objects.push_back("<< /BBox [0 0 100 20] /Length 0 >>\nstream\n\nendstream");
  }
  const std::string path = widget_test::TempPath("appearance_refs_200.pdf");
  std::ofstream(path, std::ios::binary) << pdf_test::PdfFromObjects(objects);
  widget_test::WidgetDoc doc(
      std::filesystem::relative(path, std::string(PAGORY_TEST_DATA)).string());
  ASSERT_TRUE(doc.ok());
  ASSERT_EQ(doc.widgets.size(), static_cast<size_t>(kWidgets));
  for (int round = 0; round < 2; ++round) {
    for (auto& widget : doc.widgets) widget->ResetAppearanceFromValue();
  }
  const int32_t builds = doc.form->GetAppearanceRefs().GetBuildCount();
  EXPECT_GE(builds, 1);
  EXPECT_LE(builds, 2);
  // Each widget kept its own stream: none was shared, so none was replaced.
  for (int w = 0; w < kWidgets; ++w) {
    CPDF_Dictionary* ap = doc.widgets[w]->GetAnnotDict()->GetDict("AP");
    ASSERT_TRUE(ap);
    EXPECT_EQ(ap->GetRawValue("N")->AsReference()->GetRefObjNum(),
              static_cast<KL_UINT32>(6 + 2 * w));
  }
}

}  // namespace
