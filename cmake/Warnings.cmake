# Warnings for our own targets only; third-party headers come in as SYSTEM.
function(velloria_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wformat=2)
  if(VELLORIA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
