/* stb_truetype, compiled once for the web build (natively it comes from Debian's libstb). */
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
