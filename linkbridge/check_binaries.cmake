# Checks the Windows builds of the bridge and the stand-in library without running them (a
# 32-bit build cannot run here): the library exports the six routines under their plain names,
# as the bridge looks them up, and neither needs a runtime library of the compiler beside it.
#   cmake -DOBJDUMP=... -DBRIDGE=linkbridge.exe -DLIBRARY=standin_wadapi.dll -P check_binaries.cmake

function(read_headers file out)
    execute_process(COMMAND ${OBJDUMP} -p ${file} OUTPUT_VARIABLE text RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${OBJDUMP} could not read ${file}")
    endif()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

read_headers(${LIBRARY} library)
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n([^\n]+\n)+" exports "${library}")
string(REGEX MATCHALL "\t\\[ *[0-9]+\\] [^\n]+" entries "${exports}")
set(names "")
foreach(entry ${entries})
    string(REGEX REPLACE "^.*\\] " "" name "${entry}")
    list(APPEND names "${name}")
endforeach()
list(SORT names)
set(expected DapiCommunicate DapiGetAllText DapiRegister DapiUnregister InitDDE KillDDE)
if(NOT names STREQUAL expected)
    message(FATAL_ERROR "${LIBRARY} exports \"${names}\", expected \"${expected}\"")
endif()

foreach(file ${BRIDGE} ${LIBRARY})
    read_headers(${file} headers)
    string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
    foreach(import ${imports})
        string(REPLACE "DLL Name: " "" dll "${import}")
        string(TOLOWER "${dll}" dll)
        if(NOT dll MATCHES "^(kernel32|user32|msvcrt|advapi32|api-ms-win-.*)\\.dll$")
            message(FATAL_ERROR "${file} needs ${dll} beside it; link it statically")
        endif()
    endforeach()
endforeach()
message(STATUS "exports: ${names}; imports only system libraries")
