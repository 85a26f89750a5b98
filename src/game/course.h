// The course ahead of the camera: a ring of 16 two-unit ground segments.
#pragma once

// Frees decorations the camera has passed and recycles at most one segment
// to the front of the course, with a new height, kind and decoration.
void AdvanceCourse();
