# One static library per subsystem folder (its *.cpp, *.h and *.qrc files, not its tests)
# and one GoogleTest executable from its tests/ folder. Files are picked up by glob so
# that a new source file needs no edit here.
function(sauvnet_subsystem name)
  cmake_parse_arguments(S "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  set(kind STATIC)
  set(scope PUBLIC)
  if(NOT srcs MATCHES "\\.cpp")
    set(kind INTERFACE)
    set(scope INTERFACE)
    set(srcs "")
  endif()
  add_library(${name} ${kind} ${srcs})
  # Includes name their layer: "core/IniFile.h", "store/zip/ZipArchive.h", "testsupport/TempDir.h".
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR}/sauvnet ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} ${scope} ${S_DEPS})

  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
  if(SAUVNET_TESTS AND tests)
    add_executable(${name}_tests ${tests} ${PROJECT_SOURCE_DIR}/testsupport/main/TestMain.cpp)
    target_link_libraries(${name}_tests PRIVATE ${name} sauvnet_testsupport ${S_TEST_DEPS} GTest::gtest GTest::gmock)
    set_target_properties(${name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    # Test discovery cannot carry a list-valued ENVIRONMENT: the fixture folder, bin and
    # source paths are compiled into testsupport instead.
    gtest_discover_tests(${name}_tests
      DISCOVERY_MODE PRE_TEST
      PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        FIXTURES_REQUIRED ftp
        TIMEOUT 120)
  endif()
endfunction()
