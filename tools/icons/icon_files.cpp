/*
 * Turns the window icon into installable files: WriteIconPng reorders the ARGB pixels from
 * DrawIcon into RGBA bytes for a PNG, and IconSvg writes each shape from IconShapes as an SVG
 * element. WriteThemeIcons drives both into the hicolor folder layout, one PNG per size in
 * kThemeIconSizes and one scalable SVG.
 */
#include "icon_files.h"

#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

#include "app/window_icon.h"

namespace fs = std::filesystem;

namespace {

// The alpha byte is masked off, so 0xFF336699 becomes "#336699".
std::string Hex(uint32_t argb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", argb & 0xFFFFFFu);
  return text;
}

// %g drops trailing zeros, so 16 prints as "16" and 2.5 as "2.5".
std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// For a disc, x and y are the centre and width is used as the radius; height is ignored.
std::string SvgElement(const IconShape& s) {
  if (s.kind == IconShape::Kind::Disc)
    return "  <circle cx=\"" + Number(s.x) + "\" cy=\"" + Number(s.y) + "\" r=\"" +
           Number(s.width) + "\" fill=\"" + Hex(s.argb) + "\"/>\n";
  return "  <rect x=\"" + Number(s.x) + "\" y=\"" + Number(s.y) + "\" width=\"" +
         Number(s.width) + "\" height=\"" + Number(s.height) + "\" fill=\"" + Hex(s.argb) +
         "\"/>\n";
}

}  // namespace

bool WriteIconPng(const fs::path& file, int size, std::string* error) {
  const std::vector<uint32_t> argb = DrawIcon(size);
  std::vector<uint8_t> rgba(argb.size() * 4);
  for (size_t i = 0; i < argb.size(); ++i) {
    // ARGB keeps alpha in the top byte; stb expects bytes in R, G, B, A order.
    rgba[i * 4 + 0] = static_cast<uint8_t>(argb[i] >> 16);
    rgba[i * 4 + 1] = static_cast<uint8_t>(argb[i] >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(argb[i]);
    rgba[i * 4 + 3] = static_cast<uint8_t>(argb[i] >> 24);
  }
  // The row stride is size * 4 bytes, one row of size RGBA pixels.
  if (argb.empty() || stbi_write_png(file.c_str(), size, size, 4, rgba.data(), size * 4) == 0) {
    *error = "cannot write " + file.string();
    return false;
  }
  return true;
}

std::string IconSvg() {
  // The same side is used for width, height and viewBox, so shape coordinates stay in icon units
  // at any displayed size.
  const std::string side = std::to_string(kIconSize);
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + side +
                    "\" height=\"" + side + "\" viewBox=\"0 0 " + side + " " + side + "\">\n";
  for (const IconShape& shape : IconShapes()) svg += SvgElement(shape);
  return svg + "</svg>\n";
}

bool WriteThemeIcons(const fs::path& root, const std::string& name, std::string* error) {
  std::error_code code;
  for (int size : kThemeIconSizes) {
    const fs::path folder = root / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    // A folder that cannot be made shows up as the write failure WriteIconPng reports.
    fs::create_directories(folder, code);
    if (!WriteIconPng(folder / (name + ".png"), size, error)) return false;
  }
  const fs::path scalable = root / "scalable" / "apps";
  fs::create_directories(scalable, code);
  // The temporary stream is flushed and closed at the end of this statement, before the file is
  // checked.
  std::ofstream(scalable / (name + ".svg")) << IconSvg();
  if (!fs::is_regular_file(scalable / (name + ".svg"))) {
    *error = "cannot write " + (scalable / (name + ".svg")).string();
    return false;
  }
  return true;
}
