# qmllint over every QML module (the all_qmllint target, which scripts/check builds). Which
# warnings fail it is set once, in .qmllint.ini at the top of the source tree.
#
# Some distributions ship Qt5Compat.GraphicalEffects' private module without its type
# description (private/plugins.qmltypes), so every file importing the graphical effects
# would warn that an import failed. Where that file is missing, qmllint alone is pointed at
# a copy of that module in the build tree with an empty description: the module holds QML
# files only, whose types qmllint reads from the files themselves. The application and its
# compiled QML use Qt's own module as before.
#
# nimbrel_qmllint_imports(<directory>) hands that copy to the QML modules defined in
# <directory> and below; call it once, after the last add_subdirectory.

set(_nimbrel_qmllint_imports "")
set(_nimbrel_qt_qml_dir "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_QML}")
set(_nimbrel_effects_private "${_nimbrel_qt_qml_dir}/Qt5Compat/GraphicalEffects/private")
if(EXISTS "${_nimbrel_effects_private}/qmldir"
   AND NOT EXISTS "${_nimbrel_effects_private}/plugins.qmltypes")
    set(_nimbrel_qmllint_imports "${CMAKE_BINARY_DIR}/qmllint-imports")
    set(_stub "${_nimbrel_qmllint_imports}/Qt5Compat/GraphicalEffects/private")
    file(MAKE_DIRECTORY "${_stub}")
    file(GLOB _effects_files "${_nimbrel_effects_private}/*.qml")
    file(COPY ${_effects_files} DESTINATION "${_stub}")
    # The module's own qmldir without its plugin: only the tools read this copy.
    file(STRINGS "${_nimbrel_effects_private}/qmldir" _qmldir_lines)
    set(_qmldir "")
    foreach(_line IN LISTS _qmldir_lines)
        if(NOT _line MATCHES "^(plugin|optional plugin|linktarget|classname|prefer) ")
            string(APPEND _qmldir "${_line}\n")
        endif()
    endforeach()
    file(WRITE "${_stub}/qmldir" "${_qmldir}")
    file(WRITE "${_stub}/plugins.qmltypes" "import QtQuick.tooling 1.2\n\nModule {}\n")
endif()

function(nimbrel_qmllint_imports directory)
    if(_nimbrel_qmllint_imports STREQUAL "")
        return()
    endif()
    get_property(_targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(_target IN LISTS _targets)
        get_target_property(_lint_target_exists ${_target} QT_QML_MODULE_URI)
        if(_lint_target_exists AND TARGET ${_target}_qmllint)
            # Read by the qmllint targets' command lines when the build is generated.
            set_property(TARGET ${_target} APPEND PROPERTY QT_QML_IMPORT_PATH
                         "${_nimbrel_qmllint_imports}")
        endif()
    endforeach()
    get_property(_subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
    foreach(_subdirectory IN LISTS _subdirectories)
        nimbrel_qmllint_imports("${_subdirectory}")
    endforeach()
endfunction()
