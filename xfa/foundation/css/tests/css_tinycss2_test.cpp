// Generated sheets as our scanner and loader see them, compared with
// tinycss2's parse of the same texts (css_tinycss2_reference.py). Skips
// without python3-tinycss2.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/ckl_widestring.h"
#include "xfa/foundation/base/kl_textutil.h"
#include "xfa/foundation/css/ckl_cssstylesheet.h"
#include "xfa/foundation/css/ckl_csssyntaxparser.h"

namespace {

std::string Norm(const std::u16string& text) {
  std::string out;
  bool blank = false;
  for (char16_t c : text) {
    if (c <= 0x20) {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    // The generator writes ASCII only.
    out += static_cast<char>(c);
  }
  return out;
}

class Describer {
 public:
  explicit Describer(const std::u16string& text) : parser_(KL_CreateCSSSyntaxParser()) {
    parser_->Init(text.data(), static_cast<KL_INT32>(text.size()), 32, false);
  }
  ~Describer() { parser_->Release(); }

  // The sheet in the reference script's notation; structure gets "S<n>"
  // per style rule (n selectors) and "M{...}" per media block.
  std::string Sheet(std::string& structure) {
    std::string out;
    for (;;) {
      const KL_CSSSyntaxStatus status = Next();
      if (status == KL_CSSSYNTAX_STYLE_RULE) {
        out += Rule(structure);
      } else if (status == KL_CSSSYNTAX_MEDIA_RULE) {
        std::vector<std::string> media;
        while (Next() == KL_CSSSYNTAX_MEDIA_TYPE) media.push_back(Norm(current_));
        out += "M[" + Join(media, ",") + "]{";
        structure += "M{";
        while (Next() == KL_CSSSYNTAX_STYLE_RULE) out += Rule(structure);
        out += "}";
        structure += "}";
      } else if (status == KL_CSSSYNTAX_END_OF_TEXT) {
        return out;
      } else {
        return out + "<unexpected " + std::to_string(status) + ">";
      }
    }
  }

 private:
  KL_CSSSyntaxStatus Next() {
    const KL_CSSSyntaxStatus status = parser_->DoSyntaxParse();
    KL_INT32 length = 0;
    const char16_t* text = parser_->GetCurrentString(&length);
    current_.assign(text, length);
    return status;
  }

  static std::string Join(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? separator : "") + parts[i];
    return out;
  }

  std::string Rule(std::string& structure) {
    std::vector<std::string> selectors;
    KL_CSSSyntaxStatus status;
    while ((status = Next()) == KL_CSSSYNTAX_SELECTOR) selectors.push_back(Norm(current_));
    if (status != KL_CSSSYNTAX_DECL_OPEN) return "<no block>";
    std::vector<std::string> declarations;
    while ((status = Next()) == KL_CSSSYNTAX_PROPERTY_NAME) {
      const std::string name = Norm(current_);
      if (Next() != KL_CSSSYNTAX_PROPERTY_VALUE) return "<no value>";
      std::u16string value = current_;
      bool important = false;
      if (value.size() >= 10 && value[value.size() - 10] == u'!' &&
          KL_CompareWideNoCase(value.data() + value.size() - 9, u"important", 9) == 0) {
        value.resize(value.size() - 10);
        important = true;
      }
      declarations.push_back(name + "=" + Norm(value) + (important ? "!" : ""));
    }
    if (status != KL_CSSSYNTAX_DECL_CLOSE) return "<no close>";
    structure += "S" + std::to_string(selectors.size());
    return "S[" + Join(selectors, "|") + "]{" + Join(declarations, ";") + "}";
  }

  CKL_CSSSyntaxParser* parser_;
  std::u16string current_;
};

// The loaded sheet's rules in the structure notation.
std::string Structure(const IKL_CSSRule* rule) {
  if (rule->GetType() == KL_CSSRULE_STYLE)
    return "S" + std::to_string(static_cast<const CKL_CSSStyleRule*>(rule)->CountSelectors());
  if (rule->GetType() != KL_CSSRULE_MEDIA) return "?";
  const auto* media = static_cast<const CKL_CSSMediaRule*>(rule);
  std::string out = "M{";
  for (KL_INT32 i = 0; i < media->CountRules(); ++i) out += Structure(media->GetRule(i));
  return out + "}";
}

TEST(CSSTinycss2Comparison, GeneratedSheetsParseAlike) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pagory-css-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string command = PAGORY_PYTHON " " XFA_FOUNDATION_DIR
                                            "/css/tests/css_tinycss2_reference.py '" +
                              dir.string() + "' 1000 17";
  const int rc = std::system(command.c_str());
  if (WIFEXITED(rc) && WEXITSTATUS(rc) == 77) {
    std::filesystem::remove_all(dir);
    GTEST_SKIP() << "python3-tinycss2 is not installed";
  }
  ASSERT_EQ(rc, 0);
  std::ifstream sheets_in(dir / "sheets.txt", std::ios::binary);
  const std::string sheets((std::istreambuf_iterator<char>(sheets_in)),
                           std::istreambuf_iterator<char>());
  std::ifstream expected_in(dir / "expected.txt");
  std::filesystem::remove_all(dir);

  size_t start = 0;
  int compared = 0;
  std::string expected;
  while (std::getline(expected_in, expected)) {
    const size_t end = sheets.find('\x1e', start);
    ASSERT_NE(end, std::string::npos);
    const std::u16string text(sheets.begin() + start, sheets.begin() + end);
    start = end + 1;
    SCOPED_TRACE(sheets.substr(start - 1 - text.size(), text.size()));
    std::string structure;
    EXPECT_EQ(Describer(text).Sheet(structure), expected);

    CKL_CSSStyleSheet* sheet = KL_CreateCSSStyleSheet(
        CKL_WideString(), text.data(), static_cast<KL_INT32>(text.size()), 65001, 255);
    ASSERT_NE(sheet, nullptr);
    std::string loaded;
    for (KL_INT32 i = 0; i < sheet->CountRules(); ++i) loaded += Structure(sheet->GetRule(i));
    EXPECT_EQ(loaded, structure);
    sheet->Release();
    ++compared;
  }
  EXPECT_EQ(compared, 1000);
}

}  // namespace
