// World matrices of the models that have one fixed place per frame, computed
// once per frame by the update and only read by the drawing.
#pragma once

#include "core/maths.h"

struct SceneMatrices {
  Matrix bodyMatrix;
  Matrix leftHandMatrix;
  Matrix rightHandMatrix;
  Matrix noseMatrix;
  Matrix mufflerMatrix;
  Matrix bucketMatrix;
  Matrix title1Matrix;
  Matrix title2Matrix;
  Matrix pushMatrix;
  Matrix enterMatrix;
  Matrix scoreMeterMatrix;
  Matrix bestMeterMatrix;
  Matrix hiScoreLabelMatrix;
  Matrix scoreLabelMatrix;
  Matrix gameOverMatrix;
  Matrix scoreDigitMatrices[5];
  Matrix bestDigitMatrices[5];
  Matrix boardMatrix;
};

extern SceneMatrices sceneMatrices;

// Offsets of the snowman's parts in its own frame, then fixed or
// camera-relative positions of the screens, labels and board.
extern const Vec3 partOffsets[15];

void PlaceScene();
