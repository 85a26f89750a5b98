/*
 * Drives DrawScene against the fixture's recording device and checks the frame it records: which
 * models are drawn and in what order in each game state, the world matrix each one gets, the
 * digits shown for the score and the best score, which blocks, decorations and screen models the
 * view leaves out, and the render and sampler states each group is drawn with and leaves behind.
 * Each test sets gameWorld and sceneMatrices, calls DrawScene, then reads the fixture's Draws,
 * where each DrawSubset carries the matrix, material, texture and states set before it. Model
 * names are the file-based names the fixture gives each slot.
 */
#include "render/draw_scene.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "render/placed_models.h"
#include "render_fixture.h"

namespace {

using Names = std::vector<std::string>;

// Joins the lists in the order given, so each expected sequence reads as the groups DrawScene
// draws one after another.
Names Concat(std::initializer_list<Names> parts) {
  Names all;
  for (const Names& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Present in all three states, the two titles included even while Running.
const Names kSnowmanAndTitle = {"Body",   "Hand_L", "Hand_R", "Noze",
                                "Muffler", "Bucket", "Title1", "Title2"};
// Drawn only in Title and GameOver.
const Names kPrompts = {"Push", "Enter"};
// Meter is listed twice because the score and the best score each carry one.
const Names kLabels = {"Meter", "Meter", "HiScore_mj", "Score_mj"};
// A fresh world gives score 0 and best 500; each number is drawn as five digit models with leading
// zeros, the score's first.
const Names kDigits = {"No_0", "No_0", "No_0", "No_0", "No_0",   // score 0
                       "No_0", "No_0", "No_5", "No_0", "No_0"};  // best 500

class DrawSceneTest : public RenderTest {
 protected:
  // The digit models drawn: the score's five, then the best score's five.
  std::string DigitText() const {
    std::string text;
    // rfind from position 0 is a prefix test; the last character of a digit model's name is its
    // digit, so No_5 adds '5' and every other model adds nothing.
    for (const std::string& name : DrawnNames())
      if (name.rfind("No_", 0) == 0) text += name.back();
    return text;
  }
};

TEST_F(DrawSceneTest, ForegroundInEachGameState) {
  struct Case {
    int32_t state;
    Names expected;
  };
  // GameOver puts its text between the labels and the digits, and the board comes last in all
  // three states.
  const Case cases[] = {
      {Title, Concat({kSnowmanAndTitle, kPrompts, kLabels, kDigits, {"borad"}})},
      {Running, Concat({kSnowmanAndTitle, kLabels, kDigits, {"borad"}})},
      {GameOver, Concat({kSnowmanAndTitle, kPrompts, kLabels, {"GameOver"}, kDigits, {"borad"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // Clearing the log per case keeps the previous case's draws out of DrawnNames.
    recorder.ClearLog();
    gameWorld.gameState = c.state;
    DrawScene();
    EXPECT_EQ(DrawnNames(), c.expected);
  }
}

TEST_F(DrawSceneTest, EachPlacedModelIsDrawnWithItsOwnMatrix) {
  // Give every placement a distinct x, then read back the x each model was drawn at.
  for (size_t i = 0; i < std::size(kPlacedModels); ++i)
    sceneMatrices.*kPlacedModels[i].matrix = MatrixTranslation(100.0f + i, 0, 0);
  // Digits and board get their own ranges, the 200s, the 300s and 400, so no two placements share
  // an x.
  for (int i = 0; i < 5; ++i) {
    sceneMatrices.scoreDigitMatrices[i] = MatrixTranslation(200.0f + i, 0, 0);
    sceneMatrices.bestDigitMatrices[i] = MatrixTranslation(300.0f + i, 0, 0);
  }
  sceneMatrices.boardMatrix = MatrixTranslation(400, 0, 0);
  gameWorld.gameState = GameOver;

  DrawScene();

  std::vector<std::pair<std::string, float>> drawn;
  // TranslationX reads m[3][0], the x of the world matrix in force at each draw.
  for (const DrawnModel& draw : Draws()) drawn.emplace_back(draw.name, TranslationX(draw.world));
  // GameOver draws every placed model: the game-over text comes before the digits.
  std::vector<std::pair<std::string, float>> expected;
  for (size_t i = 0; i < std::size(kPlacedModels); ++i)
    expected.emplace_back(NameOf(SlotOf(kPlacedModels[i].model).mesh), 100.0f + i);
  // The fresh world's score and best, as in kDigits.
  const char* score = "00000";
  const char* best = "00500";
  for (int i = 0; i < 5; ++i) expected.emplace_back(std::string("No_") + score[i], 200.0f + i);
  for (int i = 0; i < 5; ++i) expected.emplace_back(std::string("No_") + best[i], 300.0f + i);
  expected.emplace_back("borad", 400.0f);
  EXPECT_EQ(drawn, expected);
}

TEST_F(DrawSceneTest, ScoreAndBestDigits) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float distance;
    int32_t best;
    const char* expected;  // score digits, then best digits
  };
  // 123.9 is cut, not rounded, to 123 and padded to 00123; a best of 100000 shows as 99999, the
  // same cap the score gets.
  const Case cases[] = {
      {0, 500, "0000000500"},
      {123.9f, 500, "0012300500"},
      {99999, 0, "9999900000"},          // the largest value that is still formatted
      {99999.5f, 123456, "9999999999"},  // both capped, never the first five of six
      {1e12f, 2147483647, "9999999999"},
      {5, 100000, "0000599999"},
      {nan, -1, "9999900000"},  // a negative best has no digit models: zeros
      {inf, std::numeric_limits<int32_t>::min(), "9999900000"},
      {-0.5f, 99999, "0000099999"},
      {-3e9f, 7, "0000000007"},  // a run never goes left of 0; no minus sign leaks out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.distance << " / " << c.best);
    recorder.ClearLog();
    // The score is taken from the player's x.
    gameWorld.playerPos.x = c.distance;
    gameWorld.hiScore = c.best;
    DrawScene();
    EXPECT_EQ(DigitText(), c.expected);
  }
}

TEST_F(DrawSceneTest, CourseInArrayOrderSkippingGaps) {
  gameWorld.nextSegment = 3;  // ring order must not matter
  // Each segment is {x, y, kind}; kind 0 marks a gap.
  gameWorld.segments[0] = {10, 2, 3};
  gameWorld.segments[1] = {777, 4, 0};
  gameWorld.segments[2] = {12, 0, 1};
  // Slot 15 is last in the array, so Ice is drawn last even though its x is the smallest.
  gameWorld.segments[15] = {-4, 8, 4};
  gameWorld.segments[7] = {6, 6, 2};
  DrawScene();

  std::vector<std::tuple<std::string, float, float, float>> course;
  for (const DrawnModel& draw : Draws())
    if (GroupOf(draw.name) == ModelGroup::Ground)
      course.emplace_back(draw.name, draw.world.m[3][0], draw.world.m[3][1], draw.world.m[3][2]);
  // Slots 0, 2, 7 and 15 in index order, each at (x, y, 0); kinds 3, 1, 2 and 4 give the names
  // shown.
  const std::vector<std::tuple<std::string, float, float, float>> expected = {
      {"Sand", 10, 2, 0}, {"kusaari", 12, 0, 0}, {"Akatuti", 6, 6, 0}, {"Ice", -4, 8, 0}};
  EXPECT_EQ(course, expected);
  // The gap must not even get a world transform, not only no draw.
  for (const RecordedCall& call : recorder.Calls())
    if (call.kind == CallKind::SetTransform) {
      EXPECT_NE(TranslationX(call.matrix), 777.0f);
    }
}

// Blocks and decorations wholly outside the camera's view are left out. The
// view reaches 14.24 either side of the camera at the far side of a block
// (z 3.5, 18.5 from the camera) and 13.16 at a tulip's back (z 2.1).
TEST_F(DrawSceneTest, CourseAndDecorationsOutsideTheViewAreLeftOut) {
  // One triangle spanning x -1 to 1 and z -1.5 to 3.5, so the block's bounds reach the far z the
  // view width above is measured at.
  const std::vector<Triangle> block = {{{-1, -30, -1.5f}, {1, 1, 3.5f}, {1, -30, -1.5f}}};
  // Kind 1 is drawn from these slots: kusaari for a block, Tulip1 for a decoration.
  groundModels[1].collision = MakeCollisionMesh(block);
  // x -0.5 to 0.5 and z 0 to 0.1; placed at z 2, its back is at 2.1.
  decorationModels[1].collision = MakeCollisionMesh({{{-0.5f, 0, 0}, {0.5f, 1.5f, 0}, {0, 0, 0.1f}}});
  // A block at 15.2 reaches in to 14.2, inside 14.24, and is kept; at 15.3 its near edge is 14.3
  // and it goes. A tulip at 13.6 reaches 13.1, inside 13.16; at 13.7 it reaches 13.2 and goes.
  struct Case {
    float cameraX, x;
    bool blockDrawn, tulipDrawn;
  } cases[] = {
      {0, 0, true, true},        {0, 13.6f, true, true},    {0, 13.7f, true, false},
      {0, 15.2f, true, false},   {0, 15.3f, false, false},  {0, -13.6f, true, true},
      {0, -15.2f, true, false},  {0, -15.3f, false, false}, {100, 100, true, true},
      {100, 0, false, false},    {100, 140, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "camera " << c.cameraX << ", block at " << c.x);
    recorder.ClearLog();
    // Only x changes; y 7 and z -15 keep the distances the widths above were measured at.
    gameWorld.cameraPos = {c.cameraX, 7, -15};
    gameWorld.segments[0] = {c.x, 0, 1};
    // Decorations are {x, y, z, kind}: a tulip at z 2.
    gameWorld.decorations[0] = {c.x, 1, 2, 1};
    DrawScene();
    const Names names = DrawnNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "kusaari"), c.blockDrawn ? 1 : 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Tulip1"), c.tulipDrawn ? 1 : 0);
  }
}

TEST_F(DrawSceneTest, AScreenModelOutOfViewIsLeftOut) {
  // A title a unit across, where a new game's camera looks; at its depth the
  // view reaches 11.55 to either side.
  title1Model.collision = MakeCollisionMesh({{{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}}});
  // Title1's centre sits at x 0 and the camera's height.
  sceneMatrices.title1Matrix = MatrixTranslation(0, 7, 0);
  // With the camera at 11.9 the view's left edge is 11.9 - 11.55 = 0.35, under the title's right
  // edge at 0.5, so it is drawn; at 12.2 the edge is 0.65 and it is left out.
  struct Case {
    float cameraX;
    bool drawn;
  } cases[] = {{0, true}, {11.9f, true}, {12.2f, false}, {100, false}, {-12.2f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "camera at " << c.cameraX);
    recorder.ClearLog();
    gameWorld.cameraPos = {c.cameraX, 7, -15};
    DrawScene();
    const Names names = DrawnNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Title1"), c.drawn ? 1 : 0);
    // Title2's slot has no collision mesh, so it is drawn at every camera position.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Title2"), 1) << "a model without a shape";
  }
}

TEST_F(DrawSceneTest, AlphaTestOnlyAroundTrees) {
  // Kind 4 is drawn as Tree, 6 as Tree2, 1 and 2 as the tulips, and 0 is a free slot.
  gameWorld.decorations[0] = {1, 2, 3, 4};   // tree
  gameWorld.decorations[1] = {5, 2, 3, 1};   // tulip right after a tree
  gameWorld.decorations[2] = {9, 2, 3, 0};   // free slot
  gameWorld.decorations[3] = {11, 4, 2, 6};  // the other tree
  gameWorld.decorations[4] = {13, 4, 2, 5};  // kind with no model
  gameWorld.decorations[5] = {15, 4, 3, 2};
  DrawScene();

  struct Seen {
    std::string name;
    float x;
    uint32_t alphaTest;
  };
  std::vector<Seen> seen;
  for (const DrawnModel& draw : Draws()) {
    if (GroupOf(draw.name) != ModelGroup::Decoration) continue;
    seen.push_back({draw.name, TranslationX(draw.world), draw.alphaTest});
    if (draw.alphaTest) {
      EXPECT_EQ(draw.alphaRef, 200u);
      EXPECT_EQ(draw.alphaFunc, D3DCMP_GREATER);
    }
    // z comes from each decoration's own z: 2 for the second tree, 3 for the rest.
    EXPECT_FLOAT_EQ(draw.world.m[3][2], draw.name == "Tree2" ? 2.0f : 3.0f);
  }
  // Six slots, four draws: the free slot and kind 5 add none.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].name, "Tree");
  EXPECT_EQ(seen[0].alphaTest, 1u);
  EXPECT_EQ(seen[1].name, "Tulip1");
  // The alpha test is off again for the tulip drawn right after the first tree.
  EXPECT_EQ(seen[1].alphaTest, 0u);
  EXPECT_EQ(seen[2].name, "Tree2");
  EXPECT_EQ(seen[2].alphaTest, 1u);
  EXPECT_EQ(seen[3].name, "Tulip2");
  EXPECT_EQ(seen[3].alphaTest, 0u);
  EXPECT_FLOAT_EQ(seen[3].x, 15);

  // Kind 5 is placed like any decoration but has nothing to draw; the free slot is not placed.
  int placedAt13 = 0;
  for (const RecordedCall& call : recorder.Calls())
    if (call.kind == CallKind::SetTransform) {
      // Kind 5 must get exactly one world matrix at x 13 even though nothing is drawn there.
      placedAt13 += TranslationX(call.matrix) == 13.0f;
      EXPECT_NE(TranslationX(call.matrix), 9.0f);
    }
  EXPECT_EQ(placedAt13, 1);
  // The frame ends with the alpha test off.
  EXPECT_EQ(recorder.RenderStateValue(D3DRS_ALPHATESTENABLE), 0u);
}

TEST_F(DrawSceneTest, ForegroundLitWithDepthWrites) {
  gameWorld.segments[0] = {0, 0, 1};
  // Theme 0 at full weight, so scenery follows the board in the log.
  gameWorld.themeWeights[0] = 1;
  DrawScene();
  for (const DrawnModel& draw : Draws()) {
    // Only draws before the board are checked; the scenery after it has its own lighting and depth
    // rules.
    if (draw.name == "borad") break;
    SCOPED_TRACE(draw.name);
    EXPECT_EQ(draw.lighting, 1u);
    EXPECT_EQ(draw.zWrite, 1u);
    // Materials as loaded, not the faded copies the scenery uses.
    EXPECT_EQ(draw.material.Emissive.r, 0.05f);
    // 0.05 and 0.8 are MaterialFor's values; the scenery instead carries its theme weight as
    // diffuse alpha.
    EXPECT_EQ(draw.material.Diffuse.a, 0.8f);
  }
}

// Back faces are culled only on the closed models; anything seen from both
// sides (flowers, trees, scenery cards, clouds) keeps them.
TEST_F(DrawSceneTest, BackFacesCulledOnlyOnClosedModels) {
  // GameOver draws every foreground model, so each closed one is checked.
  gameWorld.gameState = GameOver;
  gameWorld.segments[0] = {0, 0, 1};
  gameWorld.decorations[0] = {1, 2, 3, 4};
  gameWorld.decorations[1] = {3, 2, 3, 1};
  gameWorld.themeWeights[0] = 1;
  DrawScene();
  // Names drawn with culling off; every other draw here must cull counter-clockwise faces.
  const Names shownFromBothSides = {"Tree", "Tulip1", "Sky", "BG1_Mountain2", "BG1_Mountain1"};
  int bothSided = 0;
  for (const DrawnModel& draw : Draws()) {
    SCOPED_TRACE(draw.name);
    const bool closed = std::find(shownFromBothSides.begin(), shownFromBothSides.end(),
                                  draw.name) == shownFromBothSides.end();
    EXPECT_EQ(draw.cullMode, closed ? D3DCULL_CCW : D3DCULL_NONE);
    bothSided += !closed;
  }
  EXPECT_EQ(bothSided, 2 + 3 * 2);  // two decorations, three layers in two copies
  // After the frame the cull mode is back to none.
  EXPECT_EQ(recorder.RenderStateValue(D3DRS_CULLMODE), D3DCULL_NONE);
}

// The blocks sample one mip level, the layers only their first; everything
// else keeps the trilinear filter of the device's set-up.
TEST_F(DrawSceneTest, EachGroupSamplesTheMipLevelsItIsSeenAt) {
  // Two blocks of different kinds, a tree and theme 0's layers, so all three groups are drawn.
  gameWorld.gameState = GameOver;
  gameWorld.segments[0] = {0, 0, 1};
  gameWorld.segments[5] = {2, 0, 3};
  gameWorld.decorations[0] = {1, 2, 3, 4};
  gameWorld.themeWeights[0] = 1;
  DrawScene();
  int blocks = 0;
  for (const DrawnModel& draw : Draws()) {
    SCOPED_TRACE(draw.name);
    const ModelGroup group = GroupOf(draw.name);
    const uint32_t expected = group == ModelGroup::Ground    ? D3DTEXF_POINT
                              : group == ModelGroup::Scenery ? D3DTEXF_NONE
                                                             : D3DTEXF_LINEAR;
    EXPECT_EQ(draw.mipFilter, expected);
    blocks += group == ModelGroup::Ground;
  }
  // Segments 0 and 5, and no other block.
  EXPECT_EQ(blocks, 2);
}

TEST_F(DrawSceneTest, ThemesFadeInOrderWithTheirWeights) {
  struct Case {
    float weights[4];
    std::vector<std::pair<std::string, float>> expected;  // layer, opacity; each twice
  };
  const Case cases[] = {
      {{1, 0, 0, 0}, {{"Sky", 1}, {"BG1_Mountain2", 1}, {"BG1_Mountain1", 1}}},
      {{0, 0.4f, 0.6f, 0}, {{"BG2_Sky", 0.4f}, {"BG2_Mountain", 0.4f}, {"BG3_Sea", 0.6f}}},
      // Coming back round to theme 0, the incoming theme is still drawn first.
      {{0.3f, 0, 0, 0.7f},
       {{"Sky", 0.3f},
        {"BG1_Mountain2", 0.3f},
        {"BG1_Mountain1", 0.3f},
        {"BG4_Sky", 0.7f},
        {"BG4_Mountain", 0.7f},
        {"BG4_Snow", 0.7f}}},
      {{0, 0, 0, 0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.weights[0] << " " << c.weights[1] << " " << c.weights[2]
                                    << " " << c.weights[3]);
    recorder.ClearLog();
    // The case's four weights replace the world's.
    std::copy(std::begin(c.weights), std::end(c.weights), gameWorld.themeWeights);
    DrawScene();

    std::vector<std::pair<std::string, float>> layers;
    // Scenery follows the board in the log, so everything up to and including the board is
    // skipped.
    bool pastBoard = false;
    for (const DrawnModel& draw : Draws()) {
      if (!pastBoard) {
        pastBoard = draw.name == "borad";
        continue;
      }
      layers.emplace_back(draw.name, draw.material.Diffuse.a);
      EXPECT_EQ(draw.lighting, 1u);
      // Layers draw without writing depth; their diffuse alpha is the theme's weight.
      EXPECT_EQ(draw.zWrite, 0u);
      EXPECT_EQ(draw.diffuseSource, D3DMCS_MATERIAL);
      // 0 is the replay's starting value, so no DESTBLEND change may come before any layer's draw
      // in this frame.
      EXPECT_EQ(draw.destBlend, 0u) << "scenery blends with the device's set-up factor";
      EXPECT_EQ(draw.material.Emissive.r, draw.material.Diffuse.r);
    }
    std::vector<std::pair<std::string, float>> expected;
    // Each layer is drawn as two copies, so every expected entry appears twice in a row.
    for (const auto& layer : c.expected) {
      expected.push_back(layer);
      expected.push_back(layer);
    }
    EXPECT_EQ(layers, expected);
  }
}

// Each layer stands where the manifest puts it, scaled about its origin, and
// its two copies lie exactly one model width (2 units, scaled) apart, so
// they tile without a seam or an overlap.
TEST_F(DrawSceneTest, LayersStandWhereTheManifestPutsThemAndTile) {
  // Every theme at full weight, so all layers in kBackgroundLayers are drawn.
  std::fill(std::begin(gameWorld.themeWeights), std::end(gameWorld.themeWeights), 1.0f);
  gameWorld.cameraPos.x = 0;
  DrawScene();
  const std::vector<DrawnModel> draws = Draws();
  for (const BackgroundLayer& layer : kBackgroundLayers) {
    const std::string name = NameOf(SlotOf(layer.model).mesh);
    SCOPED_TRACE(name);
    std::vector<float> copiesX;
    for (const DrawnModel& draw : draws) {
      if (draw.name != name) continue;
      copiesX.push_back(TranslationX(draw.world));
      // The diagonal holds the scale, row 3 the translation.
      EXPECT_FLOAT_EQ(draw.world.m[0][0], layer.scale);
      EXPECT_FLOAT_EQ(draw.world.m[1][1], layer.scale);
      EXPECT_FLOAT_EQ(draw.world.m[2][2], layer.scale);
      EXPECT_FLOAT_EQ(draw.world.m[3][1], layer.y);
      EXPECT_FLOAT_EQ(draw.world.m[3][2], layer.z);
    }
    ASSERT_EQ(copiesX.size(), 2u);
    // A layer of scale 3 has copies 6 apart, one scaled width of 2 units.
    EXPECT_FLOAT_EQ(copiesX[1] - copiesX[0], 2 * layer.scale);
  }
}

TEST_F(DrawSceneTest, ACloudIsAnAdditiveUnlitSquareAtDepthFive) {
  // Clouds are {x, y, active, size, ...}: this one is centred at (30, 12) with size 5.
  gameWorld.clouds[1] = {30, 12, 1, 5, 0.1f};
  gameWorld.clouds[3] = {-8, 10, 0, 6, 0.1f};  // inactive
  DrawScene();

  // Only the active cloud draws, and through DrawPrimitiveUP, which Draws does not collect; the
  // loop below replays the states by hand.
  ASSERT_EQ(recorder.Count(CallKind::DrawPrimitiveUP), 1u);
  DrawnModel state;
  const RecordedCall* cloud = nullptr;
  for (const RecordedCall& call : recorder.Calls()) {
    if (call.kind == CallKind::SetTransform) state.world = call.matrix;
    if (call.kind == CallKind::SetTexture && call.stage == 0) state.texture = call.handle;
    if (call.kind == CallKind::SetRenderState && call.state == D3DRS_LIGHTING)
      state.lighting = call.value;
    if (call.kind == CallKind::SetRenderState && call.state == D3DRS_DESTBLEND)
      state.destBlend = call.value;
    if (call.kind == CallKind::DrawPrimitiveUP) {
      cloud = &call;
      // Stops at the cloud's draw so later state changes don't overwrite what it was drawn with.
      break;
    }
  }
  ASSERT_NE(cloud, nullptr);
  EXPECT_EQ(cloud->state, D3DPT_TRIANGLEFAN);
  // value holds the primitive count: a fan of four vertices makes two triangles.
  EXPECT_EQ(cloud->value, 2u);
  EXPECT_EQ(cloud->stride, 24u);
  EXPECT_EQ(state.texture, cloudTexture);
  EXPECT_EQ(state.lighting, 0u);
  // ONE as the destination factor adds the cloud onto what lies behind it.
  EXPECT_EQ(state.destBlend, D3DBLEND_ONE);
  ASSERT_EQ(cloud->vertexCount, 4u);

  struct Corner {
    float x, y, u, v;
  };
  // 2.5, half the size, either side of (30, 12): top-left, top-right, bottom-right, bottom-left,
  // with texture corners to match.
  const Corner corners[4] = {
      {27.5f, 14.5f, 0, 0}, {32.5f, 14.5f, 1, 0}, {32.5f, 9.5f, 1, 1}, {27.5f, 9.5f, 0, 1}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const ColorVertex& v = cloud->vertices[i];
    const Vec3 world = TransformCoord({v.x, v.y, v.z}, state.world);
    EXPECT_FLOAT_EQ(world.x, corners[i].x);
    EXPECT_FLOAT_EQ(world.y, corners[i].y);
    EXPECT_FLOAT_EQ(world.z, 5);
    EXPECT_EQ(v.u, corners[i].u);
    EXPECT_EQ(v.v, corners[i].v);
    EXPECT_EQ(v.color, 0xFFFFFFFFu);
  }
}

TEST_F(DrawSceneTest, StatesLeftForTheNextFrame) {
  struct Case {
    const char* what;
    bool cloud, tree;
  };
  // Each case draws on its own RecordingDevice, so the checks see only this frame's calls from a
  // clean start.
  for (const Case c : {Case{"no clouds", false, false}, Case{"a cloud and a tree", true, true}}) {
    SCOPED_TRACE(c.what);
    RecordingDevice fresh;
    device = &fresh;
    // Starts at LINEAR so a frame that never sets the sampler also passes.
    uint32_t mipFilter = D3DTEXF_LINEAR;
    gameWorld.clouds[0].active = c.cloud;
    gameWorld.clouds[0].size = 4;
    // Kind 4 is the tree; 0 leaves the slot free.
    gameWorld.decorations[0].kind = c.tree ? 4 : 0;
    DrawScene();
    EXPECT_EQ(fresh.RenderStateValue(D3DRS_LIGHTING), 0u);
    EXPECT_EQ(fresh.RenderStateValue(D3DRS_ZWRITEENABLE), 1u);
    EXPECT_EQ(fresh.RenderStateValue(D3DRS_DESTBLEND), D3DBLEND_INVSRCALPHA);
    EXPECT_EQ(fresh.RenderStateValue(D3DRS_DIFFUSEMATERIALSOURCE, 99), D3DMCS_MATERIAL);
    EXPECT_EQ(fresh.RenderStateValue(D3DRS_ALPHATESTENABLE), 0u);
    // ALPHAREF is set only when a tree is drawn.
    EXPECT_EQ(fresh.RenderStateWasSet(D3DRS_ALPHAREF), c.tree);
    // Texture stage 0 ends bound to the cloud texture even when no cloud was drawn.
    EXPECT_EQ(fresh.BoundTexture(0), cloudTexture);
    EXPECT_EQ(fresh.Fvf(), 322u);
    EXPECT_EQ(fresh.Count(CallKind::DrawPrimitiveUP), c.cloud ? 1u : 0u);
    // Drawing the scene leaves scene begin/end, clearing and presenting to the
    // frame, and the sampler as the device's set-up left it.
    EXPECT_EQ(fresh.Count(CallKind::BeginScene) + fresh.Count(CallKind::Clear) +
                  fresh.Count(CallKind::Present),
              0u);
    // Every sampler change must be to the mip filter, and the last one must put it back to LINEAR.
    for (const RecordedCall& call : fresh.Calls()) {
      if (call.kind != CallKind::SetSamplerState) continue;
      EXPECT_EQ(call.state, D3DSAMP_MIPFILTER);
      mipFilter = call.value;
    }
    EXPECT_EQ(mipFilter, D3DTEXF_LINEAR);
    // Points the global device back at the recorder before fresh is destroyed at the end of this
    // iteration.
    device = &recorder;
  }
}

}  // namespace
