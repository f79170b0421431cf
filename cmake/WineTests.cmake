# A cross-build for Windows runs its tests under wine (64-bit), in a wine prefix of its own in the
# build folder: CMake runs every test program, and GoogleTest's listing of its tests, through
# the wrapper made here, which also finds Qt's and the compiler's DLLs for them.
find_program(KQ_WINE64 wine64 PATHS /usr/lib/wine REQUIRED)
set(KQ_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix" CACHE PATH "The wine prefix of the tests")

# Where the DLLs the programs import are: Qt's, and the compiler's runtime.
function(kq_windows_dll_dirs out)
    set(dirs "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
    foreach(dll libstdc++-6.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                        OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${found}")
            message(FATAL_ERROR "The compiler does not know where ${dll} is")
        endif()
        get_filename_component(dir "${found}" DIRECTORY)
        list(APPEND dirs "${dir}")
    endforeach()
    list(REMOVE_DUPLICATES dirs)
    set(${out} "${dirs}" PARENT_SCOPE)
endfunction()

kq_windows_dll_dirs(KQ_WINDOWS_DLL_DIRS)
set(KQ_WINEPATH "")
foreach(dir IN LISTS KQ_WINDOWS_DLL_DIRS)
    string(REPLACE "/" "\\\\" windows_dir "Z:${dir}")
    string(APPEND KQ_WINEPATH "${windows_dir};")
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
