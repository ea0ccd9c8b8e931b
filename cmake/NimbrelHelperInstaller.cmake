# Runs at install time (nbsmc/CMakeLists.txt), right after the helper was installed: writes
# the helper's install script with the helper's folder and the SHA-256 of the helper as it
# now lies there, and installs the script beside it. The script copies nothing whose checksum
# differs, so the record is taken of the installed file (after any --strip).
# In: NIMBREL_HELPER_DIR, NIMBREL_INSTALL_SCRIPT_TEMPLATE, NIMBREL_INSTALL_STAGE.

set(helper "$ENV{DESTDIR}${NIMBREL_HELPER_DIR}/nbsmc")
if(NOT EXISTS "${helper}" OR IS_DIRECTORY "${helper}")
    message(FATAL_ERROR "The helper was not installed: ${helper}")
endif()
file(SHA256 "${helper}" NIMBREL_HELPER_SHA256)
# Staged apart for each destination: installs into two roots at once (the tests' dry runs)
# would otherwise write and remove the same staging file under each other.
string(SHA256 stage_key "$ENV{DESTDIR}")
set(stage "${NIMBREL_INSTALL_STAGE}/${stage_key}")
configure_file("${NIMBREL_INSTALL_SCRIPT_TEMPLATE}" "${stage}/nbsmc-install" @ONLY)
file(INSTALL "${stage}/nbsmc-install" DESTINATION "${NIMBREL_HELPER_DIR}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                      WORLD_READ WORLD_EXECUTE)
file(REMOVE_RECURSE "${stage}")
