# Warnings are errors in every target of ours.
add_library(sorgenti_warnings INTERFACE)
target_compile_options(sorgenti_warnings INTERFACE -Wall -Wextra -Werror)
