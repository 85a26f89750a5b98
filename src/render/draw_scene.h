// Every draw of one frame, between the clear and the end of the scene.
#pragma once

// The lit foreground (snowman, screens, score, course, decorations, board),
// then the faded scenery with depth writes off, then the additive clouds.
// Reads gameWorld, sceneMatrices and the asset slots; allocates nothing.
void DrawScene();
