// The render status: draws page objects onto a render device. One is made
// for each layer of a render context and a nested one for every form,
// transparency group, soft mask and offscreen fall-back, so a status knows
// its nesting level, the states uncoloured content falls back to, the stop
// object at which drawing ends and the status that made it.
#ifndef PDF_PAGE_RENDER_CPDF_RENDERSTATUS_H_
#define PDF_PAGE_RENDER_CPDF_RENDERSTATUS_H_

#include <memory>
#include <vector>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "base/fwd.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"
#include "pdf/page/cpdf_objectstates.h"
#include "pdf/page/render/cpdf_rendersettings.h"

class CKL_Bitmap;
class CKL_DIBSource;
class CKL_PathData;
class CKL_RenderDevice;
class CPDF_Font;
class CPDF_FormObject;
class CPDF_ImageDrawer;
class CPDF_ImageObject;
class CPDF_PageObject;
class CPDF_PageObjectList;
class CPDF_PathObject;
class CPDF_Color;
class CPDF_RenderLayerList;
class CPDF_ShadingObject;
class CPDF_ShadingPattern;
class CPDF_TextObject;
class CPDF_TilingPattern;
class CPDF_TransferFunc;
class CPDF_Type3Char;

// What the statuses of one top-level draw (a context's DrawLayers or one
// run of a step renderer) share over all their nesting levels: the count
// of objects drawn, groups, soft masks, pattern cells and glyph procedures
// included, which ends the draw past kMaxObjects as at a stop object; and
// the soft masks made so far, so that a mask used again for the same
// rectangle and matrix is not drawn again.
class CPDF_RenderBudget {
 public:
  static constexpr KL_UINT32 kMaxObjects = 1u << 24;
  // Soft masks kept at most, and their bytes (with what keeping each costs)
  // at most. A page may place a few masks in many spots, each spot a mask
  // of its own: once the cache is full, every other spot is drawn again at
  // every use, nested masks and all.
  static constexpr size_t kMaxCachedMasks = 1024;
  static constexpr size_t kMaxCachedMaskBytes = 16 << 20;

  CPDF_RenderBudget();
  ~CPDF_RenderBudget();
  CPDF_RenderBudget(const CPDF_RenderBudget&) = delete;
  CPDF_RenderBudget& operator=(const CPDF_RenderBudget&) = delete;

  // Counts one object; false once the budget is spent.
  bool Charge() {
    if (drawn_ >= limit_) return false;
    ++drawn_;
    return true;
  }
  // Starts a new draw: nothing drawn, no masks kept.
  void Reset();
  KL_UINT32 GetDrawn() const { return drawn_; }
  // For tests.
  void SetLimit(KL_UINT32 limit) { limit_ = limit; }

  // Returns an owned copy of the mask kept for the key, null when none is.
  std::unique_ptr<CKL_Bitmap> FindMask(const void* dict, const KL_RECT& rect,
                                       const CKL_Matrix& matrix) const;
  // Keeps a copy of mask for the key while there is room.
  void KeepMask(const void* dict, const KL_RECT& rect, const CKL_Matrix& matrix,
                const CKL_Bitmap& mask);

 private:
  struct MaskEntry;

  KL_UINT32 drawn_ = 0;
  KL_UINT32 limit_ = kMaxObjects;
  std::vector<std::unique_ptr<MaskEntry>> masks_;
  size_t mask_bytes_ = 0;
};

class CPDF_RenderStatus {
 public:
  // Lists nested deeper than this draw nothing: twice the deepest content
  // the interpreter parses, as a form drawn as a group takes two levels.
  static constexpr KL_INT32 kMaxLevel = 160;
  // Offscreen buffers are limited to this resolution.
  static constexpr KL_INT32 kOffscreenDpi = 300;
  // Shading buffers are limited to this resolution.
  static constexpr KL_INT32 kShadingDpi = 150;
  // A tiling stamps at most this many times the clip box's pixels in all
  // (cells x cell pixels), and renders its content directly for at most
  // kMaxDirectCells cells; a tiling over either draws nothing.
  static constexpr double kMaxTilingCover = 64;
  static constexpr double kMaxDirectCells = 4096;

  CPDF_RenderStatus();
  // Destroys the pending image drawing and releases the states and the last
  // clip path.
  ~CPDF_RenderStatus();
  CPDF_RenderStatus(const CPDF_RenderStatus&) = delete;
  CPDF_RenderStatus& operator=(const CPDF_RenderStatus&) = delete;

  // Borrowed: context, device, stop object, parent, initial states,
  // options, Type 3 character must outlive the status (options and
  // initial states are copied). device_matrix null is the identity; options
  // null the defaults. inherited, std_cs, group_family and load_mask are
  // read by image and soft-mask drawing. Never fails.
  void Initialize(KL_INT32 level, CPDF_RenderLayerList* context, CKL_RenderDevice* device,
                  const CKL_Matrix* device_matrix, const CPDF_PageObject* stop_object,
                  const CPDF_RenderStatus* parent, const CPDF_ObjectStates* initial_states,
                  const CPDF_RenderSettings* options, KL_DWORD group_flags,
                  CPDF_Type3Char* type3_char = nullptr, KL_UINT32 type3_fill = 0,
                  bool inherited = false, bool std_cs = false, KL_INT32 group_family = 0,
                  bool load_mask = false);

  // Records the status that makes this one (null for a top-level status)
  // and what this status draws for it: a soft-mask dictionary, a pattern, a
  // Type 3 glyph (null for anything else). The maker's object budget is
  // shared. Call before drawing.
  void SetCreator(const CPDF_RenderStatus* creator, const void* drawn_source);
  // Makes colour mode 3 keep the alpha of what it paints (an uncoloured
  // pattern's cell).
  void SetCellAlpha(bool on) { cell_alpha_ = on; }
  // Borrowed: a budget shared by the statuses of one top-level draw; must
  // outlive the status. Without one the status counts on its own.
  void SetBudget(CPDF_RenderBudget* budget) { budget_ = budget ? budget : &own_budget_; }
  CPDF_RenderBudget* GetBudget() const { return budget_; }
  // Whether source (a soft-mask dictionary, a pattern, a Type 3 glyph) is
  // being drawn by this status or one of the statuses that made it.
  bool IsDrawingSource(const void* source) const;

  // Draws the objects of the list that meet the device clip box; nothing
  // when the level is above kMaxLevel. Ends at the stop object.
  void RenderObjectList(const CPDF_PageObjectList* list, const CKL_Matrix* matrix);
  // Says the device's state was saved just now and nothing has changed it
  // since: the first object's clip is then set on the device as it is,
  // without first restoring the very state it is in.
  void StartAtSavedState() { at_saved_state_ = true; }
  void RenderSingleObject(CPDF_PageObject* object, const CKL_Matrix* matrix);
  // The step renderer's form of RenderSingleObject: 1 when the object (an
  // image drawn in steps) needs another call.
  KL_BOOL ContinueSingleObject(CPDF_PageObject* object, const CKL_Matrix* matrix,
                               IKL_PauseCheck* pause);

  // Each returns false when the device could not draw the object.
  bool ProcessObjectNoClip(CPDF_PageObject* object, const CKL_Matrix* matrix);
  bool ProcessPath(CPDF_PathObject* object, const CKL_Matrix* matrix);
  bool ProcessForm(CPDF_FormObject* object, const CKL_Matrix* matrix);
  // True when the object was drawn (or dropped) as a group.
  bool ProcessTransparency(CPDF_PageObject* object, const CKL_Matrix* matrix);
  void DrawObjWithBackground(CPDF_PageObject* object, const CKL_Matrix* matrix);

  // Text (cpdf_renderstatus_text.cpp): draws the text by its render mode,
  // or, with clip_path, only appends its glyph outlines (device space) to
  // it; Type 3 text is drawn in both cases. False when the device cannot
  // draw it (the caller draws it offscreen).
  bool ProcessText(CPDF_TextObject* object, const CKL_Matrix* matrix,
                   CKL_PathData* clip_path = nullptr);
  // Type 3 text: cached glyph masks collected into one mask on displays,
  // glyph procedures drawn by nested statuses. False for a translucent run
  // on a device other than a display, or when the image drawer fails.
  bool ProcessType3Text(CPDF_TextObject* object, const CKL_Matrix* matrix);
  // Text with a pattern colour: stroked glyphs become temporary path
  // objects; a filled-only text paints its box clipped by the text.
  void DrawTextPathWithPattern(const CPDF_TextObject* object, const CKL_Matrix* matrix,
                               CPDF_Font* font, KL_FLOAT font_size, const CKL_Matrix* text_matrix,
                               bool fill, bool stroke);
  // Draws the image in one go (cpdf_renderstatus_image.cpp); false when it
  // must be drawn offscreen.
  bool ProcessImage(CPDF_ImageObject* object, const CKL_Matrix* matrix);
  // Shadings (cpdf_renderstatus_shading.cpp): paints the shading object
  // inside its box and the device clip. Always true.
  bool ProcessShading(CPDF_ShadingObject* object, const CKL_Matrix* matrix);
  // Draws pattern fills and strokes of the path itself and clears from
  // fill_type and stroke what it drew (DrawPathPatterns).
  void ProcessPathPattern(CPDF_PathObject* object, const CKL_Matrix* matrix, KL_INT32& fill_type,
                          bool& stroke);

  // Pattern paint (cpdf_renderstatus_pattern.cpp). Fill and stroke colours
  // of the Pattern family are drawn through DrawPatternColor and taken out
  // of the requests.
  void DrawPathPatterns(CPDF_PathObject* object, const CKL_Matrix* matrix, KL_INT32& fill_type,
                        bool& stroke);
  // Borrowed: color for the call. Nothing without a pattern.
  void DrawPatternColor(CPDF_PathObject* object, const CKL_Matrix* matrix, const CPDF_Color* color,
                        bool stroke);
  // Tiles the path's fill area (or stroke outline) with the pattern; a
  // pattern already being drawn on this status's chain draws nothing.
  void DrawTilingPattern(CPDF_TilingPattern* pattern, CPDF_PathObject* object,
                         const CKL_Matrix* matrix, bool stroke);
  // Paints the path's fill area (or stroke outline) with the shading.
  void FillWithShadingPattern(CPDF_ShadingPattern* pattern, const CPDF_PathObject* object,
                              const CKL_Matrix* matrix, bool stroke);
  // Paints the shading through matrix (shading to device) into an
  // offscreen buffer over clip_rect (cut to the shading's BBox) and puts it
  // on the device; alpha 0-255; alpha_only paints the coverage as red.
  void DrawShading(CPDF_ShadingPattern* pattern, const CKL_Matrix& matrix, const KL_RECT& clip_rect,
                   KL_INT32 alpha, bool alpha_only);

  void ProcessClipPath(const CPDF_ClipPath& clip_path, const CKL_Matrix* matrix);
  // Intersects the device clip with the path object's fill area (or its
  // stroke outline). False when the device refuses.
  bool SelectClipPath(const CPDF_PathObject* object, const CKL_Matrix* matrix, bool stroke);

  KL_UINT32 GetFillArgb(const CPDF_PageObject* object, bool ignore_type3 = false) const;
  KL_UINT32 GetStrokeArgb(const CPDF_PageObject* object) const;
  KL_UINT32 TranslateColor(KL_UINT32 argb) const;
  // Borrowed: the table of a TR object through the document's render data;
  // null when there is none.
  CPDF_TransferFunc* GetTransferFunc(const CPDF_Object* object) const;

  // Returns an owned bitmap of what lies under the rectangle cut to the
  // device clip box (its corner in left, top): device-compatible, or ARGB
  // with alpha. Null when it cannot be made.
  std::unique_ptr<CKL_Bitmap> GetBackdrop(const CPDF_PageObject* object, const KL_RECT& rect,
                                          KL_INT32& left, KL_INT32& top, bool alpha);
  // Returns owned states: a copy of states whose colour record, when the
  // chosen colour (stroke or fill) is set, paints that colour's RGB value
  // for both fill and stroke. Null when memory runs out.
  std::unique_ptr<CPDF_ObjectStates> CloneObjStates(const CPDF_ObjectStates* states,
                                                    bool stroke) const;

  // Returns the owned 8-bit mask (0x108) of a soft mask for the device
  // rectangle, the mask drawn through matrix. Null without a mask, for a
  // mask whose group is already being drawn above, or when a bitmap cannot
  // be made (the object is then composited without mask).
  std::unique_ptr<CKL_Bitmap> LoadSMask(const CPDF_Dictionary* smask_dict, const KL_RECT& rect,
                                        const CKL_Matrix* matrix);
  // Puts a finished bitmap (or a 1- or 8-bit stencil painted in mask_argb)
  // on the device at (left, top) with the alpha (0-255) and blend mode.
  // group_flags: 0x100 a transparency group, 0x200 isolated. The bitmap
  // may be changed (its alpha multiplied).
  void CompositeDIBitmap(CKL_Bitmap* bitmap, KL_INT32 left, KL_INT32 top, KL_UINT32 mask_argb,
                         KL_INT32 alpha, KL_INT32 blend_mode, KL_DWORD group_flags);

  const CPDF_RenderSettings& GetOptions() const { return options_; }
  CPDF_RenderLayerList* GetContext() const { return context_; }
  CKL_RenderDevice* GetDevice() const { return device_; }
  const CKL_Matrix& GetDeviceMatrix() const { return device_matrix_; }
  KL_INT32 GetLevel() const { return level_; }
  bool IsStopped() const { return stopped_; }
  const CPDF_ObjectStates& GetInitialStates() const { return initial_states_; }
  CPDF_Type3Char* GetType3Char() const { return type3_char_; }
  KL_UINT32 GetType3Fill() const { return type3_fill_; }
  KL_DWORD GetGroupFlags() const { return group_flags_; }
  bool IsInherited() const { return inherited_; }
  bool IsStdCS() const { return std_cs_; }
  KL_INT32 GetGroupFamily() const { return group_family_; }
  bool IsLoadMask() const { return load_mask_; }
  const CPDF_RenderStatus* GetCreator() const { return creator_; }
  // For tests: how often the device clip was set from a clip path.
  KL_INT32 GetClipSetCount() const { return clip_set_count_; }

 private:
  // What a group bitmap is composited with.
  void ApplyTextClipMask(CKL_Bitmap* mask, const CPDF_ClipPath& clip_path,
                         const CKL_Matrix* matrix);
  // The initial colour's RGB into an empty colour of the given states.
  void InheritColors(const CPDF_RenderStatus* parent);
  // The two ways of DrawTilingPattern: one cell stamped over the clip box,
  // or the content rendered once per cell. m is the pattern-to-device
  // matrix, the cells the inclusive range.
  void DrawTilingCells(CPDF_TilingPattern* pattern, CPDF_PathObject* object,
                       const CKL_Matrix* matrix, const CKL_Matrix& m, bool stroke, bool aligned,
                       KL_INT32 width, KL_INT32 height, double min_col, double max_col,
                       double min_row, double max_row);
  void DrawTilingDirect(CPDF_TilingPattern* pattern, CPDF_PathObject* object,
                        const CKL_Matrix* matrix, const CKL_Matrix& m, bool stroke, double min_col,
                        double max_col, double min_row, double max_row);

  CPDF_RenderSettings options_;
  CPDF_RenderLayerList* context_ = nullptr;
  bool stopped_ = false;
  KL_INT32 level_ = 0;
  CKL_RenderDevice* device_ = nullptr;
  CKL_Matrix device_matrix_;
  CPDF_ClipPath last_clip_path_;
  CPDF_PageObject* cur_object_ = nullptr;
  const CPDF_PageObject* stop_object_ = nullptr;
  CPDF_ObjectStates initial_states_;
  bool offscreen_ = false;
  KL_DWORD group_flags_ = 0;
  CPDF_Type3Char* type3_char_ = nullptr;
  KL_UINT32 type3_fill_ = 0;
  bool inherited_ = false;
  bool std_cs_ = false;
  KL_INT32 group_family_ = 0;
  bool load_mask_ = false;
  const CPDF_RenderStatus* creator_ = nullptr;
  const void* drawn_source_ = nullptr;
  CPDF_RenderBudget own_budget_;
  CPDF_RenderBudget* budget_ = &own_budget_;
  KL_INT32 clip_set_count_ = 0;
  bool at_saved_state_ = false;
  // Colour mode 3 paints opaque white, except inside an uncoloured
  // pattern's cell (and what the cell draws nested): there paths keep their
  // fill alpha, so a half-transparent fill in the cell covers half.
  bool cell_alpha_ = false;
  // The image ContinueSingleObject draws in steps, between its calls.
  std::unique_ptr<CPDF_ImageDrawer> image_drawer_;
};

#endif  // PDF_PAGE_RENDER_CPDF_RENDERSTATUS_H_
