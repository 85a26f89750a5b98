// A look at a PNG's compressed image data before the decoder sees it. The
// decoder grows its output for as long as the data goes on, and reads zeros
// past the end of damaged data: a file of a hundred bytes can have it
// allocate gigabytes. zlib stops where the data stops.
#pragma once

#include <cstdio>
#include <string>

// False, with the reason in *why, when `file` is a PNG whose image data is
// damaged, ends early, or inflates to more than its header's size allows.
// True for any other file. The file position is left at the start.
bool PngDataFits(std::FILE* file, std::string* why);
