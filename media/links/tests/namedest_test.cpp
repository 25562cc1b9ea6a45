#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "media/links/creader_linkannot.h"
#include "media/links/tests/link_test_util.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_dest.h"

namespace {

std::string Narrow(const CKL_WideString& text) {
  std::string out;
  for (int i = 0; i < text.GetLength(); ++i) out += static_cast<char>(text[i]);
  return out;
}

// A two-page file (pages are objects 3 and 4) whose catalogue carries
// `names`; `nodes` follow as objects 5, 6, ...
struct TreeFile {
  TreeFile(const std::string& names, const std::vector<std::string>& nodes)
      : path(dir.Path("tree.pdf")) {
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R " + names + " >>",
                                        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
                                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
                                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"};
    objects.insert(objects.end(), nodes.begin(), nodes.end());
    EXPECT_TRUE(linktest::WriteFile(path, linktest::MakePdf(objects)));
    parser = pdftest::Open(path);
    EXPECT_TRUE(parser);
  }
  CPDF_Document* doc() const { return parser ? parser->GetDocument() : nullptr; }
  // The page index (0-based) of the name's destination, -1 when not found.
  int PageOf(const std::string& name) const {
    CPDF_Object* found = CReader_LinkAnnot::LookupNamedDest(doc(), "Dests", name.c_str());
    if (found && found->IsDictionary()) found = found->AsDictionary()->GetArray("D");
    if (!found || !found->IsArray()) return -1;
    return CPDF_Dest(found).GetPageIndex(doc());
  }
  std::vector<std::string> Names() const {
    std::vector<CKL_WideString> names;
    CReader_LinkAnnot::CollectNamedDests(doc(), "Dests", names);
    std::vector<std::string> out;
    for (const CKL_WideString& n : names) out.push_back(Narrow(n));
    return out;
  }

  pdftest::TempDir dir;
  std::string path;
  std::unique_ptr<CPDF_Parser> parser;
};

// pdfinfo -dests: name -> 0-based page; empty when pdfinfo is missing.
std::vector<std::pair<std::string, int>> PopplerDests(const std::string& path, bool* ran) {
  int status = 0;
  const std::string out = pdftest::Shell("pdfinfo -dests " + pdftest::Quote(path), &status);
  *ran = status == 0;
  std::vector<std::pair<std::string, int>> dests;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    const auto open = line.find('"');
    const auto close = line.rfind('"');
    if (open == std::string::npos || close <= open) continue;
    dests.emplace_back(line.substr(open + 1, close - open - 1), std::stoi(line) - 1);
  }
  return dests;
}

TEST(NamedDestTest, TreesAgreeWithPoppler) {
  struct Case {
    const char* name;
    std::string names;
    std::vector<std::string> nodes;
  };
  const std::vector<Case> cases = {
      {"flat",
       "/Names << /Dests << /Names [(alpha) [3 0 R /Fit] (beta) [4 0 R /FitH 700] (gamma) "
       "<< /D [4 0 R /XYZ 0 0 0] >>] >> >>",
       {}},
      {"kids with limits",
       "/Names << /Dests 5 0 R >>",
       {"<< /Kids [6 0 R 7 0 R] >>",
        "<< /Limits [(a) (c)] /Names [(a) [3 0 R /Fit] (b) [4 0 R /Fit] (c) [3 0 R /FitB]] >>",
        "<< /Limits [(d) (f)] /Names [(d) [4 0 R /Fit] (f) << /D [3 0 R /Fit] >>] >>"}},
      // Limits on the root that its kids outgrew (as a tree grown by qpdf
      // keeps them): the root prunes nothing.
      {"stale root limits",
       "/Names << /Dests 5 0 R >>",
       {"<< /Limits [(a) (b)] /Kids [6 0 R 7 0 R] >>",
        "<< /Limits [(a) (b)] /Names [(a) [3 0 R /Fit] (b) [4 0 R /Fit]] >>",
        "<< /Limits [(x) (z)] /Names [(x) [4 0 R /Fit] (z) [3 0 R /FitB]] >>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TreeFile file(c.names, c.nodes);
    ASSERT_TRUE(file.doc());
    bool ran = false;
    const auto poppler = PopplerDests(file.path, &ran);
    if (!ran) GTEST_SKIP() << "pdfinfo missing";
    ASSERT_FALSE(poppler.empty());
    std::set<std::string> expected;
    for (const auto& [name, page] : poppler) {
      EXPECT_EQ(file.PageOf(name), page) << name;
      expected.insert(name);
    }
    const std::vector<std::string> listed = file.Names();
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), expected);
  }
}

TEST(NamedDestTest, LimitsNamesAndKidsRules) {
  TreeFile file("/Names << /Dests 5 0 R >>",
                {"<< /Kids [6 0 R 7 0 R] >>",
                 // Names and Kids: the search stays in Names; the odd last
                 // element is no key.
                 "<< /Limits [(b) (d)] /Names [(b) [3 0 R /Fit] (d) [4 0 R /Fit] (odd)] "
                 "/Kids [8 0 R] >>",
                 "<< /Names [(z) [4 0 R /Fit]] >>", "<< /Names [(c) [3 0 R /Fit]] >>"});
  ASSERT_TRUE(file.doc());
  EXPECT_EQ(file.PageOf("b"), 0);   // the low limit
  EXPECT_EQ(file.PageOf("d"), 1);   // the high limit
  EXPECT_EQ(file.PageOf("c"), -1);  // only below Kids of a node with Names
  EXPECT_EQ(file.PageOf("odd"), -1);
  EXPECT_EQ(file.PageOf("a"), -1);  // before every limit
  EXPECT_EQ(file.PageOf("z"), 1);
  EXPECT_EQ(file.Names(), (std::vector<std::string>{"b", "d", "c", "z"}));
  EXPECT_EQ(CReader_LinkAnnot::LookupNamedDest(file.doc(), "", "b"), nullptr);
  EXPECT_EQ(CReader_LinkAnnot::LookupNamedDest(file.doc(), "Dests", ""), nullptr);
  EXPECT_EQ(CReader_LinkAnnot::LookupNamedDest(nullptr, "Dests", "b"), nullptr);
}

// Regression: a root whose own Limits its kids outgrew hid their later
// names, so a link naming one of them went nowhere.
TEST(NamedDestTest, RootLimitsHideNoNameOfItsKids) {
  TreeFile file("/Names << /Dests 5 0 R >>",
                {"<< /Limits [(a) (b)] /Kids [6 0 R 7 0 R] >>",
                 "<< /Limits [(a) (b)] /Names [(a) [3 0 R /Fit] (b) [4 0 R /Fit]] >>",
                 "<< /Limits [(x) (z)] /Names [(x) [4 0 R /Fit] (z) [3 0 R /FitB]] >>"});
  ASSERT_TRUE(file.doc());
  EXPECT_EQ(file.PageOf("b"), 1);
  EXPECT_EQ(file.PageOf("x"), 1);
  EXPECT_EQ(file.PageOf("z"), 0);
  EXPECT_EQ(file.PageOf("m"), -1);  // between the kids: no name
  // A root that is its own leaf, with Limits older than its last name.
  TreeFile flat(
      "/Names << /Dests << /Limits [(a) (a)] /Names [(a) [3 0 R /Fit] (q) [4 0 R "
      "/Fit]] >> >>",
      {});
  ASSERT_TRUE(flat.doc());
  EXPECT_EQ(flat.PageOf("q"), 1);
}

TEST(NamedDestTest, CatalogueDestsDictionary) {
  TreeFile file("/Dests << /one [3 0 R /Fit] /two << /D [4 0 R /FitH 5] >> >>", {});
  ASSERT_TRUE(file.doc());
  EXPECT_EQ(file.PageOf("one"), 0);
  EXPECT_EQ(file.PageOf("two"), 1);
  EXPECT_EQ(file.PageOf("three"), -1);
  // The older form lists no names.
  std::vector<CKL_WideString> names;
  EXPECT_TRUE(CReader_LinkAnnot::CollectNamedDests(file.doc(), "Dests", names));
  EXPECT_TRUE(names.empty());
}

// A "Kids" cycle and a 200-deep chain end the walk instead of the stack;
// a name within the depth limit is still found.
TEST(NamedDestTest, CycleAndDeepChainAreBounded) {
  TreeFile cycle("/Names << /Dests 5 0 R >>", {"<< /Kids [6 0 R] >>", "<< /Kids [5 0 R 7 0 R] >>",
                                               "<< /Names [(found) [4 0 R /Fit]] >>"});
  ASSERT_TRUE(cycle.doc());
  EXPECT_EQ(cycle.PageOf("missing"), -1);
  EXPECT_EQ(cycle.PageOf("found"), 1);
  EXPECT_EQ(cycle.Names(), std::vector<std::string>{"found"});

  std::vector<std::string> chain;
  const int depth = 200;
  for (int i = 0; i < depth; ++i)
    chain.push_back("<< /Kids [" + std::to_string(6 + i) + " 0 R] >>");
  chain.push_back("<< /Names [(deep) [3 0 R /Fit]] >>");
  // A shallow leaf beside the chain, within the limit.
  chain[0] = "<< /Kids [6 0 R " + std::to_string(6 + depth) + " 0 R] >>";
  chain.push_back("<< /Names [(shallow) [4 0 R /Fit]] >>");
  TreeFile deep("/Names << /Dests 5 0 R >>", chain);
  ASSERT_TRUE(deep.doc());
  EXPECT_EQ(deep.PageOf("deep"), -1);
  EXPECT_EQ(deep.PageOf("shallow"), 1);
  EXPECT_EQ(deep.Names(), std::vector<std::string>{"shallow"});
}

}  // namespace
