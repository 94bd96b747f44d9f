# Writes the name of this build (version, commit, build type) for `hoardwick --version`.
# Run at every build; the header is only rewritten when the name changes.
execute_process(COMMAND git -C "${SRC}" describe --always --dirty --abbrev=10
    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR commit STREQUAL "")
    set(commit "no commit recorded")
endif()
set(text "#define HW_BUILD \"${VERSION} (${commit}, ${TYPE})\"\n")
set(old "")
if(EXISTS "${OUT}")
    file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
    file(WRITE "${OUT}" "${text}")
endif()
