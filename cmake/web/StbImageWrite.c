/* stb_image_write, compiled once for the web build (natively it comes from Debian's libstb). */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
