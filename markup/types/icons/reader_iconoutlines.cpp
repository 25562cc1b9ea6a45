#include "markup/types/icons/reader_iconoutlines.h"

#include <cmath>
#include <cstring>

namespace iconoutlines_detail {

// Points of an outline for one box: x = L + a*w and y = B + b*h, in single
// precision.
class Outline {
 public:
  explicit Outline(const CKL_FloatRect& box)
      : l_(box.left), b_(box.bottom), w_(box.right - box.left), h_(box.top - box.bottom) {}

  float X(float a) const { return l_ + a * w_; }
  float Y(float b) const { return b_ + b * h_; }
  float L() const { return l_; }
  float B() const { return b_; }
  float T() const { return b_ + h_; }
  float W() const { return w_; }
  float H() const { return h_; }

  void MoveAt(float x, float y) { Add(x, y, CReader_IconPoint::kMoveTo); }
  void LineAt(float x, float y) { Add(x, y, CReader_IconPoint::kLineTo); }
  void CurveAt(float x1, float y1, float x2, float y2, float x3, float y3) {
    Add(x1, y1, CReader_IconPoint::kCurveTo);
    Add(x2, y2, CReader_IconPoint::kCurveTo);
    Add(x3, y3, CReader_IconPoint::kCurveTo);
  }
  void M(float a, float b) { MoveAt(X(a), Y(b)); }
  void Ln(float a, float b) { LineAt(X(a), Y(b)); }
  void C(float a1, float b1, float a2, float b2, float a3, float b3) {
    CurveAt(X(a1), Y(b1), X(a2), Y(b2), X(a3), Y(b3));
  }
  // A circle of fractional radius r about (cx, cy): a move to its leftmost
  // point and four arcs through top, right and bottom back to it; k is the
  // control points' distance from the arcs' ends.
  void Circle(float cx, float cy, float r, float k) {
    M(cx - r, cy);
    C(cx - r, cy + k, cx - k, cy + r, cx, cy + r);
    C(cx + k, cy + r, cx + r, cy + k, cx + r, cy);
    C(cx + r, cy - k, cx + k, cy - r, cx, cy - r);
    C(cx - k, cy - r, cx - r, cy - k, cx - r, cy);
  }

  std::vector<CReader_IconPoint> Take() { return std::move(points_); }

 private:
  void Add(float x, float y, int32_t kind) {
    CReader_IconPoint p;
    p.x = x;
    p.y = y;
    p.kind = kind;
    points_.push_back(p);
  }

  float l_, b_, w_, h_;
  std::vector<CReader_IconPoint> points_;
};

void Check(Outline& o) {
  o.M(0.066667f, 0.4f);
  o.C(0.108746f, 0.336882f, 0.209949f, 0.138439f, 0.222222f, 0.0625f);
  o.C(0.225012f, 0.027982f, 0.28731f, 0, 0.333333f, 0);
  o.C(0.485869f, 0.441828f, 0.754498f, 0.861561f, 0.933333f, 0.9375f);
  o.C(0.6756f, 1.050916f, 0.286802f, 0.285714f, 0.277778f, 0.285714f);
  o.C(0.277778f, 0.26599f, 0.187643f, 0.565685f, 0.066667f, 0.4f);
}

void CircleIcon(Outline& o) {
  o.Circle(0.5f, 0.5f, 13.0f / 30.0f, 0.239323f);
  o.Circle(0.5f, 0.5f, 0.3f, 0.165685f);
}

void Comment(Outline& o) {
  o.M(0.066667f, 0.833333f);
  o.C(0.066667f, 0.870152f, 0.096514f, 0.9f, 0.133333f, 0.9f);
  o.Ln(0.866667f, 0.9f);
  o.C(0.903486f, 0.9f, 0.933333f, 0.870152f, 0.933333f, 0.833333f);
  o.Ln(0.933333f, 0.333333f);
  o.C(0.933333f, 0.296514f, 0.903486f, 0.266667f, 0.866667f, 0.266667f);
  o.Ln(0.333333f, 0.266667f);
  o.C(0.333333f, 0.206971f, 0.259695f, 0.133333f, 0.2f, 0.133333f);
  o.C(0.251743f, 0.133333f, 0.233333f, 0.206971f, 0.233333f, 0.266667f);
  o.Ln(0.133333f, 0.266667f);
  o.C(0.096514f, 0.266667f, 0.066667f, 0.296514f, 0.066667f, 0.333333f);
  o.Ln(0.066667f, 0.833333f);
  o.M(0.133333f, 0.733333f);
  o.Ln(0.866667f, 0.733333f);
  o.M(0.133333f, 0.583333f);
  o.Ln(0.866667f, 0.583333f);
  o.M(0.133333f, 0.433333f);
  o.Ln(0.733333f, 0.433333f);
}

void Cross(Outline& o) {
  o.M(0.5f, 0.6f);
  const float points[][2] = {{0.8f, 0.9f}, {0.9f, 0.8f}, {0.6f, 0.5f}, {0.9f, 0.2f},
                             {0.8f, 0.1f}, {0.5f, 0.4f}, {0.2f, 0.1f}, {0.1f, 0.2f},
                             {0.4f, 0.5f}, {0.1f, 0.8f}, {0.2f, 0.9f}, {0.5f, 0.6f}};
  for (const auto& p : points) o.Ln(p[0], p[1]);
}

// A ring holding a question mark (a hook with a short stem) and its dot.
void Help(Outline& o) {
  o.Circle(0.5f, 0.5f, 0.45f, 0.248528f);
  o.M(0.3f, 0.6f);
  o.C(0.3f, 0.71046f, 0.38954f, 0.8f, 0.5f, 0.8f);
  o.C(0.61046f, 0.8f, 0.7f, 0.71046f, 0.7f, 0.6f);
  o.C(0.7f, 0.54f, 0.66f, 0.5f, 0.6f, 0.47f);
  o.C(0.57f, 0.455f, 0.55f, 0.44f, 0.55f, 0.42f);
  o.Ln(0.55f, 0.33f);
  o.Ln(0.45f, 0.33f);
  o.C(0.45f, 0.4f, 0.45f, 0.45f, 0.5f, 0.5f);
  o.C(0.55f, 0.53f, 0.6f, 0.56f, 0.6f, 0.6f);
  o.C(0.6f, 0.65523f, 0.55523f, 0.7f, 0.5f, 0.7f);
  o.C(0.44477f, 0.7f, 0.4f, 0.65523f, 0.4f, 0.6f);
  o.C(0.4f, 0.57239f, 0.37761f, 0.55f, 0.35f, 0.55f);
  o.C(0.32239f, 0.55f, 0.3f, 0.57239f, 0.3f, 0.6f);
  o.Circle(0.5f, 0.22f, 0.05f, 0.027614f);
}

void Insert(Outline& o) {
  o.M(0.1f, 0.1f);
  o.Ln(0.5f, 0.86666667f);
  o.Ln(0.9f, 0.1f);
  o.Ln(0.1f, 0.1f);
}

// A key lying on the diagonal: the bow a loop at the upper left with a
// round hole, the shaft with two teeth on its lower edge.
void Key(Outline& o) {
  o.M(0.5f, 0.6f);
  const float shaft[][2] = {{0.92f, 0.18f}, {0.86f, 0.12f}, {0.76f, 0.22f}, {0.7f, 0.16f},
                            {0.64f, 0.22f}, {0.7f, 0.28f},  {0.64f, 0.34f}, {0.58f, 0.28f},
                            {0.52f, 0.34f}, {0.58f, 0.4f},  {0.44f, 0.54f}};
  for (const auto& p : shaft) o.Ln(p[0], p[1]);
  o.C(0.072f, 0.605f, 0.435f, 0.968f, 0.5f, 0.6f);
  o.Circle(0.38f, 0.66f, 0.045f, 0.024853f);
}

// A caret above the letters N and P (the P's bowl a hole).
void NewParagraph(Outline& o) {
  o.M(0.5f, 0.92f);
  o.Ln(0.7f, 0.68f);
  o.Ln(0.3f, 0.68f);
  o.Ln(0.5f, 0.92f);
  o.M(0.1f, 0.08f);
  const float n[][2] = {{0.1f, 0.56f},  {0.18f, 0.56f}, {0.36f, 0.22f}, {0.36f, 0.56f},
                        {0.44f, 0.56f}, {0.44f, 0.08f}, {0.36f, 0.08f}, {0.18f, 0.42f},
                        {0.18f, 0.08f}, {0.1f, 0.08f}};
  for (const auto& p : n) o.Ln(p[0], p[1]);
  o.M(0.56f, 0.08f);
  o.Ln(0.56f, 0.56f);
  o.Ln(0.72f, 0.56f);
  o.C(0.92f, 0.56f, 0.92f, 0.28f, 0.64f, 0.28f);
  o.Ln(0.64f, 0.08f);
  o.Ln(0.56f, 0.08f);
  o.M(0.64f, 0.48f);
  o.C(0.78f, 0.48f, 0.78f, 0.36f, 0.64f, 0.36f);
  o.Ln(0.64f, 0.48f);
}

void Note(Outline& o) {
  const float k = 1.0f / 15.0f;
  o.M(0.7f, k);
  o.Ln(0.7f, 4 * k);
  o.Ln(0.9f, 4 * k);
  o.Ln(0.9f, 14 * k);
  o.Ln(0.1f, 14 * k);
  o.Ln(0.1f, k);
  o.Ln(0.7f, k);
  o.Ln(0.9f, 4 * k);
  o.Ln(0.7f, k);
  o.Ln(0.7f, 4 * k);
  o.Ln(0.9f, 4 * k);
  o.M(0.2f, 11 * k);
  o.Ln(0.8f, 11 * k);
  o.M(0.2f, 8 * k);
  o.Ln(0.8f, 8 * k);
  o.M(0.2f, 5 * k);
  o.Ln(0.7f, 5 * k);
}

void Paragraph(Outline& o) {
  o.M(0.5f, 0.933333f);
  o.Ln(0.7f, 0.933333f);
  o.Ln(0.7f, 0.066667f);
  o.Ln(0.634f, 0.066667f);
  o.Ln(0.634f, 0.866667f);
  o.Ln(0.566f, 0.866667f);
  o.Ln(0.566f, 0.066667f);
  o.Ln(0.5f, 0.066667f);
  o.Ln(0.5f, 0.533333f);
  o.C(0.2f, 0.533333f, 0.2f, 0.933333f, 0.5f, 0.933333f);
}

void RightArrow(Outline& o) {
  const float low = o.Y(0.5f) - 0.04f * o.W(), high = o.Y(0.5f) + 0.04f * o.W();
  o.M(0.933333f, 0.5f);
  o.Ln(0.625f, 0.2f);
  o.Ln(0.5f, 0.2f);
  o.LineAt(o.X(0.783333f), low);
  o.LineAt(o.X(0.1f), low);
  o.LineAt(o.X(0.1f), high);
  o.LineAt(o.X(0.783333f), high);
  o.Ln(0.5f, 0.8f);
  o.Ln(0.625f, 0.8f);
  o.Ln(0.933333f, 0.5f);
}

void RightPointer(Outline& o) {
  o.M(0.96666667f, 0.5f);
  o.Ln(0.03333333f, 0.16666667f);
  o.Ln(0.26666667f, 0.5f);
  o.Ln(0.03333333f, 0.83333333f);
  o.Ln(0.96666667f, 0.5f);
}

void Star(Outline& o) {
  const float cx = o.X(0.5f), cy = o.Y(0.5f);
  const float outer = static_cast<float>(0.7f * o.H() / (1.0 + std::cos(0.6283185482025146)));
  const float inner = 0.55f * outer;
  auto at = [&](float radius, float angle) {
    return std::pair<float, float>(cx + radius * static_cast<float>(std::cos(angle)),
                                   cy + radius * static_cast<float>(std::sin(angle)));
  };
  auto first = at(outer, 0.31415927f);
  o.MoveAt(first.first, first.second);
  for (int k = 0; k < 5; ++k) {
    auto in = at(inner, 0.9424778f + static_cast<float>(k) * 1.2566371f);
    o.LineAt(in.first, in.second);
    auto out = k == 4 ? first : at(outer, 0.31415927f + static_cast<float>(k + 1) * 1.2566371f);
    o.LineAt(out.first, out.second);
  }
}

void UpArrow(Outline& o) {
  const float head = o.T() - 0.6f * o.W();
  o.M(0.5f, 0.93333333f);
  o.LineAt(o.X(0.9f), head);
  o.LineAt(o.X(0.6f), head);
  o.Ln(0.6f, 0.06666667f);
  o.Ln(0.4f, 0.06666667f);
  o.LineAt(o.X(0.4f), head);
  o.LineAt(o.X(0.1f), head);
  o.Ln(0.5f, 0.93333333f);
}

// The up arrow turned by 45 degrees about the centre of a square box.
void UpLeftArrow(Outline& o) {
  o.M(0.193587f, 0.806413f);
  o.Ln(0.853553f, 0.712132f);
  o.Ln(0.641421f, 0.5f);
  o.Ln(0.877123f, 0.264298f);
  o.Ln(0.735702f, 0.122877f);
  o.Ln(0.5f, 0.358579f);
  o.Ln(0.287868f, 0.146447f);
  o.Ln(0.193587f, 0.806413f);
}

void Graph(Outline& o) {
  const float edges[4][2] = {{0.05f, 0.25f}, {0.275f, 0.475f}, {0.5f, 0.7f}, {0.725f, 0.925f}};
  const float tops[4] = {o.T() - 0.15f * o.W(), o.T() - 0.45f * o.W(), o.Y(0.95f),
                         o.T() - 0.35f * o.W()};
  const float bottom = o.Y(0.08f);
  for (int i = 0; i < 4; ++i) {
    const float left = o.X(edges[i][0]), right = o.X(edges[i][1]);
    o.MoveAt(left, tops[i]);
    o.LineAt(right, tops[i]);
    o.LineAt(right, bottom);
    o.LineAt(left, bottom);
    o.LineAt(left, tops[i]);
  }
}

// One band of wire doubling back three times: out along one side of its
// middle line, round the end, and back along the other side.
void Paperclip(Outline& o) {
  o.M(0.45f, 0.38f);
  o.Ln(0.45f, 0.58f);
  o.C(0.45f, 0.66f, 0.57f, 0.66f, 0.57f, 0.58f);
  o.Ln(0.57f, 0.28f);
  o.C(0.57f, 0.106667f, 0.31f, 0.106667f, 0.31f, 0.28f);
  o.Ln(0.31f, 0.66f);
  o.C(0.31f, 0.886667f, 0.65f, 0.886667f, 0.65f, 0.66f);
  o.Ln(0.65f, 0.38f);
  o.C(0.65f, 0.34f, 0.71f, 0.34f, 0.71f, 0.38f);
  o.Ln(0.71f, 0.66f);
  o.C(0.71f, 0.966667f, 0.25f, 0.966667f, 0.25f, 0.66f);
  o.Ln(0.25f, 0.28f);
  o.C(0.25f, 0.026667f, 0.63f, 0.026667f, 0.63f, 0.28f);
  o.Ln(0.63f, 0.58f);
  o.C(0.63f, 0.74f, 0.39f, 0.74f, 0.39f, 0.58f);
  o.Ln(0.39f, 0.38f);
  o.C(0.39f, 0.34f, 0.45f, 0.34f, 0.45f, 0.38f);
}

void PushPin(Outline& o) {
  const float collar = o.Y(0.5f) + 0.04f * o.W();
  o.M(0.25f, 0.9f);
  o.Ln(0.4f, 0.77f);
  o.Ln(0.4f, 0.5f);
  o.CurveAt(o.X(0.4f), collar, o.X(0.6f), collar, o.X(0.6f), o.Y(0.5f));
  o.Ln(0.6f, 0.77f);
  o.Ln(0.75f, 0.9f);
  o.Ln(0.25f, 0.9f);
  o.Ln(0.4f, 0.77f);
  o.Ln(0.6f, 0.77f);
  o.M(0.4f, 0.5f);
  o.C(0.3f, 0.5f, 0.15f, 0.41f, 0.15f, 0.35f);
  o.Ln(0.85f, 0.35f);
  o.C(0.85f, 0.41f, 0.7f, 0.5f, 0.6f, 0.5f);
  o.CurveAt(o.X(0.6f), collar, o.X(0.4f), collar, o.X(0.4f), o.Y(0.5f));
  o.M(0.5f, 0.35f);
  o.Ln(0.5f, 0.1f);
}

void Tag(Outline& o) {
  o.M(0.4f, 0.9f);
  o.Ln(0.1f, 0.5f);
  o.Ln(0.3f, 0.1f);
  o.Ln(0.9f, 0.1f);
  o.Ln(0.9f, 0.9f);
  o.Ln(0.4f, 0.9f);
  for (float y : {0.7f, 0.5f, 0.3f}) {
    o.M(0.4f, y);
    o.Ln(0.8f, y);
  }
}

struct IconEntry {
  const char* name;
  void (*build)(Outline&);
};

// In the order of the icon index; "Checkmark" shares the check outline.
constexpr IconEntry kNoteIcons[] = {
    {"Check", Check},
    {"Circle", CircleIcon},
    {"Comment", Comment},
    {"Cross", Cross},
    {"Help", Help},
    {"Insert", Insert},
    {"Key", Key},
    {"NewParagraph", NewParagraph},
    {"Note", Note},
    {"Paragraph", Paragraph},
    {"RightArrow", RightArrow},
    {"RightPointer", RightPointer},
    {"Star", Star},
    {"UpArrow", UpArrow},
    {"UpLeftArrow", UpLeftArrow},
    {"Checkmark", Check},
};

constexpr IconEntry kAttachmentIcons[] = {
    {"Graph", Graph},
    {"Paperclip", Paperclip},
    {"PushPin", PushPin},
    {"Tag", Tag},
};

template <size_t N>
void (*Find(const IconEntry (&table)[N], void (*fallback)(Outline&),
            const CKL_ByteString& name))(Outline&) {
  for (const IconEntry& entry : table) {
    if (name == CKL_ByteStringView(entry.name, static_cast<int>(std::strlen(entry.name))))
      return entry.build;
  }
  return fallback;
}

template <size_t N>
std::vector<CReader_IconPoint> Build(const IconEntry (&table)[N], void (*fallback)(Outline&),
                                     const CKL_ByteString& name, const CKL_FloatRect& box) {
  Outline outline(box);
  Find(table, fallback, name)(outline);
  return outline.Take();
}

CKL_ByteString Draw(const std::vector<CReader_IconPoint>& points, const CReader_ColorF& fill,
                    const CReader_ColorF& stroke) {
  CKL_ByteString text = Reader_ColorToContent(stroke, false);
  text += Reader_ColorToContent(fill, true);
  text += Reader_IconPointsToContent(points.data(), static_cast<int>(points.size()));
  text += stroke.kind != 0 ? "B*\n" : "f*\n";
  return text;
}

void AppendNumber(CKL_ByteString& text, float value) { text += CKL_ByteString::FormatFloat(value); }

}  // namespace iconoutlines_detail

using namespace iconoutlines_detail;

CKL_ByteString Reader_ColorToContent(const CReader_ColorF& color, bool fill) {
  int count = 0;
  const char* op = nullptr;
  switch (color.kind) {
    case 1:
      count = 1;
      op = fill ? "g" : "G";
      break;
    case 2:
      count = 3;
      op = fill ? "rg" : "RG";
      break;
    case 3:
      count = 4;
      op = fill ? "k" : "K";
      break;
    default:
      return CKL_ByteString();
  }
  CKL_ByteString text;
  for (int i = 0; i < count; ++i) {
    AppendNumber(text, color.components[i]);
    text += ' ';
  }
  text += op;
  text += '\n';
  return text;
}

CKL_ByteString Reader_IconPointsToContent(const CReader_IconPoint* points, int count) {
  CKL_ByteString text;
  if (!points) return text;
  for (int i = 0; i < count; ++i) {
    const CReader_IconPoint& p = points[i];
    if (p.kind == CReader_IconPoint::kMoveTo || p.kind == CReader_IconPoint::kLineTo) {
      AppendNumber(text, p.x);
      text += ' ';
      AppendNumber(text, p.y);
      text += p.kind == CReader_IconPoint::kMoveTo ? " m\n" : " l\n";
    } else if (p.kind == CReader_IconPoint::kCurveTo) {
      if (i + 2 >= count) break;
      for (int k = 0; k < 3; ++k) {
        if (k) text += ' ';
        AppendNumber(text, points[i + k].x);
        text += ' ';
        AppendNumber(text, points[i + k].y);
      }
      text += " c\n";
      i += 2;
    }
  }
  return text;
}

std::vector<CReader_IconPoint> Reader_GetNoteIconPoints(const CKL_ByteString& name,
                                                        const CKL_FloatRect& box) {
  return Build(kNoteIcons, Note, name, box);
}

bool Reader_GetNoteIconOpaqueBox(const CKL_ByteString& name, const CKL_FloatRect& box,
                                 CKL_FloatRect* opaque) {
  if (!opaque || Find(kNoteIcons, Note, name) != Note) return false;
  // The sheet but the strip of its folded corner; the lines are stroked
  // over it.
  const Outline outline(box);
  const float k = 1.0f / 15.0f;
  *opaque = CKL_FloatRect(outline.X(0.1f), outline.X(0.9f), outline.Y(4 * k), outline.Y(14 * k));
  return true;
}

std::vector<CReader_IconPoint> Reader_GetAttachmentIconPoints(const CKL_ByteString& name,
                                                              const CKL_FloatRect& box) {
  return Build(kAttachmentIcons, PushPin, name, box);
}

CKL_ByteString Reader_DrawNoteIcon(const CKL_ByteString& name, const CKL_FloatRect& box,
                                   const CReader_ColorF& fill, const CReader_ColorF& stroke) {
  return Draw(Reader_GetNoteIconPoints(name, box), fill, stroke);
}

CKL_ByteString Reader_DrawAttachmentIcon(const CKL_ByteString& name, const CKL_FloatRect& box,
                                         const CReader_ColorF& fill, const CReader_ColorF& stroke) {
  return Draw(Reader_GetAttachmentIconPoints(name, box), fill, stroke);
}
