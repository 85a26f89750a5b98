// The generated Material folder loaded onto the OpenGL device of a hidden
// window, for tests that draw the game's own scene and compare pictures.
#pragma once

#include "assets/asset_catalogue.h"
#include "assets/data_folder.h"
#include "game/game_world.h"
#include "platform/gl_fixture.h"
#include "render/camera.h"
#include "render/draw_scene.h"

class GeneratedSceneTest : public GlFixture {
 protected:
  void SetUp() override {
    GlFixture::SetUp();
    if (HasFatalFailure()) return;
    previousDevice_ = device;
    device = gl.get();
    SetDataFolder(QUILLANE_GAME_DIR);
    InitGame();
  }
  void TearDown() override {
    ReleaseAssets();
    device = previousDevice_;
    GlFixture::TearDown();
  }

  ImageData Frame() {
    gl->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f);
    gl->SetTransform(D3DTS_VIEW, CameraView());
    gl->SetTransform(D3DTS_PROJECTION, CameraProjection());
    DrawScene();
    return gl->ReadTarget();
  }

  Device* previousDevice_ = nullptr;
};
