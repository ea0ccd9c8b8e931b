# Warnings for our own targets; generated and third-party code keeps its own flags.
function(nimbrel_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
