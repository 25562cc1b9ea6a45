// xfaprobe: the command-line harness over the XFA packet loader, exporter
// and checksum, used by benchmarks and whole-file checks.
//
// FILE is a PDF (its XFA entry, the packet streams taken as one text) or an
// XDP/XML file. Lines are UTF-8.
//
//   xfaprobe packets FILE
//       "packet I: NAME" per child of the package node.
//   xfaprobe tree [--packet NAME] FILE
//       every node, depth first, after loading all pending children: two
//       spaces per level, the class name, the name attribute or "-", the
//       kind (1 element, 2 free XML, 3 form, 4 instruction), and for leaves
//       with content " = " and the content (backslash, LF, CR and tab
//       written as \\, \n, \r and \t).
//   xfaprobe export [--packet NAME] [--flags N] FILE OUT
//       writes the packet (default "xdp", flags default 1) to OUT.
//   xfaprobe merge [--data DATA] [--export OUT] [--complete] FILE
//       opens FILE as "open" does and merges the template with the data
//       (DATA, an XDP package or XML datasets or data, imported through
//       the form document first when given) with the form document's
//       notify object, as a document view's layout starts; --complete
//       runs that start itself, without scripts, so the merge is also
//       completed (values synchronised, data made for unbound fields,
//       bindItems and global binds). Then prints one line per form node of
//       a container or instance manager, depth first:
//       "container PATH data DPATH" (DPATH "-" when unbound) and
//       "manager PATH count N min A max B". A path is the names from the
//       root, each with its index among same-named siblings ("#" and the
//       class name for a node without name), joined by "."; a data path
//       the class names from below the data packet. --export writes the
//       datasets packet after the merge to OUT.
//   xfaprobe layout [--dump] [--rules] FILE
//       opens FILE as "open" does and lays its form out through a document
//       view without scripts, as the reader does; fields and draws are
//       sized by their widget data (captions, ui insets, measured values,
//       margins, w/h and their limits). With --rules they are sized by
//       their w/h, else minW/minH, and text fields split by whole lines
//       instead. A header line says which (and names the page cap when a
//       pass stopped there), then
//       "pages N", per page "page I: W H", per block
//       "block J: X Y W H NAME" and per item "item PATH piece K/C: X Y W H
//       visible V relevance R" (relative to the block, two decimals).
//       --dump adds the page dump. --text adds, per container whose text
//       the layout laid out (draws, captions), depth first, per block
//       "text NAME block B lines N", then per glyph run "  piece 'TEXT'
//       FACE SIZE ARGB X Y W H underline U line-through T" and per
//       decoration "  line X0 Y0 X1 Y1 ARGB" (points, two decimals; NAME
//       the container's name attribute).
//   xfaprobe checksum FILE
//       the checksum a save stores: the template as stored (the PDF's
//       "template" stream, or the loaded template's source) and the
//       datasets packet as exported.
//   xfaprobe open FILE
//       opens the PDF as the reader does: the XFA application over a
//       console host with the PDF font provider installed, the form
//       document made from the XFA entry and loaded through the document
//       handler. Prints "form static" or "form dynamic", "packet I: NAME"
//       per packet the handler lists, "locale I: NAME" per locale of the
//       form (the built-in en_US when it declares none), and "font NAME:
//       PSNAME" for the faces behind Myriad Pro, Arial and Times New Roman.
//   xfaprobe som [--data DATA] FILE
//       opens the package (a PDF, or an XDP carried by a PDF made in
//       memory) through the form document with the scripting runtime's
//       script nodes installed, imports DATA (a datasets or data packet, or
//       a whole package) when given, merges and lays the form out through a
//       document view, builds the script model provider and prints the
//       script-node tree from "xfa" down, depth first, ordinary children
//       before property children: one line per node, its SOM expression,
//       "kind K", "class C" and, when its value is not empty, " = " and the
//       value escaped as "tree" does.
//   xfaprobe som [--data DATA] FILE --resolve EXPR [--from PATH] [--flags HEX]
//       opens the package as above and resolves EXPR through a script
//       context from the node PATH names (a SOM path as the listing writes
//       it; "xfa" without --from) with the resolve flags HEX (default 6D):
//       one line per node found, its SOM path ("null" for an empty
//       entry), then "count: N", or "malformed" for a malformed EXPR.
//       PATH that names nothing exits with 6.
//   xfaprobe fields [--data DATA] FILE
//       opens FILE as "open" does (DATA imported first as for "merge") and
//       runs the form through a document view without scripts (merge,
//       layout, events and calculations): "pages N", then per field and
//       exclusion group, depth first, "field PATH ui UI raw R display D
//       edit E valid V" with PATH as "merge" writes it, UI the widget
//       kind's element name, R, D and E the value raw and through the
//       display and edit pictures, escaped as "tree" does, and V 1 when
//       the value is valid; a password field shows one "*" per character
//       instead of each of its values.
//   xfaprobe fields [--data DATA] [--click NAME]... FILE
//       with --click, after the layout every page view is loaded and each
//       named field (the first container of that name, depth first) is
//       clicked through the view's widget handler in the given order, in
//       the middle of its ui part (mapped through its rotation): "click
//       NAME down D up U" with the handler's answers, or "click NAME none"
//       when the name finds no widget; the fields are listed after the
//       clicks.
//   xfaprobe input FILE SCRIPT OUT
//       opens and lays FILE out as "fields" does, loads every page view and
//       runs SCRIPT's lines through the view's widget handler: "focus
//       PATH", "click PATH [X Y]" (X Y in the field's ui part, default its
//       middle), "type PATH TEXT", "key PATH NAME [shift|ctrl]" (Down, Up,
//       Left, Right, Home, End, Return, Escape, Delete, Backspace, Tab),
//       "select PATH INDEX" (a list box's item clicked, a combo box's item
//       chosen from its open list), "pick PATH FILE" (a click answered by
//       the file dialog with FILE), "undo PATH", "copy PATH", "cut PATH",
//       "paste PATH TEXT"; PATH is a container's name. The focus is then
//       dropped (committing) and the datasets packet written to OUT. The
//       host's popups, menus and focus requests go to standard error.
//   xfaprobe import FILE DATA OUT
//       opens and lays FILE out as "fields" does, imports DATA (an XDP
//       package, or XML datasets or data) through the form document, lays
//       the form out again with the new data and writes the package to
//       OUT; prints "pages N" before and after the import.
//   xfaprobe render [--page N] [--scale S] FILE OUT.png
//       lays FILE out as "fields" does and draws page N (from 1, default
//       1) as the reader's page drawing does: a white bitmap of the page
//       size times S (default 1), antialiased 2-D graphics over it, the
//       page view's display matrix for that rectangle, and every visible
//       and viewable widget in layout order drawn through RenderWidget;
//       the bitmap is written to OUT.png (RGBA). Prints "page N: W H".
//       "xfaprobe run --png OUT.png" draws page 1 the same way after its
//       scripts ran.
//
//   xfaprobe batch
//       runs the commands packets, tree, export and checksum read from
//       standard input, one a line with its words separated by tabs, in
//       this one process: each command's output as its own run prints it,
//       then the line "batch N: STATUS" (N counting the lines from 0,
//       STATUS the exit code its own run gives; 2 for any other command).
//       For scripts that check many files: a start costs more than such a
//       command's work.
//
// FILE may be a PDF or an XDP package, which is then carried by a PDF made
// in memory, for the commands that open forms through the application.
//
// Exit codes: 0 ok, 2 usage, 3 unreadable file, 4 no XFA, 5 malformed XFA,
// 6 a packet that does not exist, 7 OUT cannot be written.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/ckl_widestring.h"
#include "base/kl_stream.h"
#include "bench/xfaprobe_classes.h"
#include "bench/xfaprobe_run.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "platform/system/clock.h"
#include "xfa/bindings/xfa_sombindings.h"
#include "xfa/formcalc/picture/cxfa_localevalue.h"
#include "xfa/formcalc/picture/xfa_locale.h"
#include "xfa/foundation/base/ckl_stream.h"
#include "xfa/foundation/fonts/ckl_textfont.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_dochandler.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_pageview.h"
#include "xfa/model/cxfa_widget.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/cxfa_widgethandler.h"
#include "xfa/model/cxfa_widgetiterator.h"
#include "xfa/model/document/cxfa_fontmanager.h"
#include "xfa/model/document/cxfa_formdocnotify.h"
#include "xfa/model/document/cxfa_pdffontprovider.h"
#include "xfa/model/document/cxfa_widgetfactory.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_formbuilder.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/io/cxfa_checksumcontext.h"
#include "xfa/model/io/cxfa_documentparser.h"
#include "xfa/model/io/cxfa_packetexporter.h"
#include "xfa/model/io/cxfa_packetimporter.h"
#include "xfa/model/io/cxfa_packetstream.h"
#include "xfa/model/layout/cxfa_layoutitemops.h"
#include "xfa/model/layout/cxfa_layoutmeasurer.h"
#include "xfa/model/layout/cxfa_layoutprocessor.h"
#include "xfa/model/layout/xfa_layouttable.h"
#include "xfa/model/pagewidgets/cxfa_comboboxwidget.h"
#include "xfa/model/pagewidgets/cxfa_fieldwidget.h"
#include "xfa/model/pagewidgets/cxfa_listboxwidget.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/model/tests/xfa_formdoc_test_util.h"
#include "xfa/model/text/cxfa_textlayout.h"
#include "xfa/script/cxfa_docscriptcontext.h"
#include "xfa/script/tests/xfa_script_test_util.h"
#include "xfa/script/xfa_scriptglue.h"
#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/library/cywl_note.h"
#include "xfa/widgets/xfa/cxfa_ywlcombobox.h"
#include "xfa/widgets/xfa/cxfa_ywllistbox.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitUnreadable = 3;
constexpr int kExitNoXFA = 4;
constexpr int kExitMalformed = 5;
constexpr int kExitMissing = 6;
constexpr int kExitUnwritable = 7;

int Usage() {
  std::fputs(
      "usage: xfaprobe packets FILE\n"
      "       xfaprobe tree [--packet NAME] FILE\n"
      "       xfaprobe export [--packet NAME] [--flags N] FILE OUT\n"
      "       xfaprobe merge [--data DATA] [--export OUT] [--complete] FILE\n"
      "       xfaprobe layout [--dump] [--rules] [--text] FILE\n"
      "       xfaprobe render [--page N] [--scale S] [--script SCRIPT] [--form-scripts] "
      "[--fixed-clock] FILE "
      "OUT.png\n"
      "       xfaprobe checksum FILE\n"
      "       xfaprobe open FILE\n"
      "       xfaprobe fields [--data DATA] [--click NAME]... FILE\n"
      "       xfaprobe import FILE DATA OUT\n"
      "       xfaprobe input [--fixed-clock] [--form-scripts] FILE SCRIPT OUT\n"
      "       xfaprobe som [--data DATA] FILE\n"
      "       xfaprobe som [--data DATA] FILE --resolve EXPR [--from PATH] [--flags HEX]\n"
      "       xfaprobe batch (packets, tree, export and checksum lines on standard input)\n"
      "       xfaprobe classes [--members]\n"
      "       xfaprobe run [--data DATA] [--event NAME]... [--classes test] [--png OUT.png]\n"
      "           [--script FILE [--lang formcalc|javascript] [--this SOM]] [--export OUT] FILE\n",
      stderr);
  return kExitUsage;
}

struct Arguments {
  std::string command;
  std::string packet;
  std::string data;
  std::string export_path;
  long flags = 1;
  bool dump = false;
  bool complete = false;
  bool resolve = false;
  std::string expression;
  std::string from;
  unsigned long resolve_flags = 0x6D;
  bool rules = false;
  bool text = false;
  long page = 1;
  double scale = 1;
  std::vector<std::string> clicks;
  std::string script;
  // Today is the virtual clock's day (2025-01-15), for pictures that show it.
  bool fixed_clock = false;
  // The form's own scripts run (initialize, calculate ...), as in the reader.
  bool form_scripts = false;
  std::vector<std::string> positional;
};

bool ParseArguments(int argc, char** argv, Arguments& args) {
  if (argc < 2) return false;
  args.command = argv[1];
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--packet") == 0 && i + 1 < argc &&
        (args.command == "tree" || args.command == "export")) {
      args.packet = argv[++i];
    } else if (std::strcmp(argv[i], "--flags") == 0 && i + 1 < argc && args.command == "export") {
      char* end = nullptr;
      args.flags = std::strtol(argv[++i], &end, 10);
      if (!end || *end || args.flags < 0 || args.flags > 7) return false;
    } else if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc &&
               (args.command == "merge" || args.command == "fields" || args.command == "som")) {
      args.data = argv[++i];
    } else if (std::strcmp(argv[i], "--click") == 0 && i + 1 < argc && args.command == "fields") {
      args.clicks.push_back(argv[++i]);
    } else if (std::strcmp(argv[i], "--resolve") == 0 && i + 1 < argc && args.command == "som") {
      args.resolve = true;
      args.expression = argv[++i];
    } else if (std::strcmp(argv[i], "--from") == 0 && i + 1 < argc && args.command == "som") {
      args.from = argv[++i];
    } else if (std::strcmp(argv[i], "--flags") == 0 && i + 1 < argc && args.command == "som") {
      char* end = nullptr;
      args.resolve_flags = std::strtoul(argv[++i], &end, 16);
      if (!end || *end || args.resolve_flags > 0xFFFFFFFFul) return false;
    } else if (std::strcmp(argv[i], "--export") == 0 && i + 1 < argc && args.command == "merge") {
      args.export_path = argv[++i];
    } else if (std::strcmp(argv[i], "--dump") == 0 && args.command == "layout") {
      args.dump = true;
    } else if (std::strcmp(argv[i], "--text") == 0 && args.command == "layout") {
      args.text = true;
    } else if (std::strcmp(argv[i], "--rules") == 0 && args.command == "layout") {
      args.rules = true;
    } else if (std::strcmp(argv[i], "--page") == 0 && i + 1 < argc && args.command == "render") {
      char* end = nullptr;
      args.page = std::strtol(argv[++i], &end, 10);
      if (!end || *end || args.page < 1 || args.page > 100000) return false;
    } else if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc && args.command == "render") {
      char* end = nullptr;
      args.scale = std::strtod(argv[++i], &end);
      if (!end || *end || !(args.scale > 0.01) || !(args.scale <= 20)) return false;
    } else if (std::strcmp(argv[i], "--script") == 0 && i + 1 < argc && args.command == "render") {
      args.script = argv[++i];
    } else if (std::strcmp(argv[i], "--fixed-clock") == 0 &&
               (args.command == "render" || args.command == "input")) {
      args.fixed_clock = true;
    } else if (std::strcmp(argv[i], "--form-scripts") == 0 &&
               (args.command == "input" || args.command == "render")) {
      args.form_scripts = true;
    } else if (std::strcmp(argv[i], "--complete") == 0 && args.command == "merge") {
      args.complete = true;
    } else if (argv[i][0] == '-' && argv[i][1] == '-') {
      return false;
    } else {
      args.positional.push_back(argv[i]);
    }
  }
  const size_t wanted = args.command == "export" || args.command == "render"  ? 2
                        : args.command == "import" || args.command == "input" ? 3
                                                                              : 1;
  if (args.command != "packets" && args.command != "tree" && args.command != "export" &&
      args.command != "checksum" && args.command != "merge" && args.command != "layout" &&
      args.command != "open" && args.command != "fields" && args.command != "import" &&
      args.command != "input" && args.command != "som" && args.command != "render")
    return false;
  if (args.command != "som" && (args.resolve || !args.from.empty())) return false;
  if (!args.resolve && !args.from.empty()) return false;
  return args.positional.size() == wanted;
}

std::string Utf8(const CKL_WideString& text) {
  const CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
        break;
    }
  }
  return out;
}

// The registry and codec modules the PDF parser decodes streams with.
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

 private:
  CKL_CodecModules* modules_ = nullptr;
};

// The XFA text of FILE and, for a PDF, its stored template stream.
struct Source {
  IKL_FileRead* file = nullptr;  // the XML file or the packet stream
  std::unique_ptr<CPDF_Parser> parser;
  std::string stored_template;
  bool has_stored_template = false;
  ~Source() {
    if (file) file->Release();
  }
};

bool IsPDF(IKL_FileRead* file) {
  char head[1024] = {};
  const KL_FILESIZE size = file->GetSize();
  const size_t count = static_cast<size_t>(std::min<KL_FILESIZE>(size, sizeof(head)));
  if (!count || !file->ReadBlock(head, 0, count)) return false;
  return std::string(head, count).find("%PDF-") != std::string::npos;
}

void FindStoredTemplate(CPDF_Document* document, Source& source) {
  CPDF_Dictionary* root = document->GetRoot();
  CPDF_Dictionary* acroform = root ? root->GetDict("AcroForm") : nullptr;
  CPDF_Object* xfa = acroform ? acroform->GetValue("XFA") : nullptr;
  CPDF_Array* array = xfa ? xfa->AsArray() : nullptr;
  for (KL_INT32 i = 0; array && i + 1 < array->GetCount(); i += 2) {
    if (array->GetString(i) != CKL_ByteString("template")) continue;
    CPDF_StreamAccessor accessor;
    if (CPDF_Stream* stream = array->GetStream(i + 1); stream && accessor.Load(stream)) {
      source.stored_template.assign(reinterpret_cast<const char*>(accessor.GetData()),
                                    accessor.GetSize());
      source.has_stored_template = true;
    }
    return;
  }
}

int OpenSource(const std::string& path, Source& source) {
  IKL_FileRead* file = KL_CreateFileRead(CKL_ByteStringView(path.c_str()));
  if (!file) return kExitUnreadable;
  if (!IsPDF(file)) {
    source.file = file;
    return 0;
  }
  file->Release();
  source.parser = std::make_unique<CPDF_Parser>();
  if (source.parser->OpenFile(CKL_ByteStringView(path.c_str()), false) != CPDF_Parser::kSuccess)
    return kExitUnreadable;
  CPDF_Document* document = source.parser->GetDocument();
  source.file = XFA_LoadPacketStream(document);
  if (!source.file) return kExitNoXFA;
  FindStoredTemplate(document, source);
  return 0;
}

struct ParserDeleter {
  void operator()(CXFA_DocumentParser* parser) const {
    if (parser) parser->Release();
  }
};

void PrintTree(CXFA_Node* root) {
  std::vector<std::pair<CXFA_Node*, int>> stack{{root, 0}};
  while (!stack.empty()) {
    auto [node, depth] = stack.back();
    stack.pop_back();
    std::string line(static_cast<size_t>(depth) * 2, ' ');
    line += Utf8(node->GetClassNameString());
    CKL_WideString name;
    const bool named = node->GetKind() != XFA_NODEKIND_Instruction &&
                       node->GetAttribute(u"name", name, false, false);
    line += " " + (named ? Utf8(name) : std::string("-"));
    line += " " + std::to_string(node->GetKind());
    CXFA_Node* first = node->GetFirstChild();
    CKL_WideString content;
    if (!first && node->GetKind() != XFA_NODEKIND_Instruction &&
        node->GetContent(content, true, false) && !content.IsEmpty())
      line += " = " + Escaped(Utf8(content));
    std::printf("%s\n", line.c_str());
    std::vector<CXFA_Node*> children;
    for (CXFA_Node* child = first; child; child = child->GetNextSibling())
      children.push_back(child);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      stack.push_back({*it, depth + 1});
  }
}

CXFA_Node* FindPacket(CXFA_Document* document, const std::string& name) {
  const CKL_WideString wide = CKL_WideString::FromUTF8(name.c_str());
  CXFA_Node* packet = document->GetPacket(wide);
  if (!packet && name == "form") packet = document->GetFormRoot();
  return packet;
}

// A memory file the exporter writes and the checksum reads.
class MemoryFile final : public IKL_FileRead, public IKL_FileWrite {
 public:
  void Release() override {}
  KL_FILESIZE GetSize() override { return static_cast<KL_FILESIZE>(data.size()); }
  KL_BOOL ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) override {
    if (offset < 0 || static_cast<size_t>(offset) > data.size() ||
        size > data.size() - static_cast<size_t>(offset) || !buffer)
      return 0;
    std::memcpy(buffer, data.data() + offset, size);
    return 1;
  }
  KL_BOOL Flush() override { return 1; }
  KL_BOOL WriteBlock(const void* bytes, KL_FILESIZE offset, size_t size) override {
    if (offset < 0 || !bytes) return 0;
    if (data.size() < static_cast<size_t>(offset) + size)
      data.resize(static_cast<size_t>(offset) + size);
    std::memcpy(data.data() + offset, bytes, size);
    return 1;
  }
  using IKL_FileRead::ReadBlock;
  using IKL_FileWrite::WriteBlock;
  std::string data;
};

int Checksum(CXFA_DocumentParser* parser, const Source& source) {
  CXFA_Document* document = parser->GetDocument();
  MemoryFile stored_template;
  if (source.has_stored_template) {
    stored_template.data = source.stored_template;
  } else if (CXFA_Node* packet = document->GetPacket(u"template")) {
    CKL_Stream* stream =
        KL_CreateStreamFromFileWrite(&stored_template, KL_STREAM_WRITE | KL_STREAM_TEXT);
    if (stream) {
      stream->SetCodePage(65001);
      parser->SaveNodeSource(packet, stream);
      stream->Release();
    }
  }
  MemoryFile datasets;
  std::unique_ptr<CXFA_PacketExporter> exporter(XFA_CreatePacketExporter(document));
  exporter->Export(u"datasets", &datasets, XFA_EXPORT_Wrapper, nullptr);
  std::unique_ptr<CXFA_ChecksumContext> context(XFA_CreateChecksumContext());
  if (!context->StartChecksum()) return 1;
  if (!stored_template.data.empty()) context->UpdateChecksum(&stored_template);
  context->UpdateChecksum(&datasets);
  context->FinishChecksum();
  CKL_ByteString text;
  context->GetChecksum(text);
  std::printf("%s\n", static_cast<const char*>(text));
  return 0;
}

// A node's label in a path: its name, or "#" and its class name (data nodes:
// the class name).
std::string Label(CXFA_Node* node, bool data) {
  CKL_WideString name;
  if (!data && node->GetAttribute(u"name", name, false, true) && !name.IsEmpty()) return Utf8(name);
  return (data ? "" : "#") + Utf8(node->GetClassNameString());
}

// Paths of data nodes: each parent's children are labelled in one pass and
// remembered, so a path costs its depth, not the siblings before it.
class DataPaths {
 public:
  explicit DataPaths(CXFA_Node* data_packet) : packet_(data_packet) {}
  std::string Path(CXFA_Node* node) {
    std::vector<CXFA_Node*> chain;
    for (CXFA_Node* n = node; n && n != packet_; n = n->GetParent()) chain.push_back(n);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      auto found = segments_.find(*it);
      if (found == segments_.end()) {
        Fill((*it)->GetParent());
        found = segments_.find(*it);
      }
      if (found == segments_.end()) return "-";
      path += (path.empty() ? "" : ".") + found->second;
    }
    return path.empty() ? "-" : path;
  }

 private:
  void Fill(CXFA_Node* parent) {
    std::unordered_map<std::string, int> seen;
    for (CXFA_Node* child = parent ? parent->GetFirstChild() : nullptr; child;
         child = child->GetNextSibling()) {
      const std::string label = Label(child, true);
      segments_[child] = label + "[" + std::to_string(seen[label]++) + "]";
    }
  }
  CXFA_Node* packet_;
  std::unordered_map<CXFA_Node*, std::string> segments_;
};

void PrintForm(CXFA_Node* form, CXFA_Node* data_packet) {
  DataPaths data_paths(data_packet);
  std::vector<std::pair<CXFA_Node*, std::string>> stack;
  auto push_children = [&stack](CXFA_Node* parent, const std::string& path) {
    std::vector<std::pair<CXFA_Node*, std::string>> children;
    std::unordered_map<std::string, int> seen;
    for (CXFA_Node* child = parent->GetFirstChild(); child; child = child->GetNextSibling()) {
      if (child->GetKind() != XFA_NODEKIND_Form) continue;
      const std::string label = Label(child, false);
      children.push_back({child, (path.empty() ? "" : path + ".") + label + "[" +
                                     std::to_string(seen[label]++) + "]"});
    }
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  };
  push_children(form, "");
  while (!stack.empty()) {
    auto [node, path] = stack.back();
    stack.pop_back();
    if (node->GetElement() == 133) {
      std::printf("manager %s count %d min %d max %d\n", path.c_str(),
                  CXFA_Node::CountInstances(node), node->GetOccurMin(), node->GetOccurMax());
      continue;
    }
    CXFA_Node* data = node->GetBindingNode();
    std::printf("container %s data %s\n", path.c_str(), data ? data_paths.Path(data).c_str() : "-");
    // Fields and draws hold no containers.
    if (node->GetElement() != 58 && node->GetElement() != 149) push_children(node, path);
  }
}

// The fields of the form a document view ran, depth first.
void PrintFields(CXFA_Node* form) {
  std::vector<std::pair<CXFA_Node*, std::string>> stack;
  auto push_children = [&stack](CXFA_Node* parent, const std::string& path) {
    std::vector<std::pair<CXFA_Node*, std::string>> children;
    std::unordered_map<std::string, int> seen;
    for (CXFA_Node* child = parent->GetFirstChild(); child; child = child->GetNextSibling()) {
      if (child->GetKind() != XFA_NODEKIND_Form) continue;
      const std::string label = Label(child, false);
      children.push_back({child, (path.empty() ? "" : path + ".") + label + "[" +
                                     std::to_string(seen[label]++) + "]"});
    }
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  };
  push_children(form, "");
  constexpr KL_UINT32 kField = 58;
  constexpr KL_UINT32 kExclGroup = 70;
  constexpr KL_UINT32 kDraw = 149;
  constexpr KL_UINT32 kPasswordEdit = 117;
  while (!stack.empty()) {
    auto [node, path] = stack.back();
    stack.pop_back();
    const KL_UINT32 element = node->GetElement();
    CXFA_WidgetData* data = CXFA_WidgetData::FromNode(node);
    if (data && (element == kField || element == kExclGroup)) {
      const KL_UINT32 ui = data->GetUIType();
      // A password is never shown, only its length.
      auto shown = [data, ui](int32_t form) {
        CKL_WideString value;
        data->GetFormattedValue(value, form);
        return ui == kPasswordEdit ? std::string(value.GetLength(), '*') : Escaped(Utf8(value));
      };
      const XFA_ElementInfo* info = XFA_GetElementById(ui);
      std::printf("field %s ui %s raw %s display %s edit %s valid %d\n", path.c_str(),
                  info ? Utf8(CKL_WideString(info->name)).c_str() : "-",
                  shown(kXFAValueRaw).c_str(), shown(kXFAValueDisplay).c_str(),
                  shown(kXFAValueEdit).c_str(), data->GetValueCache().IsValid() ? 1 : 0);
    }
    if (element != kField && element != kDraw) push_children(node, path);
  }
}

// A file read whole into memory.
bool ReadWhole(const std::string& path, std::string& bytes) {
  IKL_FileRead* file = KL_CreateFileRead(CKL_ByteStringView(path.c_str()));
  if (!file) return false;
  bytes.resize(static_cast<size_t>(file->GetSize()));
  const bool read = bytes.empty() || file->ReadBlock(bytes.data(), 0, bytes.size());
  file->Release();
  return read;
}

// Imports DATA through the form document: a package whole, other XML as
// datasets or data.
int ImportFile(CXFA_DocHandler* handler, CXFA_FormDoc* doc, const std::string& path) {
  MemoryFile data;
  if (!ReadWhole(path, data.data)) return kExitUnreadable;
  const bool package = data.data.find("xdp:xdp") != std::string::npos;
  return handler->ImportData(doc, &data, package ? 1 : 0) == 1 ? 0 : kExitMalformed;
}

// Lays the form out to the end as the reader does: start, layout, finish.
CXFA_DocView* LayOut(CXFA_DocView* view) {
  if (!view || view->StartLayout(0) < 0) return nullptr;
  while (view->DoLayout(0) == 50) {
  }
  view->FinishLayout();
  return view;
}

int Merge(CXFA_DocHandler* handler, CXFA_FormDoc* doc, const Arguments& args) {
  auto* form = static_cast<CXFA_FormDocument*>(doc);
  if (!args.data.empty()) {
    if (int status = ImportFile(handler, doc, args.data); status != 0) return status;
  }
  CXFA_Document* document = form->GetXFADocument();
  CXFA_Node* root = nullptr;
  if (args.complete) {
    CXFA_DocView* view = handler->CreateDocView(doc, 0);
    if (view && view->StartLayout(0) >= 0 && view->GetLayoutProcessor())
      root = view->GetLayoutProcessor()->GetFormRoot();
  } else {
    root = CXFA_FormBuilder(document).BuildForm(true);
  }
  if (!root) return kExitMissing;
  if (document->InstancesCut())
    std::printf("instances cut at the merge's limits (%d per manager, %d in all)\n",
                document->GetMaxInstancesPerManager(), document->GetMaxInstancesInAll());
  PrintForm(root, document->GetPacket(u"data"));
  if (args.export_path.empty()) return 0;
  IKL_FileWrite* out = KL_CreateFileWrite(CKL_ByteStringView(args.export_path.c_str()));
  if (!out) return kExitUnwritable;
  const bool done = form->ExportPacket(u"datasets", out, false, nullptr, XFA_EXPORT_Wrapper);
  const bool flushed = out->Flush();
  out->Release();
  return done && flushed ? 0 : kExitUnwritable;
}

// The pieces and decorations each laid-out text would draw.
void PrintTexts(CXFA_Node* form) {
  CXFA_NodeTreeWalker walker(form);
  for (CXFA_Node* node = walker.MoveToNext(); node; node = walker.MoveToNext()) {
    CXFA_WidgetData* data =
        node->GetKind() == XFA_NODEKIND_Form ? CXFA_WidgetData::FromNode(node) : nullptr;
    CXFA_TextLayout* layout = data ? data->GetTextLayout() : nullptr;
    if (!layout) continue;
    for (int32_t block = 0; block < layout->CountBlocks(); ++block) {
      CXFA_TextDrawing drawing;
      if (!layout->PlanDrawing(block, drawing)) continue;
      std::printf("text %s block %d lines %d\n", Label(node, false).c_str(), block, drawing.lines);
      for (const CXFA_TextDrawing::Run& run : drawing.runs) {
        const CXFA_TextPiece& piece = *run.piece;
        CKL_WideString face;
        if (piece.font) piece.font->GetPsName(face);
        std::printf(
            "  piece '%s' %s %.2f %08X %.2f %.2f %.2f %.2f underline %d line-through %d\n",
            Escaped(Utf8(CKL_WideString(piece.text.c_str(), static_cast<int>(piece.text.size()))))
                .c_str(),
            Utf8(face).c_str(), piece.font_size, piece.color, piece.rect.left + run.offset.x,
            piece.rect.top + run.offset.y, piece.rect.width, piece.rect.height, piece.underline,
            piece.line_through);
      }
      for (const CXFA_TextDrawing::Segment& segment : drawing.segments)
        std::printf("  line %.2f %.2f %.2f %.2f %08X\n", segment.start.x, segment.start.y,
                    segment.end.x, segment.end.y, segment.color);
    }
  }
}

int Layout(CXFA_DocHandler* handler, CXFA_FormDoc* doc, const Arguments& args) {
  CXFA_Document* document = static_cast<CXFA_FormDocument*>(doc)->GetXFADocument();
  auto* notify = document ? dynamic_cast<CXFA_FormDocNotify*>(document->GetNotify()) : nullptr;
  if (notify) notify->SetMeasureByRules(args.rules);
  CXFA_DocView* view = LayOut(handler->CreateDocView(doc, 0));
  CXFA_LayoutProcessor* processor = view ? view->GetLayoutProcessor() : nullptr;
  if (!notify || !processor) return kExitMissing;
  std::printf(
      "layout through the form document, %s%s%s\n",
      args.rules ? "measured by w and h until text is measured" : "measured by the widgets' sizing",
      processor->PageCapReached() ? ", stopped at the page cap of 10000" : "",
      processor->InstanceCapReached() ? ", instances cut at the merge's limits" : "");
  std::fputs(XFA_DescribeLayout(processor, notify->GetMeasurer()).c_str(), stdout);
  if (args.text) PrintTexts(processor->GetFormRoot());
  if (!args.dump) return 0;
  MemoryFile dump;
  if (CKL_Stream* stream = KL_CreateStreamFromFileWrite(&dump, KL_STREAM_WRITE)) {
    XFA_DumpLayoutPages(processor, stream);
    stream->Release();
  }
  std::u16string text(dump.data.size() / 2, u'\0');
  std::memcpy(text.data(), dump.data.data(), text.size() * 2);
  std::fputs(Utf8(CKL_WideString(CKL_WideStringView(std::u16string_view(text)))).c_str(), stdout);
  return 0;
}

// The first form container named name, depth first.
CXFA_Node* FindContainer(CXFA_Node* node, const std::string& name) {
  for (CXFA_Node* child = node ? node->GetFirstChild() : nullptr; child;
       child = child->GetNextSibling()) {
    CKL_WideString own;
    if (child->GetKind() == XFA_NODEKIND_Form && child->GetAttribute(u"name", own, false, true) &&
        Utf8(own) == name)
      return child;
    if (CXFA_Node* found = FindContainer(child, name)) return found;
  }
  return nullptr;
}

// Clicks the named fields as a user would, through the view's handler.
void ClickFields(CXFA_DocView* view, const std::vector<std::string>& names) {
  for (int32_t i = 0; i < view->CountPageViews(); ++i)
    if (CXFA_PageView* page = view->GetPageView(i)) page->LoadPageView();
  CXFA_WidgetHandler* widgets = view->GetWidgetHandler();
  CXFA_LayoutProcessor* layout = view->GetLayoutProcessor();
  for (const std::string& name : names) {
    CXFA_Node* node = layout ? FindContainer(layout->GetFormRoot(), name) : nullptr;
    CXFA_Widget* widget =
        node && widgets ? CXFA_WidgetFactory::GetWidget(layout->GetLayoutItem(node)) : nullptr;
    if (!widget) {
      std::printf("click %s none\n", name.c_str());
      continue;
    }
    CKL_ByteString kind;
    widget->GetName(kind);
    CKL_RectF part;
    if (kind == "XFA_Field")
      part = static_cast<CXFA_FieldWidget*>(widget)->GetUIRect();
    else
      widget->GetRect(part);
    float x = part.left + part.width / 2;
    float y = part.top + part.height / 2;
    CKL_Matrix rotate;
    widget->GetRotateMatrix(rotate);
    rotate.TransformPoint(x, y);
    const int32_t down = widgets->OnLButtonDown(widget, 0, x, y);
    const int32_t up = widgets->OnLButtonUp(widget, 0, x, y);
    std::printf("click %s down %d up %d\n", name.c_str(), down, up);
  }
}

// The console doc host of "input": popups open right below their widget
// (in the widget's own space, as the drop-down and calendar take them), and
// popups, menus and focus requests are told on standard error. A request to
// drop the focus is carried out after the script line that caused it.
class ProbeAppHost : public xfa_formdoc_test::ConsoleAppHost {
 public:
  int32_t ShowFileDialog(const CKL_WideString&, const CKL_WideString&,
                         CKL_ObjectArray<CKL_WideString>& paths) override {
    if (chosen_file.empty()) return 0;
    paths.Add(CKL_WideString::FromUTF8(chosen_file.c_str()));
    return 1;
  }
  // What the next file dialog answers; Cancel when empty.
  std::string chosen_file;
};

class ProbeDocHost : public xfa_formdoc_test::RecordingDocHost {
 public:
  int32_t GetPopupPos(CXFA_Widget*, float min_popup, float max_popup, const CKL_RectF& anchor,
                      CKL_RectF& popup) override {
    if (verbose) std::fprintf(stderr, "popup %g %g\n", min_popup, max_popup);
    popup.top = anchor.height;
    popup.height = max_popup;
    return 1;
  }
  int32_t PopupMenu(CXFA_Widget*, CKL_PointF point) override {
    if (verbose) std::fprintf(stderr, "menu %g %g\n", point.x, point.y);
    return 0;
  }
  void SetFocusWidget(CXFA_FormDoc*, CXFA_Widget* widget) override {
    if (verbose) std::fprintf(stderr, "focus %s\n", widget ? "widget" : "none");
    if (!widget) drop_focus = true;
  }
  // A widget leaving its page (its row removed by a script) is freed with
  // its layout item: the input script no longer holds it as the focus.
  void WidgetEvent(CXFA_Widget* widget, CXFA_WidgetData* data, uint32_t event,
                   XFA_WidgetEventArgs* args) override {
    RecordingDocHost::WidgetEvent(widget, data, event, args);
    if (event == kXFAWidgetEventHidden && focused && *focused == widget) *focused = nullptr;
  }
  bool verbose = false;
  bool drop_focus = false;
  // The input script's focused widget, while a script runs.
  CXFA_Widget** focused = nullptr;
};

uint32_t KeyCode(const std::string& name) {
  static const std::unordered_map<std::string, uint32_t> kKeys = {
      {"Down", YWL_VK_DOWN},     {"Up", YWL_VK_UP},     {"Left", YWL_VK_LEFT},
      {"Right", YWL_VK_RIGHT},   {"Home", YWL_VK_HOME}, {"End", YWL_VK_END},
      {"Return", YWL_VK_RETURN}, {"Escape", 27},        {"Delete", YWL_VK_DELETE},
      {"Backspace", 8},          {"Tab", YWL_VK_TAB}};
  auto found = kKeys.find(name);
  return found == kKeys.end() ? 0 : found->second;
}

std::vector<std::string> SplitWords(const std::string& line, size_t limit) {
  std::vector<std::string> words;
  size_t pos = 0;
  while (pos < line.size() && words.size() + 1 < limit) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    size_t end = line.find(' ', pos);
    if (end == std::string::npos) end = line.size();
    if (end > pos) words.push_back(line.substr(pos, end - pos));
    pos = end;
  }
  while (pos < line.size() && line[pos] == ' ') ++pos;
  if (pos < line.size()) words.push_back(line.substr(pos));
  return words;
}

// Runs the input script's lines through the view's widget handler, each
// reported on standard output; focused is the widget holding the focus
// when the script ends. 0, or the exit status of a missing script or an
// unusable view.
int RunInputScript(CXFA_DocView* view, const std::string& path, ProbeDocHost& host,
                   ProbeAppHost& app_host, CXFA_Widget*& focused) {
  for (int32_t i = 0; i < view->CountPageViews(); ++i)
    if (CXFA_PageView* page = view->GetPageView(i)) page->LoadPageView();
  CXFA_WidgetHandler* widgets = view->GetWidgetHandler();
  CXFA_LayoutProcessor* layout = view->GetLayoutProcessor();
  if (!widgets || !layout) return kExitMalformed;
  std::ifstream script(path);
  if (!script) return kExitMissing;
  host.focused = &focused;
  struct Unfollow {
    ProbeDocHost& host;
    ~Unfollow() { host.focused = nullptr; }
  } unfollow{host};
  auto focus = [&](CXFA_Widget* widget) {
    if (widget == focused) return;
    widgets->OnSetFocus(widget, focused);
    focused = widget;
  };
  std::string line;
  while (std::getline(script, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::string verb = line.substr(0, line.find(' '));
    const bool with_text = verb == "type" || verb == "paste" || verb == "pick";
    std::vector<std::string> words = SplitWords(line, with_text ? 3 : 16);
    if (words.size() < 2) {
      std::fprintf(stderr, "skipped: %s\n", line.c_str());
      continue;
    }
    CXFA_Node* node = FindContainer(layout->GetFormRoot(), words[1]);
    CXFA_Widget* widget =
        node ? CXFA_WidgetFactory::GetWidget(layout->GetLayoutItem(node)) : nullptr;
    auto* field = dynamic_cast<CXFA_FieldWidget*>(widget);
    if (!field) {
      std::printf("%s %s none\n", verb.c_str(), words[1].c_str());
      continue;
    }
    const CKL_RectF ui = field->GetUIRect();
    auto click_at = [&](float x, float y) {
      CKL_Matrix rotate;
      field->GetRotateMatrix(rotate);
      rotate.TransformPoint(x, y);
      const int32_t down = widgets->OnLButtonDown(field, 0, x, y);
      const int32_t up = widgets->OnLButtonUp(field, 0, x, y);
      return down && up;
    };
    int32_t result = 1;
    if (verb == "focus") {
      focus(field);
    } else if (verb == "click") {
      focus(field);
      float x = ui.left + ui.width / 2, y = ui.top + ui.height / 2;
      if (words.size() >= 4) {
        x = ui.left + std::strtof(words[2].c_str(), nullptr);
        y = ui.top + std::strtof(words[3].c_str(), nullptr);
      }
      result = click_at(x, y);
    } else if (verb == "type") {
      focus(field);
      const CKL_WideString text =
          CKL_WideString::FromUTF8(words.size() > 2 ? words[2].c_str() : "");
      for (int32_t i = 0; i < text.GetLength(); ++i) widgets->OnChar(field, text[i], 0);
    } else if (verb == "key") {
      focus(field);
      const uint32_t code = words.size() > 2 ? KeyCode(words[2]) : 0;
      uint32_t flags = 0;
      if (words.size() > 3 && words[3] == "shift") flags = YWL_KEYFLAG_SHIFT;
      if (words.size() > 3 && words[3] == "ctrl") flags = YWL_KEYFLAG_CTRL;
      if (code == 8)
        result = widgets->OnChar(field, 8, flags);
      else
        result = code ? widgets->OnKeyDown(field, code, flags) : 0;
    } else if (verb == "select") {
      focus(field);
      const int index = words.size() > 2 ? std::atoi(words[2].c_str()) : -1;
      if (auto* list = dynamic_cast<CXFA_ListBoxWidget*>(field)) {
        CXFA_YWLListBox* box = list->GetList();
        IYWL_ListBoxDP* store = box ? box->GetStore() : nullptr;
        CKL_RectF item;
        result = store && store->GetItemRect(box, store->GetItem(box, index), item) == 0;
        if (result) {
          const CKL_RectF& at = box->GetProperties()->rect;
          result =
              click_at(at.left + item.left + item.width / 2, at.top + item.top + item.height / 2);
        }
      } else if (auto* combo = dynamic_cast<CXFA_ComboBoxWidget*>(field)) {
        combo->OpenDropDown();
        CXFA_YWLComboBox* box = combo->GetCombo();
        const int count = box ? box->GetStore()->CountItems(box) : 0;
        result = index >= 0 && index < count;
        for (int guard = 0; result && guard <= count && box->GetListPart()->GetSelIndex(0) != index;
             ++guard)
          widgets->OnKeyDown(
              field, box->GetListPart()->GetSelIndex(0) > index ? YWL_VK_UP : YWL_VK_DOWN, 0);
        widgets->OnKeyDown(field, YWL_VK_RETURN, 0);
      } else {
        result = 0;
      }
    } else if (verb == "pick") {
      focus(field);
      app_host.chosen_file = words.size() > 2 ? words[2] : "";
      result = click_at(ui.left + ui.width / 2, ui.top + ui.height / 2);
      app_host.chosen_file.clear();
    } else if (verb == "undo") {
      result = field->Undo();
    } else if (verb == "copy" || verb == "cut") {
      CKL_WideString text;
      result = verb == "copy" ? field->Copy(text) : field->Cut(text);
      std::printf("%s %s %s\n", verb.c_str(), words[1].c_str(), Utf8(text).c_str());
    } else if (verb == "paste") {
      result = field->Paste(CKL_WideString::FromUTF8(words.size() > 2 ? words[2].c_str() : ""));
    } else {
      std::fprintf(stderr, "skipped: %s\n", line.c_str());
      continue;
    }
    std::printf("%s %s %d\n", verb.c_str(), words[1].c_str(), result ? 1 : 0);
    if (host.drop_focus) {
      host.drop_focus = false;
      focus(nullptr);
    }
  }
  return 0;
}

int Input(CXFA_DocHandler* handler, CXFA_FormDoc* doc, const Arguments& args, ProbeDocHost& host,
          ProbeAppHost& app_host) {
  CXFA_DocView* view = LayOut(handler->CreateDocView(doc, 0));
  if (!view) return kExitMalformed;
  CXFA_Widget* focused = nullptr;
  if (int status = RunInputScript(view, args.positional[1], host, app_host, focused); status != 0)
    return status;
  if (focused) view->GetWidgetHandler()->OnSetFocus(nullptr, focused);
  IKL_FileWrite* out = KL_CreateFileWrite(CKL_ByteStringView(args.positional[2].c_str()));
  if (!out) return kExitUnwritable;
  auto* form = static_cast<CXFA_FormDocument*>(doc);
  const bool done = form->ExportPacket(u"datasets", out, false, nullptr, XFA_EXPORT_Wrapper);
  const bool flushed = out->Flush();
  out->Release();
  return done && flushed ? 0 : kExitUnwritable;
}

// Runs the opened form through a view as the reader does, without scripts.
int Fields(CXFA_DocHandler* handler, CXFA_FormDoc* doc, const Arguments& args) {
  if (!args.data.empty()) {
    if (int status = ImportFile(handler, doc, args.data); status != 0) return status;
  }
  CXFA_DocView* view = LayOut(handler->CreateDocView(doc, 0));
  std::printf("pages %d\n", view ? view->CountPageViews() : 0);
  if (view && !args.clicks.empty()) ClickFields(view, args.clicks);
  CXFA_LayoutProcessor* layout = view ? view->GetLayoutProcessor() : nullptr;
  if (CXFA_Node* form = layout ? layout->GetFormRoot() : nullptr) PrintFields(form);
  return 0;
}

int Import(CXFA_DocHandler* handler, CXFA_FormDoc* doc, const Arguments& args) {
  CXFA_DocView* view = LayOut(handler->CreateDocView(doc, 0));
  std::printf("pages %d\n", view ? view->CountPageViews() : 0);
  if (!view) return kExitMissing;
  if (int status = ImportFile(handler, doc, args.positional[1]); status != 0) return status;
  view->ReloadLayout();
  std::printf("pages %d\n", view->CountPageViews());
  IKL_FileWrite* out = KL_CreateFileWrite(CKL_ByteStringView(args.positional[2].c_str()));
  if (!out) return kExitUnwritable;
  const bool done = handler->ExportPacket(doc, "xdp", out, 1, 0, 0) == 1;
  const bool flushed = out->Flush();
  out->Release();
  return done && flushed ? 0 : kExitUnwritable;
}

// libpng reports errors by longjmp: the frame that sets the jump holds no
// C++ objects.
bool WritePngRows(FILE* file, const unsigned char* rgba, int width, int height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // One filter for every row and zlib's quickest level: the pictures are
  // read back at once, and libpng's default of trying all five filters on
  // each row at level 6 cost more than drawing the page.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<unsigned char*>(rgba + static_cast<size_t>(y) * width * 4));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Writes the bitmap's pixels as an 8-bit RGBA PNG.
bool WritePng(const CKL_Bitmap& bitmap, const std::string& path) {
  const int width = bitmap.GetWidth();
  const int height = bitmap.GetHeight();
  std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const KL_UINT32 argb = bitmap.GetPixel(x, y);
      unsigned char* px = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
      px[0] = static_cast<unsigned char>(argb >> 16);
      px[1] = static_cast<unsigned char>(argb >> 8);
      px[2] = static_cast<unsigned char>(argb);
      px[3] = static_cast<unsigned char>(argb >> 24);
    }
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = WritePngRows(file, rgba.data(), width, height);
  return std::fclose(file) == 0 && written;
}

int Render(CXFA_DocHandler* handler, CXFA_FormDoc* doc, const Arguments& args, ProbeDocHost& host,
           ProbeAppHost& app_host) {
  CXFA_DocView* view = LayOut(handler->CreateDocView(doc, 0));
  if (!view) return kExitMissing;
  // With a script the page is drawn as its lines leave it: the focus kept,
  // a drop-down or calendar opened by them shown.
  CXFA_Widget* focused = nullptr;
  if (!args.script.empty()) {
    if (int status = RunInputScript(view, args.script, host, app_host, focused); status != 0)
      return status;
  }
  CXFA_PageView* page_view = view->GetPageView(static_cast<int32_t>(args.page - 1));
  if (!page_view) {
    std::fprintf(stderr, "error: no page %ld\n", args.page);
    return kExitMissing;
  }
  page_view->LoadPageView();
  float width = 0;
  float height = 0;
  page_view->GetPageSize(width, height);
  const int pixels_wide = std::max(1, static_cast<int>(std::ceil(width * args.scale)));
  const int pixels_high = std::max(1, static_cast<int>(std::ceil(height * args.scale)));
  std::printf("page %ld: %d %d\n", args.page, pixels_wide, pixels_high);
  CKL_BitmapDevice device;
  if (!device.Create(pixels_wide, pixels_high, KL_DIB_Argb, 0, nullptr)) return kExitUnwritable;
  device.GetBitmap()->Clear(0xFFFFFFFF);
  CKL_Graphics graphics;
  if (graphics.Create(&device, true) != CKL_Graphics::kOk) return kExitUnwritable;
  KL_RECT rect;
  rect.right = pixels_wide;
  rect.bottom = pixels_high;
  CKL_Matrix matrix;
  page_view->GetDisplayMatrix(matrix, rect, 0);
  if (CXFA_WidgetIterator* widgets = page_view->CreateWidgetIterator(2, 0xF11)) {
    for (CXFA_Widget* widget = widgets->MoveToNext(); widget; widget = widgets->MoveToNext())
      if (widget != focused) widget->RenderWidget(&graphics, &matrix, 0, 0);
    widgets->Release();
  }
  // The focused field comes last, so its popup lies above the others.
  if (focused && focused->GetPageView() == page_view)
    focused->RenderWidget(&graphics, &matrix, 0, 0);
  return WritePng(*device.GetBitmap(), args.positional[1]) ? 0 : kExitUnwritable;
}

// Lists what the opened form is made of: its kind, packets, locales and
// the faces behind three typefaces.
int Describe(CXFA_App* app, CXFA_DocHandler* handler, CXFA_FormDoc* doc) {
  const int32_t packets = handler->CountPackets(doc);
  for (int32_t i = 0; i < packets; ++i) {
    CKL_WideString name;
    handler->GetPacketName(doc, i, name);
    std::printf("packet %d: %s\n", i, Utf8(name).c_str());
  }
  auto* form = static_cast<CXFA_FormDocument*>(doc);
  if (IXFA_LocaleProvider* locales = form->GetLocaleSetProvider()) {
    for (int i = 0; i < locales->CountLocales(); ++i) {
      IXFA_Locale* locale = locales->GetLocale(i);
      const std::u16string name = locale ? locale->GetName() : std::u16string();
      std::printf("locale %d: %s\n", i, Utf8(CKL_WideString(name.c_str())).c_str());
    }
  }
  for (const char16_t* typeface : {u"Myriad Pro", u"Arial", u"Times New Roman"}) {
    CKL_TextFont* font = app->GetFontManager()->GetFont(form, typeface, 0, 1252);
    CKL_WideString ps_name;
    if (font) font->GetPsName(ps_name);
    std::printf("font %s: %s\n", Utf8(CKL_WideString(typeface)).c_str(),
                font ? Utf8(ps_name).c_str() : "-");
  }
  return 0;
}

// Opens FILE through the XFA application and its document handler and runs
// the command over the loaded form.
int Open(const Arguments& args) {
  const std::string& path = args.positional[0];
  std::string bytes;
  if (!ReadWhole(path, bytes)) return kExitUnreadable;
  const bool is_pdf = bytes.substr(0, 1024).find("%PDF-") != std::string::npos;
  CPDF_ModuleRegistry::Instance()->InitPageModule(new CPDF_PageDataModule);
  const bool engine = KL_InitGraphicsEngine();
  if (args.form_scripts) {
    XFA_InstallScriptServices();
    XFA_InstallSOMBindings();
  }
  // The document's page data belongs to the page-data module installed
  // above: the document is closed before that module is replaced.
  auto pdf = std::make_unique<CPDF_Parser>();
  std::unique_ptr<xfa_formdoc_test::TestPDF> carrier;
  CPDF_Document* document = nullptr;
  if (is_pdf) {
    if (pdf->OpenFile(CKL_ByteStringView(path.c_str()), false) != CPDF_Parser::kSuccess)
      return kExitUnreadable;
    document = pdf->GetDocument();
  } else {
    carrier = std::make_unique<xfa_formdoc_test::TestPDF>();
    if (!carrier->acroform) return kExitUnreadable;
    carrier->SetXFA(bytes);
    document = carrier->document.get();
  }
  int status = 0;
  plat::VirtualClock clock;
  if (args.fixed_clock) plat::SetClock(&clock);
  {
    ProbeAppHost host;
    ProbeDocHost doc_host;
    doc_host.verbose = args.command == "input" || !args.script.empty();
    std::unique_ptr<CXFA_App> app(XFA_CreateApp(&host));
    std::unique_ptr<CXFA_PDFFontProvider> fonts(XFA_CreatePDFFontProvider());
    if (!app || !fonts) return kExitUnreadable;
    app->SetFontProvider(fonts.get());
    CXFA_DocHandler* handler = app->GetDocHandler();
    CXFA_FormDoc* doc = app->CreateDoc(&doc_host, document);
    if (!doc) {
      status = kExitNoXFA;
    } else {
      handler->StartLoad(doc);
      if (handler->DoLoad(doc, nullptr) != CXFA_DocHandler::kLoaded) {
        status = kExitMalformed;
      } else {
        handler->FinishLoad(doc);
        const std::string& command = args.command;
        // The listings that other tools compare stay free of the kind.
        if (command == "open" || command == "fields")
          std::printf("form %s\n", handler->IsStaticForm(doc) ? "static" : "dynamic");
        if (command == "open") status = Describe(app.get(), handler, doc);
        if (command == "fields") status = Fields(handler, doc, args);
        if (command == "merge") status = Merge(handler, doc, args);
        if (command == "layout") status = Layout(handler, doc, args);
        if (command == "import") status = Import(handler, doc, args);
        if (command == "input") status = Input(handler, doc, args, doc_host, host);
        if (command == "render") status = Render(handler, doc, args, doc_host, host);
      }
      handler->CloseDoc(doc);
      handler->ReleaseDoc(doc);
    }
  }
  if (args.fixed_clock) plat::SetClock(nullptr);
  if (args.form_scripts) XFA_SetScriptServices(nullptr);
  carrier.reset();
  pdf.reset();
  if (engine) KL_DestroyGraphicsEngine();
  CPDF_ModuleRegistry::Instance()->InitPageModule(new CPDF_PageModule);
  if (status == kExitNoXFA) std::fprintf(stderr, "error: %d no XFA\n", status);
  if (status == kExitMalformed) std::fprintf(stderr, "error: %d malformed XFA\n", status);
  return status;
}

// The script-node tree from "xfa" down, depth first.
void PrintScriptTree(CXFA_ScriptModelProvider* provider) {
  CXFA_ScriptNodeRef xfa;
  provider->GetXfaRoot(xfa);
  std::vector<CXFA_ScriptNodeRef> stack{xfa};
  while (!stack.empty()) {
    CXFA_ScriptNodeRef node = stack.back();
    stack.pop_back();
    if (node.IsNull()) continue;
    CKL_WideString som;
    node.GetSOMExpression(som, 2);
    CKL_WideString class_name;
    node.GetClassName(class_name);
    CKL_WideString value;
    node.GetString(value);
    std::printf("%s kind %d class %s%s%s\n", Utf8(som).c_str(), node.GetKind(),
                Utf8(class_name).c_str(), value.IsEmpty() ? "" : " = ",
                Escaped(Utf8(value)).c_str());
    std::vector<CXFA_ScriptNode*> children;
    node.GetChildren(children);
    node.GetProperties(children);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      (*it)->Retain();
      stack.emplace_back(*it);
    }
    XFA_ReleaseScriptNodeArray(children);
  }
}

struct ContextReleaser {
  void operator()(CXFA_ScriptContext* context) const { context->Release(); }
};

std::string SomPath(CXFA_ScriptNode* node) {
  if (!node) return "null";
  node->Retain();
  CXFA_ScriptNodeRef handle(node);
  CKL_WideString som;
  handle.GetSOMExpression(som, 2);
  return Utf8(som);
}

// Resolves the expression of --resolve from the node --from names.
int Resolve(CXFA_ScriptModelProvider* provider, const Arguments& args) {
  std::unique_ptr<CXFA_DocScriptContext, ContextReleaser> context(new CXFA_DocScriptContext());
  context->SetModelProvider(provider);
  std::vector<CXFA_ScriptNode*> start;
  CXFA_ScriptNodeRef from;
  if (!args.from.empty()) {
    constexpr uint32_t kPathFlags = XFA_RESOLVEFLAG_Children | XFA_RESOLVEFLAG_ClassName |
                                    XFA_RESOLVEFLAG_Properties | XFA_RESOLVEFLAG_PropertyChildren;
    const CKL_WideString path = CKL_WideString::FromUTF8(args.from.c_str());
    if (context->ResolveSingle(start, path, from, kPathFlags) != 1 || from.IsNull()) {
      std::fprintf(stderr, "error: %d no node at %s\n", kExitMissing, args.from.c_str());
      return kExitMissing;
    }
    start.push_back(from.Get());
  }
  const CKL_WideString expression = CKL_WideString::FromUTF8(args.expression.c_str());
  std::vector<CXFA_ScriptNode*> found;
  const int32_t count =
      context->ResolveObjects(start, expression, found, static_cast<uint32_t>(args.resolve_flags));
  if (count < 0) {
    std::printf("malformed\n");
  } else {
    for (CXFA_ScriptNode* node : found) std::printf("%s\n", SomPath(node).c_str());
    std::printf("count: %d\n", count);
  }
  XFA_ReleaseScriptNodeArray(found);
  return 0;
}

int Som(const Arguments& args) {
  std::string data;
  if (!args.data.empty()) {
    std::ifstream in(args.data, std::ios::binary);
    if (!in) return kExitUnreadable;
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::ifstream in(args.positional[0], std::ios::binary);
  if (!in) return kExitUnreadable;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  CPDF_ModuleRegistry::Instance()->InitPageModule(new CPDF_PageDataModule);
  const bool engine = KL_InitGraphicsEngine();
  int status = 0;
  {
    std::unique_ptr<CPDF_Parser> pdf;
    xfa_script_test::ServicesScope services;
    xfa_script_test::OpenedForm form;
    bool opened = false;
    if (bytes.compare(0, 5, "%PDF-") == 0) {
      pdf = std::make_unique<CPDF_Parser>();
      if (pdf->OpenFile(CKL_ByteStringView(args.positional[0].c_str()), false) !=
          CPDF_Parser::kSuccess) {
        status = kExitUnreadable;
      } else {
        opened = form.OpenPDF(pdf->GetDocument(), xfa_script_test::Stage::kMerged, data);
      }
    } else {
      opened = form.Open(bytes, xfa_script_test::Stage::kMerged, data);
    }
    if (status == 0 && !form.form()) status = kExitNoXFA;
    if (status == 0 && !opened) status = kExitMalformed;
    if (status == 0) {
      if (CXFA_ScriptModelProvider* provider = form.provider()) {
        if (args.resolve)
          status = Resolve(provider, args);
        else
          PrintScriptTree(provider);
      }
    }
    form.Close();
  }
  if (engine) KL_DestroyGraphicsEngine();
  CPDF_ModuleRegistry::Instance()->InitPageModule(new CPDF_PageModule);
  if (status == kExitNoXFA) std::fprintf(stderr, "error: %d no XFA\n", status);
  if (status == kExitMalformed) std::fprintf(stderr, "error: %d malformed XFA\n", status);
  return status;
}

}  // namespace

int XFAProbe_DrawPage(CXFA_DocView* view, int32_t page, const std::string& out) {
  CXFA_PageView* page_view = view ? view->GetPageView(page) : nullptr;
  if (!page_view) return kExitMissing;
  page_view->LoadPageView();
  float width = 0;
  float height = 0;
  page_view->GetPageSize(width, height);
  const int pixels_wide = std::max(1, static_cast<int>(std::ceil(width)));
  const int pixels_high = std::max(1, static_cast<int>(std::ceil(height)));
  CKL_BitmapDevice device;
  if (!device.Create(pixels_wide, pixels_high, KL_DIB_Argb, 0, nullptr)) return kExitUnwritable;
  device.GetBitmap()->Clear(0xFFFFFFFF);
  CKL_Graphics graphics;
  if (graphics.Create(&device, true) != CKL_Graphics::kOk) return kExitUnwritable;
  KL_RECT rect;
  rect.right = pixels_wide;
  rect.bottom = pixels_high;
  CKL_Matrix matrix;
  page_view->GetDisplayMatrix(matrix, rect, 0);
  if (CXFA_WidgetIterator* widgets = page_view->CreateWidgetIterator(2, 0xF11)) {
    for (CXFA_Widget* widget = widgets->MoveToNext(); widget; widget = widgets->MoveToNext())
      widget->RenderWidget(&graphics, &matrix, 0, 0);
    widgets->Release();
  }
  return WritePng(*device.GetBitmap(), out) ? 0 : kExitUnwritable;
}

namespace {

// The commands that read FILE's packets without the application.
bool IsFileCommand(const std::string& command) {
  return command == "packets" || command == "tree" || command == "export" || command == "checksum";
}

int FileCommand(const Arguments& args) {
  Source source;
  if (int status = OpenSource(args.positional[0], source); status != 0) {
    std::fprintf(stderr, "error: %d %s\n", status,
                 status == kExitNoXFA ? "no XFA" : "the file cannot be read");
    return status;
  }
  std::unique_ptr<CXFA_NodeFactory> factory(XFA_CreateNodeFactory());
  std::unique_ptr<CXFA_DocumentParser, ParserDeleter> parser(
      XFA_CreateDocumentParser(factory.get(), nullptr));
  CKL_Stream* stream = KL_CreateStreamFromFileRead(source.file, KL_STREAM_READ);
  KL_INT32 progress = stream ? parser->StartParse(stream, CKL_WideStringView()) : -2;
  if (progress == 0) progress = parser->DoParse(nullptr);
  if (stream) stream->Release();
  if (progress != 100) {
    std::fprintf(stderr, "error: %d malformed XFA\n", kExitMalformed);
    return kExitMalformed;
  }
  CXFA_Document* document = parser->GetDocument();
  if (args.command == "packets") {
    CXFA_Node* xdp = document->GetPacket(u"xdp");
    int index = 0;
    for (CXFA_Node* child = xdp ? xdp->GetFirstChild() : nullptr; child;
         child = child->GetNextSibling())
      std::printf("packet %d: %s\n", index++, Utf8(child->GetClassNameString()).c_str());
    return 0;
  }
  if (args.command == "tree") {
    CXFA_Node* root =
        args.packet.empty() ? document->GetPacket(u"xdp") : FindPacket(document, args.packet);
    if (!root) {
      if (!args.packet.empty()) return kExitMissing;
      return 0;
    }
    PrintTree(root);
    if (args.packet.empty() && document->GetFormRoot()) PrintTree(document->GetFormRoot());
    return 0;
  }
  if (args.command == "export") {
    const std::string name = args.packet.empty() ? "xdp" : args.packet;
    if (!FindPacket(document, name) && name != "preamble" && name != "postamble")
      return kExitMissing;
    IKL_FileWrite* out = KL_CreateFileWrite(CKL_ByteStringView(args.positional[1].c_str()));
    if (!out) return kExitUnwritable;
    std::unique_ptr<CXFA_PacketExporter> exporter(XFA_CreatePacketExporter(document));
    const bool done = exporter->Export(CKL_WideString::FromUTF8(name.c_str()), out,
                                       static_cast<KL_DWORD>(args.flags), nullptr);
    const bool flushed = out->Flush();
    out->Release();
    return done && flushed ? 0 : kExitUnwritable;
  }
  return Checksum(parser.get(), source);
}

int Batch() {
  std::string line;
  for (int index = 0; std::getline(std::cin, line); ++index) {
    std::vector<std::string> words{"xfaprobe"};
    for (size_t at = 0; at <= line.size();) {
      const size_t end = std::min(line.find('\t', at), line.size());
      words.push_back(line.substr(at, end - at));
      at = end + 1;
    }
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    Arguments args;
    const int status = ParseArguments(static_cast<int>(argv.size()), argv.data(), args) &&
                               IsFileCommand(args.command)
                           ? FileCommand(args)
                           : kExitUsage;
    std::printf("batch %d: %d\n", index, status);
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "classes") == 0) return XFAProbe_Classes(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "run") == 0) {
    CoreSetup core;
    return XFAProbe_Run(argc, argv);
  }
  if (argc == 2 && std::strcmp(argv[1], "batch") == 0) {
    CoreSetup core;
    return Batch();
  }
  Arguments args;
  if (!ParseArguments(argc, argv, args)) return Usage();
  CoreSetup core;
  if (args.command == "som") return Som(args);
  if (args.command == "open" || args.command == "fields" || args.command == "merge" ||
      args.command == "layout" || args.command == "import" || args.command == "render" ||
      args.command == "input")
    return Open(args);
  return FileCommand(args);
}
