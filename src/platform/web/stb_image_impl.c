/* The image decoder's code for the browser build; the desktop build links
   the system's stb library instead. */
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
