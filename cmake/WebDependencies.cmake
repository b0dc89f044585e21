# The outside libraries of the WebAssembly build, under the same target names as the native
# build's, so that engine/ links them unchanged. SDL2, Bullet and SQLite come built for wasm
# from scripts/web-deps (CITYBUS_WEB_SDL2, CITYBUS_WEB_BULLET, CITYBUS_WEB_SQLITE); OpenGL is the
# browser's WebGL2 through emscripten's GLES 3 headers; the header-only libraries are the
# system's own, reached through a folder that holds only them (never /usr/include itself, whose
# C library headers are not the wasm ones).
foreach(dep SDL2 BULLET SQLITE)
  if(NOT CITYBUS_WEB_${dep} OR NOT EXISTS "${CITYBUS_WEB_${dep}}")
    message(FATAL_ERROR "web build: CITYBUS_WEB_${dep} is not set or missing; build with scripts/web")
  endif()
endforeach()

add_library(Threads::Threads INTERFACE IMPORTED)

add_library(SDL2::SDL2 STATIC IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION ${CITYBUS_WEB_SDL2}/lib/libSDL2.a
  INTERFACE_INCLUDE_DIRECTORIES ${CITYBUS_WEB_SDL2}/include/SDL2)
target_include_directories(SDL2::SDL2 SYSTEM INTERFACE ${CITYBUS_WEB_SDL2}/include)

# <epoxy/gl.h> stands for the GLES 3 headers: the renderer uses the GL 3.3 / GLES 3.0 subset.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
target_include_directories(PkgConfig::EPOXY SYSTEM INTERFACE ${PROJECT_SOURCE_DIR}/cmake/web/include)

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE ${CITYBUS_WEB_BULLET}/include/bullet)
target_link_libraries(PkgConfig::BULLET INTERFACE ${CITYBUS_WEB_BULLET}/lib/libBulletSoftBody.a
  ${CITYBUS_WEB_BULLET}/lib/libBulletDynamics.a ${CITYBUS_WEB_BULLET}/lib/libBulletCollision.a
  ${CITYBUS_WEB_BULLET}/lib/libLinearMath.a)

# One thread, no extensions loaded, no WAL (IndexedDB keeps files, not shared memory: the rollback
# journal is as durable), and the file locking of a single process (the page keeps a
# second tab off the save itself).
add_library(citybus_sqlite STATIC ${CITYBUS_WEB_SQLITE}/sqlite3.c)
target_include_directories(citybus_sqlite SYSTEM PUBLIC ${CITYBUS_WEB_SQLITE})
target_compile_definitions(citybus_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
  SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_OMIT_DEPRECATED SQLITE_DQS=0 SQLITE_OMIT_WAL)
target_compile_options(citybus_sqlite PRIVATE -w -Oz)
add_library(SQLite::SQLite3 ALIAS citybus_sqlite)

# Header-only system libraries: every one the native build finds in /usr/include, linked into a
# folder of their own. A new one is added to this list.
set(web_headers nlohmann glm stb tiny_gltf.h)
set(web_header_dir ${CMAKE_BINARY_DIR}/system-headers)
file(MAKE_DIRECTORY ${web_header_dir})
foreach(h ${web_headers})
  if(EXISTS /usr/include/${h})
    file(CREATE_LINK /usr/include/${h} ${web_header_dir}/${h} SYMBOLIC)
  endif()
endforeach()
include_directories(SYSTEM ${web_header_dir} ${PROJECT_SOURCE_DIR}/cmake/web/include)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
add_library(glm::glm INTERFACE IMPORTED)
# Debian's libstb holds the implementations natively; here each is compiled once, one object
# apiece so that a library defining one itself takes only the others.
add_library(citybus_stb_impl STATIC ${PROJECT_SOURCE_DIR}/cmake/web/StbTruetype.c
  ${PROJECT_SOURCE_DIR}/cmake/web/StbImageWrite.c ${PROJECT_SOURCE_DIR}/cmake/web/StbImage.c)
target_include_directories(citybus_stb_impl SYSTEM PRIVATE ${web_header_dir}/stb)
target_compile_options(citybus_stb_impl PRIVATE -w)
add_library(citybus_stb INTERFACE)
target_include_directories(citybus_stb SYSTEM INTERFACE ${web_header_dir}/stb)
target_link_libraries(citybus_stb INTERFACE citybus_stb_impl)

# The glTF reader: Debian's libtinygltf natively; here its header's implementation, once.
add_library(citybus_tinygltf_impl STATIC ${PROJECT_SOURCE_DIR}/cmake/web/TinyGltf.cpp)
target_compile_options(citybus_tinygltf_impl PRIVATE -w)
target_include_directories(citybus_tinygltf_impl SYSTEM PRIVATE ${web_header_dir}/stb)
target_link_libraries(citybus_tinygltf_impl PUBLIC citybus_stb_impl)
add_library(TinyGLTF::TinyGLTF ALIAS citybus_tinygltf_impl)
