# Compiler flags in each compiler's own words, so that the tree builds with GCC or Clang (also
# as mingw-w64) and with MSVC. Macros, so that they apply to the directory that calls them.

# Every warning we care about, as an error.
macro(kq_add_warning_options)
    if(MSVC)
        add_compile_options(/W4 /WX /permissive- /utf-8 /Zc:__cplusplus)
    else()
        add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
                            -Werror)
    endif()
endmacro()

# AddressSanitizer, and UndefinedBehaviorSanitizer where the compiler has it.
macro(kq_add_sanitizer_options)
    if(MSVC)
        add_compile_options(/fsanitize=address)
    else()
        add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                            -fno-sanitize-recover=undefined)
        add_link_options(-fsanitize=address,undefined)
    endif()
endmacro()
