# Cross build for arm64 with Debian's cross compiler (g++-aarch64-linux-gnu)
# against a sysroot of Debian's arm64 packages; the build's own programs (the
# asset generator, the test discovery, the JVM that makes the class-data
# archive) and the tests run under the emulator. scripts/test-arm64 makes the
# sysroot and passes both:
#   -DVELLORIA_SYSROOT=<folder> -DVELLORIA_EMULATOR=<qemu-aarch64>
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Also for the compiler checks, which read this file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELLORIA_SYSROOT VELLORIA_EMULATOR)
if(NOT VELLORIA_SYSROOT OR NOT VELLORIA_EMULATOR)
  message(FATAL_ERROR "aarch64-linux-gnu.cmake needs -DVELLORIA_SYSROOT=... and -DVELLORIA_EMULATOR=...")
endif()
set(CMAKE_SYSROOT "${VELLORIA_SYSROOT}")
# -L: the arm64 programs find their loader and libraries in the sysroot.
set(CMAKE_CROSSCOMPILING_EMULATOR "${VELLORIA_EMULATOR};-L;${VELLORIA_SYSROOT}")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the sysroot's .pc files and puts the sysroot before their paths.
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${VELLORIA_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR}
    "${VELLORIA_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${VELLORIA_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
