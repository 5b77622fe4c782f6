# Runs the generator into OUT_DIR and fails unless every WAV it writes equals the one in
# COMMITTED_DIR and COMMITTED_DIR holds no WAV the generator does not make.
file(REMOVE_RECURSE "${OUT_DIR}")
execute_process(COMMAND "${GENERATOR}" "${OUT_DIR}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the generator failed (${status})")
endif()

file(GLOB generated RELATIVE "${OUT_DIR}" "${OUT_DIR}/*.wav")
file(GLOB committed RELATIVE "${COMMITTED_DIR}" "${COMMITTED_DIR}/*.wav")
list(SORT generated)
list(SORT committed)
if(NOT generated)
  message(FATAL_ERROR "the generator wrote no clips")
endif()
if(NOT generated STREQUAL committed)
  message(FATAL_ERROR "committed clips [${committed}] differ from generated [${generated}]; "
    "run the generate_sounds target")
endif()
foreach(clip IN LISTS generated)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files
    "${OUT_DIR}/${clip}" "${COMMITTED_DIR}/${clip}" RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "${clip} differs from a fresh synthesis; run the generate_sounds target")
  endif()
endforeach()
