# farm_module(NAME <name> [DEPS <targets>...] [PUBLIC_LIBS <libs>...] [PRIVATE_LIBS <libs>...])
#
# Declares the module in the current source folder: a static library of its *.cpp files,
# a test executable of tests/<same relative path>/*.cpp (if any), and a benchmark executable
# of bench/<same relative path>/*.cpp (if any). Include paths are rooted at src/.
function(farm_module)
  cmake_parse_arguments(M "" "NAME" "DEPS;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY FARM_MODULES ${M_NAME})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  # One line of the module graph the layering check reads: name, folder under src/, DEPS.
  list(JOIN M_DEPS " " deps_line)
  set_property(GLOBAL APPEND_STRING PROPERTY FARM_MODULE_GRAPH "${M_NAME} ${rel} ${deps_line}\n")
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(srcs)
    add_library(${M_NAME} STATIC ${srcs} ${hdrs})
    target_include_directories(${M_NAME} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${M_NAME} PUBLIC ${M_DEPS} ${M_PUBLIC_LIBS} PRIVATE ${M_PRIVATE_LIBS})
  else()
    add_library(${M_NAME} INTERFACE)
    target_include_directories(${M_NAME} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${M_NAME} INTERFACE ${M_DEPS} ${M_PUBLIC_LIBS})
  endif()

  if(FARM_BUILD_TESTS)
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${rel}/*.cpp)
    if(tests)
      add_executable(test_${M_NAME} ${tests})
      target_include_directories(test_${M_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
      target_link_libraries(test_${M_NAME} PRIVATE ${M_NAME} GTest::gtest GTest::gmock GTest::gtest_main)
      gtest_discover_tests(test_${M_NAME} DISCOVERY_TIMEOUT 60
                           PROPERTIES LABELS ${M_NAME}
                           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
    endif()
  endif()

  if(FARM_BUILD_BENCH)
    file(GLOB_RECURSE benches CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/${rel}/*.cpp)
    if(benches)
      add_executable(bench_${M_NAME} ${benches})
      target_include_directories(bench_${M_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/bench)
      target_link_libraries(bench_${M_NAME} PRIVATE ${M_NAME} benchmark::benchmark benchmark::benchmark_main)
    endif()
  endif()
endfunction()
