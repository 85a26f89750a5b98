// Drifting clouds and the cross-fading scenery themes.
#pragma once

void UpdateClouds();
void UpdateTheme();
