// Writing a document's comments into an FDF document: every comment with
// its popup, the annotations it points to and its replies, each exported
// once and listed in "Annots" after what it points to.
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "base/ckl_binarybuf.h"
#include "markup/base/creader_defaultappearance.h"
#include "markup/comments/fdf/comment_fdf_internal.h"
#include "markup/comments/fdf/creader_commentfdf.h"
#include "markup/comments/fonts/reader_fdffontnames.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_fdfdocument.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/pdf_filepath.h"
#include "pdf/document/pdf_objecttext.h"

namespace comment_fdf_export_detail {

using comment_fdf_internal::kMaxLinkDepth;

bool HasArea(const CKL_FloatRect& rect) { return rect.right > rect.left && rect.top > rect.bottom; }

class ExportRun {
 public:
  ExportRun(CReader_App* app, IReader_Document* document, CFDF_Document* fdf, CPDF_Array* annots)
      : app_(app),
        document_(document),
        fdf_(fdf),
        annots_(annots),
        copy_budget_(comment_fdf_internal::kCopyBudgetFloor +
                     comment_fdf_internal::kCopyBudgetPerObject *
                         document->GetPDFDocument()->GetObjectTable()->GetLastObjNum()) {}

  // Records the page whose "Annots" lists the annotation (the first, when
  // several do).
  void NotePage(const CPDF_Dictionary* annot, int32_t page_index) {
    page_of_.emplace(annot, page_index);
  }

  // The exported copy of the source (made on first call); null when it
  // cannot be made or the links lead deeper than kMaxLinkDepth.
  CPDF_Dictionary* ExportAnnot(CPDF_Dictionary* source, int32_t page_index, int32_t depth) {
    if (auto found = exported_.find(source); found != exported_.end()) return found->second;
    if (depth > kMaxLinkDepth) return nullptr;
    CPDF_Dictionary* copy = CPDF_Dictionary::Create();
    if (!copy) return nullptr;
    const KL_UINT32 objnum = fdf_->AddObject(copy);
    if (!objnum) return nullptr;
    // Entered before its entries are visited, so that a "Popup" or
    // "Parent" leading back here ends.
    exported_[source] = copy;
    CKL_ByteString key;
    for (KL_POSITION at = source->FirstPosition(); at;) {
      CPDF_Object* raw = source->NextEntry(at, key);
      CPDF_Object* value = raw ? raw->Resolve() : nullptr;
      if (!value || value->GetType() == CPDF_Object::kNull) continue;
      if (key == "AP" || key == "P") continue;
      if (key == "DA") {
        PutAppearance(copy, value->GetString(), page_index);
      } else if (key == "Rect") {
        copy->PutRect("Rect", ExportedRect(source));
      } else if (key == "Popup" || key == "Parent" || key == "IRT") {
        CPDF_Dictionary* target = value->IsDictionary() ? value->AsDictionary() : nullptr;
        if (!target) continue;
        const CKL_ByteString name = target->GetString("NM");
        if (key == "IRT" && !name.IsEmpty()) {
          copy->PutString("IRT", name);
        } else if (CPDF_Dictionary* linked =
                       ExportAnnot(target, key == "Popup" ? page_index : PageOf(target, page_index),
                                   depth + 1)) {
          copy->PutReference(key, fdf_, linked->GetObjNum());
        }
      } else {
        comment_fdf_internal::PutCopy(copy, key, value, fdf_, copy_budget_);
      }
    }
    if (source->GetString("Subtype") == "FileAttachment") EmbedAttachment(source, copy);
    copy->PutInteger("Page", page_index);
    annots_->AppendReference(fdf_, objnum);
    return copy;
  }

 private:
  void PutAppearance(CPDF_Dictionary* copy, const CKL_ByteString& text, int32_t page_index) {
    if (text.IsEmpty()) return;
    CReader_DefaultAppearance appearance(text);
    CKL_ByteString name;
    float size = 0;
    appearance.GetFont(name, size);
    if (!name.IsEmpty()) {
      appearance.SetFont(comment_fdf_fonts::MapFontForExport(
                             app_, document_, PDF_UnescapeNameString(name), page_index),
                         size);
    }
    copy->PutString("DA", appearance.GetString());
  }

  // A reply is often stored without an area of its own: it takes the area
  // of the nearest annotation up its "IRT" chain, else the last one read.
  // Replies naming each other end the walk at the first repeat.
  // A linked annotation may sit on another page than the one that points
  // to it (a reply to a comment on a later page); one listed on no page
  // goes with the annotation that points to it, as a popup always does.
  int32_t PageOf(const CPDF_Dictionary* annot, int32_t fallback) const {
    auto found = page_of_.find(annot);
    return found != page_of_.end() ? found->second : fallback;
  }

  static CKL_FloatRect ExportedRect(const CPDF_Dictionary* source) {
    CKL_FloatRect rect = source->GetRect("Rect");
    if (HasArea(rect)) return rect;
    std::set<const CPDF_Dictionary*> seen{source};
    const CPDF_Dictionary* current = source;
    for (int32_t step = 0; step < kMaxLinkDepth; ++step) {
      const CPDF_Dictionary* target = current->GetDict("IRT");
      if (!target || !seen.insert(target).second) break;
      rect = target->GetRect("Rect");
      if (HasArea(rect)) break;
      current = target;
    }
    return rect;
  }

  // The embedded file becomes an object of the FDF document of its own: a
  // stream inside a dictionary is no valid file.
  void EmbedAttachment(const CPDF_Dictionary* source, CPDF_Dictionary* copy) {
    CPDF_Dictionary* copy_fs = copy->GetDict("FS");
    CPDF_Dictionary* copy_ef = copy_fs ? copy_fs->GetDict("EF") : nullptr;
    const CPDF_Dictionary* source_fs = source->GetDict("FS");
    const CPDF_Dictionary* source_ef = source_fs ? source_fs->GetDict("EF") : nullptr;
    const CPDF_Stream* file = source_ef ? source_ef->GetStream("F") : nullptr;
    if (!copy_ef || !file) return;
    // The copy of the file specification made its stream an object already.
    if (CPDF_Object* copied = copy_ef->GetRawValue("F"); copied && copied->IsReference()) return;
    CPDF_Object* stream = file->Clone(false);
    if (!stream) return;
    if (const KL_UINT32 objnum = fdf_->AddObject(stream)) copy_ef->PutReference("F", fdf_, objnum);
  }

  CReader_App* app_;
  IReader_Document* document_;
  CFDF_Document* fdf_;
  CPDF_Array* annots_;
  std::map<const CPDF_Dictionary*, CPDF_Dictionary*> exported_;
  std::unordered_map<const CPDF_Dictionary*, int32_t> page_of_;
  int64_t copy_budget_;
};

// The FDF document of the document's comments; null without a PDF
// document or when memory runs out.
std::unique_ptr<CFDF_Document> BuildFdf(CReader_App* app, IReader_Document* document) {
  CPDF_Document* pdf = document ? document->GetPDFDocument() : nullptr;
  if (!pdf) return nullptr;
  std::unique_ptr<CFDF_Document> fdf = CFDF_Document::CreateNew();
  CPDF_Dictionary* root = fdf ? fdf->GetRoot() : nullptr;
  if (!root) return nullptr;
  CPDF_Dictionary* fdf_dict = root->GetDict("FDF");
  if (!fdf_dict) {
    CPDF_Dictionary* made = CPDF_Dictionary::Create();
    if (!made) return nullptr;
    root->Put("FDF", made);
    fdf_dict = root->GetDict("FDF");
    if (!fdf_dict) return nullptr;
  }
  CKL_WideString path;
  document->GetFilePath(path, 1);
  fdf_dict->PutString("F", CKL_ByteString());
  PDF_SetFileSpecPath(fdf_dict->GetValue("F"), CKL_WideStringView(path));
  CPDF_Array* annots = fdf_dict->GetArray("Annots");
  if (!annots) {
    CPDF_Array* made = CPDF_Array::Create();
    if (!made) return nullptr;
    fdf_dict->Put("Annots", made);
    annots = fdf_dict->GetArray("Annots");
    if (!annots) return nullptr;
  }
  ExportRun run(app, document, fdf.get(), annots);
  for (KL_INT32 page_index = 0; page_index < pdf->PageCount(); ++page_index) {
    CPDF_Dictionary* page = pdf->PageDictAt(page_index);
    CPDF_Array* page_annots = page ? page->GetArray("Annots") : nullptr;
    for (KL_INT32 i = 0; page_annots && i < page_annots->GetCount(); ++i)
      if (const CPDF_Dictionary* annot = page_annots->GetDict(i)) run.NotePage(annot, page_index);
  }
  for (KL_INT32 page_index = 0; page_index < pdf->PageCount(); ++page_index) {
    CPDF_Dictionary* page = pdf->PageDictAt(page_index);
    CPDF_Array* page_annots = page ? page->GetArray("Annots") : nullptr;
    for (KL_INT32 i = 0; page_annots && i < page_annots->GetCount(); ++i) {
      CPDF_Object* entry = page_annots->GetValue(i);
      CPDF_Dictionary* annot = entry && entry->IsDictionary() ? entry->AsDictionary() : nullptr;
      if (!annot) continue;
      const CKL_ByteString subtype = annot->GetString("Subtype");
      if (subtype != "Popup" && Reader_IsFdfCommentSubtype(subtype))
        run.ExportAnnot(annot, page_index, 0);
    }
  }
  return fdf;
}

}  // namespace comment_fdf_export_detail

bool CReader_CommentFdf::Export(IReader_Document* document, const CKL_WideString& path) {
  if (!app_ || !document || path.IsEmpty()) return false;
  std::unique_ptr<CFDF_Document> fdf = comment_fdf_export_detail::BuildFdf(app_, document);
  if (!fdf) return false;
  const CKL_ByteString native = CKL_ByteString::FromUnicode(path);
  return fdf->SaveFile(CKL_ByteStringView(native));
}

bool CReader_CommentFdf::ExportTo(IReader_Document* document, CKL_ByteTextBuf& text) {
  if (!app_ || !document) return false;
  std::unique_ptr<CFDF_Document> fdf = comment_fdf_export_detail::BuildFdf(app_, document);
  return fdf && fdf->WriteTo(text);
}
