// The glTF reader's implementation, compiled once for the web build (natively, Debian ships it
// as a shared library). The header is used with the same settings as natively, so the declarations
// the engine sees match; engine/render/GltfReader replaces its file and image callbacks with ones
// that refuse, so none of that code runs.
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
