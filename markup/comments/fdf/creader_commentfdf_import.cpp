// Reading the comments of an FDF document into a document: each comment
// with its replies, popup and parent, skipped when its "NM" is already on
// its page; then the reply threads are relinked and the new annotations
// inserted into their pages, targets before their replies.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "annot/annots/creader_baseannot.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/ireader_document.h"
#include "base/kl_file.h"
#include "markup/base/creader_defaultappearance.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/comments/fdf/comment_fdf_internal.h"
#include "markup/comments/fdf/creader_commentfdf.h"
#include "markup/comments/fonts/reader_fdffontnames.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_fdfdocument.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/pdf_objecttext.h"

namespace comment_fdf_import_detail {

using comment_fdf_internal::kMaxLinkDepth;

std::string Text(const CKL_ByteString& bytes) {
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
}

CPDF_Dictionary* DictOf(CPDF_Object* value) {
  return value && value->IsDictionary() ? value->AsDictionary() : nullptr;
}

// A reply proper ("IRT" with "RT" absent or "R"), not a group member.
bool IsReply(const CPDF_Dictionary* dict) {
  return dict->HasKey("IRT") && dict->GetStringDefault("RT", "R") == "R";
}

class ImportRun {
 public:
  // file_size: the bytes of the FDF file, which bound what the run copies.
  ImportRun(CReader_App* app, IReader_Document* document, CPDF_Array* annots, uint32_t file_size)
      : app_(app),
        document_(document),
        pdf_(document->GetPDFDocument()),
        copy_budget_(comment_fdf_internal::kCopyBudgetFloor +
                     comment_fdf_internal::kCopyBudgetPerByte * static_cast<int64_t>(file_size)) {
    for (KL_INT32 i = 0; i < annots->GetCount(); ++i)
      if (CPDF_Dictionary* entry = DictOf(annots->GetValue(i))) entries_.push_back(entry);
    IndexReplies();
  }

  // Steps over the FDF's comments; true when one came in.
  bool Run() {
    for (CPDF_Dictionary* entry : entries_) {
      const CKL_ByteString subtype = entry->GetString("Subtype");
      if (!entry->HasKey("IRT") && subtype != "Popup" && Reader_IsFdfCommentSubtype(subtype))
        ImportAnnot(entry, 0);
    }
    ImportRepliesToPresentComments();
    RelinkByName();
    IndexTargets();
    for (CPDF_Dictionary* dict : list_)
      if (dict->GetString("Subtype") != "Popup" && !dict->HasKey("IRT")) RegisterImported(dict, 0);
    for (const auto& [reply, target] : replies_to_present_) {
      RegisterImported(reply, 0);
      // The comment replied to lists its new reply.
      CReader_Page* page = document_->GetPage(page_of_[reply]);
      CReader_Annot* annot = page ? page->FindAnnotByDict(target) : nullptr;
      if (auto* markup = dynamic_cast<CReader_MarkupAnnot*>(annot)) markup->RebuildRelations();
    }
    // The panel lays its list out once for the whole import.
    if (CReader_AnnotListPanel* panel = registered_.empty() ? nullptr : Reader_GetMarkupPanel(app_))
      panel->Refresh(pdf_);
    return !list_.empty();
  }

 private:
  // Replies come in with the comment they belong to: by the text of their
  // "IRT" (the target's "NM") or by a reference to the target's dictionary
  // in the file, for a target without "NM".
  void IndexReplies() {
    for (size_t i = 0; i < entries_.size(); ++i) {
      CPDF_Object* irt = entries_[i]->GetValue("IRT");
      if (!irt) continue;
      if (CPDF_Dictionary* target = DictOf(irt)) {
        replies_by_target_[target].push_back(i);
      } else {
        const CKL_ByteString text = irt->GetString();
        if (!text.IsEmpty()) replies_by_name_[Text(text)].push_back(i);
      }
    }
  }

  // parent_page: the page of the comment whose "Popup" the source is, -1
  // for any other source. A popup goes with its comment, as the export
  // writes it, whatever its own "Page" says (or when it has none).
  CPDF_Dictionary* ImportAnnot(CPDF_Dictionary* source, int32_t depth, int32_t parent_page = -1) {
    const CKL_ByteString subtype = source->GetString("Subtype");
    const int32_t page_index = subtype == "Popup" && parent_page >= 0
                                   ? parent_page
                                   : source->GetIntegerDefault("Page", -1);
    if (page_index < 0 || page_index >= document_->GetPageCount()) return nullptr;
    if (auto found = imported_.find(source); found != imported_.end()) return found->second;
    if (depth > kMaxLinkDepth) return nullptr;
    CReader_Page* page = document_->GetPage(page_index);
    CPDF_Dictionary* page_dict = page ? page->GetPageDict() : nullptr;
    if (!page_dict || !page_dict->GetObjNum()) return nullptr;
    const CKL_ByteString name = source->GetString("NM");
    // A comment without a name cannot be told from any other: it is never
    // taken for a duplicate.
    if (subtype != "Popup" && !name.IsEmpty() && PageHasName(page_index, page_dict, name))
      return nullptr;
    CPDF_Dictionary* dict = CPDF_Dictionary::Create();
    if (!dict) return nullptr;
    CPDF_IndirectObjectTable* objects = pdf_->GetObjectTable();
    if (!objects->AddObject(dict)) return nullptr;
    imported_[source] = dict;
    list_.push_back(dict);
    page_of_[dict] = page_index;
    if (!page_dict->GetArray("Annots")) page_dict->Put("Annots", CPDF_Array::Create());
    ImportReplies(source, name, depth);
    CopyEntries(source, dict, page_dict, page_index, depth);
    if (subtype == "FileAttachment") EmbedAttachment(source, dict);
    return dict;
  }

  void ImportReplies(CPDF_Dictionary* source, const CKL_ByteString& name, int32_t depth) {
    std::vector<size_t> replies;
    if (!name.IsEmpty()) {
      if (auto found = replies_by_name_.find(Text(name)); found != replies_by_name_.end())
        replies = found->second;
    }
    if (auto found = replies_by_target_.find(source); found != replies_by_target_.end())
      replies.insert(replies.end(), found->second.begin(), found->second.end());
    std::sort(replies.begin(), replies.end());
    replies.erase(std::unique(replies.begin(), replies.end()), replies.end());
    for (size_t position : replies)
      if (entries_[position] != source) ImportAnnot(entries_[position], depth + 1);
  }

  void CopyEntries(CPDF_Dictionary* source, CPDF_Dictionary* dict, CPDF_Dictionary* page_dict,
                   int32_t page_index, int32_t depth) {
    CPDF_IndirectObjectTable* objects = pdf_->GetObjectTable();
    CKL_ByteString key;
    for (KL_POSITION at = source->FirstPosition(); at;) {
      CPDF_Object* raw = source->NextEntry(at, key);
      CPDF_Object* value = raw ? raw->Resolve() : nullptr;
      // "P" is made from "Page": the file's own names a page of another
      // document.
      if (!value || key == "AP" || key == "P") continue;
      if (key == "DA") {
        dict->PutString("DA", ImportedAppearance(value->GetString(), page_index));
      } else if (key == "Page") {
        dict->PutReference("P", objects, page_dict->GetObjNum());
      } else if (key == "Popup" || key == "Parent" || key == "IRT") {
        CPDF_Dictionary* target = DictOf(value);
        if (!target) {
          // "IRT" as the target's name stays text until relinked.
          if (key == "IRT") comment_fdf_internal::PutCopy(dict, key, value, objects, copy_budget_);
          continue;
        }
        const int32_t parent_page = key == "Popup" ? page_index : -1;
        if (CPDF_Dictionary* linked = ImportAnnot(target, depth + 1, parent_page))
          dict->PutReference(key, objects, linked->GetObjNum());
      } else {
        comment_fdf_internal::PutCopy(dict, key, value, objects, copy_budget_);
      }
    }
    // A popup without "Page" still names the page it comes in on.
    if (!dict->HasKey("P")) dict->PutReference("P", objects, page_dict->GetObjNum());
  }

  CKL_ByteString ImportedAppearance(const CKL_ByteString& text, int32_t page_index) {
    if (text.IsEmpty()) return text;
    CReader_DefaultAppearance appearance(text);
    CKL_ByteString name;
    float size = 0;
    appearance.GetFont(name, size);
    if (!name.IsEmpty()) {
      appearance.SetFont(comment_fdf_fonts::MapFontForImport(
                             app_, document_, PDF_UnescapeNameString(name), page_index),
                         size);
    }
    return appearance.GetString();
  }

  void EmbedAttachment(const CPDF_Dictionary* source, CPDF_Dictionary* dict) {
    CPDF_Dictionary* fs = dict->GetDict("FS");
    CPDF_Dictionary* ef = fs ? fs->GetDict("EF") : nullptr;
    const CPDF_Dictionary* source_fs = source->GetDict("FS");
    const CPDF_Dictionary* source_ef = source_fs ? source_fs->GetDict("EF") : nullptr;
    const CPDF_Stream* file = source_ef ? source_ef->GetStream("F") : nullptr;
    if (!ef || !file) return;
    // The copy of the file specification made its stream an object already.
    if (CPDF_Object* copied = ef->GetRawValue("F"); copied && copied->IsReference()) return;
    CPDF_Object* stream = file->Clone(false);
    if (!stream) return;
    CPDF_IndirectObjectTable* objects = pdf_->GetObjectTable();
    if (const KL_UINT32 objnum = objects->AddObject(stream)) ef->PutReference("F", objects, objnum);
  }

  // A reply whose comment is already in the document (so the comment was
  // not imported, and its replies did not come in with it) comes in on its
  // own, pointing at the comment on the page.
  void ImportRepliesToPresentComments() {
    for (CPDF_Dictionary* entry : entries_) {
      if (!entry->HasKey("IRT") || imported_.count(entry) ||
          entry->GetString("Subtype") == "Popup" ||
          !Reader_IsFdfCommentSubtype(entry->GetString("Subtype")))
        continue;
      CPDF_Dictionary* target = PresentTarget(entry);
      if (!target) continue;
      if (CPDF_Dictionary* reply = ImportAnnot(entry, 0)) {
        reply->PutReference("IRT", pdf_->GetObjectTable(), target->GetObjNum());
        replies_to_present_.emplace_back(reply, target);
      }
    }
  }

  // The comment of the reply's page whose "NM" the reply's "IRT" names (as
  // text, or as the name of the FDF dictionary it refers to); null when the
  // page has none.
  CPDF_Dictionary* PresentTarget(const CPDF_Dictionary* reply) {
    const int32_t page_index = reply->GetIntegerDefault("Page", -1);
    if (page_index < 0 || page_index >= document_->GetPageCount()) return nullptr;
    // A reference to an object the file lacks names nothing.
    CPDF_Object* irt = reply->GetValue("IRT");
    if (!irt) return nullptr;
    const CPDF_Dictionary* fdf_target = DictOf(irt);
    const CKL_ByteString name = fdf_target ? fdf_target->GetString("NM") : irt->GetString();
    if (name.IsEmpty()) return nullptr;
    CReader_Page* page = document_->GetPage(page_index);
    CPDF_Dictionary* page_dict = page ? page->GetPageDict() : nullptr;
    CPDF_Array* annots = page_dict ? page_dict->GetArray("Annots") : nullptr;
    for (KL_INT32 i = 0; annots && i < annots->GetCount(); ++i) {
      CPDF_Dictionary* annot = annots->GetDict(i);
      if (annot && annot->GetObjNum() && !page_of_.count(annot) && annot->GetString("NM") == name)
        return annot;
    }
    return nullptr;
  }

  // The names on the page before the import (what this import adds goes
  // into the page only at the end).
  bool PageHasName(int32_t page_index, CPDF_Dictionary* page_dict, const CKL_ByteString& name) {
    auto found = page_names_.find(page_index);
    if (found == page_names_.end()) {
      std::unordered_set<std::string>& names = page_names_[page_index];
      CPDF_Array* annots = page_dict->GetArray("Annots");
      for (KL_INT32 i = 0; annots && i < annots->GetCount(); ++i) {
        if (CPDF_Dictionary* annot = annots->GetDict(i)) {
          const CKL_ByteString own = annot->GetString("NM");
          if (!own.IsEmpty()) names.insert(Text(own));
        }
      }
      found = page_names_.find(page_index);
    }
    return found->second.count(Text(name)) != 0;
  }

  // A reply whose "IRT" is still text points at the first imported
  // annotation of that name; empty text names nothing.
  void RelinkByName() {
    std::unordered_map<std::string, CPDF_Dictionary*> first_by_name;
    for (CPDF_Dictionary* dict : list_) {
      const CKL_ByteString name = dict->GetString("NM");
      if (!name.IsEmpty()) first_by_name.emplace(Text(name), dict);
    }
    for (CPDF_Dictionary* dict : list_) {
      CPDF_Object* irt = dict->GetRawValue("IRT");
      if (!irt || irt->IsReference()) continue;
      const CKL_ByteString text = irt->GetString();
      if (text.IsEmpty()) continue;
      if (auto found = first_by_name.find(Text(text)); found != first_by_name.end())
        dict->PutReference("IRT", pdf_->GetObjectTable(), found->second->GetObjNum());
    }
  }

  void IndexTargets() {
    for (CPDF_Dictionary* dict : list_)
      if (CPDF_Dictionary* target = dict->GetDict("IRT")) by_target_[target].push_back(dict);
  }

  void RegisterImported(CPDF_Dictionary* dict, int32_t depth) {
    if (depth > kMaxLinkDepth || !registered_.insert(dict).second) return;
    CReader_Page* page = document_->GetPage(page_of_[dict]);
    if (!page) return;
    CReader_Annot* annot = page->AddAnnotFromDict(dict, -1);
    // The popup is an annotation of the page its "P" names too (its
    // comment's, unless another comment brought it in first), listed after
    // its parent.
    if (CPDF_Dictionary* popup = dict->GetDict("Popup");
        popup && page_of_.count(popup) && registered_.insert(popup).second) {
      if (CReader_Page* popup_page = document_->GetPage(page_of_[popup]))
        popup_page->AddAnnotFromDict(popup, -1);
    }
    auto* base = dynamic_cast<CReader_BaseAnnot*>(annot);
    if (base && !IsReply(dict)) {
      base->ResetAppearance();
      base->ClearCachedAppearance();
      page->InvalidateAnnot(nullptr, annot);
    }
    CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_);
    if (panel && annot) panel->AddAnnot(annot, 0, 1);
    if (auto found = by_target_.find(dict); found != by_target_.end()) {
      for (CPDF_Dictionary* reply : found->second)
        if (reply != dict) RegisterImported(reply, depth + 1);
    }
    if (auto* markup = dynamic_cast<CReader_MarkupAnnot*>(annot)) markup->RebuildRelations();
  }

  CReader_App* app_;
  IReader_Document* document_;
  CPDF_Document* pdf_;
  std::vector<CPDF_Dictionary*> entries_;
  std::unordered_map<std::string, std::vector<size_t>> replies_by_name_;
  std::unordered_map<const CPDF_Dictionary*, std::vector<size_t>> replies_by_target_;
  std::map<const CPDF_Dictionary*, CPDF_Dictionary*> imported_;
  std::vector<CPDF_Dictionary*> list_;
  std::unordered_map<const CPDF_Dictionary*, int32_t> page_of_;
  std::unordered_map<int32_t, std::unordered_set<std::string>> page_names_;
  std::unordered_map<const CPDF_Dictionary*, std::vector<CPDF_Dictionary*>> by_target_;
  std::set<const CPDF_Dictionary*> registered_;
  std::vector<std::pair<CPDF_Dictionary*, CPDF_Dictionary*>> replies_to_present_;
  int64_t copy_budget_;
};

CPDF_Array* AnnotsOf(CPDF_Dictionary* root) {
  CPDF_Dictionary* fdf = root ? root->GetDict("FDF") : nullptr;
  return fdf ? fdf->GetArray("Annots") : nullptr;
}

bool ReadWholeFile(const CKL_WideString& path, std::string& bytes) {
  CKL_ByteString native;
  if (!KL_SystemFileName(path, &native)) return false;
  std::ifstream file(std::string(native), std::ios::binary);
  if (!file) return false;
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

}  // namespace comment_fdf_import_detail

bool CReader_CommentFdf::Import(IReader_Document* document, const CKL_WideString& path,
                                bool mark_changed) {
  if (!app_ || !document || path.IsEmpty()) return false;
  std::string bytes;
  if (!comment_fdf_import_detail::ReadWholeFile(path, bytes) || bytes.empty() ||
      bytes.size() > UINT32_MAX)
    return false;
  return ImportMemory(document, reinterpret_cast<const uint8_t*>(bytes.data()),
                      static_cast<uint32_t>(bytes.size()), mark_changed);
}

bool CReader_CommentFdf::ImportMemory(IReader_Document* document, const uint8_t* data,
                                      uint32_t size, bool mark_changed) {
  if (!app_ || !document || !document->GetPDFDocument() || !data || !size) return false;
  using comment_fdf_import_detail::AnnotsOf;
  std::unique_ptr<CFDF_Document> fdf = CFDF_Document::ParseMemory(data, size);
  CPDF_Array* annots = AnnotsOf(fdf ? fdf->GetRoot() : nullptr);
  // Other tools write FDF files with a cross-reference table, which the
  // FDF reader does not pass; the PDF parser reads those.
  std::unique_ptr<CPDF_Parser> parser;
  if (!annots) {
    parser = std::make_unique<CPDF_Parser>();
    if (parser->OpenMemory(data, size, false) == CPDF_Parser::kSuccess && parser->GetDocument())
      annots = AnnotsOf(parser->GetDocument()->GetRoot());
  }
  if (!annots) return false;
  comment_fdf_import_detail::ImportRun run(app_, document, annots, size);
  if (run.Run() && mark_changed) document->SetChangeMark();
  return true;
}
