# trandor_library(NAME <target> [QT] DEPS <libs...>)
# Builds every .cpp of the calling folder (not its subfolders unless listed by
# the folder itself) into one static library whose include root is the tree.
function(trandor_library)
  cmake_parse_arguments(T "QT" "NAME" "DEPS;SOURCES" ${ARGN})
  if(T_SOURCES)
    set(srcs ${T_SOURCES})
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  list(FILTER srcs INCLUDE REGEX "\\.(cpp|h)$")
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(NOT cpps)
    # Nothing to compile yet: a header-only target keeps dependents building.
    add_library(${T_NAME} INTERFACE)
    target_include_directories(${T_NAME} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${T_NAME} INTERFACE ${T_DEPS} Threads::Threads)
    return()
  endif()
  add_library(${T_NAME} STATIC ${srcs})
  target_include_directories(${T_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${T_NAME} PUBLIC ${T_DEPS} Threads::Threads)
endfunction()

# trandor_test(NAME <target> DEPS <libs...> [SOURCES ...])
# One test executable per library: every *_test.cpp of the calling folder.
function(trandor_test)
  cmake_parse_arguments(T "" "NAME" "DEPS;SOURCES;PROPERTIES" ${ARGN})
  if(NOT TRANDOR_TESTS)
    return()
  endif()
  if(T_SOURCES)
    set(srcs ${T_SOURCES})
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  endif()
  if(NOT srcs)
    return()
  endif()
  add_executable(${T_NAME} ${srcs})
  target_link_libraries(${T_NAME} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${T_NAME} PRIVATE
    TRANDOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TRANDOR_SCHEMAS_DIR="${TRANDOR_SCHEMAS_DIR}"
    TRANDOR_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # NO_PRETTY_VALUES: a test is named by its generated name, never by a dump of its parameter.
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${T_PROPERTIES})
endfunction()

# trandor_fuzz(NAME fuzz_<x> SOURCE <file defining LLVMFuzzerTestOneInput> DEPS <libs> CORPUS <dir>)
# With TRANDOR_FUZZ (clang): a libFuzzer program (make fuzz runs it longer).
# Otherwise, in the test build: <name>_replay, a CTest test that feeds every
# file of the corpus folder to the target once.
function(trandor_fuzz)
  cmake_parse_arguments(T "" "NAME;SOURCE;CORPUS" "DEPS" ${ARGN})
  if(TRANDOR_FUZZ)
    add_executable(${T_NAME} ${T_SOURCE})
    target_compile_options(${T_NAME} PRIVATE -fsanitize=fuzzer)
    target_link_options(${T_NAME} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${T_NAME} PRIVATE ${T_DEPS})
    # `make fuzz` builds only the fuzz programs (and what they link).
    if(NOT TARGET fuzz_all)
      add_custom_target(fuzz_all)
    endif()
    add_dependencies(fuzz_all ${T_NAME})
    # tools/fuzz.sh reads the seed corpus of each target from <name>.corpus.
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}.corpus "${T_CORPUS}")
  elseif(TRANDOR_TESTS)
    add_executable(${T_NAME}_replay ${T_SOURCE} ${PROJECT_SOURCE_DIR}/tests/support/fuzz/ReplayMain.cpp)
    target_link_libraries(${T_NAME}_replay PRIVATE ${T_DEPS})
    add_test(NAME ${T_NAME}_replay COMMAND ${T_NAME}_replay ${T_CORPUS})
  endif()
endfunction()

# trandor_add_dirs(<folder names...>): adds each folder of the calling folder
# that has a CMakeLists.txt; the Qt ones only when Qt is on.
function(trandor_add_dirs)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      if(dir IN_LIST TRANDOR_QT_DIRS AND NOT TRANDOR_WITH_QT)
        continue()
      endif()
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# trandor_ship_files(<program> [REPORT]): the files the program ships and
# only reads go beside it at build time, each copied again when it changes:
# Schemas/ (the authority's schema packages, the fiscal engine's default
# schema folder) and, with REPORT, Report/ (the print templates). Installed,
# the programs go to bin/ and these folders to share/trandor/, where a
# program looks when its own folder has none (common/ArquivosDoPrograma).
set(TRANDOR_PRINT_TEMPLATES_DIR "${PROJECT_SOURCE_DIR}/fiscal/print/Report")
function(trandor_ship_files target)
  cmake_parse_arguments(T "REPORT" "" "" ${ARGN})
  set(pastas Schemas ${TRANDOR_SCHEMAS_DIR})
  if(T_REPORT)
    list(APPEND pastas Report ${TRANDOR_PRINT_TEMPLATES_DIR})
  endif()
  set(copias)
  while(pastas)
    list(POP_FRONT pastas nome origem)
    file(GLOB_RECURSE arquivos CONFIGURE_DEPENDS RELATIVE ${origem} ${origem}/*)
    foreach(a IN LISTS arquivos)
      set(destino ${CMAKE_CURRENT_BINARY_DIR}/${nome}/${a})
      add_custom_command(OUTPUT ${destino}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${origem}/${a} ${destino}
        DEPENDS ${origem}/${a} VERBATIM)
      list(APPEND copias ${destino})
    endforeach()
  endwhile()
  add_custom_target(${target}_arquivos DEPENDS ${copias})
  add_dependencies(${target} ${target}_arquivos)
endfunction()

# The shipped files of an installed system (once for every program).
function(trandor_install_shipped_files)
  install(DIRECTORY ${TRANDOR_SCHEMAS_DIR}/ DESTINATION share/trandor/Schemas)
  install(DIRECTORY ${TRANDOR_PRINT_TEMPLATES_DIR}/ DESTINATION share/trandor/Report)
endfunction()
