# Compiles through ccache where the machine has it, so that a clean clone in another folder (CI's)
# reuses what an earlier build on this machine compiled. Paths below the source folder are hashed
# relative to it, and the build folder is left out of the hash: the same file compiled in two
# checkouts is one cache entry. Turn it off with -DKQ_CCACHE=OFF.
option(KQ_CCACHE "Compile through ccache when it is installed" ON)
if(KQ_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    find_program(KQ_CCACHE_PROGRAM ccache)
    if(KQ_CCACHE_PROGRAM)
        get_filename_component(kq_ccache_base "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
        set(CMAKE_CXX_COMPILER_LAUNCHER
            ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${kq_ccache_base} CCACHE_NOHASHDIR=true
            CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
            ${KQ_CCACHE_PROGRAM})
    endif()
endif()
