# Warnings every target of the project compiles with.
add_library(ondarix_warnings INTERFACE)
target_compile_options(ondarix_warnings INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
