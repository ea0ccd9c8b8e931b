# Runs at install time (resources/CMakeLists.txt): writes the desktop entry with Exec set to
# <prefix>/bin/Nimbrel and installs it into <prefix>/share/applications.
# In: NIMBREL_DESKTOP_TEMPLATE, NIMBREL_DESKTOP_STAGE, CMAKE_INSTALL_PREFIX.

# One argument of an Exec key: "%" doubled; an argument with a reserved character goes in
# double quotes with `"`, `` ` ``, `$` and `\` escaped; then the value's own string escaping
# doubles every backslash.
set(program "${CMAKE_INSTALL_PREFIX}/bin/Nimbrel")
string(REPLACE "%" "%%" exec "${program}")
if(exec MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
    string(REPLACE "\\" "\\\\" exec "${exec}")
    string(REPLACE "\"" "\\\"" exec "${exec}")
    string(REPLACE "`" "\\`" exec "${exec}")
    string(REPLACE "$" "\\$" exec "${exec}")
    set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" NIMBREL_EXEC "${exec}")

configure_file("${NIMBREL_DESKTOP_TEMPLATE}" "${NIMBREL_DESKTOP_STAGE}/nimbrel.desktop" @ONLY)
file(INSTALL "${NIMBREL_DESKTOP_STAGE}/nimbrel.desktop"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")
