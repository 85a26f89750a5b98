// The installed icons, drawn from the window's icon shapes: PNGs at the
// sizes of the desktop's hicolor theme, and one SVG for any other size.
#pragma once

#include <filesystem>
#include <string>

// The sizes the hicolor theme gets a PNG at.
constexpr int kThemeIconSizes[] = {32, 64, 128, 256};

// The icon at size x size as an RGBA PNG. False, with the reason in
// *error, when it cannot be written.
bool WriteIconPng(const std::filesystem::path& file, int size, std::string* error);

// The icon as an SVG document on its 32 x 32 canvas.
std::string IconSvg();

// Writes <root>/<N>x<N>/apps/<name>.png for every theme size and
// <root>/scalable/apps/<name>.svg.
bool WriteThemeIcons(const std::filesystem::path& root, const std::string& name,
                     std::string* error);
