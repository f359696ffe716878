# Fails when the manual page (MANUAL) leaves out an option that the program (PROGRAM) names in
# its --help, so that a new option cannot ship without its documentation.
#   cmake -DPROGRAM=build/OrvaneTimer -DMANUAL=packaging/OrvaneTimer.1 -P check-manual.cmake
cmake_minimum_required(VERSION 3.21)

# The options in a text: a word of one or two dashes and a letter, at the start of the text or
# after a space, a bracket, a comma, a slash or a "|". Brackets become spaces first: in a CMake
# list they would hold elements together.
function(options_in text out)
    string(REGEX REPLACE "[][]" " " text "${text}")
    string(REGEX MATCHALL "(^|[ \t\n,|/(])--?[A-Za-z][A-Za-z0-9-]*" found "${text}")
    set(options "")
    foreach(option ${found})
        string(REGEX REPLACE "^[^-]+" "" option "${option}")
        list(APPEND options "${option}")
    endforeach()
    list(REMOVE_DUPLICATES options)
    set(${out} "${options}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND "${PROGRAM}" --help
                OUTPUT_VARIABLE help ERROR_VARIABLE help_errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help ended with ${status}: ${help_errors}")
endif()
options_in("${help}" help_options)
if(NOT help_options)
    message(FATAL_ERROR "${PROGRAM} --help names no option:\n${help}")
endif()

# The manual's roff without its escapes: "\-\-agenda" and "\fB\-\-agenda\fR" read "--agenda".
file(READ "${MANUAL}" manual)
string(REPLACE "\\-" "-" manual "${manual}")
string(REGEX REPLACE "\\\\f[BIRP]" " " manual "${manual}")
string(REGEX REPLACE "\\\\f\\([A-Z][A-Z]" " " manual "${manual}")
options_in("${manual}" manual_options)

set(missing "")
foreach(option ${help_options})
    if(NOT option IN_LIST manual_options)
        list(APPEND missing "${option}")
    endif()
endforeach()
if(missing)
    list(JOIN missing ", " missing)
    message(FATAL_ERROR "${MANUAL} does not name these options of --help: ${missing}")
endif()
list(JOIN help_options " " help_options)
message(STATUS "the manual names every option of --help: ${help_options}")
