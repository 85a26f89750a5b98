// A look at a .x file's tokens before assimp reads it, for the damage that
// makes assimp's importer crash instead of refusing the file.
#pragma once

#include <string>
#include <string_view>

// Why a .x file with these bytes must not be handed to assimp; empty when
// nothing is known against it (assimp may still refuse it). Reads the text,
// binary and compressed forms. Known so far: a mesh's material list that
// holds no material, which assimp 5.2 indexes anyway.
std::string XFileDamage(std::string_view bytes);
