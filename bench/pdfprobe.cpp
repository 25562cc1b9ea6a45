// pdfprobe: the command-line harness over the PDF file parser, used by
// benchmarks and whole-file checks.
//
//   pdfprobe info [--password PW] FILE
//       pages, cross-reference size, version, encryption and repair, one
//       "name: value" line each.
//   pdfprobe object [--password PW] FILE NUM
//       object NUM as PDF text.
//   pdfprobe page [--password PW] FILE [N]
//       one line per page (all pages, or page N counting from 1):
//       "page N: width W height H rotate R box L B R T matrix a b c d e f",
//       the size after rotation, the rotation in degrees, the page box
//       (CropBox within MediaBox) and the page matrix.
//   pdfprobe stream [--password PW] [--raw | --image] FILE NUM
//       the decoded bytes of stream NUM (with --raw decrypted, not decoded).
//       The chain stops at an image filter, as the page layer decodes
//       images; with --image an image filter is decoded too, through the
//       codec modules, into bare samples (see pdfprobe_image.h).
//   pdfprobe names [--password PW] FILE CATEGORY [KEY]
//       one line per entry of the category's name tree, in tree order:
//       "name I: KEY = TYPE" (TYPE the value's type word, then " N 0 R"
//       when the stored value refers to object N); with KEY its line only
//       (exit 6 when there is none).
//   pdfprobe attachments [--password PW] [--save DIR] FILE
//       one line per entry of the EmbeddedFiles tree:
//       "attachment I: KEY name NAME size N" ("-" for no name or no data);
//       --save writes each file's data into DIR under the last component
//       of its name ("attachment-I" when that is no file name), never
//       outside DIR (exit 7 when a file cannot be written).
//   pdfprobe fonts [--password PW] FILE
//       one line per font dictionary of the pages and their forms, the
//       annotations' appearances and the form's default resources (see
//       pdfprobe_fonts.h).
//   pdfprobe attach [--password PW] FILE PATH OUT
//       embeds the file at PATH under its base name in the EmbeddedFiles
//       tree and saves the document to OUT (exit 6 when PATH cannot be
//       read, 7 when OUT cannot be written).
//   pdfprobe outline [--password PW] FILE
//       one line per outline item, depth first, each item once:
//       "outline D page P mode M: TITLE" (P from 1, 0 for no page of the
//       document; "page - mode -" without a destination).
//   pdfprobe links [--password PW] FILE PAGE
//       one line per link of page PAGE (from 1; exit 6 when there is no
//       such page): "link I: rect L B R T" and its destination, URI, other
//       action type or "none".
//   pdfprobe actions [--password PW] FILE
//       every action of the document (open action, document, page and
//       annotation triggers, document scripts, outline items), one line
//       each with its "Next" chain: "SOURCE: TYPE FIELDS".
//   pdfprobe labels [--password PW] FILE
//       one line per page: "page N: LABEL", the page's label.
//   pdfprobe meta [--password PW] FILE
//       the nine Info keys read from the XMP packet: "KEY: VALUE", or
//       "KEY: -" when the packet has none.
//   pdfprobe fields [--password PW] FILE
//       one block per terminal form field in tree order, each ended by an
//       empty line: "field: NAME", "type: N WORD", "flags: N", "value: V",
//       "default: V", "maxlen: N" (text fields), for combo and list boxes
//       "option: I EXPORT\tLABEL" lines and "selected: I ..." (or "-"), and
//       one "control: PAGE AS ONSTATE EXPORT" line per widget (PAGE from 1,
//       0 when no page holds it; "-" for a missing name). Texts are UTF-8
//       with backslash, LF, CR and tab written as \\, \n, \r and \t.
//   pdfprobe text [--password PW] FILE PAGE
//   pdfprobe text [--password PW] --pages A-B|N|all FILE
//       the text of page PAGE with its layout (see pdfprobe_text.h); with
//       --pages, of pages A to B (from 1), page N or all pages of one open
//       document, in order, each page's text followed by a form feed (exit
//       6 when a page of the range does not exist, before any is written).
//   pdfprobe render [--password PW] [--dpi N] [--page N | --pages A-B|N|all]
//                   [--oc-usage U] [--annots none|view|print] [--quick] [--lcd] FILE OUT
//       renders the page --page names (from 1, default 1) at --dpi dots per
//       inch (a positive number, default 72); with --pages, renders each
//       page of the range (as for text) from one open document, into OUT
//       with its "%d" replaced by the page number (an OUT without "%d" is
//       a usage error unless the range is one page)
//       as a viewer shows it, onto white, with the optional content (layers)
//       the document shows for usage U (view, the default, design, print or
//       export), then its annotations with widgets as a viewer shows them
//       (--annots view, the default), as printing shows them (print) or
//       none, and writes it to OUT as PNG
//       (a name ending in ".png") or binary PPM (see pdfprobe_render.h).
//       --quick draws the page content with the quick drawer instead (text
//       as light boxes, paths flat, shadings grey). --lcd draws text with
//       LCD (sub-pixel) smoothing, as the reader's views do, instead of grey.
//       The image is ceil(W x dpi / 72) x ceil(H x dpi / 72) pixels for the
//       page's size W x H after rotation (exit 6 for a page that does not
//       exist, 7 when the bitmap cannot be made or OUT cannot be written).
//   pdfprobe annots [--password PW] FILE PAGE
//       loads the annotation list of page PAGE (from 1) as a page view does
//       and prints one line per annotation, in list order: "annot I: subtype
//       S flags F rect L B R T appearance yes|no" (I from 0, S "-" when empty,
//       the normalised rectangle as float text, whether a normal appearance
//       stream exists); exit 6 for a page that does not exist.
//   pdfprobe fill [--password PW] [--keep-appearances] FILE NAME=VALUE... OUT
//       sets each field (VALUE as UTF-8) and saves a full copy to OUT
//       (exit 6 for an unknown field, 8 for a refused value, 7 when OUT
//       cannot be written). The form regenerates the appearances of the
//       fields it changes unless --keep-appearances is given.
//   pdfprobe appearances [--password PW] FILE OUT
//       builds a fresh normal appearance for every widget of every field in
//       tree order, as a viewer does for a form with NeedAppearances (check
//       boxes and radio buttons only take their parent's AS), saves a full
//       copy to OUT and prints "widgets: N" and "built: M" (exit 7 when OUT
//       cannot be written).
//   pdfprobe export-fdf [--password PW] [--approve NAME]... FILE OUT
//       writes the values of every field as FDF to OUT, FILE's path as
//       given in "F"; --approve NAME lets file-select field NAME embed the
//       file its value names, as if the user had picked it.
//   pdfprobe import-fdf [--password PW] [--keep-appearances] FILE FDF OUT
//       sets the fields from FDF and saves a full copy to OUT (exit 6 with
//       "error: 6 no FDF data" when FDF cannot be read or holds no fields).
//
// An open that fails prints "error: CODE TEXT" on standard error and exits
// with the parser's result code (1-5). A missing object or stream exits
// with 6, an image that cannot be decoded with 7, a usage error with 64.
#include <malloc.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/ckl_binarybuf.h"
#include "base/kl_stream.h"
#include "bench/pdfprobe_actions.h"
#include "bench/pdfprobe_annots.h"
#include "bench/pdfprobe_docinfo.h"
#include "bench/pdfprobe_fonts.h"
#include "bench/pdfprobe_forms.h"
#include "bench/pdfprobe_image.h"
#include "bench/pdfprobe_names.h"
#include "bench/pdfprobe_render.h"
#include "bench/pdfprobe_text.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/cpdf_securityhandler.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/document/pdf_objecttext.h"
#include "pdf/page/cpdf_page.h"

namespace {

constexpr int kExitMissing = 6;
constexpr int kExitUndecodable = 7;
constexpr int kExitUsage = 64;

const char* ResultText(KL_INT32 result) {
  switch (result) {
    case CPDF_Parser::kFileError:
      return "the file cannot be opened";
    case CPDF_Parser::kFormatError:
      return "format error";
    case CPDF_Parser::kPasswordError:
      return "password error";
    case CPDF_Parser::kHandlerError:
      return "security handler error";
    case CPDF_Parser::kCertificateError:
      return "certificate error";
    default:
      return "unknown error";
  }
}

int Usage() {
  std::fputs(
      "usage: pdfprobe info [--password PW] FILE\n"
      "       pdfprobe object [--password PW] FILE NUM\n"
      "       pdfprobe page [--password PW] FILE [N]\n"
      "       pdfprobe stream [--password PW] [--raw | --image] FILE NUM\n"
      "       pdfprobe names [--password PW] FILE CATEGORY [KEY]\n"
      "       pdfprobe attachments [--password PW] [--save DIR] FILE\n"
      "       pdfprobe fonts [--password PW] FILE\n"
      "       pdfprobe attach [--password PW] FILE PATH OUT\n"
      "       pdfprobe outline [--password PW] FILE\n"
      "       pdfprobe links [--password PW] FILE PAGE\n"
      "       pdfprobe text [--password PW] FILE PAGE\n"
      "       pdfprobe text [--password PW] --pages A-B|N|all FILE\n"
      "       pdfprobe chars [--password PW] FILE PAGE\n"
      "       pdfprobe actions [--password PW] FILE\n"
      "       pdfprobe labels [--password PW] FILE\n"
      "       pdfprobe meta [--password PW] FILE\n"
      "       pdfprobe fields [--password PW] FILE\n"
      "       pdfprobe fill [--password PW] [--keep-appearances] FILE NAME=VALUE... OUT\n"
      "       pdfprobe render [--password PW] [--dpi N] [--page N | --pages A-B|N|all]\n"
      "                       [--oc-usage U] [--annots none|view|print] [--quick] [--lcd]\n"
      "                       FILE OUT\n"
      "       pdfprobe annots [--password PW] FILE PAGE\n"
      "       pdfprobe appearances [--password PW] FILE OUT\n"
      "       pdfprobe export-fdf [--password PW] [--approve NAME]... FILE OUT\n"
      "       pdfprobe import-fdf [--password PW] [--keep-appearances] FILE FDF OUT\n"
      "       pdfprobe save [--password PW] [--incremental] FILE OUT\n"
      "            [--encrypt rc4-40|rc4-128|aes-128|aes-256 --user U --owner O\n"
      "             [--permissions N] | --decrypt]\n",
      stderr);
  return kExitUsage;
}

// The registry and codec modules the parser decodes streams with.
class CoreSetup {
 public:
  CoreSetup() {
    if (!CPDF_ModuleRegistry::CreateInstance()) return;
    modules_ = CKL_CodecModules::New();
    CPDF_ModuleRegistry::Instance()->SetCodecModules(modules_);
  }
  ~CoreSetup() {
    CPDF_ModuleRegistry::DestroyInstance();
    CKL_CodecModules::Delete(modules_);
  }
  bool ok() const { return modules_ != nullptr; }
  CKL_CodecModules* modules() const { return modules_; }

 private:
  CKL_CodecModules* modules_ = nullptr;
};

struct Arguments {
  std::string command;
  std::string password;
  bool raw = false;
  bool image = false;
  bool incremental = false;
  // save: new password encryption (cipher name), or none at all.
  std::string encrypt;
  std::string user;
  std::string owner;
  long permissions = -4;
  bool decrypt = false;
  // attachments: the folder the files are saved into.
  std::string save_dir;
  // fill: the form keeps the widgets' appearances.
  bool keep_appearances = false;
  // export-fdf: file-select fields whose value counts as picked.
  std::vector<std::string> approved;
  // render: resolution and page as given (checked by RenderOptions).
  std::string dpi = "72";
  std::string page = "1";
  std::string oc_usage = "view";
  std::string annots = "view";
  bool quick = false;
  bool lcd = false;
  // render and text: the page range as given (checked by PageRange).
  std::string pages;
  std::vector<std::string> positional;
};

bool ParseArguments(int argc, char** argv, Arguments& args) {
  if (argc < 2) return false;
  args.command = argv[1];
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--password") == 0 && i + 1 < argc) {
      args.password = argv[++i];
    } else if (std::strcmp(argv[i], "--raw") == 0 && args.command == "stream") {
      args.raw = true;
    } else if (std::strcmp(argv[i], "--image") == 0 && args.command == "stream") {
      args.image = true;
    } else if (std::strcmp(argv[i], "--incremental") == 0 && args.command == "save") {
      args.incremental = true;
    } else if (std::strcmp(argv[i], "--encrypt") == 0 && args.command == "save" && i + 1 < argc) {
      args.encrypt = argv[++i];
    } else if (std::strcmp(argv[i], "--user") == 0 && args.command == "save" && i + 1 < argc) {
      args.user = argv[++i];
    } else if (std::strcmp(argv[i], "--owner") == 0 && args.command == "save" && i + 1 < argc) {
      args.owner = argv[++i];
    } else if (std::strcmp(argv[i], "--permissions") == 0 && args.command == "save" &&
               i + 1 < argc) {
      args.permissions = std::strtol(argv[++i], nullptr, 0);
    } else if (std::strcmp(argv[i], "--decrypt") == 0 && args.command == "save") {
      args.decrypt = true;
    } else if (std::strcmp(argv[i], "--save") == 0 && args.command == "attachments" &&
               i + 1 < argc) {
      args.save_dir = argv[++i];
    } else if (std::strcmp(argv[i], "--dpi") == 0 && args.command == "render" && i + 1 < argc) {
      args.dpi = argv[++i];
    } else if (std::strcmp(argv[i], "--page") == 0 && args.command == "render" && i + 1 < argc) {
      args.page = argv[++i];
    } else if (std::strcmp(argv[i], "--oc-usage") == 0 && args.command == "render" &&
               i + 1 < argc) {
      args.oc_usage = argv[++i];
    } else if (std::strcmp(argv[i], "--annots") == 0 && args.command == "render" && i + 1 < argc) {
      args.annots = argv[++i];
    } else if (std::strcmp(argv[i], "--quick") == 0 && args.command == "render") {
      args.quick = true;
    } else if (std::strcmp(argv[i], "--lcd") == 0 && args.command == "render") {
      args.lcd = true;
    } else if (std::strcmp(argv[i], "--pages") == 0 &&
               (args.command == "render" || args.command == "text") && i + 1 < argc) {
      args.pages = argv[++i];
    } else if (std::strcmp(argv[i], "--approve") == 0 && args.command == "export-fdf" &&
               i + 1 < argc) {
      args.approved.push_back(argv[++i]);
    } else if (std::strcmp(argv[i], "--keep-appearances") == 0 &&
               (args.command == "fill" || args.command == "import-fdf")) {
      args.keep_appearances = true;
    } else {
      args.positional.push_back(argv[i]);
    }
  }
  if (args.raw && args.image) return false;
  if (args.command == "page") return args.positional.size() == 1 || args.positional.size() == 2;
  if (args.command == "names") return args.positional.size() == 2 || args.positional.size() == 3;
  if (args.command == "attachments") return args.positional.size() == 1;
  if (args.command == "fonts") return args.positional.size() == 1;
  if (args.command == "attach") return args.positional.size() == 3;
  if (args.command == "outline" || args.command == "actions") return args.positional.size() == 1;
  if (args.command == "links") return args.positional.size() == 2;
  if (args.command == "text" && !args.pages.empty()) return args.positional.size() == 1;
  if (args.command == "text" || args.command == "chars") return args.positional.size() == 2;
  if (args.command == "labels" || args.command == "meta") return args.positional.size() == 1;
  if (args.command == "fields") return args.positional.size() == 1;
  if (args.command == "fill") return args.positional.size() >= 3;
  if (args.command == "render") return args.positional.size() == 2;
  if (args.command == "annots") return args.positional.size() == 2;
  if (args.command == "appearances" || args.command == "export-fdf")
    return args.positional.size() == 2;
  if (args.command == "import-fdf") return args.positional.size() == 3;
  const size_t wanted = args.command == "info" ? 1 : 2;
  return (args.command == "info" || args.command == "object" || args.command == "stream" ||
          args.command == "save") &&
         args.positional.size() == wanted;
}

// render's --dpi (a positive number), --page (an integer) and --oc-usage
// (view, design, print or export, as the optional-content usage numbers);
// false, with the "error:" line, for any that is not.
bool RenderOptions(const Arguments& args, double& dpi, long& page, int& oc_usage) {
  char* end = nullptr;
  dpi = std::strtod(args.dpi.c_str(), &end);
  if (args.dpi.empty() || *end != 0 || !(dpi > 0) || dpi > 1e5) {
    std::fprintf(stderr, "error: %d bad --dpi %s\n", kExitUsage, args.dpi.c_str());
    return false;
  }
  end = nullptr;
  page = std::strtol(args.page.c_str(), &end, 10);
  if (args.page.empty() || *end != 0) {
    std::fprintf(stderr, "error: %d bad --page %s\n", kExitUsage, args.page.c_str());
    return false;
  }
  static const char* const kUsages[] = {"view", "design", "print", "export"};
  for (int usage = 0; usage < 4; ++usage) {
    if (args.oc_usage == kUsages[usage]) {
      oc_usage = usage;
      return true;
    }
  }
  std::fprintf(stderr, "error: %d bad --oc-usage %s\n", kExitUsage, args.oc_usage.c_str());
  return false;
}

// A page range of --pages ("A-B", "N" or "all") over count pages: first and
// last from 1. Returns 0, or with its "error:" line 64 for text of another
// form and 6 for pages the document does not have.
int PageRange(const std::string& text, long count, long& first, long& last) {
  if (text == "all") {
    first = 1;
    last = count;
  } else {
    char* end = nullptr;
    first = std::strtol(text.c_str(), &end, 10);
    last = first;
    if (end != text.c_str() && *end == '-') {
      const char* second = end + 1;
      last = std::strtol(second, &end, 10);
      if (end == second) end = const_cast<char*>(second) - 1;
    }
    if (text.empty() || *end != 0 || !std::isdigit(static_cast<unsigned char>(text[0]))) {
      std::fprintf(stderr, "error: %d bad --pages %s\n", kExitUsage, text.c_str());
      return kExitUsage;
    }
  }
  for (long page : {first, last}) {
    if (page < 1 || page > count) {
      std::fprintf(stderr, "error: %d no page %ld\n", kExitMissing, page);
      return kExitMissing;
    }
  }
  if (first > last) {
    std::fprintf(stderr, "error: %d bad --pages %s\n", kExitUsage, text.c_str());
    return kExitUsage;
  }
  return 0;
}

// OUT with its first "%d" replaced by the page number.
std::string PageFileName(const std::string& pattern, long page) {
  const size_t at = pattern.find("%d");
  if (at == std::string::npos) return pattern;
  return pattern.substr(0, at) + std::to_string(page) + pattern.substr(at + 2);
}

// render --pages: each page of the range into its own file, from one open
// document. Returns 0 or the first page's failure (the other pages are
// still rendered).
int RenderPages(CPDF_Document* document, const Arguments& args, double dpi, int oc_usage,
                int annots) {
  long first = 0, last = 0;
  if (const int status = PageRange(args.pages, document->PageCount(), first, last)) return status;
  const std::string& pattern = args.positional[1];
  if (first != last && pattern.find("%d") == std::string::npos) {
    std::fprintf(stderr, "error: %d OUT needs %%d for several pages\n", kExitUsage);
    return kExitUsage;
  }
  int result = 0;
  for (long page = first; page <= last; ++page) {
    const int status = PDFProbe_Render(document, page, dpi, oc_usage, annots,
                                       PageFileName(pattern, page), args.quick, args.lcd);
    if (status && !result) result = status;
  }
  return result;
}

// text --pages: each page's text followed by a form feed.
int TextPages(CPDF_Document* document, const Arguments& args) {
  long first = 0, last = 0;
  if (const int status = PageRange(args.pages, document->PageCount(), first, last)) return status;
  int result = 0;
  for (long page = first; page <= last; ++page) {
    const int status = PDFProbe_Text(document, page);
    if (status && !result) result = status;
    std::fputc('\f', stdout);
  }
  return result;
}

bool ParseObjectNumber(const std::string& text, KL_UINT32& objnum) {
  char* end = nullptr;
  const unsigned long value = std::strtoul(text.c_str(), &end, 10);
  if (text.empty() || *end != 0 || value == 0 || value > 0xFFFFFFFFul) return false;
  objnum = static_cast<KL_UINT32>(value);
  return true;
}

bool WriteAll(const void* data, size_t size) {
  return size == 0 || std::fwrite(data, 1, size, stdout) == size;
}

int Info(CPDF_Parser& parser) {
  // Loading the page objects finds the damage an opening does not meet
  // (entries that lead to other objects), so "repaired" tells it.
  for (KL_INT32 i = 0; i < parser.GetDocument()->PageCount(); ++i)
    (void)parser.GetDocument()->PageDictAt(i);
  const KL_INT32 version = parser.GetFileVersion();
  std::printf("pages: %d\nobjects: %d\nversion: %d.%d\nencrypted: %s\nrepaired: %s\n",
              parser.GetDocument()->PageCount(), parser.GetXrefSize(), version / 10, version % 10,
              parser.GetEncryptDict() ? "yes" : "no", parser.IsRebuilt() ? "yes" : "no");
  return 0;
}

// objnum 0: every page; else page objnum counting from 1.
int Pages(CPDF_Parser& parser, KL_UINT32 number) {
  CPDF_Document* document = parser.GetDocument();
  const KL_INT32 count = document->PageCount();
  if (number > static_cast<KL_UINT32>(count)) {
    std::fprintf(stderr, "error: %d no page %u\n", kExitMissing, number);
    return kExitMissing;
  }
  const KL_INT32 first = number ? static_cast<KL_INT32>(number) - 1 : 0;
  const KL_INT32 last = number ? first : count - 1;
  for (KL_INT32 i = first; i <= last; ++i) {
    CPDF_Page page;
    page.Bind(document, document->PageDictAt(i), false);
    const CKL_FloatRect& box = page.GetPageBox();
    const CKL_Matrix& m = page.GetPageMatrix();
    std::printf("page %d: width %g height %g rotate %d box %g %g %g %g matrix %g %g %g %g %g %g\n",
                i + 1, page.GetPageWidth(), page.GetPageHeight(), page.GetRotation() * 90, box.left,
                box.bottom, box.right, box.top, m.a, m.b, m.c, m.d, m.e, m.f);
  }
  return 0;
}

int Object(CPDF_Parser& parser, KL_UINT32 objnum) {
  const CPDF_Object* object = parser.GetDocument()->GetObjectTable()->GetObject(objnum);
  if (!object) {
    std::fprintf(stderr, "error: %d no object %u\n", kExitMissing, objnum);
    return kExitMissing;
  }
  CKL_ByteTextBuf text;
  PDF_AppendObjectText(text, object);
  return WriteAll(text.GetBuffer(), static_cast<size_t>(text.GetSize())) && std::puts("") >= 0 ? 0
                                                                                               : 1;
}

// The cipher kind and key length in bytes of a --encrypt name; false for
// an unknown name.
bool CipherByName(const std::string& name, KL_INT32& kind, KL_INT32& key_length) {
  static const struct {
    const char* name;
    KL_INT32 kind, key_length;
  } kCiphers[] = {{"rc4-40", 1, 5}, {"rc4-128", 1, 16}, {"aes-128", 2, 16}, {"aes-256", 2, 32}};
  for (const auto& cipher : kCiphers) {
    if (name == cipher.name) {
      kind = cipher.kind;
      key_length = cipher.key_length;
      return true;
    }
  }
  return false;
}

int Save(CPDF_Parser& parser, const Arguments& args) {
  if ((args.decrypt || !args.encrypt.empty()) &&
      PDF_HasOwnAttachmentFilter(parser.GetEncryptDict())) {
    std::fputs(
        "error: the attachments have a crypt filter of their own, which this program does not "
        "apply; saved under other security they would become unreadable\n",
        stderr);
    return 1;
  }
  CPDF_FileWriter writer(parser.GetDocument());
  if (args.decrypt) writer.DropEncryption();
  if (!args.encrypt.empty()) {
    KL_INT32 kind = 0;
    KL_INT32 key_length = 0;
    if (!CipherByName(args.encrypt, kind, key_length)) return Usage();
    if (!writer.SetPasswordEncryption(static_cast<KL_INT32>(args.permissions),
                                      CKL_ByteStringView(args.user.data(), args.user.size()),
                                      CKL_ByteStringView(args.owner.data(), args.owner.size()),
                                      kind, key_length, true)) {
      std::fputs("error: encryption cannot be set up\n", stderr);
      return 1;
    }
  }
  return writer.BeginFileA(args.positional[1].c_str(), args.incremental ? PDF_WRITE_INCREMENTAL : 0)
             ? 0
             : 1;
}

int Stream(CPDF_Parser& parser, KL_UINT32 objnum, bool raw, CKL_CodecModules* image_modules) {
  const CPDF_Object* object = parser.GetDocument()->GetObjectTable()->GetObject(objnum);
  if (!object || !object->IsStream()) {
    std::fprintf(stderr, "error: %d no stream %u\n", kExitMissing, objnum);
    return kExitMissing;
  }
  if (image_modules) {
    bool is_image = false;
    std::vector<KL_BYTE> samples;
    std::string error;
    if (!PDFProbe_DecodeImage(image_modules, object->AsStream(), &is_image, &samples, &error)) {
      std::fprintf(stderr, "error: %d stream %u: %s\n", kExitUndecodable, objnum, error.c_str());
      return kExitUndecodable;
    }
    if (is_image) return WriteAll(samples.data(), samples.size()) ? 0 : 1;
  }
  CPDF_StreamAccessor accessor;
  if (!accessor.Load(object->AsStream(), raw)) {
    std::fprintf(stderr, "error: %d stream %u cannot be read\n", kExitMissing, objnum);
    return kExitMissing;
  }
  return WriteAll(accessor.GetData(), accessor.GetSize()) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // A render makes and frees buffers of a page's size, one per shading or
  // group drawn offscreen. Kept in the heap rather than handed back to the
  // system, each reuses pages the last one faulted in; the process is
  // short-lived, so what it keeps is bounded by its largest moment.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
  Arguments args;
  if (!ParseArguments(argc, argv, args)) return Usage();
  KL_UINT32 objnum = 0;
  const bool names_command = args.command == "names" || args.command == "attachments" ||
                             args.command == "attach" || args.command == "fonts";
  const bool action_command = args.command == "outline" || args.command == "links" ||
                              args.command == "actions" || args.command == "fill" ||
                              args.command == "appearances" || args.command == "export-fdf" ||
                              args.command == "import-fdf";
  const bool text_command = args.command == "text" || args.command == "chars";
  const bool render_command = args.command == "render";
  const bool annots_command = args.command == "annots";
  if (args.command != "info" && args.command != "save" && !names_command && !action_command &&
      !text_command && !render_command && !annots_command && args.positional.size() > 1 &&
      !ParseObjectNumber(args.positional[1], objnum))
    return Usage();
  double render_dpi = 72;
  long render_page = 1;
  int render_oc_usage = 0;
  if (render_command && !RenderOptions(args, render_dpi, render_page, render_oc_usage))
    return kExitUsage;
  static const char* const kAnnotModes[] = {"none", "view", "print"};
  int render_annots = -1;
  for (int mode = 0; mode < 3; ++mode)
    if (args.annots == kAnnotModes[mode]) render_annots = mode;
  if (render_annots < 0) {
    std::fprintf(stderr, "error: %d bad --annots %s\n", kExitUsage, args.annots.c_str());
    return kExitUsage;
  }

  CoreSetup core;
  if (!core.ok()) {
    std::fputs("error: out of memory\n", stderr);
    return 1;
  }
  // Fonts need the page data of the documents opened from now on.
  const bool fonts = args.command == "fonts" || text_command || args.command == "fill" ||
                     args.command == "appearances" || args.command == "import-fdf" ||
                     render_command || annots_command;
  if (fonts && !PDFProbe_StartFonts()) {
    std::fputs("error: the graphics engine does not start\n", stderr);
    return 1;
  }
  if (render_command) PDFProbe_StartRender();
  std::unique_ptr<CPDF_Parser> parser(new CPDF_Parser);
  parser->SetPassword(args.password.c_str());
  const KL_INT32 result = parser->OpenFile(args.positional[0].c_str(), false);
  if (result != CPDF_Parser::kSuccess) {
    std::fprintf(stderr, "error: %d %s\n", result, ResultText(result));
    return result;
  }
  int status = 0;
  // attach: the embedded file's reader, which the document reads from.
  IKL_FileRead* attached = nullptr;
  if (args.command == "fonts")
    status = PDFProbe_Fonts(parser->GetDocument());
  else if (render_command && !args.pages.empty())
    status = RenderPages(parser->GetDocument(), args, render_dpi, render_oc_usage, render_annots);
  else if (render_command)
    status = PDFProbe_Render(parser->GetDocument(), render_page, render_dpi, render_oc_usage,
                             render_annots, args.positional[1], args.quick, args.lcd);
  else if (args.command == "text" && !args.pages.empty())
    status = TextPages(parser->GetDocument(), args);
  else if (annots_command)
    status = PDFProbe_Annots(parser->GetDocument(),
                             std::strtol(args.positional[1].c_str(), nullptr, 10));
  else if (args.command == "text")
    status =
        PDFProbe_Text(parser->GetDocument(), std::strtol(args.positional[1].c_str(), nullptr, 10));
  else if (args.command == "chars")
    status =
        PDFProbe_Chars(parser->GetDocument(), std::strtol(args.positional[1].c_str(), nullptr, 10));
  else if (args.command == "labels")
    status = PDFProbe_Labels(parser->GetDocument());
  else if (args.command == "meta")
    status = PDFProbe_Meta(parser->GetDocument());
  else if (args.command == "fields")
    status = PDFProbe_Fields(parser->GetDocument());
  else if (args.command == "fill")
    status = PDFProbe_Fill(
        parser->GetDocument(),
        std::vector<std::string>(args.positional.begin() + 1, args.positional.end() - 1),
        args.positional.back(), args.keep_appearances);
  else if (args.command == "export-fdf")
    status = PDFProbe_ExportFdf(parser->GetDocument(), args.positional[0], args.approved,
                                args.positional[1]);
  else if (args.command == "import-fdf")
    status = PDFProbe_ImportFdf(parser->GetDocument(), args.positional[1], args.positional[2],
                                args.keep_appearances);
  else if (args.command == "appearances")
    status = PDFProbe_Appearances(parser->GetDocument(), args.positional[1]);
  else if (args.command == "outline")
    status = PDFProbe_Outline(parser->GetDocument());
  else if (args.command == "links")
    status =
        PDFProbe_Links(parser->GetDocument(), std::strtol(args.positional[1].c_str(), nullptr, 10));
  else if (args.command == "actions")
    status = PDFProbe_Actions(parser->GetDocument());
  else if (args.command == "names")
    status = PDFProbe_Names(parser->GetDocument(), args.positional[1], args.positional.size() == 3,
                            args.positional.size() == 3 ? args.positional[2] : std::string());
  else if (args.command == "attachments")
    status = PDFProbe_Attachments(parser->GetDocument(), args.save_dir);
  else if (args.command == "attach")
    status =
        PDFProbe_Attach(parser->GetDocument(), args.positional[1], args.positional[2], attached);
  else if (args.command == "info")
    status = Info(*parser);
  else if (args.command == "save")
    status = Save(*parser, args);
  else if (args.command == "page")
    status = Pages(*parser, objnum);
  else if (args.command == "object")
    status = Object(*parser, objnum);
  else
    status = Stream(*parser, objnum, args.raw, args.image ? core.modules() : nullptr);
  // The parser and its document go before the registry they use.
  parser.reset();
  if (attached) attached->Release();
  if (render_command) PDFProbe_EndRender();
  if (fonts) PDFProbe_EndFonts();
  return status;
}
