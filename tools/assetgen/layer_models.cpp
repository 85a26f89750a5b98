#include <algorithm>
#include <cmath>
#include <vector>

#include "image.h"
#include "layers.h"
#include "models.h"
#include "textures.h"

namespace assetgen {
namespace {

// A keyed layer is drawn only over the parts of its texture that can show:
// a software rasteriser pays for every pixel a layer covers, and most of a
// mountain or snowfall texture is the see-through key colour. The texture is
// cut into small cells; a cell is kept when a texel that is not the key lies
// within reach of it. The reach covers what bilinear filtering and the mip
// levels the layer is seen at can blend into a pixel, and wraps around as the
// sampler does, so the picture is the same as the whole quad's.
constexpr int kCellTexels = 4;

// Texels of the layer's texture per pixel of the 640 x 480 view at its
// distance (the layer faces the camera, so it is the same everywhere).
float TexelsPerPixel(const BackgroundLayer& l, const Image& texture) {
  const float viewHeight = 2 * (l.z - kEyeZ) * kTanHalfFov;
  const float pixelsPerUnit = 480.0f / viewHeight;
  const LayerSpan s = SpanOf(l);
  const float across = static_cast<float>(texture.width) / (2 * l.scale);
  const float down = static_cast<float>(texture.height) / ((s.top - s.bottom) * l.scale);
  return std::max(across, down) / pixelsPerUnit;
}

// A bilinear read of the first level reaches one texel from its sample; of
// level k, 2^(k+1) - 1 texels of the first level. A layer seen at up to
// one texel per pixel reads only the first level, up to two the second, and
// so on. One texel more, for rounding in the rasteriser.
int ReachInCells(float texelsPerPixel) {
  int reach = 1;
  for (float size = 1; size < texelsPerPixel; size *= 2) reach = reach * 2 + 1;
  return (reach + 1 + kCellTexels - 1) / kCellTexels;
}

struct CellRect {
  int column0, column1, row0, row1;  // [column0, column1) x [row0, row1), in cells
};

using CellGrid = std::vector<std::vector<bool>>;  // [row][column]

CellGrid CellsWithTexels(const Image& texture) {
  const int columns = texture.width / kCellTexels, rows = texture.height / kCellTexels;
  CellGrid shows(static_cast<size_t>(rows), std::vector<bool>(static_cast<size_t>(columns), false));
  for (int y = 0; y < rows * kCellTexels; ++y) {
    for (int x = 0; x < columns * kCellTexels; ++x) {
      const Pixel& p = texture.at(x, y);
      const bool key = p.r == kKeyColour.r && p.g == kKeyColour.g && p.b == kKeyColour.b;
      if (!key) shows[static_cast<size_t>(y / kCellTexels)][static_cast<size_t>(x / kCellTexels)] = true;
    }
  }
  return shows;
}

CellGrid Grow(const CellGrid& shows, int ring) {
  const int rows = static_cast<int>(shows.size()), columns = static_cast<int>(shows[0].size());
  CellGrid grown = shows;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      if (!shows[static_cast<size_t>(r)][static_cast<size_t>(c)]) continue;
      for (int dr = -ring; dr <= ring; ++dr) {
        for (int dc = -ring; dc <= ring; ++dc) {
          grown[static_cast<size_t>((r + dr + rows) % rows)][static_cast<size_t>((c + dc + columns) % columns)] = true;
        }
      }
    }
  }
  return grown;
}

// Runs of kept cells in each row, merged with the identical run of the row
// above: few, wide rectangles that never overlap, since a pixel blended twice
// would show.
std::vector<CellRect> KeptRectangles(const CellGrid& kept) {
  std::vector<CellRect> done, open;
  for (int r = 0; r < static_cast<int>(kept.size()); ++r) {
    const std::vector<bool>& row = kept[static_cast<size_t>(r)];
    std::vector<CellRect> next;
    for (int c = 0; c < static_cast<int>(row.size());) {
      if (!row[static_cast<size_t>(c)]) {
        ++c;
        continue;
      }
      int end = c;
      while (end < static_cast<int>(row.size()) && row[static_cast<size_t>(end)]) ++end;
      CellRect run{c, end, r, r + 1};
      for (CellRect& above : open) {
        if (above.column0 == c && above.column1 == end) {
          run.row0 = above.row0;
          above.row1 = -1;  // carried on below
        }
      }
      next.push_back(run);
      c = end;
    }
    for (const CellRect& above : open) {
      if (above.row1 >= 0) done.push_back(above);
    }
    open = std::move(next);
  }
  done.insert(done.end(), open.begin(), open.end());
  return done;
}

void AddWholeQuad(MeshBuilder& m, const LayerSpan& s, int material) {
  m.AddQuad({-1, s.bottom, 0}, {-1, s.top, 0}, {1, s.top, 0}, {1, s.bottom, 0}, material);
}

// Each rectangle keeps the whole quad's mapping: u 0..1 across x -1..1, v 0
// at the top to 1 at the bottom.
void AddCutQuads(MeshBuilder& m, const BackgroundLayer& l, const Image& texture, int material) {
  const LayerSpan s = SpanOf(l);
  const int ring = ReachInCells(TexelsPerPixel(l, texture));
  const float columns = static_cast<float>(texture.width / kCellTexels);
  const float rows = static_cast<float>(texture.height / kCellTexels);
  for (const CellRect& r : KeptRectangles(Grow(CellsWithTexels(texture), ring))) {
    const float u0 = static_cast<float>(r.column0) / columns, u1 = static_cast<float>(r.column1) / columns;
    const float v0 = static_cast<float>(r.row0) / rows, v1 = static_cast<float>(r.row1) / rows;
    const float x0 = -1 + 2 * u0, x1 = -1 + 2 * u1;
    const float top = s.top - v0 * (s.top - s.bottom), bottom = s.top - v1 * (s.top - s.bottom);
    m.AddQuad({x0, bottom, 0}, {x0, top, 0}, {x1, top, 0}, {x1, bottom, 0}, material, u0, v0, u1, v1);
  }
}

}  // namespace

// Each layer is x -1..1, facing the camera, as tall as the view at its
// distance (layers.h); the game scales and repeats it along x.
std::vector<GeneratedModel> LayerModels() {
  std::vector<GeneratedModel> out;
  for (const BackgroundLayer& l : kBackgroundLayers) {
    MeshBuilder m;
    const int mat = m.AddMaterial(Lit({1, 1, 1, 1}, 0.4f, l.texture));
    const LayerSpan s = SpanOf(l);
    if (l.keyed) {
      AddCutQuads(m, l, LayerTexture(l.model), mat);
    } else {
      AddWholeQuad(m, s, mat);
    }
    out.push_back({l.model, std::move(m)});
  }
  return out;
}

}  // namespace assetgen
