// The generated letter page the printing and device benchmarks render, so
// that their timings stay comparable.
#ifndef BENCH_GENERATED_PAGE_H_
#define BENCH_GENERATED_PAGE_H_

#include <cairo-pdf.h>
#include <cairo.h>

#include <random>
#include <string>

namespace bench_util {

// Writes a one-page letter PDF through cairo's PDF surface: paths random
// closed paths (filled and stroked in turn), 20 images and at least glyphs
// glyphs of text; nothing when empty, which gives the process start of an
// outside tool. The seed is fixed so every run draws the same page.
inline void WriteGeneratedPage(const std::string& path, bool empty, int paths, int glyphs) {
  cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 612, 792);
  cairo_t* cr = cairo_create(surface);
  if (!empty) {
    std::mt19937 random(612);
    std::uniform_real_distribution<double> x(0, 612), y(0, 792), d(-30, 30), c(0, 1);
    for (int i = 0; i < paths; ++i) {
      const double cx = x(random), cy = y(random);
      cairo_move_to(cr, cx, cy);
      for (int k = 0; k < 4; ++k) cairo_line_to(cr, cx + d(random), cy + d(random));
      cairo_close_path(cr);
      cairo_set_source_rgb(cr, c(random), c(random), c(random));
      if (i % 2) {
        cairo_fill(cr);
      } else {
        cairo_set_line_width(cr, 1 + c(random) * 3);
        cairo_stroke(cr);
      }
    }
    for (int i = 0; i < 20; ++i) {
      cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 64, 48);
      unsigned char* data = cairo_image_surface_get_data(image);
      for (int p = 0; p < cairo_image_surface_get_stride(image) * 48; ++p)
        data[p] = static_cast<unsigned char>((p * (i + 3)) % 251);
      cairo_surface_mark_dirty(image);
      cairo_save(cr);
      cairo_translate(cr, x(random), y(random));
      cairo_set_source_surface(cr, image, 0, 0);
      cairo_paint(cr);
      cairo_restore(cr);
      cairo_surface_destroy(image);
    }
    if (glyphs > 0) {
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                             CAIRO_FONT_WEIGHT_NORMAL);
      cairo_set_font_size(cr, 9);
      const char* words = "The quick brown fox jumps over the lazy dog 0123456789 ";
      int shown = 0;
      for (int line = 0; shown < glyphs; ++line) {
        cairo_move_to(cr, 20, 20 + line * 11 % 760);
        std::string text;
        while (text.size() < 100) text += words;
        cairo_show_text(cr, text.c_str());
        shown += static_cast<int>(text.size());
      }
    }
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
}

}  // namespace bench_util

#endif  // BENCH_GENERATED_PAGE_H_
