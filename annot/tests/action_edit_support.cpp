#include "annot/tests/action_edit_support.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "annot/tests/property_modules.h"
#include "pdf/document/cpdf_dictionary.h"

namespace action_edit_test {

namespace {

CReader_Module* MakeDialogs(HINSTANCE, CReader_App*) { return &Dialogs(); }

std::string ActionText(CPDF_Object* object, std::set<const CPDF_Object*>& seen) {
  CPDF_Object* value = object ? object->Resolve() : nullptr;
  if (!value) return "-";
  if (CPDF_Array* array = value->AsArray()) {
    std::string out = "[";
    for (KL_INT32 i = 0; i < array->GetCount(); ++i)
      out += (i ? "," : "") + ActionText(array->GetRawValue(i), seen);
    return out + "]";
  }
  CPDF_Dictionary* dict = value->AsDictionary();
  if (!dict) return "?";
  const std::string tag = TagOf(dict);
  if (!seen.insert(dict).second) return "^" + tag;
  CPDF_Object* next = dict->GetRawValue("Next");
  return next ? tag + ">" + ActionText(next, seen) : tag;
}

void Dump(CPDF_Object* object, std::set<const CPDF_Object*>& seen, std::ostringstream& out) {
  CPDF_Object* value = object ? object->Resolve() : nullptr;
  if (!value) {
    out << "null";
    return;
  }
  if (value->IsIndirect() && !seen.insert(value).second) {
    out << "#" << value->GetObjNum();
    return;
  }
  if (CPDF_Array* array = value->AsArray()) {
    out << "[";
    for (KL_INT32 i = 0; i < array->GetCount(); ++i) {
      if (i) out << " ";
      Dump(array->GetRawValue(i), seen, out);
    }
    out << "]";
    return;
  }
  if (CPDF_Dictionary* dict = value->AsDictionary()) {
    std::vector<std::string> keys;
    KL_POSITION position = dict->FirstPosition();
    while (position) {
      CKL_ByteString key;
      dict->NextEntry(position, key);
      // The page and the parent lead out of the annotation.
      if (key != "P" && key != "Parent") keys.push_back(static_cast<const char*>(key));
    }
    std::sort(keys.begin(), keys.end());
    out << "<<";
    for (const std::string& key : keys) {
      out << "/" << key << " ";
      Dump(dict->GetRawValue(key.c_str()), seen, out);
      out << " ";
    }
    out << ">>";
    return;
  }
  if (value->IsName()) {
    out << "/" << static_cast<const char*>(value->GetString());
    return;
  }
  if (value->IsNumber()) {
    out << value->GetNumber();
    return;
  }
  out << "(" << static_cast<const char*>(value->GetString()) << ")";
}

}  // namespace

TestDialogs& Dialogs() {
  static TestDialogs dialogs;
  return dialogs;
}

std::string TagOf(CPDF_Object* object) {
  CPDF_Object* value = object ? object->Resolve() : nullptr;
  CPDF_Dictionary* dict = value ? value->AsDictionary() : nullptr;
  if (!dict) return "-";
  CKL_ByteString tag = dict->GetString("Tag");
  if (tag.IsEmpty()) tag = dict->GetString("S");
  return static_cast<const char*>(tag);
}

std::string ChainOf(CPDF_Dictionary* target) {
  if (!target) return "none";
  std::string out;
  if (target->HasKey("A")) {
    std::set<const CPDF_Object*> seen;
    out += "A=" + ActionText(target->GetRawValue("A"), seen);
  }
  if (CPDF_Dictionary* aa = target->GetDict("AA")) {
    KL_POSITION position = aa->FirstPosition();
    while (position) {
      CKL_ByteString key;
      CPDF_Object* value = aa->NextEntry(position, key);
      std::set<const CPDF_Object*> seen;
      out += std::string(out.empty() ? "" : " ") + static_cast<const char*>(key) + "=" +
             ActionText(value, seen);
    }
  }
  if (target->HasKey("Dest")) out += std::string(out.empty() ? "" : " ") + "Dest";
  return out.empty() ? "none" : out;
}

std::string DumpOf(CPDF_Object* object) {
  std::set<const CPDF_Object*> seen;
  std::ostringstream out;
  Dump(object, seen, out);
  return out.str();
}

std::string RecordsText(const CReader_ActionRecordList& records) {
  std::string out;
  for (const auto& record : records)
    out += (out.empty() ? "" : " ") + std::to_string(record->trigger) + ":" +
           std::to_string(record->type) + ":" + TagOf(record->action);
  return out;
}

void ActionEditTest::SetUp() {
  Dialogs() = TestDialogs();
  annot_test::StartPropertyModules(&f.app, {{14, MakeDialogs}});
  manager = Reader_GetAnnotHandlerMgr(&f.app);
  ASSERT_NE(manager, nullptr);
  box = Reader_GetPropertyBox(&f.app);
  ASSERT_NE(box, nullptr);
  bookmarks = new ListSource(&f.app);
  pages = new ListSource(&f.app);
  box->AddSource(1, 0, bookmarks, nullptr);
  box->AddSource(2, 0, pages, nullptr);
  manager->RegisterHandler(&links);
  manager->RegisterHandler(&screens);
  manager->RegisterHandler(&widgets);
  parser = pdftest::Open(router_test::Data("edits.pdf"));
  ASSERT_NE(parser, nullptr);
  document = std::make_unique<CReader_Document>(&owner);
  document->Initialize(parser->GetDocument());
  document->SetInterForm(
      static_cast<IReader_InterForm*>(new action_test::TestInterForm(parser->GetDocument())));
  view = std::make_unique<router_test::TestView>(document.get());
  document->AddView(&view->view);
  document->SetCurrentView(&view->view);
  f.app.AddDocument(document.get());
  f.app.SetActiveDocument(document.get());
}

void ActionEditTest::TearDown() {
  f.app.SetActiveDocument(nullptr);
  if (document) {
    f.app.RemoveDocument(document.get());
    if (document->HasView(&view->view)) document->RemoveView(&view->view);
  }
  view.reset();
  document.reset();
  f.app.ReleaseModulesAndPlugins();
  ui.RunUntilIdle();
}

CReader_Annot* ActionEditTest::Annot(const std::string& name, int page_index) {
  CReader_Page* page = document->GetPage(page_index);
  if (!page) return nullptr;
  page->GetCorePage();
  if (page->GetAnnotObjects().empty()) page->LoadAnnots();
  for (CReader_Annot* annot : page->GetAnnotObjects())
    if (router_test::NameOf(annot) == name) return annot;
  ADD_FAILURE() << "no annotation " << name;
  return nullptr;
}

void ActionEditTest::Select(const std::vector<std::string>& names) {
  document->ClearAnnotSelection();
  for (const std::string& name : names) document->AddToSelection(Annot(name));
}

CReader_ActionProvider* ActionEditTest::Provider(int32_t kind) {
  auto* module = Reader_FindModuleAs<CReader_BaseAnnotModule>(&f.app, "BaseAnnot");
  CReader_ActionsPage* page = module ? module->GetActionsPage() : nullptr;
  return page ? page->GetActionProvider(kind) : nullptr;
}

CReader_ActionRecordList ActionEditTest::Records(int32_t kind) {
  CReader_ActionRecordList records;
  if (CReader_ActionProvider* provider = Provider(kind)) provider->GetActions(&records);
  return records;
}

CReader_ActionRecord* ActionEditTest::Find(CReader_ActionRecordList& records,
                                           const std::string& tag) {
  for (auto& record : records)
    if (TagOf(record->action) == tag) return record.get();
  ADD_FAILURE() << "no record " << tag;
  return nullptr;
}

CPDF_Dictionary* ActionEditTest::Bookmark(const std::string& title) {
  CPDF_Dictionary* outlines = PDF()->GetRoot()->GetDict("Outlines");
  for (CPDF_Dictionary* item = outlines ? outlines->GetDict("First") : nullptr; item;
       item = item->GetDict("Next"))
    if (item->GetString("Title") == title.c_str()) return item;
  return nullptr;
}

std::string ActionEditTest::Saved(const std::string& script) {
  const std::string path = ::testing::TempDir() + "/action_edit_saved.pdf";
  EXPECT_TRUE(pdftest::Save(PDF(), path));
  const std::string prelude =
      "import json,sys\n"
      "d=json.load(sys.stdin)\n"
      "objs={k[4:].split()[0]:(o.get('value') if isinstance(o,dict) and 'value' in o else o)"
      " for k,o in d['qpdf'][1].items() if k.startswith('obj:')}\n"
      "def resolve(v):\n"
      "  while isinstance(v,str) and v.endswith(' R'):\n"
      "    v=objs.get(v.split()[0])\n"
      "  return v\n"
      "def tags(v,seen):\n"
      "  v=resolve(v)\n"
      "  if isinstance(v,list): return '['+','.join(tags(e,seen) for e in v)+']'\n"
      "  if not isinstance(v,dict): return '-'\n"
      "  t=str(v.get('/Tag',v.get('/S','?'))).replace('u:','')\n"
      "  if id(v) in seen: return '^'+t\n"
      "  seen.add(id(v))\n"
      "  return t+('>'+tags(v['/Next'],seen) if '/Next' in v else '')\n"
      "def chain(v): return tags(v,set())\n"
      "def annot(name):\n"
      "  for o in objs.values():\n"
      "    if isinstance(o,dict) and o.get('/NM')=='u:'+name: return o\n";
  std::ofstream(::testing::TempDir() + "/action_edit.py") << prelude << script;
  return pdftest::Shell("qpdf --json=2 " + pdftest::Quote(path) + " | python3 " +
                        pdftest::Quote(::testing::TempDir() + "/action_edit.py"));
}

}  // namespace action_edit_test
