# GoogleTest built from Debian's googletest sources, for a cross build, which
# cannot link the host's libgtest; its targets GTest::gtest and
# GTest::gtest_main are those of find_package(GTest).
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
