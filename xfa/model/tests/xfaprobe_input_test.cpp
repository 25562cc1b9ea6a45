// `xfaprobe input` from outside, as a user fills a form: one table of
// scripts over generated forms (text fields with display and edit pictures
// in en_US and de_DE, combs, passwords, a multi-line field split over two
// pages, numeric fields refusing letters, combo boxes chosen by list and by
// typing, list boxes with multiSelect and each commitOn, dates typed and
// picked from the calendar, images picked from files ImageMagick made),
// whose committed data values are read back with Python's xml.etree; and
// `xfaprobe render --script` of every field kind against golden pictures
// committed with their scripts.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace xfaprobe_input_test {

const std::string kProbe = PAGORY_BIN_DIR "/xfaprobe";
const std::string kInputData = XFA_MODEL_DIR "/tests/data/input/";

struct CommandRun {
  int status = -1;
  std::string out;
};

CommandRun Command(const std::string& command) {
  CommandRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string Font() { return "<font typeface=\"Liberation Sans\" size=\"10pt\"/>"; }

// A field at (0, y), 200 x h points.
std::string F(const std::string& name, int y, const std::string& ui, const std::string& inside = "",
              const std::string& attrs = "", int h = 20) {
  return "<field name=\"" + name + "\" x=\"0pt\" y=\"" + std::to_string(y) +
         "pt\" w=\"200pt\" h=\"" + std::to_string(h) + "pt\"" + attrs + "><ui>" + ui + "</ui>" +
         Font() + inside + "</field>";
}

// Items Red, Green, Blue saved as r, g, b.
std::string Colors() {
  return "<items><text>Red</text><text>Green</text><text>Blue</text></items>"
         "<items save=\"1\"><text>r</text><text>g</text><text>b</text></items>";
}

std::string Lines(int count) {
  std::string lines;
  for (int i = 1; i <= count; ++i) lines += "line " + std::to_string(i) + (i < count ? "\n" : "");
  return lines;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// A letter form, positioned or flowed, with its fields. Each field names
// the locale itself too (a field inherits it when it names none).
std::string Form(const std::string& locale, bool flowed, const std::string& fields_in) {
  const std::string fields = Replaced(fields_in, "<field ", "<field locale=\"" + locale + "\" ");
  return "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template><subform name=\"form1\" "
         "layout=\"" +
         std::string(flowed ? "tb" : "position") + "\" locale=\"" + locale +
         "\"><pageSet><pageArea name=\"P\"><contentArea name=\"body\" x=\"0pt\" y=\"0pt\" "
         "w=\"612pt\" h=\"792pt\"/><medium stock=\"letter\" short=\"8.5in\" long=\"11in\"/>"
         "</pageArea></pageSet>" +
         fields + "</subform></template></xdp:xdp>";
}

class XFAProbeInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("xfaprobe-input-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // The data values of each datasets export as PATH=TEXT lines, from one
  // start of Python, in order; the status is not 0 when one cannot be
  // read, and then only the exports before it have values.
  CommandRun Values(const std::vector<std::string>& exported, std::vector<std::string>* each) {
    std::string files;
    for (const std::string& e : exported) files += " " + e;
    CommandRun run = Command(PAGORY_PYTHON " " + kInputData + "read_values.py" + files);
    each->clear();
    for (size_t at = 0, end; (end = run.out.find('\0', at)) != std::string::npos; at = end + 1)
      each->push_back(run.out.substr(at, end - at));
    return run;
  }
  std::filesystem::path dir_;
};

struct Scripted {
  const char* name;
  std::string form;
  std::string script;  // "@DIR@" is the test's folder
  std::string values;  // "@B64:FILE@" is base64 -w0 of the folder's FILE
};

std::vector<Scripted> ScriptedCases() {
  const std::string other = F("other", 700, "<textEdit/>");
  const std::string date_en = "<dateTimeEdit/><picture>date{MM/DD/YYYY}</picture>";
  const std::string date_en_value =
      "<value><date/></value><format><picture>date{MMMM D, YYYY}</picture></format>";
  const std::string date_de = "<dateTimeEdit/><picture>date{DD.MM.YYYY}</picture>";
  const std::string date_de_value =
      "<value><date/></value><format><picture>date{D. MMMM YYYY}</picture></format>";
  const std::string num_value = "<value><decimal/></value>";
  const std::string split_field =
      "<field name=\"notes\" w=\"200pt\" minH=\"20pt\"><ui><textEdit multiLine=\"1\"/></ui>" +
      Font() +
      "<caption placement=\"top\" reserve=\"14pt\"><value><text>Notes</text></value></caption>"
      "<value><text>" +
      Lines(30) + "</text></value></field>";
  const std::string pad =
      "<field name=\"pad\" w=\"200pt\" h=\"600pt\"><ui><textEdit/></ui></field>";
  const std::string photo = F("photo", 0, "<imageEdit/>", "<value><image/></value>", "", 100);
  std::string radios = "<exclGroup name=\"g\" x=\"0pt\" y=\"0pt\" layout=\"position\">";
  for (int i = 1; i <= 2; ++i)
    radios += "<field name=\"r" + std::to_string(i) + "\" x=\"0pt\" y=\"" +
              std::to_string(30 * (i - 1)) +
              "pt\" w=\"20pt\" h=\"20pt\"><ui><checkButton shape=\"round\"/></ui><items><integer>" +
              std::to_string(i) + "</integer></items></field>";
  radios += "</exclGroup>";
  return {
      // Text fields.
      {"typed text", Form("en_US", false, F("t", 0, "<textEdit/>")), "type t Hello world",
       "t=Hello world\n"},
      {"backspace", Form("en_US", false, F("t", 0, "<textEdit/>")), "type t Hello\nkey t Backspace",
       "t=Hell\n"},
      {"undo", Form("en_US", false, F("t", 0, "<textEdit/>")), "type t abc\nundo t", "t=ab\n"},
      {"cut and paste", Form("en_US", false, F("t", 0, "<textEdit/>")),
       "type t abc\nkey t Left shift\ncut t\npaste t XY", "t=abXY\n"},
      {"replace all",
       Form("en_US", false, F("t", 0, "<textEdit/>", "<value><text>old</text></value>")),
       "key t Home\nkey t End shift\ntype t new", "t=new\n"},
      {"maxChars",
       Form("en_US", false, F("t", 0, "<textEdit/>", "<value><text maxChars=\"3\"/></value>")),
       "type t abcdef", "t=abc\n"},
      {"comb of 4",
       Form("en_US", false, F("t", 0, "<textEdit><comb numberOfCells=\"4\"/></textEdit>")),
       "type t 123456", "t=1234\n"},
      {"comb of 0 without maxChars",
       Form("en_US", false, F("t", 0, "<textEdit><comb/></textEdit>")), "type t xyz", "t=x\n"},
      {"comb of 0 with maxChars",
       Form("en_US", false,
            F("t", 0, "<textEdit><comb/></textEdit>", "<value><text maxChars=\"2\"/></value>")),
       "type t xyz", "t=xy\n"},
      {"read-only",
       Form("en_US", false,
            F("t", 0, "<textEdit/>", "<value><text>fixed</text></value>", " access=\"readOnly\"")),
       "click t\ntype t zz\nkey t Backspace", "t=fixed\n"},
      {"text picture",
       Form("en_US", false,
            F("t", 0, "<textEdit/><picture>text{999999999}</picture>",
              "<value><text>123456789</text></value><format><picture>text{999-99-9999}</picture>"
              "</format>")),
       "key t Home\nkey t End shift\ntype t 987654321", "t=987654321\n"},
      {"split over two pages", Form("en_US", true, pad + split_field), "focus notes\ntype notes X",
       "pad=\nnotes=X" + Lines(30) + "\n"},
      // Dates typed in the edit picture, and picked.
      {"date en_US typed", Form("en_US", false, F("d", 0, date_en, date_en_value) + other),
       "type d 12/24/2025\nfocus other", "d=2025-12-24\nother=\n"},
      {"date de_DE typed", Form("de_DE", false, F("d", 0, date_de, date_de_value) + other),
       "type d 06.04.2024\nfocus other", "d=2024-04-06\nother=\n"},
      {"date not matching the picture", Form("en_US", false, F("d", 0, date_en, date_en_value)),
       "type d soon", "d=soon\n"},
      {"date en_US from the calendar", Form("en_US", false, F("d", 0, date_en, date_en_value)),
       "focus d\nclick d 208 10\nclick d 97 121", "d=2025-01-22\n"},
      {"date de_DE from the calendar", Form("de_DE", false, F("d", 0, date_de, date_de_value)),
       "focus d\nclick d 208 10\nclick d 97 121", "d=2025-01-22\n"},
      {"calendar opened and closed", Form("en_US", false, F("d", 0, date_en, date_en_value)),
       "focus d\nclick d 208 10\nclick d 208 10", "d=\n"},
      // Numbers.
      {"number en_US edit picture",
       Form("en_US", false,
            F("n", 0, "<numericEdit/><picture>num{zzz9.99}</picture>",
              num_value + "<format><picture>num{$z,zz9.99}</picture></format>")),
       "type n 12.5", "n=12.50\n"},
      {"number de_DE edit picture",
       Form("de_DE", false,
            F("n", 0, "<numericEdit/><picture>num{zzz9.99}</picture>",
              num_value + "<format><picture>num{zzz9.99}</picture></format>")),
       "type n 8,25", "n=8.25\n"},
      // Typed text the edit picture refuses stays as typed; it was stored
      // as 0.
      {"number de_DE not matching the edit picture",
       Form("de_DE", false,
            F("n", 0, "<numericEdit/><picture>num{zzz9.99}</picture>",
              num_value + "<format><picture>num{zzz9.99}</picture></format>")),
       "type n 1.234,5", "n=1.234,5\n"},
      // A field without a locale of its own writes as its subform does, or
      // as the configuration says.
      {"number de_DE from the subform",
       Replaced(Form("de_DE", false, F("n", 0, "<numericEdit/>", num_value)),
                "<field locale=\"de_DE\" ", "<field "),
       "type n 3,5", "n=3.5\n"},
      {"number de_DE from the configuration",
       Replaced(Replaced(Form("de_DE", false, F("n", 0, "<numericEdit/>", num_value)),
                         " locale=\"de_DE\"", ""),
                "<template>",
                "<config><present><common><locale>de_DE</locale></common></present></config>"
                "<template>"),
       "type n 3,5", "n=3.5\n"},
      {"number refusing letters", Form("en_US", false, F("n", 0, "<numericEdit/>", num_value)),
       "type n 12a3", "n=123\n"},
      {"negative number", Form("en_US", false, F("n", 0, "<numericEdit/>", num_value)),
       "type n -42", "n=-42\n"},
      {"number de_DE without picture", Form("de_DE", false, F("n", 0, "<numericEdit/>", num_value)),
       "type n 3,5", "n=3.5\n"},
      {"lead and frac digits",
       Form("en_US", false,
            F("n", 0, "<numericEdit/>",
              "<value><decimal leadDigits=\"2\" fracDigits=\"1\"/></value>")),
       "type n 123.45", "n=12.4\n"},
      // Passwords reach no data.
      {"password", Form("en_US", false, F("pw", 0, "<passwordEdit/>") + other),
       "type pw secret\ntype other x", "other=x\n"},
      {"password character",
       Form("en_US", false, F("pw", 0, "<passwordEdit passwordChar=\"#\"/>") + other),
       "type pw secret\ntype other y", "other=y\n"},
      // Combo boxes.
      {"combo first item", Form("en_US", false, F("c", 0, "<choiceList/>", Colors())), "select c 0",
       "c=r\n"},
      {"combo last item", Form("en_US", false, F("c", 0, "<choiceList/>", Colors())), "select c 2",
       "c=b\n"},
      {"combo by keys", Form("en_US", false, F("c", 0, "<choiceList/>", Colors())),
       "key c Down\nkey c Down", "c=g\n"},
      {"combo typed display text",
       Form("en_US", false, F("c", 0, "<choiceList textEntry=\"1\"/>", Colors())), "type c Green",
       "c=Green\n"},
      {"combo item then typed",
       Form("en_US", false, F("c", 0, "<choiceList textEntry=\"1\"/>", Colors())),
       "select c 1\nkey c Home\nkey c End shift\ntype c Pink", "c=Pink\n"},
      {"combo typed free text",
       Form("en_US", false, F("c", 0, "<choiceList textEntry=\"1\"/>", Colors())), "type c Pink",
       "c=Pink\n"},
      {"combo of one items list",
       Form("en_US", false,
            F("c", 0, "<choiceList/>", "<items><text>One</text><text>Two</text></items>")),
       "select c 1", "c=Two\n"},
      {"combo commits on select",
       Form("en_US", false, F("c", 0, "<choiceList commitOn=\"select\"/>", Colors())), "select c 1",
       "c=g\n"},
      {"combo without text entry takes no typing",
       Form("en_US", false, F("c", 0, "<choiceList/>", Colors())), "type c abc\npaste c x", "c=\n"},
      // List boxes.
      {"list box",
       Form("en_US", false, F("l", 0, "<choiceList open=\"always\"/>", Colors(), "", 80)),
       "select l 1", "l=g\n"},
      {"list box multiSelect",
       Form("en_US", false, F("l", 0, "<choiceList open=\"multiSelect\"/>", Colors(), "", 80)),
       "select l 0\nkey l Down shift", "l/value=r\nl/value=g\n"},
      {"list box commitOn select",
       Form("en_US", false,
            F("l", 0, "<choiceList open=\"always\" commitOn=\"select\"/>", Colors(), "", 80)),
       "select l 2", "l=b\n"},
      {"list box commitOn exit",
       Form("en_US", false,
            F("l", 0, "<choiceList open=\"always\" commitOn=\"exit\"/>", Colors(), "", 80) + other),
       "select l 0\nfocus other", "l=r\nother=\n"},
      {"multiSelect commitOn select",
       Form("en_US", false,
            F("l", 0, "<choiceList open=\"multiSelect\" commitOn=\"select\"/>", Colors(), "", 80)),
       "select l 1", "l/value=g\n"},
      // Radio buttons: the picked button's on value is its group's data,
      // and the buttons make no data of their own.
      {"radio button picked", Form("en_US", false, radios), "click r2", "g=2\n"},
      {"radio button picked again", Form("en_US", false, radios), "click r2\nclick r1", "g=1\n"},
      // Images picked from files.
      {"png", Form("en_US", false, photo), "pick photo @DIR@/pic.png", "photo=@B64:pic.png@\n"},
      {"JPG", Form("en_US", false, photo), "pick photo @DIR@/photo.JPG", "photo=@B64:photo.JPG@\n"},
      {"gif", Form("en_US", false, photo), "pick photo @DIR@/anim.gif", "photo=@B64:anim.gif@\n"},
      {"text file", Form("en_US", false, photo), "pick photo @DIR@/notes.txt", "photo=\n"},
      {"cancelled pick", Form("en_US", false, photo), "pick photo", "photo=\n"},
  };
}

TEST_F(XFAProbeInputTest, ScriptedFormsCommitTheirValues) {
  if (Command("command -v convert").out.empty())
    GTEST_SKIP() << "ImageMagick's convert is not installed";
  if (Command(PAGORY_PYTHON " -c 'import xml.etree'").status != 0)
    GTEST_SKIP() << "python3 is not installed";
  ASSERT_EQ(Command("cd " + dir_.string() +
                    " && convert -size 6x4 xc:red pic.png && convert -size 5x3 xc:blue "
                    "jpeg:photo.JPG && convert -size 2x2 xc:lime anim.gif && echo plain > "
                    "notes.txt && echo ok")
                .out,
            "ok\n");
  const std::vector<Scripted> cases = ScriptedCases();
  std::vector<std::string> outs, expectations;
  for (const Scripted& c : cases) {
    std::ofstream(Path("form.xdp")) << c.form;
    std::ofstream(Path("form.script")) << Replaced(c.script, "@DIR@", dir_.string()) << "\n";
    outs.push_back(Path("out" + std::to_string(outs.size()) + ".xml"));
    const CommandRun run = Command(kProbe + " input --fixed-clock " + Path("form.xdp") + " " +
                                   Path("form.script") + " " + outs.back() + " 2>/dev/null");
    ASSERT_EQ(run.status, 0) << c.name << "\n" << run.out;
    // Every line found its field.
    EXPECT_EQ(run.out.find(" none\n"), std::string::npos) << c.name << "\n" << run.out;
    std::string expected = c.values;
    for (size_t at = expected.find("@B64:"); at != std::string::npos; at = expected.find("@B64:")) {
      const size_t end = expected.find('@', at + 5);
      const std::string file = expected.substr(at + 5, end - at - 5);
      const CommandRun base64 = Command("base64 -w0 " + Path(file));
      ASSERT_EQ(base64.status, 0) << c.name;
      expected.replace(at, end + 1 - at, base64.out);
    }
    expectations.push_back(expected);
  }
  std::vector<std::string> values;
  const CommandRun read = Values(outs, &values);
  ASSERT_EQ(read.status, 0) << cases[std::min(values.size(), cases.size() - 1)].name;
  ASSERT_EQ(values.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(values[i], expectations[i]) << cases[i].name << "\n" << cases[i].script;
}

// Every field kind drawn unfocused and as each script leaves it (a focused
// field in its edit picture, an open drop-down, an open calendar, a
// focused list box with its scroll bar) matches the golden picture
// committed beside the script. A missing golden picture is written from
// this build, to be looked at once and committed.
TEST_F(XFAProbeInputTest, RenderedScriptsMatchTheirGoldenPictures) {
  if (Command("command -v convert").out.empty())
    GTEST_SKIP() << "ImageMagick's convert is not installed";
  const std::string golden = kInputData + "golden/";
  const char* kScripts[] = {"unfocused", "text_focused", "combo_open", "calendar_open",
                            "list_focused"};
  std::vector<std::string> written;
  for (const char* name : kScripts) {
    const std::string drawn_png = Path(std::string(name) + ".png");
    const CommandRun run = Command(kProbe + " render --fixed-clock --script " + golden + name +
                                   ".script " + golden + "kinds.xdp " + drawn_png + " 2>/dev/null");
    ASSERT_EQ(run.status, 0) << name;
    EXPECT_NE(run.out.find("page 1: 300 400\n"), std::string::npos) << name << run.out;
    const std::string reference = golden + name + ".png";
    if (!std::filesystem::exists(reference)) {
      std::filesystem::copy_file(drawn_png, reference);
      written.push_back(reference);
      continue;
    }
    const std::string drawn = Command("convert " + drawn_png + " rgba:-").out;
    const std::string expected = Command("convert " + reference + " rgba:-").out;
    ASSERT_EQ(drawn.size(), 300u * 400u * 4u) << name;
    ASSERT_EQ(expected.size(), drawn.size()) << name;
    // The rasteriser's edges may move a little between builds; the picture
    // may not.
    size_t differing = 0;
    for (size_t i = 0; i < drawn.size(); i += 4) {
      for (size_t c = 0; c < 3; ++c) {
        if (std::abs(static_cast<unsigned char>(drawn[i + c]) -
                     static_cast<unsigned char>(expected[i + c])) > 24) {
          ++differing;
          break;
        }
      }
    }
    EXPECT_LE(differing, 300u * 400u / 500u) << name << ": " << differing << " pixels differ";
  }
  if (!written.empty()) GTEST_SKIP() << "wrote " << written.size() << " golden pictures to review";
}

}  // namespace xfaprobe_input_test
