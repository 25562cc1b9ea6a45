// The content value kinds: the decimal and integer arithmetic against
// tables made by the Python scripts beside the fixtures, and the value
// elements, subform sets and connection elements of a form read and
// written by FormCalc scripts through xfaprobe run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "xfa/bindings/xfa_somglue.h"
#include "xfa/script/tests/xfaprobe_test_util.h"

namespace xfa_bindings_content_test {

using xfaprobe_test::kData;
using xfaprobe_test::Probe;
using xfaprobe_test::ProbeRun;

const std::string kForm = kData + "/content_classes.xdp";

CKL_WideString Wide(const std::string& text) {
  std::u16string units(text.begin(), text.end());
  return CKL_WideString(units.c_str());
}

std::string Narrow(const CKL_WideString& text) {
  const char16_t* units = text;
  return std::string(units, units + text.GetLength());
}

std::vector<std::string> Lines(const std::string& name) {
  std::ifstream in(kData + "/" + name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// The committed tables are what their scripts make.
TEST(BindingContentTest, GoldenTablesAreCurrent) {
  if (xfaprobe_test::Command(PAGORY_PYTHON " -c pass").status != 0)
    GTEST_SKIP() << "python3 is missing";
  for (const char* table : {"decimal", "integer"}) {
    const ProbeRun made =
        xfaprobe_test::Command(PAGORY_PYTHON " " + kData + "/make_" + table + "_goldens.py");
    ASSERT_EQ(0, made.status) << table;
    std::ifstream in(kData + "/" + table + "_goldens.txt", std::ios::binary);
    const std::string committed((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
    EXPECT_EQ(committed, made.out) << table;
  }
}

// Every write stores the table's text (nothing for NaN, the infinities
// and numbers whose thousandths leave 64 bits) and a read of that text
// gives the table's number, bit for bit.
TEST(BindingContentTest, DecimalWritesAndReadsMatchTheSinglePrecisionTable) {
  const std::vector<std::string> lines = Lines("decimal_goldens.txt");
  ASSERT_GT(lines.size(), 150u);
  for (const std::string& line : lines) {
    std::istringstream words(line);
    std::string input, stored, read;
    words >> input >> stored >> read;
    const double number = std::strtod(input.c_str(), nullptr);
    CKL_WideString text;
    const bool written = XFA_SOMDecimalText(number, text);
    if (stored == "-") {
      EXPECT_FALSE(written) << line;
      continue;
    }
    ASSERT_TRUE(written) << line;
    EXPECT_EQ(stored, Narrow(text)) << line;
    EXPECT_EQ(std::strtod(read.c_str(), nullptr), XFA_SOMDecimalNumber(text)) << line;
  }
}

// Contents written by hand read with the unit dropped, no exponent and
// no leading white space; an empty content reads 0.
TEST(BindingContentTest, DecimalContentsReadAsMeasurementsWithoutUnit) {
  const struct {
    const char* content;
    double number;
  } cases[] = {{"2", 1.9990000949474052},
               {"2.5in", 2.499000118696131},
               {"1e3", 0.9990000474499539},
               {" 2", 0},
               {"", 0},
               {"=3", 2.9990001424448565},
               {"-2", -1.9990000949474052}};
  for (const auto& c : cases)
    EXPECT_EQ(c.number, XFA_SOMDecimalNumber(Wide(c.content))) << c.content;
}

TEST(BindingContentTest, IntegerWritesWrapAndReadsTakeTheLeadingDigits) {
  const std::vector<std::string> lines = Lines("integer_goldens.txt");
  ASSERT_GT(lines.size(), 100u);
  for (const std::string& line : lines) {
    std::istringstream words(line);
    std::string kind, operand;
    long long expected = 0;
    words >> kind >> operand >> expected;
    if (kind == "write") {
      EXPECT_EQ(expected, XFA_SOMWrapInteger(std::strtod(operand.c_str(), nullptr))) << line;
    } else {
      std::string content = operand == "_empty_" ? "" : operand;
      for (char& c : content) {
        if (c == '_') c = ' ';
      }
      EXPECT_EQ(expected, XFA_SOMIntegerOfContent(Wide(content))) << line;
    }
  }
}

ProbeRun RunScript(const std::string& text, const std::string& extra = "") {
  const std::string script = ::testing::TempDir() + "xfa_bindings_content.fc";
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

// The value elements' reads as the stored forms hold them: booleans are
// false only for exactly "0"; integers and decimals through their kinds;
// maxChars and unchecked dates leave the text alone.
TEST(BindingContentTest, ValueElementsReadAndWriteThroughTheirKinds) {
  const Case cases[] = {
      {"form1.variables.d2 + 0", "result: 1.999000094947"},
      {"form1.variables.din + 0", "result: 2.499000118696"},
      {"form1.variables.dsp + 0", "result: 0"},
      // Beyond what a packed measurement holds, still positive.
      {"form1.variables.d2.value = \"200000\"\nform1.variables.d2 + 0",
       "result: 199999.993499489501"},
      {"concat(form1.variables.i1 + 0, \"|\", form1.variables.i2 + 0, \"|\", "
       "form1.variables.i3 + 0, \"|\", form1.variables.i4 + 0)",
       "result: 12|-12|1|0"},
      {"concat(form1.variables.b0, form1.variables.b00, form1.variables.b0d, form1.variables.bf, "
       "form1.variables.be, form1.variables.bsp)",
       "result: falsetruetruetruetruetrue"},
      {"form1.variables.i1.value = 2147483648\nform1.variables.i1.value", "result: -2147483648"},
      {"form1.variables.i1.value = -2147483649\nform1.variables.i1.value", "result: 2147483647"},
      {"form1.variables.i1.value = 4294967301\nform1.variables.i1.value", "result: 5"},
      {"form1.variables.b00.value = 3.7\nform1.variables.b00.value", "result: true"},
      {"form1.variables.b00.value = 0.5\nform1.variables.b00.value", "result: false"},
      {"form1.variables.t1.value", "result: abcdef"},
      {"form1.variables.t1.value = \"longer text\"\nform1.variables.t1.value",
       "result: longer text"},
      {"form1.variables.dt.value", "result: not a date"},
      {"form1.f.traversal.#traverse.operation", "result: down"},
      {"form1.f.traversal.#traverse.operation = \"Next\"\nform1.f.traversal.#traverse.operation",
       "result: down"},
      {"form1.f.traversal.#traverse.operation = \"first\"\n"
       "form1.f.traversal.#traverse.operation",
       "result: first"},
      {"form1.f.keep.intact", "result: none"},
  };
  for (const Case& c : cases) {
    const ProbeRun run = RunScript(c.script);
    ASSERT_EQ(0, run.status) << c.script;
    EXPECT_NE(std::string::npos, run.out.find(std::string(c.expected) + "\n")) << c.script << "\n"
                                                                               << run.out;
  }
}

// Each merged instance of a repeated subform set knows its own index, so
// a script that removes "this" instance removes the right one; a set
// without a manager reads 0, and a write changes nothing.
TEST(BindingContentTest, SubformSetInstancesReadTheirOwnIndex) {
  const Case cases[] = {
      {"concat(form1.s[0].instanceIndex, form1.s[1].instanceIndex, form1.s[2].instanceIndex)",
       "result: 012"},
      {"form1.lone.instanceIndex", "result: 0"},
      {"form1.s[2].instanceIndex = 0\nform1.s[2].instanceIndex", "result: 2"},
      {"form1.s[1].instanceIndex = 3\nconcat(form1._s.count, "
       "form1.s[1].instanceIndex)",
       "result: 31"},
  };
  for (const Case& c : cases) {
    const ProbeRun run = RunScript(c.script);
    ASSERT_EQ(0, run.status) << c.script;
    EXPECT_NE(std::string::npos, run.out.find(std::string(c.expected) + "\n")) << c.script << "\n"
                                                                               << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("error")) << c.script << "\n" << run.out;
  }
}

// The manifest lists its references in order and reads as a boolean;
// the connection set's elements read and write their attributes and
// text; a web service connection's execute succeeds with no effect.
TEST(BindingContentTest, ManifestsAndConnectionsAnswerThroughTheirClasses) {
  const Case cases[] = {
      {"var l = form1.f.#event[1].signData.manifest.evaluate()\n"
       "concat(l.length, \"|\", l.item(0).name, \"|\", l.item(1).name)",
       "result: 2|f|lone"},
      {"form1.f.#event[1].signData.manifest + 0", "result: 1"},
      {"form1.f.#event[1].signData.manifest.action", "result: include"},
      {"form1.f.#event[1].signData.manifest.action = \"exclude\"\n"
       "form1.f.#event[1].signData.manifest.action",
       "result: exclude"},
      {"concat(form1.f.#event[1].signData.operation, \"|\", form1.f.#event[1].signData.target)",
       "result: sign|sf"},
      {"concat(form1.f.#event[0].submit.format, \"|\", form1.f.#event[0].submit.textEncoding, "
       "\"|\", form1.f.#event[0].submit.embedPDF)",
       "result: xdp||0"},
      {"concat($connectionSet.ws.wsdlAddress.value, \"|\", $connectionSet.ws.operation.input, "
       "\"|\", $connectionSet.xs.rootElement.value)",
       "result: http://example.invalid/?wsdl|in|root"},
      {"$connectionSet.ws.execute(1)\n$connectionSet.ws.soapAction.value", "result: act"},
      {"$connectionSet.xm.dataDescription = \"dd\"\n$connectionSet.xm.dataDescription",
       "result: dd"},
  };
  for (const Case& c : cases) {
    const ProbeRun run = RunScript(c.script);
    ASSERT_EQ(0, run.status) << c.script;
    EXPECT_NE(std::string::npos, run.out.find(std::string(c.expected) + "\n")) << c.script << "\n"
                                                                               << run.out;
  }
}

// The source set and the signature model are reached through "$" and
// "xfa." names; a source's record-set methods and the signature model's
// methods succeed without a result; attributes of the source set read the
// defaults of the set's own packet (the connection and command timeouts).
TEST(BindingContentTest, SourceSetAndSignatureModelAnswerScripts) {
  std::string methods;
  for (const char* method :
       {"addNew", "cancel", "cancelBatch", "close", "delete", "first", "hasDataChanged", "isBOF",
        "isEOF", "last", "next", "open", "previous", "requery", "resync", "update", "updateBatch"})
    methods += std::string("$sourceSet.src.") + method + "()\n";
  const Case cases[] = {
      {"concat($sourceSet.className, \"|\", xfa.sourceSet.src.className, \"|\", "
       "$signature.className, \"|\", xfa.signature.className, \"|\", "
       "xfa.connectionSet.ws.className)",
       "result: sourceSet|source|SignaturePseudoModel|SignaturePseudoModel|wsdlConnection"},
      {"concat($sourceSet.src.connect.timeout, \"|\", $sourceSet.src.#command.timeout, \"|\", "
       "xfa.sourceSet.src.connect.connection)",
       "result: 15|30|xs"},
      {"concat($sourceSet.src.#command.query.commandType, \"|\", "
       "$sourceSet.src.#command.query.recordSet.max, \"|\", "
       "$sourceSet.src.#command.query.recordSet.eofAction)",
       "result: table|10|moveLast"},
      {"$sourceSet.src.connect.timeout = 7\n$sourceSet.src.connect.timeout", "result: 7"},
      {"$sourceSet.src.db = \"x\"\nconcat($sourceSet.src.db, \"|\")", "result: |"},
      {"xfa.signature.sign(1, 2, 3, 4, 5, 6, 7)\n$signature.clear(1, 2)\n"
       "$signature.enumerate()\n$signature.verify(1, 2, 3, 4)\n\"signed\"",
       "result: signed"},
      {"concat(HasValue($signature.verify(1, 2, 3, 4)), HasValue($signature.enumerate()), "
       "HasValue($sourceSet.src.isEOF()))",
       "result: 000"},
  };
  for (const Case& c : cases) {
    const ProbeRun run = RunScript(c.script);
    ASSERT_EQ(0, run.status) << c.script;
    EXPECT_NE(std::string::npos, run.out.find(std::string(c.expected) + "\n")) << c.script << "\n"
                                                                               << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("error")) << c.script << "\n" << run.out;
  }
  const ProbeRun all = RunScript(methods + "\"done\"");
  ASSERT_EQ(0, all.status);
  EXPECT_NE(std::string::npos, all.out.find("result: done\n")) << all.out;
  EXPECT_EQ(std::string::npos, all.out.find("error")) << all.out;
}

// Under FormCalc the engine checks a method's maximum argument count
// itself and takes a failing getter for a missing member, so these
// failures carry its texts, not the bindings' (text 65, the colour
// accessors' empty message), which JavaScript scripts see.
TEST(BindingContentTest, FormCalcReportsItsOwnTextsForCountsAndFailingColours) {
  const Case cases[] = {
      {"form1.f.#event[1].signData.manifest.evaluate(1)",
       "error function 'evaluate' has not 1 parameters"},
      {"form1.f.desc.metadata(1, 2)", "error function 'metadata' has not 2 parameters"},
      {"form1.sf.ui.signature.fillColor", "error can not found container 'fillColor'"},
      {"form1.sf.ui.signature.borderColor = \"1,2,3\"",
       "error can not found container 'borderColor'"},
  };
  for (const Case& c : cases) {
    const ProbeRun run = RunScript(c.script);
    ASSERT_EQ(0, run.status) << c.script;
    EXPECT_NE(std::string::npos, run.out.find(std::string(c.expected) + "\n")) << c.script << "\n"
                                                                               << run.out;
  }
}

// Signing and the record-set methods change nothing that is saved.
TEST(BindingContentTest, SignatureAndRecordSetMethodsLeaveTheSavedFormAlone) {
  const std::string plain = ::testing::TempDir() + "xfa_bindings_content_plain.xdp";
  const std::string signed_out = ::testing::TempDir() + "xfa_bindings_content_signed.xdp";
  ASSERT_EQ(0, RunScript("1", "--export " + plain).status);
  ASSERT_EQ(0, RunScript("xfa.signature.sign(1, 2, 3, 4, 5, 6, 7)\n$signature.clear(1, 2)\n"
                         "$sourceSet.src.delete()\n$sourceSet.src.addNew()\n"
                         "$sourceSet.src.update()",
                         "--export " + signed_out)
                   .status);
  std::ifstream a(plain, std::ios::binary), b(signed_out, std::ios::binary);
  const std::string before((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
  const std::string after((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(before, after);
}

// Written attributes and contents are in the saved packets.
TEST(BindingContentTest, TheSavedPacketsHoldTheWrittenValues) {
  if (xfaprobe_test::Command(PAGORY_PYTHON " -c pass").status != 0)
    GTEST_SKIP() << "python3 is missing";
  const std::string out = ::testing::TempDir() + "xfa_bindings_content.xdp";
  const ProbeRun run = RunScript(
      "form1.f.traversal.#traverse.operation = \"first\"\n"
      "form1.f.keep.intact = \"contentArea\"\n"
      "form1.f.#event[0].submit.format = \"xml\"\n"
      "form1.variables.i1.value = 4294967301\n"
      "form1.variables.b00.value = 3.7\n"
      "form1.variables.t1.value = \"written\"\n",
      "--export " + out);
  ASSERT_EQ(0, run.status) << run.out;
  const ProbeRun listing = xfaprobe_test::Command(
      PAGORY_PYTHON
      " -c \"import sys, xml.etree.ElementTree as E\n"
      "root = E.parse(sys.argv[1]).getroot()\n"
      "name = lambda e: e.tag.split('}')[-1]\n"
      "form = [p for p in root if name(p) == 'form'][0]\n"
      "attr = lambda tag, a: [e.get(a) for e in form.iter() if name(e) == tag]\n"
      "named = {e.get('name'): e for e in form.iter() if e.get('name')}\n"
      "print('traverse', attr('traverse', 'operation'))\n"
      "print('keep', attr('keep', 'intact'))\n"
      "print('submit', attr('submit', 'format'))\n"
      "print('values', [named[n].text for n in ('i1', 'b00', 't1')])\n\" " +
      out);
  ASSERT_EQ(0, listing.status) << listing.out;
  EXPECT_EQ(
      "traverse ['first']\nkeep ['contentArea']\nsubmit ['xml']\nvalues ['5', '3', "
      "'written']\n",
      listing.out);
}

// Connection and source set edits reach the saved package; a set no
// script changed keeps the XML it came with.
TEST(BindingContentTest, TheSavedConnectionAndSourceSetsHoldTheWrittenValues) {
  if (xfaprobe_test::Command(PAGORY_PYTHON " -c pass").status != 0)
    GTEST_SKIP() << "python3 is missing";
  const std::string out = ::testing::TempDir() + "xfa_bindings_content_sets.xdp";
  const std::string listing_script = PAGORY_PYTHON
      " -c \"import sys, xml.etree.ElementTree as E\n"
      "root = E.parse(sys.argv[1]).getroot()\n"
      "name = lambda e: e.tag.split('}')[-1]\n"
      "for p in root:\n"
      "  if name(p) in ('connectionSet', 'sourceSet'):\n"
      "    print(name(p), p.tag.split('}')[0][1:])\n"
      "    for e in p.iter():\n"
      "      if e is not p: print(' ', name(e), sorted(e.attrib.items()), (e.text or '').strip())\n"
      "\" ";
  const ProbeRun before_run = RunScript("1", "--export " + out);
  ASSERT_EQ(0, before_run.status);
  const ProbeRun before = xfaprobe_test::Command(listing_script + out);
  ASSERT_EQ(0, before.status) << before.out;
  const ProbeRun run = RunScript(
      "$connectionSet.xm.dataDescription = \"dd\"\n"
      "$connectionSet.ws.soapAction.value = \"newact\"\n"
      "$sourceSet.src.connect.timeout = 7\n"
      "$sourceSet.src.#command.query.recordSet.max = 3\n",
      "--export " + out);
  ASSERT_EQ(0, run.status) << run.out;
  const ProbeRun after = xfaprobe_test::Command(listing_script + out);
  ASSERT_EQ(0, after.status) << after.out;
  std::string expected = before.out;
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"soapAction [] act", "soapAction [] newact"},
           {"xmlConnection [('name', 'xm')]",
            "xmlConnection [('dataDescription', 'dd'), ('name', 'xm')]"},
           {"connect [('connection', 'xs')]", "connect [('connection', 'xs'), ('timeout', '7')]"},
           {"recordSet [('max', '10')]", "recordSet [('max', '3')]"}}) {
    const size_t at = expected.find(from);
    ASSERT_NE(std::string::npos, at) << from << "\n" << expected;
    expected.replace(at, from.size(), to);
  }
  EXPECT_EQ(expected, after.out);
  EXPECT_NE(std::string::npos,
            after.out.find("connectionSet http://www.xfa.org/schema/xfa-connection-set/2.8/"))
      << after.out;
}

// The rows of a group's data file whose property names no attribute of
// its element, as "CLASS.PROPERTY".
std::vector<std::string> UnreachableRows(const std::string& group) {
  std::ifstream in(kData + "/../../data/" + group + ".txt");
  std::vector<std::string> rows;
  std::string cls;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line.substr(0, line.find('#')));
    std::string row, name, native, kind;
    words >> row >> name >> native >> kind;
    if (row == "class") cls = name;
    if (row == "prop" && kind.find("unreachable") != std::string::npos)
      rows.push_back(cls + "." + name);
  }
  return rows;
}

TEST(BindingContentTest, OnlyTheListedRowsReachNoAttribute) {
  EXPECT_EQ(UnreachableRows("content"), (std::vector<std::string>{"XFA_SOMSource.db"}));
  EXPECT_EQ(UnreachableRows("draw"),
            (std::vector<std::string>{"XFA_SOMImage.value", "XFA_SOMHandler.version",
                                      "XFA_SOMExtras.type", "XFA_SOMEncrypt.format",
                                      "XFA_SOMDraw.hAlign", "XFA_SOMDraw.vAlign"}));
}

}  // namespace xfa_bindings_content_test
