# kv_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [LABEL <label>] [TIMEOUT <s>]
#             [SERVER])
# One test program per unit of behaviour, linked against the real libraries. SERVER: the
# test also runs against the throw-away PostgreSQL cluster (label pg), which ctest starts
# before it and stops after the last test that needs it.
function(kv_add_test)
  cmake_parse_arguments(T "SERVER" "NAME;LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    LABELS ${T_LABEL}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")
  if(T_SERVER)
    set_tests_properties(${T_NAME} PROPERTIES
      FIXTURES_REQUIRED pg_cluster
      LABELS "${T_LABEL};pg"
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1;KV_PG_DIR=${KV_PG_DIR};ODBCSYSINI=${KV_PG_DIR};ODBCINI=${KV_PG_DIR}/odbc.ini")
  endif()
endfunction()

# The cluster of the SERVER tests, in a folder of the system's temporary space (the server
# runs as postgres when the tests run as root, and must reach it).
function(kv_add_test_cluster)
  string(MD5 build_id "${CMAKE_BINARY_DIR}")
  string(SUBSTRING "${build_id}" 0 10 build_id)
  set(KV_PG_DIR "/tmp/kv-pg-${build_id}" PARENT_SCOPE)
  set(dir "/tmp/kv-pg-${build_id}")
  add_test(NAME pg_cluster_start COMMAND ${PROJECT_SOURCE_DIR}/scripts/pg-test-cluster start ${dir})
  set_tests_properties(pg_cluster_start PROPERTIES FIXTURES_SETUP pg_cluster LABELS pg TIMEOUT 120)
  add_test(NAME pg_cluster_stop COMMAND ${PROJECT_SOURCE_DIR}/scripts/pg-test-cluster stop ${dir})
  set_tests_properties(pg_cluster_stop PROPERTIES FIXTURES_CLEANUP pg_cluster LABELS pg TIMEOUT 120)
endfunction()
