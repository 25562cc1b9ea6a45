#include "pdf/page/cpdf_docpagedata.h"

#include <algorithm>
#include <new>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/page/cpdf_colorspace.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_fontholder.h"
#include "pdf/page/cpdf_iccprofile.h"
#include "pdf/page/cpdf_type3font.h"

CPDF_DocPageData::CPDF_DocPageData(CPDF_Document* document) : document_(document) {}

CPDF_DocPageData::~CPDF_DocPageData() {
  KL_POSITION pos = fonts_.GetStartPosition();
  while (pos) {
    void *key, *value;
    fonts_.GetNextAssoc(pos, key, value);
    auto* font = static_cast<CPDF_Font*>(value);
    CPDF_FontUse* use = font->use_;
    delete font;
    // Content still holding the font after its document (which it must not
    // draw with any more) gives its count back later.
    if (use) {
      use->owner = nullptr;
      use->font = nullptr;
      if (use->holders.load() == 0) delete use;
    }
  }
  DestroyRecords(patterns_);
  DestroyRecords(images_);
  pos = color_spaces_.GetStartPosition();
  while (pos) {
    void *key, *value;
    color_spaces_.GetNextAssoc(pos, key, value);
    CPDF_ColorSpace::Release(static_cast<CPDF_ColorSpace*>(value));
  }
  pos = icc_profiles_.GetStartPosition();
  while (pos) {
    void *key, *value;
    icc_profiles_.GetNextAssoc(pos, key, value);
    delete static_cast<CPDF_ICCProfile*>(value);
  }
  pos = font_files_.GetStartPosition();
  while (pos) {
    void *key, *value;
    font_files_.GetNextAssoc(pos, key, value);
    delete static_cast<CPDF_StreamAccessor*>(value);
  }
}

void* CPDF_DocPageData::Find(const CKL_MapPtrToPtr& map, const void* key) {
  void* value = nullptr;
  return map.Lookup(const_cast<void*>(key), value) ? value : nullptr;
}

bool CPDF_DocPageData::Add(CKL_MapPtrToPtr& map, const void* key, void* value) {
  return map.SetAt(const_cast<void*>(key), value);
}

void CPDF_DocPageData::DestroyRecords(CKL_MapPtrToPtr& map) {
  KL_POSITION pos = map.GetStartPosition();
  while (pos) {
    void *key, *value;
    map.GetNextAssoc(pos, key, value);
    Record* record = static_cast<Record*>(value);
    record->destroy(record->object);
    delete record;
  }
  map.RemoveAll();
}

CPDF_Font* CPDF_DocPageData::FindFont(const CPDF_Object* dict) const {
  return static_cast<CPDF_Font*>(Find(fonts_, dict));
}

bool CPDF_DocPageData::AddFont(const CPDF_Object* dict, CPDF_Font* font) {
  try {
    font_order_.reserve(font_order_.size() + 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Type 3 fonts stay: the render data keeps their glyph caches by font.
  CPDF_FontUse* use = nullptr;
  if (!dynamic_cast<CPDF_Type3Font*>(font)) {
    use = new (std::nothrow) CPDF_FontUse;
    if (!use) return false;
    use->font = font;
    use->key = dict;
    use->owner = this;
  }
  if (!Add(fonts_, dict, font)) {
    delete use;
    return false;
  }
  font->use_ = use;
  font_order_.push_back(font);
  return true;
}

void CPDF_DocPageData::PinFont(CPDF_Font* font) {
  if (font && font->use_) font->use_->pinned = true;
}

void CPDF_DocPageData::ParkFont(CPDF_FontUse* use) {
  if (use->pinned || use->holders.load() != 0) return;
  try {
    unused_fonts_.emplace_back(use, ++park_serial_);
  } catch (const std::bad_alloc&) {
    return;  // kept for good
  }
  use->park_serial = park_serial_;
  while (unused_fonts_.size() > kUnusedFontsKept) {
    const auto [oldest, serial] = unused_fonts_.front();
    unused_fonts_.pop_front();
    // Entries of one font are in park order and the font is freed only at
    // its latest one, so a stale entry never names a freed count.
    if (oldest->park_serial != serial || oldest->pinned || oldest->holders.load() != 0) continue;
    FreeFont(oldest);
  }
}

void CPDF_DocPageData::FreeFont(CPDF_FontUse* use) {
  CPDF_Font* font = use->font;
  fonts_.RemoveKey(const_cast<CPDF_Object*>(use->key));
  font_order_.erase(std::remove(font_order_.begin(), font_order_.end(), font), font_order_.end());
  CPDF_StreamAccessor* program = font->GetFontFile();
  delete font;
  delete use;
  if (program) ReleaseFontFile(program);
}

void CPDF_DocPageData::UseFontFile(const CPDF_Stream* stream, CPDF_StreamAccessor* accessor,
                                   bool pin) {
  if (!accessor) return;
  try {
    FontFileUse& use = font_file_uses_[accessor];
    use.stream = stream;
    if (pin) {
      use.pinned = true;
    } else {
      ++use.users;
    }
  } catch (const std::bad_alloc&) {
    // Without its record the program is kept for good (never released).
  }
}

void CPDF_DocPageData::ReleaseFontFile(CPDF_StreamAccessor* accessor) {
  auto it = font_file_uses_.find(accessor);
  if (it == font_file_uses_.end()) return;
  if (--it->second.users > 0 || it->second.pinned) return;
  CPDF_Stream* stream = const_cast<CPDF_Stream*>(it->second.stream);
  font_files_.RemoveKey(stream);
  font_file_uses_.erase(it);
  delete accessor;
  // The stream object stays in the document after its last font; its body
  // (a font program is often the largest object of a page) goes back to
  // the file, from where a font loaded again reads it.
  document_->GetObjectTable()->ReleaseStreamBody(stream);
}

void CPDF_FontUse::Release(CPDF_FontUse* use) {
  // Any holder but the last goes without a lock.
  KL_INT32 holders = use->holders.load(std::memory_order_relaxed);
  while (holders > 1) {
    if (use->holders.compare_exchange_weak(holders, holders - 1, std::memory_order_acq_rel)) return;
  }
  CPDF_DocPageData* owner = use->owner;
  if (!owner) {
    if (use->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete use;
    return;
  }
  // The last holder lets go under the document's lock, where fonts are
  // found and freed: nobody can free the font between this count and its
  // parking, and a font found again meanwhile is simply not parked.
  CPDF_Document* document = owner->GetDocument();
  KL_ScopedLock lock(document->GetObjectTable()->GetLock());
  if (use->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) owner->ParkFont(use);
}

void CPDF_FontHolder::Take(CPDF_Font* font) {
  font_ = font;
  use_ = font ? font->GetUse() : nullptr;
  if (use_) use_->holders.fetch_add(1, std::memory_order_relaxed);
}

CPDF_ColorSpace* CPDF_DocPageData::FindColorSpace(const CPDF_Object* array) const {
  return static_cast<CPDF_ColorSpace*>(Find(color_spaces_, array));
}

bool CPDF_DocPageData::AddColorSpace(const CPDF_Object* array, CPDF_ColorSpace* space) {
  return Add(color_spaces_, array, space);
}

void* CPDF_DocPageData::FindPattern(const CPDF_Object* object) const {
  Record* record = static_cast<Record*>(Find(patterns_, object));
  return record ? record->object : nullptr;
}

bool CPDF_DocPageData::AddPattern(const CPDF_Object* object, void* pattern,
                                  RecordDestroyer destroy) {
  Record* record = new (std::nothrow) Record{pattern, destroy};
  if (!record) return false;
  if (Add(patterns_, object, record)) return true;
  delete record;
  return false;
}

void* CPDF_DocPageData::FindImage(KL_UINT32 objnum) const {
  Record* record = static_cast<Record*>(
      Find(images_, reinterpret_cast<const void*>(static_cast<KL_UINTPTR>(objnum))));
  return record ? record->object : nullptr;
}

bool CPDF_DocPageData::AddImage(KL_UINT32 objnum, void* image, RecordDestroyer destroy) {
  Record* record = new (std::nothrow) Record{image, destroy};
  if (!record) return false;
  if (Add(images_, reinterpret_cast<const void*>(static_cast<KL_UINTPTR>(objnum)), record)) {
    return true;
  }
  delete record;
  return false;
}

CPDF_ICCProfile* CPDF_DocPageData::FindIccProfile(const CPDF_Stream* stream) const {
  return static_cast<CPDF_ICCProfile*>(Find(icc_profiles_, stream));
}

bool CPDF_DocPageData::AddIccProfile(const CPDF_Stream* stream, CPDF_ICCProfile* profile) {
  return Add(icc_profiles_, stream, profile);
}

CPDF_StreamAccessor* CPDF_DocPageData::FindFontFile(const CPDF_Stream* stream) const {
  return static_cast<CPDF_StreamAccessor*>(Find(font_files_, stream));
}

bool CPDF_DocPageData::AddFontFile(const CPDF_Stream* stream, CPDF_StreamAccessor* accessor) {
  return Add(font_files_, stream, accessor);
}

// The document's cache operations live here, with the page data they fill.

namespace docpagedata_detail {

// The resources' Default entry that stands in for a device space name;
// null for other names.
const char* DefaultKeyFor(const CKL_ByteString& name) {
  if (name == "DeviceGray" || name == "G") return "DefaultGray";
  if (name == "DeviceRGB" || name == "RGB") return "DefaultRGB";
  if (name == "DeviceCMYK" || name == "CMYK") return "DefaultCMYK";
  return nullptr;
}

}  // namespace docpagedata_detail

CPDF_ColorSpace* CPDF_Document::GetColorSpace(const CPDF_Object* object,
                                              const CPDF_Dictionary* resources, int depth) {
  if (!object || depth > CPDF_ColorSpace::kMaxLoadDepth) return nullptr;
  KL_ScopedLock lock(GetObjectTable()->GetLock());
  object = object->Resolve();
  if (!object) return nullptr;
  if (const CPDF_Name* name = object->AsName()) {
    CPDF_ColorSpace* device = CPDF_ColorSpace::LoadByName(name->GetName());
    const char* default_key = docpagedata_detail::DefaultKeyFor(name->GetName());
    const CPDF_Dictionary* spaces = resources ? resources->GetDict("ColorSpace") : nullptr;
    if (device && default_key && spaces) {
      if (const CPDF_Object* replacement = spaces->GetValue(default_key)) {
        CPDF_ColorSpace* space = GetColorSpace(replacement, nullptr, depth + 1);
        // A default space must describe colours the same way as the device
        // space it stands in for; callers give the device's values to it.
        if (space && space->CountComponents() == device->CountComponents()) return space;
      }
    }
    return device;
  }
  const CPDF_Array* array = object->AsArray();
  if (!array || array->GetCount() == 0) return nullptr;
  if (array->GetCount() == 1) return GetColorSpace(array->GetValue(0), resources, depth + 1);
  CPDF_DocPageData* data = GetPageData();
  if (!data) return nullptr;
  if (CPDF_ColorSpace* cached = data->FindColorSpace(array)) return cached;
  CPDF_ColorSpace* space = CPDF_ColorSpace::Load(this, array, depth);
  if (!space) return nullptr;
  if (!data->AddColorSpace(array, space)) {
    CPDF_ColorSpace::Release(space);
    return nullptr;
  }
  return space;
}

CPDF_ICCProfile* CPDF_Document::GetIccProfile(const CPDF_Stream* stream, KL_INT32 components) {
  CPDF_DocPageData* data = GetPageData();
  if (!stream || !data) return nullptr;
  // Pages of one document are drawn on several threads; the cache is
  // shared like the others.
  KL_ScopedLock lock(GetObjectTable()->GetLock());
  if (CPDF_ICCProfile* cached = data->FindIccProfile(stream)) return cached;
  CPDF_StreamAccessor accessor;
  accessor.Load(stream);
  CPDF_ICCProfile* profile =
      new CPDF_ICCProfile(accessor.GetData(), accessor.GetSize(), components);
  if (!profile) return nullptr;
  if (!data->AddIccProfile(stream, profile)) {
    delete profile;
    return nullptr;
  }
  return profile;
}

CPDF_StreamAccessor* CPDF_Document::GetFontFileStreamAcc(const CPDF_Stream* stream) {
  return GetFontFileForFont(stream, true);
}

CPDF_StreamAccessor* CPDF_Document::GetFontFileForFont(const CPDF_Stream* stream, bool pin) {
  CPDF_DocPageData* data = GetPageData();
  if (!stream || !data) return nullptr;
  KL_ScopedLock lock(GetObjectTable()->GetLock());
  if (CPDF_StreamAccessor* cached = data->FindFontFile(stream)) {
    data->UseFontFile(stream, cached, pin);
    return cached;
  }
  CPDF_StreamAccessor* accessor = new (std::nothrow) CPDF_StreamAccessor;
  if (!accessor) return nullptr;
  KL_INT64 estimate = 0;
  if (const CPDF_Dictionary* dict = stream->GetDict()) {
    estimate = static_cast<KL_INT64>(dict->GetInteger("Length1")) + dict->GetInteger("Length2") +
               dict->GetInteger("Length3");
  }
  if (estimate < 0 || estimate > 0x7FFFFFFF) estimate = 0;
  // Kept even when the load fails: the next request gets the same answer.
  // Freed before the program's body can go back to the file.
  accessor->LoadBriefly(stream, false, static_cast<KL_UINT32>(estimate));
  if (!data->AddFontFile(stream, accessor)) {
    delete accessor;
    return nullptr;
  }
  data->UseFontFile(stream, accessor, pin);
  return accessor;
}

void CPDF_Document::PreloadPageResources(KL_INT32 page_index) {
  CPDF_Dictionary* page = PageDictAt(page_index);
  if (!page) return;
  page->GetValue("Contents");
  if (const CPDF_Dictionary* resources = page->GetDict("Resources")) {
    resources->GetDict("Font");
    resources->GetDict("XObject");
  }
}
