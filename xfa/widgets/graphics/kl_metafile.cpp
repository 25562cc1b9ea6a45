#include "xfa/widgets/graphics/kl_metafile.h"

#include <cstring>
#include <memory>

#include "base/ckl_xmlelement.h"

namespace metafile {

namespace {
constexpr Kind I = Kind::kInteger;
constexpr Kind F = Kind::kFloat;
constexpr Kind P = Kind::kPointer;
}  // namespace

const Call kCalls[kCallCount] = {
    {"SaveGraphState", 0, {}},
    {"RestoreGraphState", 0, {}},
    {"SetLineCap", 1, {{"lineCap", "CKL_GraphStateData::LineCap", I}}},
    {"SetLineDash_1",
     3,
     {{"dashPhase", "KL_FLOAT", F}, {"dashArray", "KL_FLOAT *", P}, {"dashCount", "KL_INT32", I}}},
    {"SetLineDash_2", 1, {{"dashStyle", "KL_DashStyle", I}}},
    {"SetLineJoin", 1, {{"lineJoin", "CKL_GraphStateData::LineJoin", I}}},
    {"SetMiterLimit", 1, {{"miterLimit", "KL_FLOAT", F}}},
    {"SetLineWidth", 2, {{"lineWidth", "KL_FLOAT", F}, {"isActOnDash", "KL_BOOL", I}}},
    {"SetStrokeAlignment", 1, {{"strokeAlignment", "KL_StrokeAlignment", I}}},
    {"SetStrokeColor", 1, {{"color", "CKL_Color *", P}}},
    {"SetFillColor", 1, {{"color", "CKL_Color *", P}}},
    {"StrokePath", 2, {{"path", "CKL_Path *", P}, {"matrix", "CKL_Matrix *", P}}},
    {"FillPath",
     3,
     {{"path", "CKL_Path *", P}, {"fillMode", "KL_FillMode", I}, {"matrix", "CKL_Matrix *", P}}},
    {"ClipPath",
     3,
     {{"path", "CKL_Path *", P}, {"fillMode", "KL_FillMode", I}, {"matrix", "CKL_Matrix *", P}}},
    {"DrawImage",
     3,
     {{"source", "CKL_DIBSource *", P},
      {"point", "CKL_PointF *", P},
      {"matrix", "CKL_Matrix *", P}}},
    {"StretchImage",
     3,
     {{"source", "CKL_DIBSource *", P}, {"rect", "CKL_RectF *", P}, {"matrix", "CKL_Matrix *", P}}},
    {"ConcatMatrix", 1, {{"matrix", "CKL_Matrix *", P}}},
    {"SetClipRect", 1, {{"rect", "CKL_RectF *", P}}},
    {"ClearClip", 0, {}},
    {"SetFont", 1, {{"font", "CKL_Font *", P}}},
    {"SetFontSize", 1, {{"size", "KL_FLOAT", F}}},
    {"SetFontHScale", 1, {{"scale", "KL_FLOAT", F}}},
    {"SetCharSpacing", 1, {{"spacing", "KL_FLOAT", F}}},
    {"SetTextDrawingMode", 1, {{"mode", "KL_INT32", I}}},
    {"ShowText",
     3,
     {{"point", "CKL_PointF *", P},
      {"text", "CKL_WideString *", P},
      {"matrix", "CKL_Matrix *", P}}},
    {"Transfer_1", 2, {{"graphics", "CKL_Graphics *", P}, {"matrix", "CKL_Matrix *", P}}},
    {"Transfer_2",
     5,
     {{"graphics", "CKL_Graphics *", P},
      {"srcLeft", "KL_FLOAT", F},
      {"srcTop", "KL_FLOAT", F},
      {"dstRect", "CKL_RectF *", P},
      {"matrix", "CKL_Matrix *", P}}},
};

bool Record(CKL_XMLElement* root, CallId id, std::initializer_list<Value> values) {
  const Call& call = kCalls[id];
  auto element = std::make_unique<CKL_XMLElement>(call.name);
  int k = 0;
  for (const Value& value : values) {
    if (k >= call.count) break;
    const Arg& arg = call.args[k++];
    auto child = std::make_unique<CKL_XMLElement>(arg.name);
    bool set = false;
    switch (arg.kind) {
      case Kind::kInteger:
        set = child->SetAttrValue(arg.type, static_cast<int>(value.i));
        break;
      case Kind::kFloat:
        set = child->SetAttrValue(arg.type, value.f);
        break;
      case Kind::kPointer:
        set = child->SetAttrValue(arg.type, value.i);
        break;
    }
    if (!set || !element->AddChildElement(child.release())) return false;
  }
  return root->AddChildElement(element.release());
}

CallId ReplayedCall(const CKL_XMLElement& call) {
  const CKL_ByteString tag = call.GetTagName();
  for (int id = 0; id < kCallCount; ++id) {
    // Stroke alignment is kept in a recording but never replayed.
    if (id == kSetStrokeAlignment) continue;
    if (tag == kCalls[id].name) return static_cast<CallId>(id);
  }
  return kCallCount;
}

bool ReadArgs(const CKL_XMLElement& call, CallId id, Value* values) {
  const Call& spec = kCalls[id];
  for (int k = 0; k < spec.count; ++k) {
    const CKL_XMLElement* arg = nullptr;
    // The k-th child element, whatever its tag.
    for (KL_INT32 i = 0, seen = 0; i < call.CountChildren(); ++i) {
      CKL_XMLElement* child = call.GetElement(i);
      if (!child) continue;
      if (seen++ == k) {
        arg = child;
        break;
      }
    }
    if (!arg) return false;
    values[k] = Value{};
    switch (spec.args[k].kind) {
      case Kind::kInteger: {
        int v = 0;
        arg->GetAttrInteger(spec.args[k].type, v);
        values[k].i = v;
        break;
      }
      case Kind::kFloat:
        arg->GetAttrFloat(spec.args[k].type, values[k].f);
        break;
      case Kind::kPointer:
        arg->GetAttrInteger64(spec.args[k].type, values[k].i);
        break;
    }
  }
  return true;
}

}  // namespace metafile
