# qmlcachegen writes the C++ of the compiled bindings in an order that follows hash values
# and heap addresses, so the same QML gives different C++ on every run, and every fresh
# build compiled all of it again: some 300 files of several seconds each, most of a fresh
# build's time on two cores. Run with a fixed hash seed and without address randomisation,
# it writes the same C++ for the same QML in the same place (the heap's layout still follows
# the lengths of the paths it is given), so a fresh clone where the last one was finds its
# objects in the compiler cache. Where the machine does not let a program turn randomisation
# off, qmlcachegen runs as before.
if(NOT TARGET Qt6::qmlcachegen)
    return()
endif()

get_target_property(_nimbrel_qmlcachegen Qt6::qmlcachegen LOCATION)
execute_process(COMMAND uname -m OUTPUT_VARIABLE _nimbrel_arch OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE _nimbrel_arch_result)
set(_nimbrel_fixed_layout "")
if(_nimbrel_arch_result EQUAL 0)
    execute_process(COMMAND setarch "${_nimbrel_arch}" -R true
                    RESULT_VARIABLE _nimbrel_setarch_result OUTPUT_QUIET ERROR_QUIET)
    if(_nimbrel_setarch_result EQUAL 0)
        set(_nimbrel_fixed_layout "setarch ${_nimbrel_arch} -R ")
    endif()
endif()

set(_nimbrel_wrapper "${CMAKE_BINARY_DIR}/tools/qmlcachegen")
file(WRITE "${_nimbrel_wrapper}.in"
    "#!/bin/sh\n"
    "# Written by cmake/StableQmlCache.cmake: qmlcachegen with the same output for the same input.\n"
    "QT_HASH_SEED=0\n"
    "export QT_HASH_SEED\n"
    "exec ${_nimbrel_fixed_layout}\"${_nimbrel_qmlcachegen}\" \"$@\"\n")
# Rewritten only when it changes: a new wrapper makes every QML file compile again.
file(COPY_FILE "${_nimbrel_wrapper}.in" "${_nimbrel_wrapper}" ONLY_IF_DIFFERENT)
file(CHMOD "${_nimbrel_wrapper}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

get_target_property(_nimbrel_configs Qt6::qmlcachegen IMPORTED_CONFIGURATIONS)
set_target_properties(Qt6::qmlcachegen PROPERTIES IMPORTED_LOCATION "${_nimbrel_wrapper}")
if(_nimbrel_configs)
    foreach(_config IN LISTS _nimbrel_configs)
        set_target_properties(Qt6::qmlcachegen PROPERTIES
            IMPORTED_LOCATION_${_config} "${_nimbrel_wrapper}")
    endforeach()
endif()
if(_nimbrel_fixed_layout STREQUAL "")
    message(STATUS "qmlcachegen: address randomisation cannot be turned off here; "
                   "compiled QML is not reused across fresh builds")
endif()
