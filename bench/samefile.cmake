# Generates the benchmark catalogue twice with the same seed and fails unless
# the two files are byte for byte the same: two runs must measure the same work.
# cmake -DBENCH=path/to/trelvik-bench -DDIR=scratch-folder -P samefile.cmake
file(REMOVE_RECURSE "${DIR}")
file(MAKE_DIRECTORY "${DIR}")
foreach(name first second)
    execute_process(COMMAND "${BENCH}" --generate "${DIR}/${name}.sqlite" --elements 500
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "trelvik-bench --generate failed: ${result}")
    endif()
endforeach()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${DIR}/first.sqlite" "${DIR}/second.sqlite"
                RESULT_VARIABLE different)
file(REMOVE_RECURSE "${DIR}")
if(NOT different EQUAL 0)
    message(FATAL_ERROR "the same seed gave two different catalogues")
endif()
