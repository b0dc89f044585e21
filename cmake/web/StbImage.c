/* stb_image, compiled once for the web build (natively it comes from Debian's libstb). */
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
