# add_desktop_suite(TARGET SOURCE ...): a desktop suite's test program, its own SOURCEs
# with the cases every desktop suite plays (here, in tests/shared/), compiled against the
# run that the calling folder's platform_run.h names, as the program's build picks its
# platform's file. The suite adds what only its own platform needs.
function(add_desktop_suite target)
  set(shared ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  add_executable(${target} ${ARGN} ${shared}/window_cases.cpp ${shared}/play_cases.cpp
                           ${shared}/storm_case.cpp ${PROJECT_SOURCE_DIR}/tests/harness/program_run.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE xdrive projection knot_design table_files
                                          GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    TEST_WORK_DIR="${CMAKE_CURRENT_BINARY_DIR}"
    KNOT_TABLE_PATH="${knot_table_path}"
    SOLUTION_PATH="${solution_path}")
endfunction()
