// The models that stand once a frame at a matrix of their own: which model,
// which of the matrices PlaceScene sets, and in which game states it shows.
// The drawing walks this table in its order; the tests read it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "assets/asset_manifest.h"
#include "game/game_world.h"
#include "render/scene_placement.h"

enum class ShownIn { EveryState, AllButRunning, GameOverOnly };

struct PlacedModel {
  ModelId model;
  Matrix SceneMatrices::*matrix;
  ShownIn shown;
};

// The snowman, the title, the prompts, the labels and the game-over text, in
// drawing order. The score digits and the board are drawn on their own.
inline constexpr PlacedModel kPlacedModels[] = {
    {ModelId::Body, &SceneMatrices::bodyMatrix, ShownIn::EveryState},
    {ModelId::LeftHand, &SceneMatrices::leftHandMatrix, ShownIn::EveryState},
    {ModelId::RightHand, &SceneMatrices::rightHandMatrix, ShownIn::EveryState},
    {ModelId::Nose, &SceneMatrices::noseMatrix, ShownIn::EveryState},
    {ModelId::Muffler, &SceneMatrices::mufflerMatrix, ShownIn::EveryState},
    {ModelId::Bucket, &SceneMatrices::bucketMatrix, ShownIn::EveryState},
    // The title stands fixed in the world and scrolls away once a run starts.
    {ModelId::Title1, &SceneMatrices::title1Matrix, ShownIn::EveryState},
    {ModelId::Title2, &SceneMatrices::title2Matrix, ShownIn::EveryState},
    {ModelId::Push, &SceneMatrices::pushMatrix, ShownIn::AllButRunning},
    {ModelId::Enter, &SceneMatrices::enterMatrix, ShownIn::AllButRunning},
    {ModelId::Meter, &SceneMatrices::scoreMeterMatrix, ShownIn::EveryState},
    {ModelId::Meter, &SceneMatrices::bestMeterMatrix, ShownIn::EveryState},
    {ModelId::HiScoreLabel, &SceneMatrices::hiScoreLabelMatrix, ShownIn::EveryState},
    {ModelId::ScoreLabel, &SceneMatrices::scoreLabelMatrix, ShownIn::EveryState},
    {ModelId::GameOver, &SceneMatrices::gameOverMatrix, ShownIn::GameOverOnly},
};

// Two models at one matrix would stand on top of each other.
constexpr bool EachHasAMatrixOfItsOwn() {
  for (size_t i = 0; i < std::size(kPlacedModels); ++i)
    for (size_t j = 0; j < i; ++j)
      if (kPlacedModels[i].matrix == kPlacedModels[j].matrix) return false;
  return true;
}
static_assert(EachHasAMatrixOfItsOwn());

constexpr bool IsShown(ShownIn shown, int32_t gameState) {
  switch (shown) {
    case ShownIn::AllButRunning:
      return gameState != Running;
    case ShownIn::GameOverOnly:
      return gameState == GameOver;
    case ShownIn::EveryState:
      break;
  }
  return true;
}
