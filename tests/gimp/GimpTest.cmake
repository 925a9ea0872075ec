# texloom_add_gimp_test(NAME name PLUGINS target... SCRIPTS file.scm... [EXPECT text...])
# registers a CTest test (label "gimp") that runs the Script-Fu files, in order and after
# harness.scm, in one headless GIMP session whose throwaway profile holds the given plug-in
# targets. EXPECT texts must appear in GIMP's output (messages that scripts cannot see).
set(TEXLOOM_GIMP_HARNESS ${CMAKE_CURRENT_LIST_DIR}/gimp-harness.sh)

function(texloom_add_gimp_test)
  cmake_parse_arguments(GT "" "NAME" "PLUGINS;SCRIPTS;EXPECT" ${ARGN})
  set(harness_args)
  foreach(plugin ${GT_PLUGINS})
    list(APPEND harness_args --plugin $<TARGET_FILE:${plugin}>)
  endforeach()
  foreach(text ${GT_EXPECT})
    list(APPEND harness_args --expect ${text})
  endforeach()
  add_test(NAME ${GT_NAME} COMMAND ${TEXLOOM_GIMP_HARNESS} ${harness_args} ${GT_SCRIPTS})
  set_tests_properties(${GT_NAME} PROPERTIES LABELS gimp TIMEOUT 1200)
endfunction()
