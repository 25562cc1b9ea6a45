// The draw group's classes through FormCalc scripts on a form with draws,
// images, ui edits, events, combs, barcodes and a signature's filter, run
// by xfaprobe; the saved packet is read back with Python.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "xfa/bindings/xfa_somglue.h"
#include "xfa/script/tests/xfaprobe_test_util.h"

namespace xfa_bindings_draw_test {

using xfaprobe_test::kData;
using xfaprobe_test::Probe;
using xfaprobe_test::ProbeRun;

const std::string kForm = kData + "/draw_classes.xdp";

ProbeRun RunScript(const std::string& text, const std::string& extra = "") {
  const std::string script = ::testing::TempDir() + "xfa_bindings_draw.fc";
  {
    std::ofstream out(script, std::ios::binary | std::ios::trunc);
    out << text;
  }
  return Probe("run --script " + script + " " + extra + " " + kForm);
}

struct Case {
  const char* script;
  const char* expected;
};

void RunCases(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    const ProbeRun run = RunScript(c->script);
    ASSERT_EQ(0, run.status) << c->script;
    EXPECT_NE(std::string::npos, run.out.find(std::string(c->expected) + "\n")) << c->script << "\n"
                                                                                << run.out;
  }
}

// A text draw's raw value is its own content once written, the value
// element left as it was; a rich-text value reads as plain text; a line
// draw has no raw value.
TEST(BindingDrawTest, ATextDrawsRawValueIsItsOwnContentOnceWritten) {
  const Case cases[] = {
      {"form1.TextDraw.rawValue", "result: Before"},
      {"form1.TextDraw.rawValue = \"Hello\"\nconcat(form1.TextDraw.rawValue, \"|\", "
       "form1.TextDraw, \"|\", form1.TextDraw.value.text.value)",
       "result: Hello|Hello|Before"},
      {"form1.Rich.rawValue", "result: Rich text"},
      {"if (form1.NoValue.rawValue == null) then \"null\" else \"set\" endif", "result: null"},
      {"form1.Line1.rawValue = \"x\"\nform1.Line1.value.line.className", "result: line"},
  };
  RunCases(std::begin(cases), std::end(cases));
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The page drawn after a script wrote a text draw's raw value is the page
// of a form whose draw held that text from the start, pixel for pixel.
TEST(BindingDrawTest, ADrawsWrittenRawValueIsDrawnOnItsPage) {
  const std::string hello = ::testing::TempDir() + "xfa_bindings_draw_hello.xdp";
  {
    std::string form = ReadBytes(kForm);
    const size_t at = form.find("<text>Before</text>");
    ASSERT_NE(std::string::npos, at);
    form.replace(at, 19, "<text>Hello</text>");
    std::ofstream out(hello, std::ios::binary | std::ios::trunc);
    out << form;
  }
  const std::string expected = ::testing::TempDir() + "xfa_bindings_draw_hello.png";
  const std::string written = ::testing::TempDir() + "xfa_bindings_draw_written.png";
  const std::string plain = ::testing::TempDir() + "xfa_bindings_draw_plain.png";
  ASSERT_EQ(0, Probe("render " + hello + " " + expected).status);
  ASSERT_EQ(0, RunScript("form1.TextDraw.rawValue = \"Hello\"", "--png " + written).status);
  ASSERT_EQ(0, RunScript("1", "--png " + plain).status);
  const std::string want = ReadBytes(expected);
  ASSERT_FALSE(want.empty());
  EXPECT_EQ(want, ReadBytes(written));
  EXPECT_NE(want, ReadBytes(plain));
}

// The image's content is its base64 text as stored; "value" and the
// handler's "version" read empty and refuse writes with the joined texts.
TEST(BindingDrawTest, ImageAndHandlerReadOnlyPropertiesRefuseWrites) {
  const Case cases[] = {
      {"concat(form1.Image1.value.image, \"|\")", "result: iVBORw0KGgo=|"},
      {"concat(form1.Image1.value.image.value, \"|\")", "result: |"},
      {"form1.Image1.value.image.value = 1", "error image.value : Unable to set valuevalue!"},
      {"form1.sig.ui.signature.filter.handler.version = 2",
       "error handler.version : Unable to set versionvalue!"},
      {"concat(form1.sig.ui.signature.filter.handler.version, \"|\")", "result: |"},
  };
  RunCases(std::begin(cases), std::end(cases));
}

// Defaults come from the attribute table; enumerated writes take any of
// the model's names and leave the attribute alone for others; measurements
// keep their unit; a comb's cell count is a number, stored unchanged.
TEST(BindingDrawTest, AttributePropertiesReadDefaultsAndKeepWrites) {
  const Case cases[] = {
      {"form1.when.#items.presence", "result: visible"},
      {"form1.sig.ui.signature.filter.#issuers.type", "result: optional"},
      {"form1.sig.ui.signature.filter.#digestMethods.type", "result: optional"},
      {"form1.pic.ui.imageEdit.data", "result: link"},
      {"concat(form1.Image1.value.image.aspect, form1.Image1.value.image.transferEncoding)",
       "result: fitbase64"},
      {"form1.when.ui.dateTimeEdit.hScrollPolicy", "result: auto"},
      {"form1.when.#connect.usage", "result: exportAndImport"},
      {"concat(form1.bc.ui.barcode.checksum, form1.bc.ui.barcode.dataPrep, "
       "form1.bc.ui.barcode.textLocation, form1.bc.ui.barcode.upsMode, "
       "form1.bc.ui.barcode.printCheckDigit)",
       "result: nonenonebelowusCarrier0"},
      {"concat(form1.bc.ui.barcode.moduleWidth, \"|\", form1.bc.ui.barcode.moduleHeight)",
       "result: 0.249000mm|4.999000mm"},
      {"form1.pageSet.Page1.#contentArea.x", "result: 0.249000in"},
      {"form1.when.#event.activity", "result: click"},
      {"form1.when.#event.activity = \"optional\"\nform1.when.#event.activity", "result: optional"},
      {"form1.when.#event.activity = \"bogus\"\nform1.when.#event.activity", "result: click"},
      {"form1.c0.ui.textEdit.comb.numberOfCells = 5\nform1.c0.ui.textEdit.comb.numberOfCells + 1",
       "result: 6"},
      {"form1.c0.ui.textEdit.comb.numberOfCells = -3\nform1.c0.ui.textEdit.comb.numberOfCells",
       "result: -3"},
      // A form comb without a count of its own reads its template's; its
      // own write leaves the template alone.
      {"$template.form1.c0.ui.textEdit.comb.numberOfCells = 4\n"
       "form1.c0.ui.textEdit.comb.numberOfCells",
       "result: 4"},
      {"form1.c5.ui.textEdit.comb.numberOfCells = "
       "2\nconcat(form1.c5.ui.textEdit.comb.numberOfCells, "
       "$template.form1.c5.ui.textEdit.comb.numberOfCells)",
       "result: 25"},
      {"form1.sig.ui.signature.filter.addRevocationInfo = \"x\"\n"
       "form1.sig.ui.signature.filter.addRevocationInfo",
       "result: x"},
      {"form1.bc.ui.barcode.upsMode = \"standardSymbol\"\nform1.bc.ui.barcode.upsMode",
       "result: standardSymbol"},
  };
  RunCases(std::begin(cases), std::end(cases));
}

// The saved form holds the written attributes and the draw's written
// text.
TEST(BindingDrawTest, TheSavedFormHoldsTheWrittenValues) {
  if (xfaprobe_test::Command(PAGORY_PYTHON " -c pass").status != 0)
    GTEST_SKIP() << "python3 is missing";
  const std::string out = ::testing::TempDir() + "xfa_bindings_draw.xdp";
  const ProbeRun run = RunScript(
      "form1.TextDraw.rawValue = \"Hello\"\n"
      "form1.when.#event.activity = \"ready\"\n"
      "form1.c0.ui.textEdit.comb.numberOfCells = 5\n"
      "form1.bc.ui.barcode.checksum = \"auto\"\n"
      "form1.when.ui.dateTimeEdit.hScrollPolicy = \"off\"\n",
      "--export " + out);
  ASSERT_EQ(0, run.status) << run.out;
  const ProbeRun listing = xfaprobe_test::Command(
      PAGORY_PYTHON
      " -c \"import sys, xml.etree.ElementTree as E\n"
      "root = E.parse(sys.argv[1]).getroot()\n"
      "name = lambda e: e.tag.split('}')[-1]\n"
      "form = [p for p in root if name(p) == 'form'][0]\n"
      "items = {e.get('name'): e for e in form.iter() if e.get('name')}\n"
      "attr = lambda n, tag, a: [e.get(a) for e in items[n].iter() if name(e) == tag]\n"
      "print('text', [(e.text or '') for e in items['TextDraw'].iter() if name(e) == 'text'])\n"
      "print('event', attr('when', 'event', 'activity'))\n"
      "print('comb', attr('c0', 'comb', 'numberOfCells'))\n"
      "print('barcode', attr('bc', 'barcode', 'checksum'))\n"
      "print('edit', attr('when', 'dateTimeEdit', 'hScrollPolicy'))\n\" " +
      out);
  ASSERT_EQ(0, listing.status) << listing.out;
  EXPECT_EQ(
      "text ['Hello']\nevent ['ready']\ncomb ['5']\nbarcode "
      "['auto']\nedit ['off']\n",
      listing.out);
}

// Under FormCalc a description's metadata takes any single argument.
TEST(BindingDrawTest, DescriptionMetadataTakesAnySingleArgumentUnderFormCalc) {
  for (const char* argument : {"1", "\"\"", "\"+\"", "\"1a\"", "1.5", "null", "\"-12\""}) {
    const ProbeRun run =
        RunScript(std::string("form1.when.desc.metadata(") + argument + ")\n\"done\"");
    ASSERT_EQ(0, run.status) << argument;
    EXPECT_NE(std::string::npos, run.out.find("result: done\n")) << argument << "\n" << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("error")) << argument << "\n" << run.out;
  }
}

// The cell count a comb stores is what limits typing into its field.
TEST(BindingDrawTest, ACombsCellCountLimitsTypedText) {
  const ProbeRun read = RunScript("form1.c5.ui.textEdit.comb.numberOfCells * 2");
  ASSERT_EQ(0, read.status);
  EXPECT_NE(std::string::npos, read.out.find("result: 10\n")) << read.out;
  const std::string input = ::testing::TempDir() + "xfa_bindings_draw.input";
  const std::string out = ::testing::TempDir() + "xfa_bindings_draw.data.xml";
  {
    std::ofstream lines(input, std::ios::binary | std::ios::trunc);
    lines << "type c5 abcdef\n";
  }
  const ProbeRun run = Probe("input " + kForm + " " + input + " " + out);
  ASSERT_EQ(0, run.status) << run.out;
  std::ifstream saved(out);
  const std::string data((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  EXPECT_NE(std::string::npos, data.find(">abcde</c5>")) << data;
}

// A cell count a script sets limits typing as a stored one does: set by an
// initialize script before the widgets are made, or by a click once they
// are.
TEST(BindingDrawTest, ACellCountAScriptSetsLimitsTypedText) {
  const std::string form = kData + "/comb_scripts.xdp";
  const struct {
    const char* lines;
    const char* kept;
  } cases[] = {
      {"type c3 abcdef\n", ">abc</c3>"},
      {"type c2 abcdef\n", ">ab</c2>"},
      {"type c4 abcdef\n", ">abcdef</c4>"},
      {"click b\ntype c4 abcdef\n", ">abcd</c4>"},
  };
  const std::string input = ::testing::TempDir() + "xfa_bindings_draw_comb.input";
  const std::string out = ::testing::TempDir() + "xfa_bindings_draw_comb.data.xml";
  for (const auto& c : cases) {
    {
      std::ofstream lines(input, std::ios::binary | std::ios::trunc);
      lines << c.lines;
    }
    const ProbeRun run = Probe("input --form-scripts " + form + " " + input + " " + out);
    ASSERT_EQ(0, run.status) << c.lines << run.out;
    std::ifstream saved(out);
    const std::string data((std::istreambuf_iterator<char>(saved)),
                           std::istreambuf_iterator<char>());
    EXPECT_NE(std::string::npos, data.find(c.kept)) << c.lines << data;
  }
}

// Errors of the group's members name the class in lower case for a
// property and as written for a method.
TEST(BindingDrawTest, WhereTextsOfTheGroupsMembers) {
  const struct {
    CKL_WideString text;
    const char* expected;
  } cases[] = {
      {XFA_SOMPropertyWhere(u"XFA_SOMItems", u"som_presence"), "items.presence"},
      {XFA_SOMPropertyWhere(u"XFA_SOMImageEdit", u"som_borderColor"), "imageedit.borderColor"},
      {XFA_SOMMethodWhere(u"XFA_SOMDesc", u"som_metadata"), "Desc.metadata"},
      {XFA_SOMMethodWhere(u"XFA_SOMDelta", u"som_restore"), "Delta.restore"},
      {XFA_SOMPropertyWhere(u"XFA_SOMDigestMethods", u"som_type"), "digestmethods.type"},
      {XFA_SOMPropertyWhere(u"XFA_SOMDefaultUi", u"som_use"), "defaultui.use"},
      {XFA_SOMPropertyWhere(u"XFA_SOMDelta", u"som_currentValue"), "delta.currentValue"},
      {XFA_SOMPropertyWhere(u"XFA_SOMDelta", u"som_target"), "delta.target"},
      {XFA_SOMPropertyWhere(u"XFA_SOMImage", u"som_default"), "image.default"},
      {XFA_SOMPropertyWhere(u"XFA_SOMImage", u"som_transferEncoding"), "image.transferEncoding"},
      {XFA_SOMPropertyWhere(u"XFA_SOMFilter", u"som_addRevocationInfo"),
       "filter.addRevocationInfo"},
  };
  for (const auto& c : cases) {
    const char16_t* units = c.text;
    EXPECT_EQ(c.expected, std::string(units, units + c.text.GetLength()));
  }
}

}  // namespace xfa_bindings_draw_test
