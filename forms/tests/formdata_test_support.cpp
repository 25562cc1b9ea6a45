#include "forms/tests/formdata_test_support.h"

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "base/tests/kl_read_file.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_interactiveform.h"

namespace formdata_test {

std::string Utf8(const CKL_WideString& text) {
  const CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
}

CKL_WideString Wide(const std::string& text) {
  return CKL_WideString::FromUTF8(text.c_str(), static_cast<int>(text.size()));
}

using kl_test::ReadFile;

bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

std::vector<FieldSpec> StandardFields() {
  return {
      {"name", "Tx", 0, "/V (Alice)", {}},
      {"pw", "Tx", 0x2000, "/V (s3cret)", {}},
      {"notes", "Tx", 0x1000, "/V (line one\\rline two)", {}},
      {"agree", "Btn", 0, "/V /Yes", {"Yes"}},
      {"color", "Btn", 0xC000, "/V /Red", {"Red", "Blue"}},
      {"combo", "Ch", 0x20000, "/Opt [(A) (B) (C)] /V (B)", {}},
      {"list", "Ch", 0x200000, "/Opt [(x) (y) (z)] /V [(x) (z)]", {}},
      {"req", "Tx", 0x2, "", {}},
      {"noexp", "Tx", 0x4, "/V (hidden)", {}},
      {"btn", "Btn", 0x10000, "", {}},
      {"addr.city", "Tx", 0, "/V (Paris)", {}},
  };
}

namespace support_detail {

// Objects by number from 1; the file text is laid out with its offsets.
class Writer {
 public:
  int Reserve() {
    objects_.emplace_back();
    return static_cast<int>(objects_.size());
  }
  void Set(int number, const std::string& text) { objects_[number - 1] = text; }
  int Add(const std::string& text) {
    const int number = Reserve();
    Set(number, text);
    return number;
  }
  std::string Text(int root) const {
    std::string out = "%PDF-1.7\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects_.size(); ++i) {
      offsets.push_back(out.size());
      out += std::to_string(i + 1) + " 0 obj\n" + objects_[i] + "\nendobj\n";
    }
    const size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects_.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
      char line[32];
      std::snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
      out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(objects_.size() + 1) + " /Root " +
           std::to_string(root) + " 0 R /ID [<0AFF01> <C0FFEE>] >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
  }

 private:
  std::vector<std::string> objects_;
};

std::string Ref(int number) { return std::to_string(number) + " 0 R"; }

}  // namespace support_detail

void WriteFormPDF(const std::string& path, const std::vector<FieldSpec>& fields) {
  using support_detail::Ref;
  support_detail::Writer w;
  const int catalog = w.Reserve();
  const int pages = w.Reserve();
  const int acroform = w.Reserve();
  const int page = w.Reserve();
  const int font = w.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  const int face = w.Add(
      "<< /Length 0 /Type /XObject /Subtype /Form /BBox [0 0 10 10] >>\nstream\n"
      "\nendstream");
  std::string top_fields, annots;
  std::map<std::string, int> parents;
  std::map<int, std::string> parent_kids;
  int y = 760;
  auto widget_part = [&](int) {
    std::string text = "/Type /Annot /Subtype /Widget /F 4 /P " + Ref(page) + " /Rect [50 " +
                       std::to_string(y) + " 250 " + std::to_string(y + 16) + "]";
    y -= 20;
    return text;
  };
  for (const FieldSpec& spec : fields) {
    std::string partial = spec.name;
    int parent = 0;
    const size_t dot = spec.name.rfind('.');
    if (dot != std::string::npos) {
      const std::string parent_name = spec.name.substr(0, dot);
      partial = spec.name.substr(dot + 1);
      if (!parents.count(parent_name)) {
        parents[parent_name] = w.Reserve();
        top_fields += Ref(parents[parent_name]) + " ";
      }
      parent = parents[parent_name];
    }
    std::string common = "/T (" + partial + ") /FT /" + spec.type + " /Ff " +
                         std::to_string(spec.flags) + " " + spec.entries + " /DA (/Helv 10 Tf 0 g)";
    if (parent) common += " /Parent " + Ref(parent);
    int number = 0;
    if (spec.type == "Btn" && spec.kids.size() > 1) {
      number = w.Reserve();
      std::string kids;
      for (const std::string& state : spec.kids) {
        const int kid = w.Reserve();
        const bool on = spec.entries.find("/" + state) != std::string::npos;
        w.Set(kid, "<< " + widget_part(kid) + " /Parent " + Ref(number) + " /AS /" +
                       (on ? state : std::string("Off")) + " /AP << /N << /" + state + " " +
                       Ref(face) + " /Off " + Ref(face) + " >> >> >>");
        kids += Ref(kid) + " ";
        annots += Ref(kid) + " ";
      }
      w.Set(number, "<< " + common + " /Kids [" + kids + "] >>");
    } else {
      number = w.Reserve();
      std::string extra;
      if (spec.type == "Btn" && spec.kids.size() == 1) {
        const bool on = spec.entries.find("/" + spec.kids[0]) != std::string::npos;
        extra = " /AS /" + (on ? spec.kids[0] : std::string("Off")) + " /AP << /N << /" +
                spec.kids[0] + " " + Ref(face) + " /Off " + Ref(face) + " >> >>";
      }
      w.Set(number, "<< " + common + " " + widget_part(number) + extra + " >>");
      annots += Ref(number) + " ";
    }
    if (parent)
      parent_kids[parent] += Ref(number) + " ";
    else
      top_fields += Ref(number) + " ";
  }
  for (const auto& [name, number] : parents) {
    const size_t dot = name.rfind('.');
    w.Set(number, "<< /T (" + (dot == std::string::npos ? name : name.substr(dot + 1)) +
                      ") /Kids [" + parent_kids[number] + "] >>");
  }
  w.Set(catalog, "<< /Type /Catalog /Pages " + Ref(pages) + " /AcroForm " + Ref(acroform) + " >>");
  w.Set(pages, "<< /Type /Pages /Kids [" + Ref(page) + "] /Count 1 >>");
  w.Set(acroform, "<< /Fields [" + top_fields + "] /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv " +
                      Ref(font) + " >> >> >>");
  w.Set(page, "<< /Type /Page /Parent " + Ref(pages) + " /MediaBox [0 0 612 792] /Annots [" +
                  annots + "] >>");
  std::ofstream(path, std::ios::binary) << w.Text(catalog);
}

int32_t Owner::SaveAs(const CKL_WideString& target, int32_t, intptr_t, intptr_t, intptr_t) {
  return core && pdftest::Save(core, Utf8(target)) ? 1 : 0;
}

CKL_WideString Settings::ReadString(const char16_t* section, const char16_t* name,
                                    const char16_t* default_text) {
  auto found = values.find(Utf8(CKL_WideString(section)) + "/" + Utf8(CKL_WideString(name)));
  return found != values.end() ? Wide(found->second) : CKL_WideString(default_text);
}

int32_t RecordingApp::SubmitToURL(const CKL_WideString& file, const CKL_WideString& url,
                                  CKL_ByteString* reply) {
  sent.push_back({Utf8(file), Utf8(url), ReadFile(Utf8(file))});
  if (real_submit) return CReader_App::SubmitToURL(file, url, reply);
  if (reply) *reply = CKL_ByteString(reply_.c_str(), static_cast<int>(reply_.size()));
  return send_result;
}

int32_t RecordingApp::MailDocument(const CKL_WideString& path, const CKL_WideString& to,
                                   const CKL_WideString& cc, const CKL_WideString& bcc,
                                   const CKL_WideString& subject, const CKL_WideString& body,
                                   int32_t flags) {
  mailed.push_back({Utf8(path), Utf8(subject), Utf8(body), ReadFile(Utf8(path))});
  if (real_mail) return CReader_App::MailDocument(path, to, cc, bcc, subject, body, flags);
  return 1;
}

FormFixture::FormFixture(const std::string& source) : FormFixture({}, "source.pdf") {
  // Start again over the copy; the generated file is not used.
  if (document) app.RemoveDocument(document.get());
  document.reset();
  owner.path = dir.Path("form.pdf");
  std::filesystem::copy_file(source, owner.path);
  OpenDocument();
}

FormFixture::FormFixture(const std::vector<FieldSpec>& fields, const std::string& file_name) {
  app.SetFrameHost(&frame);
  app.SetAppHost(&host);
  previous_app = Reader_GetApp();
  Reader_SetApp(&app);
  app.SetAnnotEventRouter(static_cast<IReader_AnnotCapture*>(&router));
  router.RegisterHandler(&maker);
  owner.path = dir.Path(file_name);
  WriteFormPDF(owner.path, fields);
  OpenDocument();
}

void FormFixture::OpenDocument() {
  parser = pdftest::Open(owner.path);
  if (!parser) return;
  owner.core = parser->GetDocument();
  document = std::make_unique<CReader_Document>(&owner);
  document->Initialize(parser->GetDocument());
  form_ = new CReader_InterForm(document.get(), nullptr, nullptr);
  maker.form = form_;
  document->SetInterForm(static_cast<IReader_InterForm*>(form_));
  app.AddDocument(document.get());
}

FormFixture::~FormFixture() {
  if (document) app.RemoveDocument(document.get());
  document.reset();
  if (app.GetScriptRuntimeProvider() == &provider) app.SetScriptRuntimeProvider(nullptr);
  app.SetAnnotEventRouter(nullptr);
  // A fixture made inside another gives the outer one its application back.
  Reader_SetApp(previous_app);
}

CPDF_Field* FormFixture::Field(const std::string& name) { return core().GetField(0, Wide(name)); }

std::string FormFixture::Value(const std::string& name) {
  CPDF_Field* field = Field(name);
  return field ? Utf8(field->GetValue()) : "<none>";
}

void FormFixture::SetValue(const std::string& name, const std::string& value) {
  if (CPDF_Field* field = Field(name)) field->SetValue(Wide(value), false);
}

void FormFixture::EnableScripts() {
  host.scripting = 1;
  app.SetScriptRuntimeProvider(&provider);
}

LocalServer::~LocalServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

bool LocalServer::Start() {
  int out[2];
  if (pipe(out) != 0) return false;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(out[1], 1);
    close(out[0]);
    std::vector<char*> argv;
    std::string python = "python3";
    std::string script = std::string(PAGORY_TEST_DATA) + "/submit_server.py";
    argv.push_back(python.data());
    argv.push_back(script.data());
    for (std::string& arg : args_) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execvp("python3", argv.data());
    _exit(127);
  }
  close(out[1]);
  std::string line;
  pollfd wait{out[0], POLLIN, 0};
  char c = 0;
  while (poll(&wait, 1, 20000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') line += c;
  close(out[0]);
  if (line.rfind("PORT ", 0) != 0) return false;
  port_ = std::stoi(line.substr(5));
  return true;
}

std::vector<std::string> Bodies(const std::string& log) {
  const std::string text = pdftest::Shell(
      "python3 -c \"import sys,json\nfor l in open(sys.argv[1]):\n "
      "print(json.loads(l)['body'])\" " +
      pdftest::Quote(log) + " 2>/dev/null");
  std::vector<std::string> out;
  std::istringstream lines(text);
  for (std::string hex; std::getline(lines, hex);) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
      bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    out.push_back(bytes);
  }
  return out;
}

}  // namespace formdata_test
