// Rows of the real ground models, drawn by the OpenGL device the way the game
// draws the course (its camera, its depth buffer, no culling, blocks in array
// order, the background after them with depth writes off), swept along x so
// that every join lands at many sub-pixel positions. Every pixel inside the
// row's outline must show the face that is really in front there: a side
// that wins a depth tie along a front edge or on a top shows as a dark line
// or speck, and a gap shows the background.
//
// The faces are told apart by lighting alone: untextured white, lit from
// above and in front, a top reads 204, a front 153, a side 0.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "assets/asset_manifest.h"
#include "assets/mesh_model.h"
#include "platform/gl_fixture.h"
#include "core/maths.h"

namespace {

constexpr float kFieldOfView = 1.0471976f;  // the game's camera
constexpr float kAspect = 1.3333334f;
constexpr float kCameraY = 7, kCameraZ = -15;
constexpr int kWidth = 640, kHeight = 480;

// The block the models describe: x -1..1, top at 1, z -1.5..3.5, deep.
constexpr float kHalfWidth = 1, kNear = -1.5f, kFar = 3.5f, kBottom = -30;

// The ground models may give a side's rim and the strip by its front edge the
// look of the top and of the front; a side hit this close to them may show it.
constexpr float kBorrowedLook = 0.05f;

constexpr int kTopShade = 204, kFrontShade = 153, kSideShade = 0;
constexpr int kShadeTolerance = 3;
constexpr uint32_t kClearColour = 0xFFFF00FF;       // magenta
constexpr uint32_t kBackgroundColour = 0xFF00FFFF;  // cyan

enum class Face { None, Top, Front, Side };

struct Block {
  float x, y;  // the translation the course gives a segment
};

struct Hit {
  Face face = Face::None;
  float t = std::numeric_limits<float>::infinity();
  Vec3 local;  // the point in the block's model space
};

// The face a ray enters an axis-aligned block through (slab method).
Hit HitBlock(const Block& b, Vec3 o, Vec3 d) {
  const float lo[3] = {b.x - kHalfWidth, b.y + kBottom, kNear};
  const float hi[3] = {b.x + kHalfWidth, b.y + 1, kFar};
  const float origin[3] = {o.x, o.y, o.z}, dir[3] = {d.x, d.y, d.z};
  float tNear = 0, tFar = std::numeric_limits<float>::infinity();
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (dir[i] == 0) {
      if (origin[i] < lo[i] || origin[i] > hi[i]) return {};
      continue;
    }
    float t0 = (lo[i] - origin[i]) / dir[i], t1 = (hi[i] - origin[i]) / dir[i];
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > tNear) {
      tNear = t0;
      axis = i;
    }
    tFar = std::min(tFar, t1);
    if (tNear > tFar) return {};
  }
  if (axis < 0) return {};
  const Vec3 p{o.x + d.x * tNear - b.x, o.y + d.y * tNear - b.y, o.z + d.z * tNear};
  // The camera is above, below or beside a block but always in front of it.
  const Face face = axis == 0 ? Face::Side : axis == 1 ? (d.y < 0 ? Face::Top : Face::None) : Face::Front;
  return {face, tNear, p};
}

struct Camera {
  float x;
  // The ray through a point of the picture, in pixels from its top-left corner.
  void Ray(double px, double py, Vec3* origin, Vec3* dir) const {
    const double tanHalf = std::tan(kFieldOfView / 2);
    const double nx = px / (kWidth / 2.0) - 1, ny = 1 - py / (kHeight / 2.0);
    *origin = {x, kCameraY, kCameraZ};
    *dir = {static_cast<float>(nx * tanHalf * kAspect), static_cast<float>(ny * tanHalf), 1};
  }
};

Hit Nearest(const std::vector<Block>& row, Vec3 o, Vec3 d) {
  Hit best;
  for (const Block& b : row) {
    const Hit h = HitBlock(b, o, d);
    if (h.face != Face::None && h.t < best.t) best = h;
  }
  return best;
}

// What a pixel may show: the face in front at its centre. Pixels whose
// centre lies within a hair of an outline or a crease are left out: there
// the rasteriser's rounding decides, and, where a wall rises from a lower
// neighbour's top, the depth buffer's steps, which move that crease by a few
// hundredths of a pixel. Joins of two fronts or two tops are no crease and
// are checked to the last pixel.
struct Expected {
  bool checked = false;
  Hit hit;
};

// The columns and rows of the picture a block can cover, from its corners.
struct ScreenBox {
  int left, top, right, bottom;
};

ScreenBox BoxOf(const Block& b, const Camera& camera) {
  const double tanHalf = std::tan(kFieldOfView / 2);
  double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
  for (float x : {b.x - kHalfWidth, b.x + kHalfWidth}) {
    for (float y : {b.y + kBottom, b.y + 1}) {
      for (float z : {kNear, kFar}) {
        const double depth = (z - kCameraZ) * tanHalf;
        const double px = (1 + (x - camera.x) / (depth * kAspect)) * kWidth / 2;
        const double py = (1 - (y - kCameraY) / depth) * kHeight / 2;
        x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
      }
    }
  }
  const auto clampTo = [](double v, int hi) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(hi))); };
  return {clampTo(x0 - 1, kWidth - 1), clampTo(y0 - 1, kHeight - 1), clampTo(x1 + 1, kWidth - 1),
          clampTo(y1 + 1, kHeight - 1)};
}

// The face at every pixel centre of a picture; each ray is tried only
// against the blocks whose screen box holds its pixel.
std::vector<Hit> CentreHits(const std::vector<Block>& row, const Camera& camera) {
  std::vector<Hit> hits(static_cast<size_t>(kWidth) * kHeight);
  for (const Block& b : row) {
    const ScreenBox box = BoxOf(b, camera);
    for (int py = box.top; py <= box.bottom; ++py) {
      for (int px = box.left; px <= box.right; ++px) {
        Vec3 o, d;
        camera.Ray(px + 0.5, py + 0.5, &o, &d);
        const Hit h = HitBlock(b, o, d);
        Hit& best = hits[static_cast<size_t>(py) * kWidth + px];
        if (h.face != Face::None && h.t < best.t) best = h;
      }
    }
  }
  return hits;
}

Expected ExpectedAt(const std::vector<Block>& row, const Camera& camera, const std::vector<Hit>& hits,
                    int px, int py) {
  constexpr double kHair = 0.06;
  const Hit& centre = hits[static_cast<size_t>(py) * kWidth + px];
  if (centre.face == Face::None) return {};
  // Only near a neighbour of another face can a crease pass within a hair.
  bool nearCrease = false;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int x = std::clamp(px + dx, 0, kWidth - 1), y = std::clamp(py + dy, 0, kHeight - 1);
      nearCrease |= hits[static_cast<size_t>(y) * kWidth + x].face != centre.face;
    }
  }
  if (!nearCrease) return {true, centre};
  for (const auto& [dx, dy] : {std::pair{-kHair, 0.0}, {kHair, 0.0}, {0.0, -kHair}, {0.0, kHair}}) {
    Vec3 o, d;
    camera.Ray(px + 0.5 + dx, py + 0.5 + dy, &o, &d);
    if (Nearest(row, o, d).face != centre.face) return {};
  }
  return {true, centre};
}

bool NearShade(int got, int want) { return std::abs(got - want) <= kShadeTolerance; }

bool Shows(const Expected& e, Rgba got) {
  if (got.r != got.g || got.g != got.b) {
    // Not grey: the clear colour or the background, or a blend with them.
    if (std::abs(got.r - got.g) > kShadeTolerance || std::abs(got.g - got.b) > kShadeTolerance) return false;
  }
  switch (e.hit.face) {
    case Face::Top:
      return NearShade(got.g, kTopShade);
    case Face::Front:
      return NearShade(got.g, kFrontShade);
    case Face::Side:
      if (NearShade(got.g, kSideShade)) return true;
      if (e.hit.local.y > 1 - kBorrowedLook && NearShade(got.g, kTopShade)) return true;
      return e.hit.local.z < kNear + kBorrowedLook && NearShade(got.g, kFrontShade);
    case Face::None:
      break;
  }
  return false;
}

const char* NameOf(Face f) {
  switch (f) {
    case Face::Top:
      return "top";
    case Face::Front:
      return "front";
    case Face::Side:
      return "side";
    case Face::None:
      break;
  }
  return "none";
}

struct Layout {
  const char* name;
  std::vector<float> heights;  // the course's block heights, left to right; NaN for a gap
};

const float kGap = std::numeric_limits<float>::quiet_NaN();

const Layout kLayouts[] = {
    {"flat", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"steps", {0, 2, 4, 2, 0, 6, 8, 8, 6, 2}},
    {"gaps", {2, kGap, 2, 4, kGap, kGap, 0, 0, 8, 0}},
    {"above the camera", {8, 8, 0, 8, 2, 8, 8, 4, 4, 8}},
};

class GroundSeams : public GlFixture {
 protected:
  void SetUp() override {
    GlFixture::SetUp();
    if (HasFatalFailure()) return;
    previous_ = std::filesystem::current_path();
    // Models and their textures are found from the folder that holds Material.
    std::filesystem::current_path(std::filesystem::path(QUILLANE_MATERIAL_DIR).parent_path());
    device = gl.get();
    for (int i = 0; i < 4; ++i) {
      LoadModel(ModelPath(GroundModel(i + 1)), models_[i]);
      ASSERT_NE(models_[i].mesh, 0u) << ModelPath(GroundModel(i + 1));
    }
    Light light;
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1, 1, 1, 0};
    light.Direction = {0, -0.8f, 0.6f};
    gl->SetLight(0, light);
    gl->LightEnable(0, true);
  }

  void TearDown() override {
    for (MeshModel& m : models_) ReleaseModel(m);
    device = nullptr;
    if (!previous_.empty()) std::filesystem::current_path(previous_);
    GlFixture::TearDown();
  }

  // The course's draw: each block with its translation, every subset in
  // order, in flat white so only the light tells the faces apart; then a
  // background behind everything, as the layers are drawn after the course.
  void DrawRow(const MeshModel& model, const std::vector<Block>& row, const Camera& camera) {
    gl->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClearColour, 1.0f);
    gl->SetTransform(D3DTS_VIEW, MatrixLookAtLH({camera.x, kCameraY, kCameraZ},
                                                {camera.x, kCameraY, kCameraZ + 1}, {0, 1, 0}));
    gl->SetTransform(D3DTS_PROJECTION, MatrixPerspectiveFovLH(kFieldOfView, kAspect, 1, 1000));
    gl->SetRenderState(D3DRS_LIGHTING, 1);
    gl->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
    gl->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    gl->SetMaterial(MaterialOf({1, 1, 1, 1}));
    gl->SetTexture(0, 0);
    for (const Block& b : row) {
      gl->SetTransform(D3DTS_WORLD, MatrixTranslation(b.x, b.y, 0));
      for (uint32_t i = 0; i < model.materialCount; ++i) gl->DrawSubset(model.mesh, i);
    }
    gl->SetRenderState(D3DRS_LIGHTING, 0);
    gl->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    for (TransformType t : {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION}) gl->SetTransform(t, MatrixIdentity());
    DrawColorQuad(-1, -1, 1, 1, 0.9999f, kBackgroundColour);
  }

  // Wrong pixels of one picture; the first few described in *report.
  int CountWrongPixels(const std::vector<Block>& row, const Camera& camera, int* checked,
                       std::string* report) {
    const ImageData picture = gl->ReadTarget();
    const std::vector<Hit> hits = CentreHits(row, camera);
    int wrong = 0;
    for (int py = 0; py < kHeight; ++py) {
      for (int px = 0; px < kWidth; ++px) {
        const Expected e = ExpectedAt(row, camera, hits, px, py);
        if (!e.checked) continue;
        ++*checked;
        const Rgba got = PixelOf(picture, px, py);
        if (Shows(e, got)) continue;
        if (++wrong <= 3) {
          std::ostringstream line;
          line << "  pixel (" << px << ", " << py << ") shows " << got << " on a " << NameOf(e.hit.face)
               << " at model (" << e.hit.local.x << ", " << e.hit.local.y << ", " << e.hit.local.z << ")\n";
          *report += line.str();
        }
      }
    }
    return wrong;
  }

  MeshModel models_[4];
  std::filesystem::path previous_;
};

// Blocks 2 units apart from x 0, drawn left to right or right to left: the
// later of two neighbours wins their ties, so both orders are drawn.
std::vector<Block> RowOf(const Layout& layout, bool reversed) {
  std::vector<Block> row;
  for (size_t i = 0; i < layout.heights.size(); ++i) {
    if (std::isnan(layout.heights[i])) continue;
    row.push_back({2.0f * static_cast<float>(i), layout.heights[i]});
  }
  if (reversed) std::reverse(row.begin(), row.end());
  return row;
}

TEST_F(GroundSeams, EveryPixelInsideARowShowsTheFaceInFront) {
  // Steps that are no whole number of pixels at the blocks' distance, so the
  // joins pass through every sub-pixel phase.
  constexpr float kFirstCamera = 3.3f, kCameraStep = 0.7371f;
  constexpr int kCameraPositions = 10;
  int checked = 0, pictures = 0, layoutIndex = 0;
  for (const Layout& layout : kLayouts) {
    const MeshModel& model = models_[layoutIndex++ % 4];
    for (bool reversed : {false, true}) {
      const std::vector<Block> row = RowOf(layout, reversed);
      for (int step = 0; step < kCameraPositions; ++step) {
        const Camera camera{kFirstCamera + kCameraStep * static_cast<float>(step)};
        DrawRow(model, row, camera);
        std::string report;
        const int wrong = CountWrongPixels(row, camera, &checked, &report);
        ++pictures;
        EXPECT_EQ(wrong, 0) << layout.name << (reversed ? ", drawn right to left" : "")
                            << ", camera x " << camera.x << ":\n"
                            << report;
      }
    }
  }
  EXPECT_EQ(pictures, 4 * 2 * kCameraPositions);
  // Most of each picture is ground.
  EXPECT_GT(checked, pictures * kWidth * kHeight / 4);
}

}  // namespace
