# Cross-compiles hidroveri.exe and its tests for 64-bit Windows with MinGW-w64;
# CTest runs them under wine:
#   cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The posix thread-model compilers are used because GoogleTest needs
# std::mutex; -static leaves the .exe needing no DLL beyond the system's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# CTest, gtest_discover_tests and the end-to-end runner put this in front of
# every program: wine, through a script that also stages the cases run
# without file-permission capabilities.
cmake_path(ABSOLUTE_PATH CMAKE_CURRENT_LIST_DIR NORMALIZE OUTPUT_VARIABLE hv_toolchain_dir)
cmake_path(GET hv_toolchain_dir PARENT_PATH hv_source_dir)
set(CMAKE_CROSSCOMPILING_EMULATOR ${hv_source_dir}/tools/windows/wine-run.sh)
